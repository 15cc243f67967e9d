// Display names of nodes, members and loads, worked out at each call and
// never stored: the user's name when there is one, else a label made from
// the element's number (id + 1).
#include "model/Modell.h"

#include <array>

namespace vantrel {

namespace {

// A name counts when it is not empty after trimming white space.
bool HatNamen(const QString& name)
{
    return !name.trimmed().isEmpty();
}

const std::array<QString, 10>& TiefgestellteZiffern()
{
    static const std::array<QString, 10> ziffern{
        QStringLiteral("₀"), QStringLiteral("₁"), QStringLiteral("₂"), QStringLiteral("₃"),
        QStringLiteral("₄"), QStringLiteral("₅"), QStringLiteral("₆"), QStringLiteral("₇"),
        QStringLiteral("₈"), QStringLiteral("₉"),
    };
    return ziffern;
}

// Beyond this many the numeral would be thousands of "M"; a plain number is
// shown instead so an absurd id from a document cannot stall the program.
constexpr std::int64_t GroessteRoemischeZahl = 1'000'000;

} // namespace

QString Tiefgestellt(std::int64_t n)
{
    const QString text = QString::number(n);
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ergebnis.append(TiefgestellteZiffern()[static_cast<std::size_t>(c.unicode() - u'0')]);
        else if (c == QLatin1Char('-'))
            ergebnis.append(QStringLiteral("₋"));
    }
    return ergebnis;
}

QString RömischeZahl(std::int64_t n)
{
    if (n > GroessteRoemischeZahl)
        return QString::number(n);
    struct Paar {
        std::int64_t wert;
        const char* zeichen;
    };
    static constexpr Paar paare[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},   {4, "IV"},  {1, "I"},
    };
    QString ergebnis;
    std::int64_t rest = n;
    for (const Paar& p : paare) {
        while (rest >= p.wert) {
            ergebnis.append(QLatin1String(p.zeichen));
            rest -= p.wert;
        }
    }
    return ergebnis;
}

QString Modell::ZuRömischerZahl(Id n) const
{
    return isRömisch ? RömischeZahl(n) : QString::number(n);
}

QString Modell::HoleKnotenName(const Knoten* knoten, Id id) const
{
    if (knoten && knoten->name && HatNamen(*knoten->name))
        return knoten->name->trimmed();
    return ZuRömischerZahl(id + 1);
}

QString Modell::HoleStabName(const Stab& stab, Id id) const
{
    if (stab.name && HatNamen(*stab.name))
        return *stab.name;
    return QStringLiteral("S") + Tiefgestellt(id + 1);
}

QString Modell::HoleKraftName(const Kraft& kraft, Id ersatzNummer) const
{
    if (HatNamen(kraft.name))
        return kraft.name;
    if (kraft.id)
        return QStringLiteral("F") + Tiefgestellt(*kraft.id + 1);
    return QStringLiteral("F") + Tiefgestellt(ersatzNummer);
}

Id Modell::HoleKraftID(const QString& name, Id knotenId) const
{
    if (!node)
        return -1;
    const Knoten* k = node->find(knotenId);
    if (!k)
        return -1;
    for (std::size_t i = 0; i < k->forces.size(); ++i) {
        const Id position = static_cast<Id>(i);
        if (HoleKraftName(k->forces[i], position + 1).compare(name, Qt::CaseInsensitive) == 0)
            return position;
    }
    return -1;
}

Id Modell::HoleStabID(const QString& name, Id knotenId) const
{
    if (!node || !beams)
        return -1;
    const Knoten* k = node->find(knotenId);
    if (!k)
        return -1;
    for (Id stabId : k->connections) {
        const Stab* s = beams->find(stabId);
        if (!s)
            continue;
        if (HoleStabName(*s, stabId).compare(name, Qt::CaseInsensitive) == 0)
            return stabId;
    }
    return -1;
}

} // namespace vantrel

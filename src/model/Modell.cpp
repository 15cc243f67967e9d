#include "model/Modell.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace vantrel {

Modell::Modell(Oberflaeche* ui)
    : ui_(ui ? ui : &stille_)
{
}

void Modell::setzeOberflaeche(Oberflaeche* ui)
{
    ui_ = ui ? ui : &stille_;
}

// ---------------------------------------------------------------------------
// Colour table

void Farbtabelle::setze(const QString& name, Farbe farbe)
{
    for (auto& [n, f] : eintraege_) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            f = farbe;
            return;
        }
    }
    eintraege_.emplace_back(name, farbe);
}

std::optional<Farbe> Farbtabelle::hole(const QString& name) const
{
    for (const auto& [n, f] : eintraege_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

Farbe Farbtabelle::hole(const QString& name, Farbe standard) const
{
    return hole(name).value_or(standard);
}

// ---------------------------------------------------------------------------
// Support kinds

bool IstFestlager(const QString& support)
{
    return support.left(9).compare(QStringLiteral("festlager"), Qt::CaseInsensitive) == 0;
}

bool IstLoslager(const QString& support)
{
    return support.left(8).compare(QStringLiteral("loslager"), Qt::CaseInsensitive) == 0;
}

bool IstLager(const QString& support)
{
    return IstFestlager(support) || IstLoslager(support);
}

double Modell::SnapToGrid(double wert)
{
    const double gerastert = std::round(wert / GRID_SIZE) * GRID_SIZE;
    // Values in (-20, 0) round to -0.0; a coordinate of -0.0 would turn a
    // horizontal member drawn right to left into one of -180 degrees.
    return gerastert == 0.0 ? 0.0 : gerastert;
}

void Modell::ZeichneZoomZurücksetzenUndZentrieren()
{
    ZoomFactor = 1.0;
    if (!node || node->empty()) {
        OffsetX = 0.0;
        OffsetY = 0.0;
    } else {
        double minX = 1e308, maxX = -1e308, minZ = 1e308, maxZ = -1e308;
        for (const auto& [id, k] : *node) {
            minX = std::min(minX, k.x);
            maxX = std::max(maxX, k.x);
            minZ = std::min(minZ, k.z);
            maxZ = std::max(maxZ, k.z);
        }
        const double breite = ui_->CanvasBreite();
        const double hoehe = ui_->CanvasHoehe();
        OffsetX = breite * 0.5 - (minX + maxX) * 0.5;
        OffsetY = hoehe * 0.5 - (minZ + maxZ) * 0.5;
        // Nodes so far out that the middle overflows give no usable middle:
        // the world origin goes to the canvas middle instead.
        if (!std::isfinite(OffsetX))
            OffsetX = breite * 0.5;
        if (!std::isfinite(OffsetY))
            OffsetY = hoehe * 0.5;
    }
    ui_->CanvasNeuZeichnen();
}

void Modell::UndoPush(UndoEintrag eintrag)
{
    UndoListe.push_back(std::move(eintrag));
    RedoListe.clear();
}

// ---------------------------------------------------------------------------
// Number text

namespace {

// The general path: Qt's fixed-point text, trimmed and grouped. Kept for the
// cases the fast path leaves to it (exact halves, very large values).
QString FormatiereAllgemein(double wert, int d)
{
    // Fixed-point text of |v| rounded to d digits, "." as decimal mark.
    QString gerundet = QString::number(std::fabs(wert), 'f', d);
    QString ganz = gerundet;
    QString bruch;
    const qsizetype punkt = gerundet.indexOf(QLatin1Char('.'));
    if (punkt >= 0) {
        ganz = gerundet.left(punkt);
        bruch = gerundet.mid(punkt + 1);
        while (bruch.endsWith(QLatin1Char('0')))
            bruch.chop(1);
    }
    const QString bruchTeil = bruch.isEmpty() ? QStringLiteral(".0") : QStringLiteral(".") + bruch;

    QString gruppiert;
    gruppiert.reserve(ganz.size() + ganz.size() / 3);
    int zaehler = 0;
    for (qsizetype i = ganz.size() - 1; i >= 0; --i) {
        gruppiert.prepend(ganz.at(i));
        ++zaehler;
        if (zaehler == 3 && i > 0) {
            gruppiert.prepend(QLatin1Char('\''));
            zaehler = 0;
        }
    }
    const QString vorzeichen = wert < 0 ? QStringLiteral("-") : QString();
    return vorzeichen + gruppiert + bruchTeil;
}

// True when |v| lies exactly halfway between two numbers of d decimals, i.e.
// 2 * |v| * 10^d is an odd integer. With |v| = m * 2^e (m odd) that product is
// m * 5^d * 2^(e + d + 1), odd exactly when e + d + 1 == 0.
bool IstGenauHalb(double betrag, int d)
{
    if (betrag == 0.0)
        return false;
    int exponent = 0;
    const double bruch = std::frexp(betrag, &exponent); // betrag = bruch * 2^exponent, bruch in [0.5, 1)
    auto mantisse = static_cast<std::uint64_t>(std::ldexp(bruch, 64)); // exact: 53 significant bits
    const int nullen = std::countr_zero(mantisse);
    return (exponent - 64) + nullen + d + 1 == 0;
}

} // namespace

QString FormatiereMitDezimalstellen(double wert, std::int64_t dezimalstellen)
{
    if (std::isnan(wert))
        return QStringLiteral("NaN");
    if (std::isinf(wert))
        return wert < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");

    const int d = dezimalstellen < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(dezimalstellen, 17));
    const double betrag = std::fabs(wert);
    // The fast path: std::to_chars gives the correctly rounded fixed-point
    // digits, as Qt does, except that the two may break an exact tie
    // differently; ties and very large values take the general path.
    if (betrag >= 1e15 || IstGenauHalb(betrag, d))
        return FormatiereAllgemein(wert, d);

    // At most 15 integer digits, the point and 17 decimals.
    char ziffern[40];
    const auto [ende, fehler] = std::to_chars(ziffern, ziffern + sizeof ziffern, betrag, std::chars_format::fixed, d);
    if (fehler != std::errc())
        return FormatiereAllgemein(wert, d);

    const char* punkt = std::find(ziffern, ende, '.');
    const char* bruchEnde = ende;
    if (punkt != ende)
        while (bruchEnde > punkt + 1 && bruchEnde[-1] == '0')
            --bruchEnde;

    // Sign, integer digits grouped by three with "'", "." and the decimals
    // without trailing zeros ("0" when none are left).
    char16_t text[64];
    std::size_t n = 0;
    if (wert < 0)
        text[n++] = u'-';
    const std::size_t ganz = static_cast<std::size_t>(punkt - ziffern);
    for (std::size_t i = 0; i < ganz; ++i) {
        if (i > 0 && (ganz - i) % 3 == 0)
            text[n++] = u'\'';
        text[n++] = static_cast<char16_t>(ziffern[i]);
    }
    text[n++] = u'.';
    if (punkt == ende || bruchEnde == punkt + 1) {
        text[n++] = u'0';
    } else {
        for (const char* c = punkt + 1; c < bruchEnde; ++c)
            text[n++] = static_cast<char16_t>(*c);
    }
    return QString(reinterpret_cast<const QChar*>(text), static_cast<qsizetype>(n));
}

QString EntferneUnerlaubteZeichen(const QString& text)
{
    QString ergebnis;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')
            ergebnis.append(c);
    }
    return ergebnis;
}

// ---------------------------------------------------------------------------
// The rebuild: keeps the persistent keys, drops dangling members, recomputes
// lengths, angles and connections, zeroes the reactions and sets the counters.

void Modell::AktualisierenAlleElemente()
{
    nextBeamID = 0;
    nextNodeID = 0;
    selectedNodeID = -1;

    KnotenTabelle neueKnoten;
    StabTabelle neueStaebe;

    if (node) {
        neueKnoten.reserve(node->size());
        for (auto& [id, alt] : *node) {
            Knoten k;
            // No coordinate of -0.0 (see SnapToGrid).
            k.x = alt.x == 0.0 ? 0.0 : alt.x;
            k.z = alt.z == 0.0 ? 0.0 : alt.z;
            k.support = alt.support;
            k.name = alt.name;
            k.forces = std::move(alt.forces);
            k.reactionX = 0.0;
            k.reactionZ = 0.0;
            if (alt.istDrehpunkt.value_or(false))
                k.istDrehpunkt = true;
            neueKnoten.insert(id, std::move(k));
        }
    }

    if (beams) {
        neueStaebe.reserve(beams->size());
        const double faktor = 180.0 / PI;
        for (const auto& [id, alt] : *beams) {
            Knoten* k1 = neueKnoten.find(alt.node1);
            Knoten* k2 = neueKnoten.find(alt.node2);
            if (!k1 || !k2)
                continue;
            Stab s;
            s.node1 = alt.node1;
            s.node2 = alt.node2;
            const double dx = k2->x - k1->x;
            const double dz = k2->z - k1->z;
            s.length = std::hypot(dx, dz);
            s.angle = std::atan2(dz, dx) * faktor;
            // Angles lie in (-180, 180]: a member pointing left is 180.
            if (s.angle <= -180.0)
                s.angle += 360.0;
            s.name = alt.name;
            k1->connections.push_back(id);
            if (k2 != k1)
                k2->connections.push_back(id);
            neueStaebe.insert(id, std::move(s));
        }
    }

    node = std::move(neueKnoten);
    beams = std::move(neueStaebe);

    nextBeamID = 0;
    nextNodeID = 0;
    for (const auto& [id, k] : *node)
        if (id >= nextNodeID)
            nextNodeID = id + 1;
    for (const auto& [id, s] : *beams)
        if (id >= nextBeamID)
            nextBeamID = id + 1;

    GlobaleKraftNummer = 0;
    for (const auto& [id, k] : *node)
        for (const Kraft& f : k.forces)
            if (f.id && *f.id >= GlobaleKraftNummer)
                GlobaleKraftNummer = *f.id + 1;

    ui_->CanvasNeuZeichnen();
}

} // namespace vantrel

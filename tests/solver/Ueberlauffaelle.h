// Trusses whose loads drive a sum, a moment, a support reaction or a member
// force of the calculation run beyond the range of a double, each with the
// sentence the run ends with. Shared by the solver and the scene tests.
#pragma once

#include "model/Modell.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace vantrel::test {

struct Ueberlauffall {
    const char* name;
    std::function<void(Modell&)> bau;
    QString zeile; // the report line that ends the run
};

inline void PrintTo(const Ueberlauffall& fall, std::ostream* os)
{
    *os << fall.name;
}

namespace ueberlauf {

// Nodes and members in metres (40 world units per metre at the default grid).
inline void Knoten_(Modell& m, Id id, double x, double z, const char* lager = "")
{
    Knoten k;
    k.x = x * 40.0;
    k.z = z * 40.0;
    k.support = QString::fromUtf8(lager);
    m.node->insert(id, k);
}

inline void Stab_(Modell& m, Id id, Id a, Id b)
{
    Stab s;
    s.node1 = a;
    s.node2 = b;
    m.beams->insert(id, s);
}

inline void Last(Modell& m, Id knoten, double betrag, double winkel)
{
    Kraft f;
    f.id = m.GlobaleKraftNummer++;
    f.magnitude = betrag;
    f.angle = winkel;
    m.node->at(knoten).forces.push_back(f);
}

inline void Leer(Modell& m)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    m.GlobaleKraftNummer = 0;
}

// Supports at (0, 0) and (4, 0), node 3 ("Knoten 3") on the bottom chord at
// (2, 0), node 4 on top at (2, -2); five members.
inline void Balken(Modell& m)
{
    Leer(m);
    Knoten_(m, 0, 0, 0, "festlager_unten");
    Knoten_(m, 1, 4, 0, "loslager_unten");
    Knoten_(m, 2, 2, 0);
    Knoten_(m, 3, 2, -2);
    Stab_(m, 0, 0, 2);
    Stab_(m, 1, 2, 1);
    Stab_(m, 2, 0, 3);
    Stab_(m, 3, 3, 1);
    Stab_(m, 4, 2, 3);
}

} // namespace ueberlauf

inline std::vector<Ueberlauffall> Ueberlauffaelle()
{
    using namespace ueberlauf;
    const QString reaktionen = QStringLiteral("     Die Lagerreaktionen können nicht bestimmt werden, da sie den "
                                              "darstellbaren Zahlenbereich überschreiten.");
    return {
        {"ZweiLastenAnEinemKnoten",
         [](Modell& m) {
             Balken(m);
             Last(m, 2, 1.5e308, 90);
             Last(m, 2, 1.5e308, 90);
         },
         QStringLiteral("    Die Kräftesumme am Knoten 3 kann nicht gebildet werden, da sie den darstellbaren "
                        "Zahlenbereich überschreitet.")},
        {"XKomponenteLaeuftUeber",
         [](Modell& m) {
             Balken(m);
             Last(m, 3, 1.5e308, 0);
             Last(m, 3, 1.5e308, 0);
         },
         QStringLiteral("    Die Kräftesumme am Knoten 4 kann nicht gebildet werden, da sie den darstellbaren "
                        "Zahlenbereich überschreitet.")},
        {"ZKomponenteLaeuftUeberSchraeg",
         [](Modell& m) {
             // Two loads at 60 degrees: each component is finite, the sum of
             // the z components is not, while the x components stay finite.
             Balken(m);
             Last(m, 3, 1.2e308, 300);
             Last(m, 3, 1.2e308, 240);
         },
         QStringLiteral("    Die Kräftesumme am Knoten 4 kann nicht gebildet werden, da sie den darstellbaren "
                        "Zahlenbereich überschreitet.")},
        {"LastenAnZweiKnotenSummeLaeuftUeber",
         [](Modell& m) {
             Balken(m);
             Last(m, 2, 1.5e308, 90);
             Last(m, 3, 1.5e308, 90);
         },
         QStringLiteral("    Die Summe aller Knotenkräfte kann nicht gebildet werden, da sie den darstellbaren "
                        "Zahlenbereich überschreitet.")},
        {"MomentLaeuftUeber",
         [](Modell& m) {
             // A finite load whose moment about the pivot, 2 m away, is not.
             Balken(m);
             Last(m, 2, 1.5e308, 90);
             m.node->at(0).istDrehpunkt = true;
         },
         reaktionen},
        {"ReaktionLaeuftUeberKurzerHebelarm",
         [](Modell& m) {
             // A finite moment over supports 1e-8 m apart.
             Leer(m);
             Knoten_(m, 0, 0, 0, "festlager_unten");
             Knoten_(m, 1, 1e-8, -1, "loslager_unten");
             Knoten_(m, 2, 2, 0);
             Stab_(m, 0, 0, 1);
             Stab_(m, 1, 1, 2);
             Stab_(m, 2, 2, 0);
             Last(m, 2, 1e301, 90);
             m.node->at(0).istDrehpunkt = true;
         },
         reaktionen},
        {"StabkraftLaeuftUeberFlacherWinkel",
         [](Modell& m) {
             // A single load at the top of a very flat triangle: the
             // reactions are finite, the members carry 40 times the load.
             Leer(m);
             Knoten_(m, 0, 0, 0, "festlager_unten");
             Knoten_(m, 1, 4, 0, "loslager_unten");
             Knoten_(m, 2, 2, -0.025);
             Stab_(m, 0, 0, 1);
             Stab_(m, 1, 0, 2);
             Stab_(m, 2, 2, 1);
             Last(m, 2, 1e307, 90);
         },
         QStringLiteral("    Die Stabkräfte am Knoten 1 können nicht bestimmt werden, da sie den darstellbaren "
                        "Zahlenbereich überschreiten.")},
        {"KnotensummeImStabkraftschrittLaeuftUeber",
         [](Modell& m) {
             // A horizontal chain C - B - A - D - E on z = 0 with a roller F
             // above right: B and C are pulled left, D and E right, so every
             // load sum and every moment about A is finite, but at B the
             // solved member to C and B's own load add up beyond the range.
             Leer(m);
             Knoten_(m, 0, -1, 0);                    // B
             Knoten_(m, 1, 1, 0);                     // D
             Knoten_(m, 2, -2, 0);                    // C
             Knoten_(m, 3, 2, 0);                     // E
             Knoten_(m, 4, 0, 0, "festlager_unten");  // A
             Knoten_(m, 5, 3, -1, "loslager_unten");  // F
             Stab_(m, 0, 2, 0);
             Stab_(m, 1, 0, 4);
             Stab_(m, 2, 4, 1);
             Stab_(m, 3, 1, 3);
             Stab_(m, 4, 4, 5);
             Last(m, 0, 1.5e308, 0);
             Last(m, 1, 1.5e308, 180);
             Last(m, 2, 1.5e308, 0);
             Last(m, 3, 1.5e308, 180);
             m.node->at(4).istDrehpunkt = true;
         },
         QStringLiteral("    Die Kräftesumme am Knoten 1 kann nicht gebildet werden, da sie den darstellbaren "
                        "Zahlenbereich überschreitet.")},
        {"FestlagerKnotensummeLaeuftUeber",
         [](Modell& m) {
             // Two fixed supports, so step 4 is left out: S (node 1) and its
             // neighbour C are pulled left, T's neighbour D right. Once both
             // members are solved, the sum at S for its reactions is beyond
             // the range.
             Leer(m);
             Knoten_(m, 0, 0, 0, "festlager_unten"); // S
             Knoten_(m, 1, 4, 0);                    // D
             Knoten_(m, 2, -1, 0);                   // C
             Knoten_(m, 3, 3, 0, "festlager_unten"); // T
             Stab_(m, 0, 2, 0);
             Stab_(m, 1, 3, 1);
             Last(m, 0, 1.5e308, 0);
             Last(m, 1, 1.5e308, 180);
             Last(m, 2, 1.5e308, 0);
         },
         QStringLiteral("    Die Kräftesumme am Knoten 1 kann nicht gebildet werden, da sie den darstellbaren "
                        "Zahlenbereich überschreitet.")},
    };
}

// Every double of the node and member records (loads included) is finite.
inline bool AlleWerteEndlich(const Modell& m, QString* wo = nullptr)
{
    auto melde = [wo](const QString& text) {
        if (wo)
            *wo = text;
        return false;
    };
    auto endlich = [](double w) { return std::isfinite(w); };
    auto endlichOpt = [](const std::optional<double>& w) { return !w || std::isfinite(*w); };
    if (m.node)
        for (const auto& [id, k] : *m.node) {
            if (!endlich(k.x) || !endlich(k.z) || !endlich(k.reactionX) || !endlich(k.reactionZ))
                return melde(QStringLiteral("Knoten %1").arg(id));
            for (const Kraft& f : k.forces)
                if (!endlich(f.magnitude) || !endlich(f.angle))
                    return melde(QStringLiteral("Last an Knoten %1").arg(id));
        }
    if (m.beams)
        for (const auto& [id, s] : *m.beams)
            if (!endlich(s.length) || !endlich(s.angle) || !endlichOpt(s.force) || !endlichOpt(s.angle1)
                || !endlichOpt(s.angle2))
                return melde(QStringLiteral("Stab %1").arg(id));
    return true;
}

// Whether a text shows a value that is no finite number: "nan", "inf" or
// "infinity" as a word in any case (so "Determinante" does not count), or
// the sign of infinity.
inline bool ZeigtNichtEndlich(const QString& text)
{
    static const QRegularExpression wort(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::UseUnicodePropertiesOption);
    return text.contains(wort) || text.contains(QChar(0x221E));
}

} // namespace vantrel::test

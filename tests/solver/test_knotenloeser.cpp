// The node solver: lone fixed support, one open member, two open members,
// their report blocks and the forces they write.
#include "KnotenTestFachwerk.h"

#include "solver/Knotenloeser.h"
#include "solver/Knotensummen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using namespace vantrel::test;

namespace {

const QString kKnotenEnde = B(4) + "└──────────";
const QString kEnde10 = B(10) + "└──────────";

// The block of the force sums at the node as the node solver sees it.
QString Summenblock(Modell& m, Id id)
{
    return PrüfeGleichgewichtAmKnoten(m, id)->log;
}

} // namespace

TEST(Knotenloeser, EinOffenerStabBlock)
{
    // Node 0 carries 10 kN downward and hangs on one member going straight up.
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 0, -40);
    f.last(0, 10, 90, 0);
    f.stab(0, 0, 1);
    f.aufbauen();
    f.m.Ausgabestring = "vorher\n";

    BerechneteMenge knoten, stäbe;
    BerechneKnoten(f.m, 0, knoten, stäbe);

    const QString erwartet = QStringList{
        "vorher",
        B(4) + "┌─ [TITEL_2]Knoten 1[/TITEL_2]",
        B(10) + "Da am Knoten 1 nur der [TITEL_3]Stab S₁[/TITEL_3] unbekannt ist, erfolgt die Berechnung der "
                "Stabkraft aus dem Kraftungleichgewicht.",
    }.join('\n') + '\n'
        + QStringList{
            B(10) + "┌─ [TITEL_3]Erforderliche Gleichgewichtskräfte zur Stabilisierung des Knotens:[/TITEL_3]",
            B(16) + "[TITEL_3]F₁[/TITEL_3] mit einem Wert von 10.0 kN und einem Winkel von 90.0° (4.71 Radiant)",
            B(16) + "▪ Fx: 0.0 kN ",
            B(16) + "▪ Fz: -10.0 kN ↓",
            B(16) + "[TITEL_3]Summen der bestehenden Kräfte am Knoten:[/TITEL_3]",
            B(16) + "▪ ∑Fx = 0.0 kN ",
            B(16) + "▪ ∑Fz = -10.0 kN ↓",
            B(16) + "[TITEL_3]Erforderliche Gleichgewichtskräfte am Knoten:[/TITEL_3]",
            B(16) + "▪ ∑Fx = 0.0 kN ",
            B(16) + "▪ ∑Fz = 10.0 kN ↑",
            kEnde10,
            B(10) + "┌─ Berechnung der benötigten Kräfte am Knoten:",
            B(14) + "▪ Fx = 0.0 kN ",
            B(14) + "▪ Fz = -10.0 kN ↓",
            kEnde10,
            B(10) + "┌─ Berechnung der fehlenden Kraft für den unbekannten Stab S₁:",
            B(14) + "▪ Winkel: 90.0° (1.57 Radiant)",
            kEnde10,
            B(10) + "┌─ [TITEL_3]Ausführlicher Lösungsweg:[/TITEL_3]",
            B(14) + "▪ Fx-Komponente = ∑Fx * cos(α) = 0.0 kN * cos(90.0°) = 0.0 kN",
            B(14) + "▪ Fz-Komponente = ∑Fz * sin(α) = -10.0 kN * sin(90.0°) = -10.0 kN",
            B(14) + "▪ Berechnung Stabkraft: -(Fx-Komponente + Fz-Komponente) / (cos²α + sin²α)",
            B(14) + "▪ = -(0.0 kN + -10.0 kN) / (0.0 + 1.0)",
            B(14) + "▪ = 10.0 kN (Zug)",
            kEnde10,
            kKnotenEnde,
        }.join('\n') + '\n';
    EXPECT_EQ(f.m.Ausgabestring, erwartet);
    EXPECT_EQ(Zeilen(OhneTags(f.m.Ausgabestring))[2],
              B(10) + "Da am Knoten 1 nur der Stab S₁ unbekannt ist, erfolgt die Berechnung der Stabkraft aus dem "
                      "Kraftungleichgewicht.");

    ASSERT_TRUE(f.s(0).force);
    EXPECT_NEAR(*f.s(0).force, 10.0, 1e-9);
    EXPECT_FALSE(f.s(0).isNullBeam.has_value());
    EXPECT_FALSE(f.s(0).berechnetAnKnoten.has_value());
    EXPECT_EQ(stäbe, BerechneteMenge{0});
    EXPECT_EQ(knoten, BerechneteMenge{0});
}

TEST(Knotenloeser, EinOffenerStabWerte)
{
    // Sums (3, -4) against a member in direction 0: F = -3, compression.
    struct Fall {
        double sx, sz;    // known sums at the node
        double fx, fz;    // far end offset (world units)
        double kraft;
        const char* sinn;
        bool nullstab;
    };
    const Fall faelle[] = {
        {3, -4, 40, 0, -3, "(Druck)", false},
        {3, -4, -40, 0, 3, "(Zug)", false},
        {3, -4, 0, -40, 4, "(Zug)", false},
        {0, 0, 40, 0, 0, "(Zug)", true},
        {0.0015, 0, -40, 0, 0.0015, "(Zug)", false},
    };
    for (const Fall& fall : faelle) {
        TestFachwerk f;
        f.knoten(0, 0, 0);
        f.knoten(1, fall.fx, fall.fz);
        f.stab(0, 0, 1);
        f.aufbauen();
        // The known forces as a stored reaction, so the sums are exact.
        f.k(0).reactionX = fall.sx;
        f.k(0).reactionZ = fall.sz;
        BerechneteMenge knoten, stäbe;
        BerechneKnoten(f.m, 0, knoten, stäbe);
        ASSERT_TRUE(f.s(0).force);
        EXPECT_NEAR(*f.s(0).force, fall.kraft, 1e-9) << fall.fx << " " << fall.fz;
        EXPECT_EQ(f.s(0).isNullBeam.value_or(false), fall.nullstab);
        EXPECT_TRUE(f.m.Ausgabestring.contains(QString(" kN ") + fall.sinn + "\n"));
    }

    // The arrows of the needed forces follow the signs of the sums.
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    f.stab(0, 0, 1);
    f.aufbauen();
    f.k(0).reactionX = 3;
    f.k(0).reactionZ = -4;
    BerechneteMenge knoten, stäbe;
    BerechneKnoten(f.m, 0, knoten, stäbe);
    EXPECT_TRUE(f.m.Ausgabestring.contains(B(14) + "▪ Fx = 3.0 kN →\n" + B(14) + "▪ Fz = -4.0 kN ↓\n"));
    EXPECT_TRUE(f.m.Ausgabestring.contains(B(14) + "▪ = -(3.0 kN + 0.0 kN) / (1.0 + 0.0)\n"));
}

TEST(Knotenloeser, ZweiOffeneStaebeBlock)
{
    // Node 0 carries 10 kN downward and hangs on two members going up-left
    // (S₁, 135°) and up-right (S₂, 45°): both carry 10/√2 in tension.
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, -40, -40);
    f.knoten(2, 40, -40);
    f.last(0, 10, 90, 0);
    f.stab(0, 0, 1);
    f.stab(1, 0, 2);
    f.aufbauen();
    f.m.Ausgabestring.clear();
    const QString summen = Summenblock(f.m, 0); // before the solve: no member force known yet

    BerechneteMenge knoten, stäbe;
    BerechneKnoten(f.m, 0, knoten, stäbe);

    const QString s1 = kStab1 + "Stab S₁" + kEnde;
    const QString s2 = kStab2 + "Stab S₂" + kEnde;
    auto c = [](const QString& farbe, const QString& text) { return farbe + text + kEnde; };
    QStringList z{
        B(4) + "┌─ [TITEL_2]Knoten 1[/TITEL_2]",
        B(10) + "Es sind zwei unbekannte Stäbe: [TITEL_3]S₁[/TITEL_3], [TITEL_3]S₂[/TITEL_3].",
        B(10) + "Ein Gleichungssystem wird aufgestellt für (∑Fx) und (∑Fz) und mit der Cramerschen Regel für eine "
                "2x2-Matrix gelöst.",
        B(10) + "┌─ [TITEL_3]Winkelberechnung von den 2 Unbekannten Stäben:[/TITEL_3]",
        B(16) + kStab1 + "Stab S₁:" + kEnde,
        B(16) + "▪ Distanz zwischen Knoten 1 und Knoten 2: X = -100.0, Z = 100.0",
        B(16) + "▪ Winkel = atan2(100.0, -100.0) * 180 / π = " + c(kStab1, "135.0°"),
        B(16) + kStab2 + "Stab S₂:" + kEnde,
        B(16) + "▪ Distanz zwischen Knoten 1 und Knoten 3: X = 100.0, Z = 100.0",
        B(16) + "▪ Winkel = atan2(100.0, 100.0) * 180 / π = " + c(kStab2, "45.0°"),
        kEnde10,
    };
    QString erwartet = z.join('\n') + '\n' + summen;
    z = QStringList{
        B(10) + "┌─ [TITEL_3]Berechnung der Richtungskoeffizienten:[/TITEL_3]",
        B(16) + kStab1 + "Stab S₁:" + kEnde,
        B(18) + "▪ cos(" + c(kStab1, "135.0°") + ") horizontal = " + c(kA11, "-0.71"),
        B(18) + "▪ sin(" + c(kStab1, "135.0°") + ") vertikal = " + c(kA21, "0.71"),
        B(16) + kStab2 + "Stab S₂:" + kEnde,
        B(18) + "▪ cos(" + c(kStab2, "45.0°") + ") horizontal = " + c(kA12, "0.71"),
        B(18) + "▪ sin(" + c(kStab2, "45.0°") + ") vertikal = " + c(kA22, "0.71"),
        kEnde10,
        B(10) + "┌─ [TITEL_3]Determinante der Matrix:[/TITEL_3]",
        B(17) + "▪ (" + c(kA11, "-0.71") + " * " + c(kA22, "0.71") + ") - (" + c(kA12, "0.71") + " * "
            + c(kA21, "0.71") + ") = " + c(kDet, "-1.0"),
        kEnde10,
        B(10) + "┌─ [TITEL_3]Gegebenes Gleichungssystem:[/TITEL_3]",
        B(17) + "▪ ∑Fx: (" + c(kA11, "-0.71") + ") * " + s1 + " + (" + c(kA12, "0.71") + ") * " + s2 + " = "
            + c(kR0, "0.0") + " kN",
        B(17) + "▪ ∑Fz: (" + c(kA21, "0.71") + ") * " + s1 + " + (" + c(kA22, "0.71") + ") * " + s2 + " = "
            + c(kR1, "10.0") + " kN",
        B(17) + "▪ " + s2 + " = ((" + c(kR1, "10.0") + " kN * " + c(kA11, "-0.71") + ") - (" + c(kR0, "0.0")
            + " kN * " + c(kA21, "0.71") + ")) / " + c(kDet, "-1.0") + " = " + c(kStab2, "7.07") + " kN",
        B(17) + "▪ " + s1 + " = (" + c(kR0, "0.0") + " kN - (" + c(kA12, "0.71") + " * " + c(kStab2, "7.07")
            + " kN)) / " + c(kA11, "-0.71") + " = " + c(kStab1, "7.07") + " kN",
        kEnde10,
        B(10) + "┌─ [TITEL_3]Stabkräfte:[/TITEL_3]",
        B(16) + "▪ " + kStab1 + "Stab S₁: 7.07" + kEnde + " kN",
        B(16) + "▪ " + kStab2 + "Stab S₂: 7.07" + kEnde + " kN",
        kEnde10,
        kKnotenEnde,
    };
    erwartet += z.join('\n') + '\n';
    EXPECT_EQ(f.m.Ausgabestring, erwartet);

    // Without tags, the member lines read plainly.
    const QString ohne = OhneTags(f.m.Ausgabestring);
    EXPECT_TRUE(ohne.contains(B(16) + "▪ Winkel = atan2(100.0, -100.0) * 180 / π = 135.0°\n"));
    EXPECT_TRUE(ohne.contains(B(17) + "▪ (-0.71 * 0.71) - (0.71 * 0.71) = -1.0\n"));
    EXPECT_TRUE(ohne.contains(B(16) + "▪ Stab S₁: 7.07 kN\n" + B(16) + "▪ Stab S₂: 7.07 kN\n"));

    const double erwartetKraft = 10.0 / std::sqrt(2.0);
    for (Id id : {0, 1}) {
        ASSERT_TRUE(f.s(id).force);
        EXPECT_NEAR(*f.s(id).force, erwartetKraft, 1e-9);
        EXPECT_EQ(f.s(id).isNullBeam, false);
        EXPECT_EQ(f.s(id).berechnetAnKnoten, 0);
    }
    EXPECT_EQ(stäbe, (BerechneteMenge{0, 1}));
    EXPECT_EQ(knoten, BerechneteMenge{0});
}

TEST(Knotenloeser, ZweiOffeneStaebeNullstab)
{
    // A load along one member only: the other is a zero-force member.
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    f.knoten(2, 0, -40);
    f.k(1).name = "Rechts";
    f.last(0, 6, 0); // acts to the left
    f.stab(0, 0, 1, QString("A"));
    f.stab(1, 0, 2, QString("B"));
    f.aufbauen();
    f.m.Ausgabestring.clear();
    BerechneteMenge knoten, stäbe;
    BerechneKnoten(f.m, 0, knoten, stäbe);

    EXPECT_NEAR(*f.s(0).force, 6.0, 1e-9);
    EXPECT_EQ(f.s(0).isNullBeam, false);
    EXPECT_EQ(*f.s(1).force, 0.0);
    EXPECT_EQ(f.s(1).isNullBeam, true);
    const QString text = f.m.Ausgabestring;
    EXPECT_TRUE(text.contains(B(10) + "Es sind zwei unbekannte Stäbe: [TITEL_3]A[/TITEL_3], [TITEL_3]B[/TITEL_3].\n"));
    EXPECT_TRUE(text.contains("▪ Distanz zwischen Knoten 1 und Knoten Rechts: X = 100.0, Z = 0.0\n"));
    EXPECT_TRUE(text.contains(B(16) + "▪ " + kStab2 + "Stab B" + kEnde + ": Nullstab (Kraft = 0.00 kN)\n"));
    EXPECT_TRUE(text.endsWith(kEnde10 + "\n" + kKnotenEnde + "\n"));
}

TEST(Knotenloeser, KollineareStaebeBleibenOffen)
{
    // Two chord members in one line through an unloaded node: no unique
    // solution at this node; they must not become zero-force members.
    TestFachwerk f;
    f.knoten(0, -40, 0);
    f.knoten(1, 0, 0);
    f.knoten(2, 40, 0);
    f.stab(0, 0, 1);
    f.stab(1, 1, 2);
    f.aufbauen();
    f.m.Ausgabestring.clear();
    BerechneteMenge knoten, stäbe;
    BerechneKnoten(f.m, 1, knoten, stäbe);

    for (Id id : {0, 1}) {
        EXPECT_FALSE(f.s(id).force.has_value()) << id;
        EXPECT_FALSE(f.s(id).isNullBeam.has_value()) << id;
        EXPECT_FALSE(f.s(id).berechnetAnKnoten.has_value()) << id;
    }
    EXPECT_TRUE(knoten.empty());
    EXPECT_TRUE(stäbe.empty());

    const QStringList z = Zeilen(OhneTags(f.m.Ausgabestring));
    ASSERT_GE(z.size(), 5);
    EXPECT_EQ(z[0], B(4) + "┌─ Knoten 2");
    EXPECT_EQ(z[z.size() - 5], B(10) + "┌─ Determinante der Matrix:");
    EXPECT_EQ(z[z.size() - 4], B(17) + "▪ (-1.0 * 0.0) - (1.0 * 0.0) = 0.0");
    EXPECT_EQ(z[z.size() - 3], kEnde10);
    EXPECT_EQ(z[z.size() - 2], B(10) + "[FEHLER]: Keine eindeutige Lösung möglich (Determinante ist fast null).");
    EXPECT_EQ(z[z.size() - 1], kKnotenEnde);
    EXPECT_FALSE(f.m.Ausgabestring.contains("Nullstab"));
    EXPECT_FALSE(f.m.Ausgabestring.contains("Gegebenes Gleichungssystem"));

    // Solved from its other end, the member gets its force after all.
    f.k(0).reactionX = -2.0;
    BerechneKnoten(f.m, 0, knoten, stäbe);
    ASSERT_TRUE(f.s(0).force);
    EXPECT_NEAR(*f.s(0).force, 2.0, 1e-9);
}

TEST(Knotenloeser, FestlagerOhneOffeneStaebe)
{
    TestFachwerk f;
    f.knoten(0, 0, 0, "festlager_unten");
    f.knoten(1, 40, 0);
    f.stab(0, 0, 1);
    f.aufbauen();
    f.s(0).force = 2.5; // tension pulls the node to the right: the support holds it back
    f.s(0).angle1 = 0;
    f.s(0).angle2 = 180;
    f.m.Ausgabestring.clear();
    BerechneteMenge knoten, stäbe;

    const QString summen = Summenblock(f.m, 0);
    BerechneKnoten(f.m, 0, knoten, stäbe);

    const QString erwartet = B(4) + "┌─ [TITEL_2]Knoten 1[/TITEL_2]\n" + B(10)
        + "Am Knoten 1 befindet sich ein Festlager. Die Lagerreaktionen werden direkt berechnet, um den Knoten ins "
          "Gleichgewicht zu bringen.\n"
        + summen
        + QStringList{B(10) + "[TITEL_3]Berechnete Lagerreaktionen:[/TITEL_3]",
                      B(12) + "▪ Fx: -2.5 kN ←",
                      B(12) + "▪ Fz: 0.0 kN ",
                      kKnotenEnde}
              .join('\n')
        + '\n';
    EXPECT_EQ(f.m.Ausgabestring, erwartet);
    EXPECT_TRUE(summen.contains("▪ ∑Fx = 2.5 kN →\n")); // the block shows the node without the reactions
    EXPECT_NEAR(f.k(0).reactionX, -2.5, 1e-9);
    EXPECT_EQ(f.k(0).reactionZ, 0.0);
    EXPECT_EQ(knoten, BerechneteMenge{0});
    EXPECT_TRUE(stäbe.empty());

    // Once its reaction is stored, a second call writes nothing.
    const QString vorher = f.m.Ausgabestring;
    BerechneKnoten(f.m, 0, knoten, stäbe);
    EXPECT_EQ(f.m.Ausgabestring, vorher);
}

TEST(Knotenloeser, KleineReaktionOhnePfeil)
{
    TestFachwerk f;
    f.knoten(0, 0, 0, "FESTLAGER_links");
    f.knoten(1, 0, -40);
    f.stab(0, 0, 1);
    f.aufbauen();
    f.s(0).force = 0.0005; // clamped to 0 in the sums
    f.s(0).angle1 = 90;
    f.s(0).angle2 = 270;
    f.m.Ausgabestring.clear();
    BerechneteMenge knoten, stäbe;
    BerechneKnoten(f.m, 0, knoten, stäbe);
    EXPECT_TRUE(f.m.Ausgabestring.contains(B(12) + "▪ Fx: 0.0 kN \n" + B(12) + "▪ Fz: 0.0 kN \n"));
    EXPECT_EQ(knoten, BerechneteMenge{0});
}

TEST(Knotenloeser, FaelleOhneBlock)
{
    BerechneteMenge knoten, stäbe;

    // Three open members: no text, no mark, but the directions are filled.
    {
        TestFachwerk f;
        f.knoten(0, 0, 0);
        f.knoten(1, 40, 0);
        f.knoten(2, 0, 40);
        f.knoten(3, -40, 0);
        for (Id i = 0; i < 3; ++i)
            f.stab(i, 0, i + 1);
        f.aufbauen();
        f.m.Ausgabestring = "x";
        BerechneKnoten(f.m, 0, knoten, stäbe);
        EXPECT_EQ(f.m.Ausgabestring, "x");
        EXPECT_TRUE(f.s(2).angle1);
        EXPECT_TRUE(knoten.empty());
    }
    // A fixed support whose reaction is already stored, and a free node
    // without open members.
    {
        TestFachwerk f;
        f.knoten(0, 0, 0, "festlager_unten");
        f.knoten(1, 40, 0);
        f.aufbauen();
        f.k(0).reactionZ = 3;
        f.m.Ausgabestring = "x";
        BerechneKnoten(f.m, 0, knoten, stäbe);
        BerechneKnoten(f.m, 1, knoten, stäbe);
        EXPECT_EQ(f.m.Ausgabestring, "x");
        EXPECT_TRUE(knoten.empty());
    }
    // An id that is not in the table is an error and writes nothing.
    {
        TestFachwerk f;
        f.knoten(0, 0, 0);
        f.aufbauen();
        f.m.Ausgabestring = "x";
        EXPECT_THROW(BerechneKnoten(f.m, 7, knoten, stäbe), std::runtime_error);
        EXPECT_EQ(f.m.Ausgabestring, "x");
    }
}

TEST(Knotenloeser, FehlerImFallLaesstDenBerichtUnveraendert)
{
    // The member's direction at this node cannot be found: the far end is
    // missing, so no direction is filled in, and the one-member case fails.
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    f.stab(0, 0, 1);
    f.aufbauen();
    f.m.node->erase(1);
    f.m.Ausgabestring = "x";
    BerechneteMenge knoten, stäbe;
    EXPECT_THROW(BerechneKnoten(f.m, 0, knoten, stäbe), std::runtime_error);
    EXPECT_EQ(f.m.Ausgabestring, "x");
    EXPECT_TRUE(knoten.empty());
    EXPECT_TRUE(stäbe.empty());
}

TEST(Knotenloeser, DreieckKnotenFuerKnoten)
{
    // A (0,0) fixed support, B (80,0) roller support, C (40,-40) carrying
    // 10 kN downward; members AB (0), AC (1), BC (2).
    TestFachwerk f;
    f.knoten(0, 0, 0, "festlager_unten");
    f.knoten(1, 80, 0, "loslager_unten");
    f.knoten(2, 40, -40);
    f.last(2, 10, 90, 0);
    f.stab(0, 0, 1);
    f.stab(1, 0, 2);
    f.stab(2, 1, 2);
    f.aufbauen();
    f.m.Ausgabestring.clear();
    f.k(1).reactionZ = 5.0; // from the moment equation about A
    BerechneteMenge knoten, stäbe;

    BerechneKnoten(f.m, 2, knoten, stäbe); // C: two open members
    const double diagonal = -10.0 / std::sqrt(2.0);
    EXPECT_NEAR(*f.s(1).force, diagonal, 1e-9);
    EXPECT_NEAR(*f.s(2).force, diagonal, 1e-9);

    BerechneKnoten(f.m, 1, knoten, stäbe); // B: one open member
    EXPECT_NEAR(*f.s(0).force, 5.0, 1e-9);

    BerechneKnoten(f.m, 0, knoten, stäbe); // A: fixed support, reactions
    EXPECT_NEAR(f.k(0).reactionX, 0.0, 1e-9);
    EXPECT_NEAR(f.k(0).reactionZ, 5.0, 1e-9);

    EXPECT_EQ(stäbe, (BerechneteMenge{0, 1, 2}));
    EXPECT_EQ(knoten, (BerechneteMenge{0, 1, 2}));
    // Every node is now in equilibrium.
    for (Id id : {0, 1, 2}) {
        const auto r = PrüfeGleichgewichtAmKnoten(f.m, id);
        EXPECT_EQ(r->sumFx, 0.0) << id;
        EXPECT_EQ(r->sumFz, 0.0) << id;
    }
    // Three blocks, one after the other.
    EXPECT_EQ(f.m.Ausgabestring.count("[TITEL_2]Knoten "), 3);
    EXPECT_TRUE(f.m.Ausgabestring.startsWith(B(4) + "┌─ [TITEL_2]Knoten 3[/TITEL_2]\n"));
}

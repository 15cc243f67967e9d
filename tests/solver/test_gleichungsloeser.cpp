// The 2x2 member-force solver, the open-member finder with its directions,
// the equal-direction check, the fixed-support test and the pivot change.
#include "KnotenTestFachwerk.h"

#include "solver/Gleichungsloeser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Two unnamed members with ids 0 and 1 (S₁, S₂) between three nodes.
struct ZweiStaebe : TestFachwerk {
    ZweiStaebe()
    {
        knoten(0, 0, 0);
        knoten(1, 40, 0);
        knoten(2, 0, 40);
        stab(0, 0, 1);
        stab(1, 0, 2);
        // The solver tests below pass their own coefficients, so this frame serves as the member
        // table that ids 0 and 1 are looked up in for their names.
        aufbauen();
    }
};

} // namespace

// ---------------------------------------------------------------------------
// The 2x2 solver

TEST(Gleichungsloeser, SummeFxBeispielZeileFuerZeile)
{
    ZweiStaebe f;
    // The entries are pre-filled with 42 and 43 so that the checks further down show both entries
    // being overwritten.
    std::array<double, 2> lösung{42.0, 43.0};
    // The coefficients run a11, a12, a21, a22: the ∑Fx row is a11·S₁ + a12·S₂ = r0 and the ∑Fz row
    // is a21·S₁ + a22·S₂ = r1. Here det = 0.7071·0 − (−1)·0.7071 = 0.7071.
    const auto r = BerechneGleichungLösen(f.m, {0.70710678, -1.0, 0.70710678, 0.0}, {5.0, -3.0}, lösung, {0, 1});

    ASSERT_FALSE(r.error);
    const QStringList ohne = Zeilen(OhneTags(r.detailedLog));
    // x2 = (r1·a11 − r0·a21)/det = (−3·0.71 − 5·0.71)/0.71 = −8. Because a11 is not zero, x1 comes
    // from the ∑Fx row: (r0 − a12·x2)/a11 = (5 − 8)/0.71 = −4.24.
    const QStringList erwartet{
        B(10) + "┌─ Gegebenes Gleichungssystem:",
        B(17) + "▪ ∑Fx: (0.71) * Stab S₁ + (-1.0) * Stab S₂ = 5.0 kN",
        B(17) + "▪ ∑Fz: (0.71) * Stab S₁ + (0.0) * Stab S₂ = -3.0 kN",
        B(17) + "▪ Stab S₂ = ((-3.0 kN * 0.71) - (5.0 kN * 0.71)) / 0.71 = -8.0 kN",
        B(17) + "▪ Stab S₁ = (5.0 kN - (-1.0 * -8.0 kN)) / 0.71 = -4.24 kN",
        B(10) + "└──────────",
    };
    EXPECT_EQ(ohne, erwartet);

    // The same lines with their colour tags.
    const QStringList mit = Zeilen(r.detailedLog);
    // There are six lines: the opener, the two rows, the x2 line, the x1 line and the closer.
    ASSERT_EQ(mit.size(), 6);
    EXPECT_EQ(mit[0], B(10) + "┌─ [TITEL_3]Gegebenes Gleichungssystem:[/TITEL_3]");
    // Each coefficient, each right-hand side and each member name carries its own colour tag,
    // closed by kEnde.
    EXPECT_EQ(mit[1], B(17) + "▪ ∑Fx: (" + kA11 + "0.71" + kEnde + ") * " + kStab1 + "Stab S₁" + kEnde + " + (" + kA12
                          + "-1.0" + kEnde + ") * " + kStab2 + "Stab S₂" + kEnde + " = " + kR0 + "5.0" + kEnde + " kN");
    EXPECT_EQ(mit[2], B(17) + "▪ ∑Fz: (" + kA21 + "0.71" + kEnde + ") * " + kStab1 + "Stab S₁" + kEnde + " + (" + kA22
                          + "0.0" + kEnde + ") * " + kStab2 + "Stab S₂" + kEnde + " = " + kR1 + "-3.0" + kEnde + " kN");
    EXPECT_EQ(mit[3], B(17) + "▪ " + kStab2 + "Stab S₂" + kEnde + " = ((" + kR1 + "-3.0" + kEnde + " kN * " + kA11 + "0.71"
                          + kEnde + ") - (" + kR0 + "5.0" + kEnde + " kN * " + kA21 + "0.71" + kEnde + ")) / " + kDet
                          + "0.71" + kEnde + " = " + kStab2 + "-8.0" + kEnde + " kN");
    EXPECT_EQ(mit[4], B(17) + "▪ " + kStab1 + "Stab S₁" + kEnde + " = (" + kR0 + "5.0" + kEnde + " kN - (" + kA12 + "-1.0"
                          + kEnde + " * " + kStab2 + "-8.0" + kEnde + " kN)) / " + kA11 + "0.71" + kEnde + " = " + kStab1
                          + "-4.24" + kEnde + " kN");
    // The closing line is followed by a newline, so the log ends with one.
    EXPECT_TRUE(r.detailedLog.endsWith("└──────────\n"));

    // Hand-computed: x2 = (-3*0.70710678 - 5*0.70710678) / 0.70710678 = -8,
    // x1 = (5 - 8) / 0.70710678.
    EXPECT_NEAR(lösung[1], -8.0, 1e-9);
    // −3/0.70710678 ≈ −4.2426, which the log rounds to −4.24.
    EXPECT_NEAR(lösung[0], -3.0 / 0.70710678, 1e-9);
    ASSERT_EQ(r.staebe.size(), 2u);
    EXPECT_EQ(r.staebe[0].first, "Stab S₁");
    EXPECT_EQ(r.staebe[1].first, "Stab S₂");
    // The result pairs hold the same doubles that were written into lösung; no rounding is applied
    // to them.
    EXPECT_EQ(r.staebe[0].second, lösung[0]);
    EXPECT_EQ(r.staebe[1].second, lösung[1]);
    // The summary repeats both forces in member order, with the same rounding as the log lines.
    EXPECT_EQ(r.summarz, B(17) + "▪ Stab S₁: -4.24 kN\n" + B(17) + "▪ Stab S₂: -8.0 kN\n");
}

// Here a11 = 0, so x1 is taken from the ∑Fz row instead. det = 0·0.71 − 0.71·(−1) = 0.71, x2 =
// (4·0 − 2·(−1))/0.71 = 2.83, and x1 = (4 − 0.71·2.83)/(−1) = −2.
TEST(Gleichungsloeser, SummeFzZeileWennErsterKoeffizientNull)
{
    ZweiStaebe f;
    std::array<double, 2> lösung{};
    const auto r = BerechneGleichungLösen(f.m, {0.0, 0.70710678, -1.0, 0.70710678}, {2.0, 4.0}, lösung, {0, 1});
    ASSERT_FALSE(r.error);
    const QStringList ohne = Zeilen(OhneTags(r.detailedLog));
    ASSERT_EQ(ohne.size(), 6);
    EXPECT_EQ(ohne[3], B(17) + "▪ Stab S₂ = ((4.0 kN * 0.0) - (2.0 kN * -1.0)) / 0.71 = 2.83 kN");
    EXPECT_EQ(ohne[4], B(17) + "▪ Stab S₁ = (4.0 kN - (0.71 * 2.83 kN)) / -1.0 = -2.0 kN");
    // The x1 line of the sum-Fz row shows its own colours.
    const QStringList mit = Zeilen(r.detailedLog);
    // In this case the x1 line is coloured with r1, a22 and a21 instead of r0, a12 and a11.
    EXPECT_EQ(mit[4], B(17) + "▪ " + kStab1 + "Stab S₁" + kEnde + " = (" + kR1 + "4.0" + kEnde + " kN - (" + kA22 + "0.71"
                          + kEnde + " * " + kStab2 + "2.83" + kEnde + " kN)) / " + kA21 + "-1.0" + kEnde + " = " + kStab1
                          + "-2.0" + kEnde + " kN");
    EXPECT_NEAR(lösung[1], 2.0 / 0.70710678, 1e-9);
    EXPECT_NEAR(lösung[0], -(4.0 - 2.0), 1e-9);
}

// det = 1·0 − 1·0 = 0. The error is returned before any text is written or any member is looked
// up, so lösung keeps 7 and 8.
TEST(Gleichungsloeser, FastSingulaeresSystemGibtNurDenFehler)
{
    ZweiStaebe f;
    std::array<double, 2> lösung{7.0, 8.0};
    // Ids that the member table lacks are never looked at on this path.
    const auto r = BerechneGleichungLösen(f.m, {1.0, 1.0, 0.0, 0.0}, {5.0, 1.0}, lösung, {17, 18});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, "Keine eindeutige Lösung möglich (Determinante ist fast null).");
    EXPECT_TRUE(r.staebe.empty());
    EXPECT_TRUE(r.detailedLog.isEmpty());
    EXPECT_TRUE(r.summarz.isEmpty());
    EXPECT_EQ(lösung[0], 7.0);
    EXPECT_EQ(lösung[1], 8.0);

    // A model with no tables at all still yields the determinant error, because that check comes
    // before any member lookup.
    Modell ohneTabellen;
    EXPECT_TRUE(BerechneGleichungLösen(ohneTabellen, {1, 1, 0, 0}, {0, 0}, lösung, {0, 1}).error);
}

// For each case det = 0·0 − 1·a21 = −a21. A system is accepted when |det| ≥ 1e-14: 1e-14 itself
// passes, 9e-15 fails, and det = −1 shows that the sign does not matter.
TEST(Gleichungsloeser, GrenzeDerDeterminante)
{
    ZweiStaebe f;
    struct Fall {
        std::array<double, 4> k;
        bool geloest;
    };
    const Fall faelle[] = {
        {{0.0, 1.0, -1e-14, 0.0}, true},  // det = 1e-14 exactly
        {{0.0, 1.0, -9e-15, 0.0}, false}, // below
        {{0.0, 1.0, 1.0, 0.0}, true},     // det = -1
    };
    for (const Fall& fall : faelle) {
        std::array<double, 2> lösung{};
        const auto r = BerechneGleichungLösen(f.m, fall.k, {1.0, 1.0}, lösung, {0, 1});
        EXPECT_EQ(!r.error.has_value(), fall.geloest) << fall.k[2];
    }
}

TEST(Gleichungsloeser, NullgrenzenDerBeidenKraefte)
{
    ZweiStaebe f;
    // With two decimals, the printed values round far above the thresholds under test.
    f.m.Dezimalstellen = 2;
    // Identity system: x1 = r0, x2 = r1.
    std::array<double, 2> lösung{};
    // The identity matrix gives x1 = r0 and x2 = r1. The two unknowns have different zero limits:
    // x1 becomes 0 below 0.001, x2 only below 1e-14.
    auto r = BerechneGleichungLösen(f.m, {1, 0, 0, 1}, {0.0005, 0.0005}, lösung, {0, 1});
    EXPECT_EQ(lösung[0], 0.0);       // x1 below 0.001 becomes 0
    EXPECT_EQ(lösung[1], 0.0005);    // x2 only below 1e-14
    // wert looks up a force by its displayed member name.
    EXPECT_EQ(*r.wert("Stab S₁"), 0.0);

    // 0.001 lies exactly on the x1 limit and is kept, while x2 = 5e-15 is below 1e-14 and set to
    // 0.
    r = BerechneGleichungLösen(f.m, {1, 0, 0, 1}, {0.001, 5e-15}, lösung, {0, 1});
    EXPECT_EQ(lösung[0], 0.001);
    EXPECT_EQ(lösung[1], 0.0);
    EXPECT_EQ(*r.wert("Stab S₂"), 0.0);
    // With 14 decimals, x2 = 9e-15 prints as 0.00000000000001 in the x2 line, written before it is
    // zeroed, while the summary already shows 0.0.
    f.m.Dezimalstellen = 14;
    r = BerechneGleichungLösen(f.m, {1, 0, 0, 1}, {0.001, 9e-15}, lösung, {0, 1});
    EXPECT_EQ(lösung[1], 0.0);
    // The x2 line shows the value before its zero test, the summary after it.
    EXPECT_TRUE(OhneTags(r.detailedLog).contains("= 0.00000000000001 kN\n")) << OhneTags(r.detailedLog).toStdString();
    EXPECT_TRUE(r.summarz.endsWith("▪ Stab S₂: 0.0 kN\n"));
}

TEST(Gleichungsloeser, NamenUndGleicheNamen)
{
    ZweiStaebe f;
    // A member named "A" is shown as "Stab A"; unnamed members get S with their id plus one as a
    // subscript.
    f.s(0).name = "A";
    f.s(1).name = "A";
    std::array<double, 2> lösung{};
    const auto r = BerechneGleichungLösen(f.m, {1, 0, 0, 1}, {3.0, 4.0}, lösung, {0, 1});
    // The result is keyed by name, so the second "A" replaces the first and its value 4.0 remains,
    // while the summary still lists both lines.
    ASSERT_EQ(r.staebe.size(), 1u);
    EXPECT_EQ(r.staebe[0].first, "Stab A");
    EXPECT_EQ(r.staebe[0].second, 4.0);
    EXPECT_EQ(r.summarz, B(17) + "▪ Stab A: 3.0 kN\n" + B(17) + "▪ Stab A: 4.0 kN\n");
}

TEST(Gleichungsloeser, UnbekannterStabIstEinFehler)
{
    ZweiStaebe f;
    std::array<double, 2> lösung{};
    // The identity system passes the determinant check, so id 9, which is missing from the member
    // table, is looked up and throws.
    EXPECT_THROW(BerechneGleichungLösen(f.m, {1, 0, 0, 1}, {1, 1}, lösung, {0, 9}), std::runtime_error);
}

// ---------------------------------------------------------------------------
// Open members and their directions

TEST(OffeneStaebe, RichtungenAnBeidenEnden)
{
    // Directions are in degrees in [0, 360), with z pointing downward. For example, (40, −40)
    // gives 45° at node 0, and the far end gets that value plus 180, which is 225.
    TestFachwerk f;
    f.knoten(0, 0, 0);
    struct Fall {
        double x, z, hier, dort;
    };
    const Fall faelle[] = {
        {40, 0, 0, 180},     // right
        {40, -40, 45, 225},  // right and up (smaller z)
        {0, -40, 90, 270},   // up
        {-40, 0, 180, 0},    // left, never -180
        {0, 40, 270, 90},    // down
        {40, 40, 315, 135},  // right and down
    };
    // Member i joins node 0 to node i + 1, so the cases stay in member order.
    for (Id i = 0; i < 6; ++i) {
        f.knoten(i + 1, faelle[i].x, faelle[i].z);
        f.stab(i, 0, i + 1);
    }
    f.aufbauen();

    // At node 0 only angle1, the start end, is filled. Each far node then fills angle2 and reports
    // its single member.
    const auto offen = SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(f.m, 0);
    ASSERT_TRUE(offen);
    EXPECT_EQ(*offen, (std::vector<Id>{0, 1, 2, 3, 4, 5}));
    for (Id i = 0; i < 6; ++i) {
        ASSERT_TRUE(f.s(i).angle1) << i;
        EXPECT_NEAR(*f.s(i).angle1, faelle[i].hier, 1e-9) << i;
        EXPECT_FALSE(f.s(i).angle2) << i;
        const auto amAnderenEnde = SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(f.m, i + 1);
        ASSERT_TRUE(amAnderenEnde);
        EXPECT_EQ(*amAnderenEnde, std::vector<Id>{i});
        ASSERT_TRUE(f.s(i).angle2);
        EXPECT_NEAR(*f.s(i).angle2, faelle[i].dort, 1e-9) << i;
    }
    // A member pointing left gets exactly 180, never −180.
    EXPECT_EQ(*f.s(3).angle1, 180.0);
}

TEST(OffeneStaebe, WasNichtOffenIst)
{
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    f.knoten(2, 0, 40);
    f.knoten(3, 40, 40);
    f.stab(0, 0, 1);
    f.stab(1, 0, 2);
    f.stab(2, 0, 3);
    f.aufbauen();
    // A zero-force member is neither reported as open nor given a direction.
    f.s(0).isNullBeam = true;
    f.s(1).force = 0.0; // a force of 0 counts as known
    const auto offen = SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(f.m, 0);
    ASSERT_TRUE(offen);
    EXPECT_EQ(*offen, std::vector<Id>{2});
    EXPECT_FALSE(f.s(0).angle1);       // zero-force member: no direction
    EXPECT_TRUE(f.s(1).angle1);        // known force: direction still filled

    // An id missing from the node table gives an empty result, while a model without tables
    // throws.
    EXPECT_FALSE(SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(f.m, 99));
    Modell leer;
    EXPECT_THROW(SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(leer, 0), std::runtime_error);
}

// ---------------------------------------------------------------------------
// Equal-direction check

TEST(GleicheWinkel, MeldungEinesKonflikts)
{
    // Both members leave node 0 at direction 0, so one message is sent to the UI and the function
    // returns true. Nodes are shown as their id plus one.
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    f.knoten(2, 80, 0);
    f.stab(0, 0, 1);
    f.stab(1, 0, 2);
    f.aufbauen();
    EXPECT_TRUE(PrüfeGleicheWinkelGlobal(f.m));
    ASSERT_EQ(f.ui.meldungen.size(), 1u);
    EXPECT_EQ(f.ui.meldungen[0], "Konflikte gefunden:\n\nKnoten 1 hat mehrere Stäbe mit gleichem Winkel (0.0°):\n  → S₁, S₂");
}

TEST(GleicheWinkel, KeinKonflikt)
{
    TestFachwerk f;
    // A model with no tables reports no conflict and sends no message.
    EXPECT_FALSE(PrüfeGleicheWinkelGlobal(f.m));
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    f.knoten(2, -40, 0); // continues the first member: PI apart
    f.knoten(3, 0, 40);
    f.stab(0, 0, 1);
    f.stab(1, 0, 2);
    f.stab(2, 0, 3);
    f.aufbauen();
    // Directions 0 and 180 differ by π and so do not conflict.
    EXPECT_FALSE(PrüfeGleicheWinkelGlobal(f.m));
    EXPECT_TRUE(f.ui.meldungen.empty());
    Modell ohne;
    EXPECT_FALSE(PrüfeGleicheWinkelGlobal(ohne));
}

TEST(GleicheWinkel, GruppenRegeln)
{
    // Other ends at a distance of 1000 world units in the given directions
    // (radians, z downward) from node 0; returns the message or "".
    auto pruefe = [](std::vector<double> richtungen, bool roemisch = false) {
        TestFachwerk f;
        f.m.isRömisch = roemisch;
        f.knoten(0, 0, 0);
        for (std::size_t i = 0; i < richtungen.size(); ++i) {
            const Id id = static_cast<Id>(i) + 1;
            f.knoten(id, 1000 * std::cos(richtungen[i]), 1000 * std::sin(richtungen[i]));
            f.stab(static_cast<Id>(i), 0, id);
        }
        f.aufbauen();
        const bool ergebnis = PrüfeGleicheWinkelGlobal(f.m);
        EXPECT_EQ(ergebnis, !f.ui.meldungen.empty());
        return f.ui.meldungen.empty() ? QString() : f.ui.meldungen[0];
    };
    // The directions passed to pruefe are in radians; grad converts degrees.
    const double grad = M_PI / 180.0;
    const QString kopf = "Konflikte gefunden:\n\n";

    // 0.5 degrees apart conflict, 0.6 do not.
    EXPECT_FALSE(pruefe({0.0, 0.5 * grad}).isEmpty());
    // The tolerance lies between 0.5° ≈ 0.00873 rad and 0.6° ≈ 0.01047 rad.
    EXPECT_TRUE(pruefe({0.0, 0.6 * grad}).isEmpty());
    // The opener's direction is shown.
    EXPECT_EQ(pruefe({0.3 * grad, 0.6 * grad}), kopf + "Knoten 1 hat mehrere Stäbe mit gleichem Winkel (0.3°):\n  → S₁, S₂");
    // Across the seam at +-180 degrees.
    EXPECT_EQ(pruefe({179.8 * grad, -179.8 * grad}),
              kopf + "Knoten 1 hat mehrere Stäbe mit gleichem Winkel (179.8°):\n  → S₁, S₂");
    // 0, 0.008, 0.016: the third is compared with the key only and opens its own group.
    EXPECT_EQ(pruefe({0.0, 0.008, 0.016}), kopf + "Knoten 1 hat mehrere Stäbe mit gleichem Winkel (0.0°):\n  → S₁, S₂");
    // Three in one direction: two lines, the second naming all three.
    EXPECT_EQ(pruefe({45 * grad, 45 * grad, 45 * grad}),
              kopf + "Knoten 1 hat mehrere Stäbe mit gleichem Winkel (45.0°):\n  → S₁, S₂\n\n"
                     "Knoten 1 hat mehrere Stäbe mit gleichem Winkel (45.0°):\n  → S₁, S₂, S₃");
    // Interleaved groups keep the order of the members.
    EXPECT_EQ(pruefe({0.0, 2.0, 0.001, 2.001}),
              kopf + "Knoten 1 hat mehrere Stäbe mit gleichem Winkel (0.0°):\n  → S₁, S₃\n\n"
                     "Knoten 1 hat mehrere Stäbe mit gleichem Winkel (114.59°):\n  → S₂, S₄");
    // atan2(1, 2) ≈ 0.4636 rad, which is 26.57°.
    EXPECT_EQ(pruefe({std::atan2(1.0, 2.0), std::atan2(1.0, 2.0)}),
              kopf + "Knoten 1 hat mehrere Stäbe mit gleichem Winkel (26.57°):\n  → S₁, S₂");
    // Straight up on the canvas is -90 degrees here (z downward); Roman numbers.
    EXPECT_EQ(pruefe({-90 * grad, -90 * grad}, true),
              kopf + "Knoten I hat mehrere Stäbe mit gleichem Winkel (-90.0°):\n  → S₁, S₂");
}

TEST(GleicheWinkel, ZweiStaebeZwischenDenselbenKnoten)
{
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    // The surrounding spaces are trimmed in the message.
    f.k(1).name = "  Rechts  ";
    f.stab(0, 0, 1);
    // Member B runs from node 1 to node 0, so the two members share both ends: at node 0 both
    // point 0°, and at node 1 both point 180°. A named member is listed by its name alone.
    f.stab(1, 1, 0, QString("B"));
    f.aufbauen();
    EXPECT_TRUE(PrüfeGleicheWinkelGlobal(f.m));
    ASSERT_EQ(f.ui.meldungen.size(), 1u);
    EXPECT_EQ(f.ui.meldungen[0],
              "Konflikte gefunden:\n\nKnoten 1 hat mehrere Stäbe mit gleichem Winkel (0.0°):\n  → S₁, B\n\n"
              "Knoten Rechts hat mehrere Stäbe mit gleichem Winkel (180.0°):\n  → S₁, B");
}

// ---------------------------------------------------------------------------
// Fixed-support reaction test

TEST(FestlagerReaktion, Tabelle)
{
    struct Fall {
        const char* support;
        double rx, rz;
        bool erwartet;
    };
    // In this table, false comes out only for fixed-support names in any letter case whose
    // reactions both lie within 0.001 of zero. No support, loose supports and the shorter
    // "festlage" give true, as does 0.0015 or a larger reaction.
    const Fall faelle[] = {
        {"", 0, 0, true},
        {"loslager_unten", 0, 0, true},
        {"loslager_oben", 0, 0, true},
        {"loslager_links", 0, 0, true},
        {"loslager_rechts", 0, 0, true},
        {"festlager_unten", 0, 0, false},
        {"festlager_links", 0.0015, 0, true},
        {"festlager_links", -2.5, 0, true},
        {"festlager_oben", 0.001, -0.001, false},
        {"festlager_rechts", 0, 0.01, true},
        {"FESTLAGER_UNTEN", 0, 0, false},
        {"festlager", 0, 0, false},
        {"festlage", 0, 0, true},
    };
    for (const Fall& fall : faelle) {
        Knoten k;
        k.support = QString::fromUtf8(fall.support);
        k.reactionX = fall.rx;
        k.reactionZ = fall.rz;
        EXPECT_EQ(PrüfeObFestlagerReaktionVorhanden(k), fall.erwartet) << fall.support << " " << fall.rx << " " << fall.rz;
        Modell m;
        // The model-taking overload gives the same answer here, even with an empty model.
        EXPECT_EQ(PrüfeObFestlagerReaktionVorhanden(m, k), fall.erwartet);
    }
}

// ---------------------------------------------------------------------------
// Pivot change

namespace {

// Records the attempt counter each time the canvas is asked to repaint, which
// every rebuild does (also the one at the start of a calculation run).
struct ZaehlerBeobachter : FakeOberflaeche {
    // m stays null until the test sets it, so repaints during setup are not recorded.
    Modell* m = nullptr;
    std::vector<std::int64_t> gesehen;
    void CanvasNeuZeichnen() override
    {
        // The base call keeps the fake's own bookkeeping, such as meldungen, intact.
        FakeOberflaeche::CanvasNeuZeichnen();
        if (m)
            gesehen.push_back(m->DrehpunktWechselVersuche);
    }
};

} // namespace

TEST(Drehpunktwechsel, WechseltZumAnderenLagerUndRechnetNeu)
{
    // Both directions of the change are run: from the fixed support to the loose one, and back.
    for (int markiert = 0; markiert < 2; ++markiert) {
        ZaehlerBeobachter ui;
        Modell m(&ui);
        // The node table is filled directly: four nodes 40 apart on the x axis, with no members.
        m.node.emplace();
        for (Id id = 0; id < 4; ++id) {
            Knoten k;
            k.x = 40.0 * id;
            m.node->insert(id, k);
        }
        m.node->at(1).support = "festlager_unten";
        m.node->at(3).support = "loslager_unten";
        m.node->at(markiert == 0 ? 1 : 3).istDrehpunkt = true;
        m.AktualisierenAlleElemente();
        m.Ausgabestring = "alt";
        // The observer is attached only after the rebuild, so only repaints caused by the change
        // are recorded.
        ui.m = &m;
        // The counter is set to 1, as a calculation run would have left it.
        m.DrehpunktWechselVersuche = 1; // as the calculation run sets it

        WechsleDrehpunktUndBerechneNeu(m);

        const Id neu = markiert == 0 ? 3 : 1;
        for (const auto& [id, k] : *m.node)
            EXPECT_EQ(k.istDrehpunkt.value_or(false), id == neu) << id;
        EXPECT_TRUE(ui.meldungen.empty());
        // The new calculation ran (it starts by clearing the report) and saw
        // the attempt; afterwards the counter is back at 0.
        EXPECT_NE(m.Ausgabestring, "alt");
        ASSERT_FALSE(ui.gesehen.empty());
        // The last repaint still saw 1, so the counter was set during the new run and cleared only
        // after it.
        EXPECT_EQ(ui.gesehen.back(), 1);
        EXPECT_EQ(m.DrehpunktWechselVersuche, 0);
    }
}

// With a single support there is nothing to switch to. Only the message is sent, the report and
// mark stay as they were, and the counter is still reset.
TEST(Drehpunktwechsel, OhneAlternativeNurDieMeldung)
{
    TestFachwerk f;
    f.knoten(0, 0, 0, "festlager_unten");
    f.knoten(1, 40, 0);
    f.k(0).istDrehpunkt = true;
    f.aufbauen();
    f.m.Ausgabestring = "alt";
    f.m.DrehpunktWechselVersuche = 1;
    WechsleDrehpunktUndBerechneNeu(f.m);
    ASSERT_EQ(f.ui.meldungen.size(), 1u);
    EXPECT_EQ(f.ui.meldungen[0], "Kein alternatives Lager zum Wechseln des Drehpunkts gefunden.");
    EXPECT_EQ(f.m.Ausgabestring, "alt");
    EXPECT_TRUE(f.k(0).istDrehpunkt.value_or(false));
    EXPECT_EQ(f.m.DrehpunktWechselVersuche, 0);
}

// The first supported node in table order is chosen, node 1 here, even though it holds a loose
// support.
TEST(Drehpunktwechsel, OhneMarkeWirdDasErsteLagerGewaehlt)
{
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0, "loslager_oben");
    f.knoten(2, 80, 0, "festlager_unten");
    f.k(0).istDrehpunkt = true; // a mark on a node without support is skipped
    f.aufbauen();
    WechsleDrehpunktUndBerechneNeu(f.m);
    EXPECT_TRUE(f.ui.meldungen.empty());
    EXPECT_TRUE(f.k(1).istDrehpunkt.value_or(false));
    // The skipped mark is cleared to no value rather than set to false.
    EXPECT_FALSE(f.k(0).istDrehpunkt.has_value());
}

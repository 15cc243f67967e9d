// The sums of the known forces at a node and their report block.
#include "KnotenTestFachwerk.h"

#include "solver/Gleichungsloeser.h"
#include "solver/Knotensummen.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Frame lines shared by every expected node block. The two sum headings appear even when nothing
// acts on the node, as the empty-node test shows.
const QString kKopf = B(10) + "┌─ [TITEL_3]Erforderliche Gleichgewichtskräfte zur Stabilisierung des Knotens:[/TITEL_3]";
const QString kSummen = B(16) + "[TITEL_3]Summen der bestehenden Kräfte am Knoten:[/TITEL_3]";
const QString kErforderlich = B(16) + "[TITEL_3]Erforderliche Gleichgewichtskräfte am Knoten:[/TITEL_3]";
const QString kSchluss = B(10) + "└──────────";

// A lone node with the given loads; returns the result.
GleichgewichtsErgebnis MitLasten(std::vector<std::pair<double, double>> lasten)
{
    // Builds a model holding only node 0 at the origin, with each pair giving a magnitude and a
    // stored angle. The result can be dereferenced because node 0 exists here.
    TestFachwerk f;
    f.knoten(0, 0, 0);
    for (const auto& [betrag, winkel] : lasten)
        f.last(0, betrag, winkel);
    f.aufbauen();
    return *PrüfeGleichgewichtAmKnoten(f.m, 0);
}

} // namespace

TEST(Knotensummen, BeispielBlock)
{
    TestFachwerk f;
    f.knoten(0, 0, 0);
    // Coordinate differences of 40 appear in the report as distances of 100.0, which gives
    // atan2(100, 100) = 45°.
    f.knoten(1, 40, -40);
    f.last(0, 10, 90, 0);
    f.stab(0, 0, 1);
    f.aufbauen();
    // Force and angle are set after building, so the block reports exactly these values. The
    // member gives 10·cos 45° = 7.07 to the right and 10·sin 45° = 7.07 upward. Against the load's
    // 10 downward, that leaves ∑Fz = -2.93, and the required forces are the negated sums.
    f.s(0).force = 10;
    f.s(0).angle1 = 45;

    const auto r = PrüfeGleichgewichtAmKnoten(f.m, 0);
    ASSERT_TRUE(r);
    const QStringList erwartet{
        kKopf,
        B(16) + "[TITEL_3]F₁[/TITEL_3] mit einem Wert von 10.0 kN und einem Winkel von 90.0° (4.71 Radiant)",
        B(16) + "▪ Fx: 0.0 kN ",
        B(16) + "▪ Fz: -10.0 kN ↓",
        B(16) + "[TITEL_3]Stab S₁[/TITEL_3]",
        B(16) + "▪ Distanz zwischen Knoten 1 und Knoten 2 = X = 100.0, Z = 100.0",
        B(16) + "▪ Winkel = atan2(100.0, 100.0) * 180 / π = 45.0° (0.79 Radiant)",
        B(16) + "▪ Stabkraft: 10.0 kN",
        B(16) + "▪ Fx: 10.0 * cos(45.0°) = 7.07 kN →",
        B(16) + "▪ Fz: 10.0 * sin(45.0°) = 7.07 kN ↑",
        kSummen,
        B(16) + "▪ ∑Fx = 7.07 kN →",
        B(16) + "▪ ∑Fz = -2.93 kN ↓",
        kErforderlich,
        B(16) + "▪ ∑Fx = -7.07 kN ←",
        B(16) + "▪ ∑Fz = 2.93 kN ↑",
        kSchluss,
    };
    EXPECT_EQ(r->log, erwartet.join('\n') + '\n');
    // With the tags removed, the second line keeps only its plain text.
    EXPECT_EQ(Zeilen(OhneTags(r->log))[1],
              B(16) + "F₁ mit einem Wert von 10.0 kN und einem Winkel von 90.0° (4.71 Radiant)");
    // The stored sums are not rounded: 7.0710678… is kept, although the report shows 7.07.
    EXPECT_NEAR(r->sumFx, 10 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(r->sumFz, 10 * std::sqrt(0.5) - 10, 1e-9);
}

// A node with no load, member or support: both sums are 0.0, and each carries only a trailing
// space instead of an arrow.
TEST(Knotensummen, LeererKnoten)
{
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.aufbauen();
    const auto r = PrüfeGleichgewichtAmKnoten(f.m, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sumFx, 0.0);
    EXPECT_EQ(r->sumFz, 0.0);
    const QStringList erwartet{kKopf,
                               kSummen,
                               B(16) + "▪ ∑Fx = 0.0 kN ",
                               B(16) + "▪ ∑Fz = 0.0 kN ",
                               kErforderlich,
                               B(16) + "▪ ∑Fx = 0.0 kN ",
                               B(16) + "▪ ∑Fz = 0.0 kN ",
                               kSchluss};
    EXPECT_EQ(r->log, erwartet.join('\n') + '\n');
}

TEST(Knotensummen, UnbekannterKnotenUndFehlendeTabelle)
{
    TestFachwerk f;
    f.knoten(0, 0, 0);
    // An unknown node id gives an empty result. A model without its tables throws instead.
    EXPECT_FALSE(PrüfeGleichgewichtAmKnoten(f.m, 5));
    Modell ohne;
    EXPECT_THROW(PrüfeGleichgewichtAmKnoten(ohne, 0), std::runtime_error);
}

TEST(Knotensummen, Lasten)
{
    struct Fall {
        std::vector<std::pair<double, double>> lasten; // magnitude, stored angle
        double fx, fz;
    };
    // The clamp acts on the running sum. 0.0015 to the right minus 0.001 gives 0.0005, which
    // becomes 0, so adding 0.001 to the right again ends at 0.001 rather than 0.0015.
    const Fall faelle[] = {
        {{{10, 90}}, 0.0, -10.0},                          // acts downward
        {{{10, 0}}, -10.0, 0.0},                           // acts to the left
        {{{10, -90}}, 0.0, 10.0},                          // folded like 270: upward
        {{{5, 30}, {5, 210}}, 0.0, 0.0},                   // opposite loads cancel exactly
        {{{0.0015, 180}, {0.001, 0}}, 0.0, 0.0},           // running sum clamped to 0
        {{{0.0015, 180}, {0.001, 0}, {0.001, 180}}, 0.001, 0.0},
        {{{0.001, 180}}, 0.001, 0.0},                      // 0.001 itself stays
    };
    for (const Fall& fall : faelle) {
        const auto r = MitLasten(fall.lasten);
        EXPECT_NEAR(r.sumFx, fall.fx, 1e-12) << fall.lasten.size();
        EXPECT_NEAR(r.sumFz, fall.fz, 1e-12) << fall.lasten.size();
    }
    // Checked for exact equality, not within a tolerance.
    EXPECT_EQ(MitLasten({{5, 30}, {5, 210}}).sumFx, 0.0);

    // Line texts: stored angle as stored, radians of the direction of action.
    const QStringList z = Zeilen(MitLasten({{2, -90}}).log);
    // A stored -90° acts along 90°, shown as 1.57 radians. In the example block, a stored 90°
    // shows 4.71, which is 270°.
    EXPECT_EQ(z[1], B(16) + "[TITEL_3]F₁[/TITEL_3] mit einem Wert von 2.0 kN und einem Winkel von -90.0° (1.57 Radiant)");
    EXPECT_EQ(z[3], B(16) + "▪ Fz: 2.0 kN ↑");
    const QStringList z0 = Zeilen(MitLasten({{0.001, 180}}).log);
    // Eleven lines: the two frame lines, the load heading with its two components, and two
    // headings with two sums each.
    ASSERT_EQ(z0.size(), 11);
    EXPECT_EQ(z0[2], B(16) + "▪ Fx: 0.0 kN "); // 0.001 gets no component arrow
    EXPECT_EQ(z0[5], B(16) + "▪ ∑Fx = 0.0 kN →"); // but a sum arrow
    // The required sum of -0.001 prints as -0.0 and keeps its left arrow.
    EXPECT_EQ(z0[8], B(16) + "▪ ∑Fx = -0.0 kN ←");
}

TEST(Knotensummen, Stabbeitraege)
{
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    f.knoten(2, 0, -40);
    f.knoten(3, -40, 0);
    f.knoten(4, 0, 40);
    f.knoten(5, 40, 40);
    f.stab(0, 0, 1); // compression -5 to the right
    f.stab(1, 2, 0); // this node is node2; tension 4 upward
    f.stab(2, 0, 3); // zero-force member with a force
    f.stab(3, 0, 4); // no force
    f.stab(4, 0, 5); // force but only the far end's direction
    f.aufbauen();
    // Angles are filled in before the forces are set. Member 4 afterwards keeps only angle2, which
    // leads to the missing-angle line.
    SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(f.m, 0);
    f.s(0).force = -5;
    f.s(1).force = 4;
    f.s(2).force = 7;
    f.s(2).isNullBeam = true;
    f.s(4).force = 3;
    f.s(4).angle1.reset();
    f.s(4).angle2 = 135;

    const auto r = PrüfeGleichgewichtAmKnoten(f.m, 0);
    ASSERT_TRUE(r);
    // Only members 0 and 1 count. The zero-force member, the member without a force and the member
    // lacking this end's angle add nothing.
    EXPECT_NEAR(r->sumFx, -5.0, 1e-12);
    EXPECT_NEAR(r->sumFz, 4.0, 1e-12);
    const QStringList z = Zeilen(r->log);
    const QStringList erwartet{
        kKopf,
        B(16) + "[TITEL_3]Stab S₁[/TITEL_3]",
        B(16) + "▪ Distanz zwischen Knoten 1 und Knoten 2 = X = 100.0, Z = 0.0",
        B(16) + "▪ Winkel = atan2(0.0, 100.0) * 180 / π = 0.0° (0.0 Radiant)",
        B(16) + "▪ Stabkraft: -5.0 kN",
        B(16) + "▪ Fx: -5.0 * cos(0.0°) = -5.0 kN ←",
        B(16) + "▪ Fz: -5.0 * sin(0.0°) = 0.0 kN ",
        B(16) + "[TITEL_3]Stab S₂[/TITEL_3]",
        B(16) + "▪ Distanz zwischen Knoten 3 und Knoten 1 = X = 0.0, Z = 100.0",
        B(16) + "▪ Winkel = atan2(100.0, 0.0) * 180 / π = 90.0° (1.57 Radiant)",
        B(16) + "▪ Stabkraft: 4.0 kN",
        B(16) + "▪ Fx: 4.0 * cos(90.0°) = 0.0 kN ",
        B(16) + "▪ Fz: 4.0 * sin(90.0°) = 4.0 kN ↑",
        B(10) + "[FEHLER] Winkel für Stab 5 fehlt!",
        kSummen,
        B(16) + "▪ ∑Fx = -5.0 kN ←",
        B(16) + "▪ ∑Fz = 4.0 kN ↑",
        kErforderlich,
        B(16) + "▪ ∑Fx = 5.0 kN →",
        B(16) + "▪ ∑Fz = -4.0 kN ↓",
        kSchluss,
    };
    // Ids appear one higher: member 4 is "Stab 5" and node 0 is "Knoten 1". Member 1 is listed
    // from its first node (Knoten 3) to this node, giving atan2(100, 0) = 90°.
    EXPECT_EQ(z, erwartet);
}

TEST(Knotensummen, StabMitFehlendemAnderemEndeZaehltOhneZeilen)
{
    TestFachwerk f;
    f.knoten(0, 0, 0);
    f.knoten(1, 40, 0);
    f.stab(0, 0, 1);
    f.aufbauen();
    SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(f.m, 0);
    f.s(0).force = 2.5;
    // With the far node erased, the member's force is still added, but its block is not written.
    f.m.node->erase(1);
    const auto r = PrüfeGleichgewichtAmKnoten(f.m, 0);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->sumFx, 2.5, 1e-12);
    EXPECT_FALSE(r->log.contains("Stab S₁"));
}

TEST(Knotensummen, Lagerreaktionen)
{
    TestFachwerk f;
    f.knoten(0, 0, 0, "festlager_unten");
    f.aufbauen();
    f.k(0).reactionX = -12.5;
    // At the default precision, 0.0015 rounds to 0.0, yet it still gets its section and an upward
    // arrow. The sum keeps the exact value.
    f.k(0).reactionZ = 0.0015;
    auto r = PrüfeGleichgewichtAmKnoten(f.m, 0);
    ASSERT_TRUE(r);
    QStringList z = Zeilen(r->log);
    const QStringList erwartet{
        kKopf,
        B(16) + "[TITEL_3]Lagerreaktion Fx[/TITEL_3] mit einem Wert von -12.5 kN",
        B(16) + "▪ Richtung: 180.0° (3.14 Radiant)",
        B(16) + "▪ Horizontal (Fx): -12.5 kN ←",
        B(16) + "[TITEL_3]Lagerreaktion Fz[/TITEL_3] mit einem Wert von 0.0 kN",
        B(16) + "▪ Richtung: 90.0° (1.57 Radiant)",
        B(16) + "▪ Vertikal (Fz): 0.0 kN ↑",
        kSummen,
        B(16) + "▪ ∑Fx = -12.5 kN ←",
        B(16) + "▪ ∑Fz = 0.0 kN ↑",
        kErforderlich,
        B(16) + "▪ ∑Fx = 12.5 kN →",
        B(16) + "▪ ∑Fz = -0.0 kN ↓",
        kSchluss,
    };
    EXPECT_EQ(z, erwartet);
    EXPECT_EQ(r->sumFx, -12.5);
    EXPECT_EQ(r->sumFz, 0.0015);

    // Four decimals apply to the values and the radians alike: 0.0015 and 3.1416.
    f.m.Dezimalstellen = 4;
    z = Zeilen(PrüfeGleichgewichtAmKnoten(f.m, 0)->log);
    EXPECT_EQ(z[6], B(16) + "▪ Vertikal (Fz): 0.0015 kN ↑");
    EXPECT_EQ(z[2], B(16) + "▪ Richtung: 180.0° (3.1416 Radiant)");

    // A reaction of exactly 0.001 writes no section but is added.
    f.k(0).reactionX = 0;
    // A reaction of 0.001 gets no section, while 0.0015 did. This matches the load case where
    // 0.001 got no component arrow.
    f.k(0).reactionZ = 0.001;
    r = PrüfeGleichgewichtAmKnoten(f.m, 0);
    EXPECT_FALSE(r->log.contains("Lagerreaktion"));
    EXPECT_EQ(r->sumFz, 0.001);
}

/*
 * Checks what Modell::AktualisierenAlleElemente does to the node and member tables. It keeps table
 * order, drops members whose end node is missing, recomputes each member's length and angle and
 * each node's connection list, clears calculated results, and resets the id counters and the
 * selection. The helpers below build bare nodes and members, and most tests fill the tables
 * directly before calling the rebuild. SnapToGrid and the add operations are also checked for the
 * sign of a zero coordinate. The expected angles fit atan2 of the z rise over the x run, in
 * degrees.
 */
#include "FakeOberflaeche.h"
#include "model/Modell.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;

namespace {

// Builds a node with only its coordinates set; every other field keeps its default.
Knoten knotenBei(double x, double z)
{
    Knoten k;
    k.x = x;
    k.z = z;
    return k;
}

// Builds a member that only names its two end node ids; length and angle stay unset until a
// rebuild computes them.
Stab stabZwischen(Id a, Id b)
{
    Stab s;
    s.node1 = a;
    s.node2 = b;
    return s;
}

} // namespace

TEST(Rebuild, EmptyWindowGetsEmptyTablesAndZeroCounters)
{
    test::FakeOberflaeche ui;
    Modell m(&ui);
    m.selectedNodeID = 3;
    // Neither table exists, so the rebuild creates both as empty tables. The three counters fall
    // to 0, the selection to -1, and the canvas is redrawn once.
    m.AktualisierenAlleElemente();
    ASSERT_TRUE(m.node.has_value());
    ASSERT_TRUE(m.beams.has_value());
    EXPECT_TRUE(m.node->empty());
    EXPECT_TRUE(m.beams->empty());
    EXPECT_EQ(m.nextNodeID, 0);
    EXPECT_EQ(m.nextBeamID, 0);
    EXPECT_EQ(m.GlobaleKraftNummer, 0);
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(ui.canvasRefreshes, 1);
}

TEST(Rebuild, KeepsOrderDropsDanglingMembersAndSetsCounters)
{
    test::FakeOberflaeche ui;
    Modell m(&ui);
    m.node.emplace();
    m.beams.emplace();
    // Ids go in out of order (5, 0, 2) to show that the rebuild keeps insertion order and does not
    // sort.
    m.node->insert(5, knotenBei(0, 0));
    m.node->insert(0, knotenBei(120, 160));
    m.node->insert(2, knotenBei(-40, 0));
    m.beams->insert(3, stabZwischen(5, 0));
    m.beams->insert(1, stabZwischen(0, 9)); // end node 9 does not exist
    m.beams->insert(2, stabZwischen(2, 5));
    m.beams->insert(7, stabZwischen(2, 2)); // both ends the same node
    Kraft f;
    f.id = 3;
    m.node->at(0).forces.push_back(f);
    m.node->at(0).istDrehpunkt = false;
    m.node->at(5).istDrehpunkt = true;
    m.node->at(0).color = Farbe{1, 2, 3, 255};
    m.node->at(0).reactionX = 4.0;
    m.beams->at(3).force = 2.0;

    // Each counter is the highest surviving id plus one. Nodes 5, 0, 2 give 6, the kept members 3,
    // 2, 7 give 8, and the one load numbered 3 gives 4. Member 1 is dropped before counting.
    m.AktualisierenAlleElemente();

    std::vector<Id> knoten, staebe;
    for (const auto& [id, k] : *m.node)
        knoten.push_back(id);
    for (const auto& [id, s] : *m.beams)
        staebe.push_back(id);
    EXPECT_EQ(knoten, (std::vector<Id>{5, 0, 2}));
    EXPECT_EQ(staebe, (std::vector<Id>{3, 2, 7}));
    EXPECT_EQ(m.nextNodeID, 6);
    EXPECT_EQ(m.nextBeamID, 8);
    EXPECT_EQ(m.GlobaleKraftNummer, 4);

    const Stab& s = m.beams->at(3);
    // Member 3 runs from node 5 at (0, 0) to node 0 at (120, 160): sqrt(120² + 160²) = 200 and
    // atan2(160, 120) ≈ 53.13 degrees. Its stored force is cleared.
    EXPECT_DOUBLE_EQ(s.length, 200.0);
    EXPECT_DOUBLE_EQ(s.angle, 53.13010235415598);
    EXPECT_FALSE(s.force.has_value());
    // A member whose two ends are the same node is kept, with length 0 and angle 0.
    EXPECT_DOUBLE_EQ(m.beams->at(7).length, 0.0);
    EXPECT_DOUBLE_EQ(m.beams->at(7).angle, 0.0);

    // Connection lists follow member order. Member 7 appears once at node 2 even though both its
    // ends are there.
    EXPECT_EQ(m.node->at(5).connections, (std::vector<Id>{3, 2}));
    EXPECT_EQ(m.node->at(0).connections, (std::vector<Id>{3}));
    EXPECT_EQ(m.node->at(2).connections, (std::vector<Id>{2, 7}));
    // A pivot flag of false becomes unset while true survives; colour and reaction count as
    // results and are cleared.
    EXPECT_FALSE(m.node->at(0).istDrehpunkt.has_value());
    EXPECT_TRUE(m.node->at(5).istDrehpunkt.value_or(false));
    EXPECT_FALSE(m.node->at(0).color.has_value());
    EXPECT_EQ(m.node->at(0).reactionX, 0.0);
}

TEST(Rebuild, LeftPointingMemberAnglesIncludingNegativeZero)
{
    // A coordinate of -0.0 (typed, or read from a document) becomes 0, so a
    // member pointing left is 180 whichever zero its ends hold.
    Modell m;
    m.node.emplace();
    m.beams.emplace();
    m.node->insert(0, knotenBei(40, 0));
    m.node->insert(1, knotenBei(0, 0));
    // Without turning -0.0 into +0, member 1's rise would be -0.0 - 0 = -0.0, and atan2(-0.0, -40)
    // gives -180 instead of 180.
    m.node->insert(2, knotenBei(0, -0.0));
    m.node->insert(3, knotenBei(-0.0, 40));
    m.beams->insert(0, stabZwischen(0, 1));
    m.beams->insert(1, stabZwischen(0, 2));
    m.AktualisierenAlleElemente();
    EXPECT_DOUBLE_EQ(m.beams->at(0).angle, 180.0);
    EXPECT_DOUBLE_EQ(m.beams->at(1).angle, 180.0);
    // The stored coordinates themselves lose the sign, not only the computed angles.
    EXPECT_FALSE(std::signbit(m.node->at(2).z));
    EXPECT_FALSE(std::signbit(m.node->at(3).x));
}

TEST(Rebuild, SnapToGridNeverGivesNegativeZero)
{
    // The cases fit rounding to the nearest multiple of 40: -21/40 = -0.525 gives -40, -61 gives
    // -80 and 101/40 = 2.525 gives 120. -19.9 and -1e-300 round to a zero that must come back as
    // +0.
    const struct {
        double wert, soll;
    } faelle[] = {{-19.9, 0}, {-0.0, 0}, {-1e-300, 0}, {0, 0}, {19.9, 0}, {-21, -40}, {-61, -80}, {101, 120}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.wert);
        const double r = Modell::SnapToGrid(f.wert);
        EXPECT_EQ(r, f.soll);
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is checked separately with signbit.
        EXPECT_EQ(std::signbit(r), std::signbit(f.soll));
    }
}

TEST(Rebuild, MemberDrawnRightToLeftJustAboveTheZeroRow)
{
    // Node 0 on the zero row, node 1 two cells to its left a little above it,
    // node 2 further left at the same height: two collinear members at an
    // unloaded node, drawn right to left, both at 180 degrees.
    test::FakeOberflaeche ui;
    Modell m(&ui);
    m.ZoomFactor = 1.0;
    m.OffsetX = 0.0;
    m.OffsetY = 0.0;
    m.cursorX = 80;
    m.cursorY = 3;
    // With zoom 1 and no offset, the cursor heights 3, -5 and -12 all land on the zero row; the
    // three adds take node ids 0, 1 and 2.
    m.FügehinzuKnoten(true);
    m.cursorX = 40;
    m.cursorY = -5;
    m.FügehinzuKnoten(true);
    m.cursorX = 0;
    m.cursorY = -12;
    m.FügehinzuKnoten(true);
    m.FügehinzuStab(0, 1);
    m.FügehinzuStab(1, 2);
    for (Id id : {0, 1, 2}) {
        EXPECT_EQ(m.node->at(id).z, 0.0) << id;
        EXPECT_FALSE(std::signbit(m.node->at(id).z)) << id;
    }
    // Both members run right to left with a zero rise, and EXPECT_EQ demands exactly 180, not
    // -180.
    EXPECT_EQ(m.beams->at(0).angle, 180.0);
    EXPECT_EQ(m.beams->at(1).angle, 180.0);
}

TEST(Rebuild, WorkedAngles)
{
    // Each case places the second node (dx, dz) away from a node at (80, 120). The diagonal gives
    // sqrt(40² + 40²) ≈ 56.5685, and a downward run gives -90.
    const struct {
        double dx, dz, length, angle;
    } faelle[] = {
        {40, 0, 40, 0}, {0, 40, 40, 90}, {-40, 0, 40, 180}, {0, -40, 40, -90}, {40, 40, 56.568542494923804, 45},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.dx << ", " << f.dz);
        Modell m;
        m.node.emplace();
        m.beams.emplace();
        m.node->insert(0, knotenBei(80, 120));
        m.node->insert(1, knotenBei(80 + f.dx, 120 + f.dz));
        m.beams->insert(0, stabZwischen(0, 1));
        m.AktualisierenAlleElemente();
        EXPECT_DOUBLE_EQ(m.beams->at(0).length, f.length);
        EXPECT_DOUBLE_EQ(m.beams->at(0).angle, f.angle);
    }
}

TEST(Rebuild, CountersFollowTheHighestIds)
{
    Modell m;
    m.node.emplace();
    m.beams.emplace();
    m.node->insert(0, knotenBei(0, 0));
    m.node->insert(5, knotenBei(40, 0));
    // A negative node id is kept but cannot lower the counter: 0, 5 and -3 give 6. Members 3, 1
    // and 2 all join nodes 0 and 5, all stay, and give 4.
    m.node->insert(-3, knotenBei(80, 0));
    for (Id id : {3, 1, 2})
        m.beams->insert(id, stabZwischen(0, 5));
    Kraft f;
    f.id = 0;
    m.node->at(0).forces.push_back(f);
    f.id = 3;
    m.node->at(5).forces.push_back(f);
    f.id.reset(); // a load without id does not count
    m.node->at(5).forces.push_back(f);
    m.selectedNodeID = 5;
    m.AktualisierenAlleElemente();
    EXPECT_EQ(m.nextNodeID, 6);
    EXPECT_EQ(m.nextBeamID, 4);
    // Loads numbered 0 and 3 give 4. The load without a number stays on its node, so two loads
    // remain there.
    EXPECT_EQ(m.GlobaleKraftNummer, 4);
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(m.node->at(5).forces.size(), 2u);

    Modell negativ;
    negativ.node.emplace();
    negativ.node->insert(-4, knotenBei(0, 0));
    // With only node -4 the node counter stays at 0 and does not go below it.
    negativ.AktualisierenAlleElemente();
    EXPECT_EQ(negativ.nextNodeID, 0);
}

TEST(Rebuild, ParallelMembersBothKeptAndStaleConnectionsRebuilt)
{
    Modell m;
    m.node.emplace();
    m.beams.emplace();
    m.node->insert(0, knotenBei(0, 0));
    m.node->insert(1, knotenBei(40, 0));
    m.beams->insert(0, stabZwischen(0, 1));
    // Two members between the same nodes in opposite directions are both kept. Member 2 goes
    // because node 8 does not exist.
    m.beams->insert(1, stabZwischen(1, 0));
    m.beams->insert(2, stabZwischen(1, 8));
    m.node->at(1).connections = {2, 7, 0}; // stale
    // Node 1's stale list is replaced, not merged: 2 and 7 vanish and the list is rebuilt from the
    // surviving members in member order.
    m.AktualisierenAlleElemente();
    EXPECT_EQ(m.beams->size(), 2u);
    EXPECT_EQ(m.node->at(0).connections, (std::vector<Id>{0, 1}));
    EXPECT_EQ(m.node->at(1).connections, (std::vector<Id>{0, 1}));
}

TEST(Rebuild, DropsEveryCalculationResult)
{
    Modell m;
    m.node.emplace();
    m.beams.emplace();
    m.node->insert(0, knotenBei(0, 0));
    m.node->insert(1, knotenBei(40, 0));
    Stab s = stabZwischen(0, 1);
    s.name = QStringLiteral("Gurt");
    s.force = -3.0;
    s.isNullBeam = true;
    s.angle1 = 0.0;
    s.angle2 = 180.0;
    s.berechnetAnKnoten = 1;
    s.id = 0;
    m.beams->insert(0, s);
    m.node->at(1).reactionZ = 5.0;
    m.node->at(1).name = QStringLiteral("B");
    m.node->at(1).support = QStringLiteral("loslager_unten");
    // The rebuild keeps what was entered (member name, node name, support). It clears what a
    // calculation produced: member force, null-member flag, both end angles, the node it was
    // computed at, its id, and node reactions.
    m.AktualisierenAlleElemente();
    const Stab& neu = m.beams->at(0);
    EXPECT_EQ(neu.name, std::optional<QString>(QStringLiteral("Gurt")));
    // The expression is false only when every one of these fields is empty or false.
    EXPECT_FALSE(neu.force || neu.isNullBeam || neu.angle1 || neu.angle2 || neu.berechnetAnKnoten || neu.id);
    EXPECT_EQ(m.node->at(1).reactionZ, 0.0);
    EXPECT_EQ(m.node->at(1).name, std::optional<QString>(QStringLiteral("B")));
    EXPECT_EQ(m.node->at(1).support, QStringLiteral("loslager_unten"));
}

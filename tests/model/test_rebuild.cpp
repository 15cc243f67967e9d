#include "FakeOberflaeche.h"
#include "model/Modell.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

Knoten knotenBei(double x, double z)
{
    Knoten k;
    k.x = x;
    k.z = z;
    return k;
}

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
    EXPECT_DOUBLE_EQ(s.length, 200.0);
    EXPECT_DOUBLE_EQ(s.angle, 53.13010235415598);
    EXPECT_FALSE(s.force.has_value());
    EXPECT_DOUBLE_EQ(m.beams->at(7).length, 0.0);
    EXPECT_DOUBLE_EQ(m.beams->at(7).angle, 0.0);

    EXPECT_EQ(m.node->at(5).connections, (std::vector<Id>{3, 2}));
    EXPECT_EQ(m.node->at(0).connections, (std::vector<Id>{3}));
    EXPECT_EQ(m.node->at(2).connections, (std::vector<Id>{2, 7}));
    EXPECT_FALSE(m.node->at(0).istDrehpunkt.has_value());
    EXPECT_TRUE(m.node->at(5).istDrehpunkt.value_or(false));
    EXPECT_FALSE(m.node->at(0).color.has_value());
    EXPECT_EQ(m.node->at(0).reactionX, 0.0);
}

TEST(Rebuild, LeftPointingMemberAnglesIncludingNegativeZero)
{
    Modell m;
    m.node.emplace();
    m.beams.emplace();
    m.node->insert(0, knotenBei(40, 0));
    m.node->insert(1, knotenBei(0, 0));
    m.node->insert(2, knotenBei(0, -0.0));
    m.beams->insert(0, stabZwischen(0, 1));
    m.beams->insert(1, stabZwischen(0, 2));
    m.AktualisierenAlleElemente();
    EXPECT_DOUBLE_EQ(m.beams->at(0).angle, 180.0);
    EXPECT_DOUBLE_EQ(m.beams->at(1).angle, -180.0);
}

/*
 * Checks how members are added, found and deleted. FügehinzuStab computes length and angle from
 * the two end nodes, fills both nodes' connection lists, pushes an undo record, clears the redo
 * list and refreshes the views; a refused add changes none of these. LöscheStab asks for
 * confirmation through the fake interface and deletes only on a yes, keeping the end nodes. The
 * ModellTest fixture supplies the model m, the interface ui and the node and member helpers.
 */
#include "ModellHilfen.h"

using namespace vantrel;
using vantrel::test::ModellTest;

TEST_F(ModellTest, MemberLengthAngleConnectionsAndUndoRecord)
{
    knoten(0, 0, 0);
    knoten(1, 120, 160);
    m.selectedNodeID = 1;
    // The stale redo record shows that a new member clears the redo list.
    m.RedoListe.push_back(UndoEintrag{});
    zaehlerZuruecksetzen();

    // Node 1 lies 120 across and 160 up from node 0, giving length 200 and atan2(160, 120) ≈ 53.13
    // degrees. The member takes id 0 and the counter moves to 1.
    m.FügehinzuStab(0, 1);

    ASSERT_EQ(stabIds(), (std::vector<Id>{0}));
    const Stab& s = m.beams->at(0);
    EXPECT_EQ(s.node1, 0);
    EXPECT_EQ(s.node2, 1);
    EXPECT_EQ(s.length, 200.0);
    EXPECT_EQ(s.angle, 53.13010235415598);
    EXPECT_EQ(m.node->at(0).connections, (std::vector<Id>{0}));
    EXPECT_EQ(m.node->at(1).connections, (std::vector<Id>{0}));
    EXPECT_EQ(m.nextBeamID, 1);
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_TRUE(m.RedoListe.empty());
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);

    // The undo record keeps the member id, both end ids, and the computed length and angle.
    ASSERT_EQ(m.UndoListe.size(), 1u);
    const UndoEintrag& u = m.UndoListe.back();
    EXPECT_EQ(u.typ, QStringLiteral("StabHinzufügen"));
    EXPECT_EQ(u.beamID, 0);
    EXPECT_EQ(u.node1ID, 0);
    EXPECT_EQ(u.node2ID, 1);
    EXPECT_EQ(u.length, 200.0);
    EXPECT_EQ(u.angle, 53.13010235415598);
}

TEST_F(ModellTest, DuplicateMemberIsRefusedInEitherDirection)
{
    knoten(0, 0, 0);
    knoten(1, 120, 160);
    m.FügehinzuStab(0, 1);
    m.RedoListe.push_back(UndoEintrag{});
    m.selectedNodeID = 0;
    zaehlerZuruecksetzen();

    // Both orders are refused silently: no id is used, no record is pushed, nothing is refreshed,
    // and the selection and redo list stay as they were.
    m.FügehinzuStab(1, 0);
    m.FügehinzuStab(0, 1);

    EXPECT_EQ(stabIds(), (std::vector<Id>{0}));
    EXPECT_EQ(m.nextBeamID, 1);
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_EQ(ui.canvasRefreshes, 0);
    EXPECT_EQ(ui.listRefreshes, 0);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(ModellTest, MemberDirections)
{
    // The expected angles fit atan2(z2, x2) in degrees from node a at the origin, so (-40, -40)
    // gives -135.
    const struct {
        double x2, z2;
        double length, angle;
    } faelle[] = {
        {40, 0, 40, 0},
        {0, 40, 40, 90},
        {0, -40, 40, -90},
        {-40, 0, 40, 180},
        {40, 40, 56.568542494923804, 45},
        {-40, -40, 56.568542494923804, -135},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.x2 << ", " << f.z2);
        test::FakeOberflaeche oberflaeche;
        Modell modell(&oberflaeche);
        modell.node.emplace();
        Knoten a, b;
        b.x = f.x2;
        b.z = f.z2;
        modell.node->insert(0, a);
        modell.node->insert(1, b);
        // No member table exists here yet; the rebuild creates it before the add.
        modell.AktualisierenAlleElemente();
        modell.FügehinzuStab(0, 1);
        EXPECT_DOUBLE_EQ(modell.beams->at(0).length, f.length);
        EXPECT_DOUBLE_EQ(modell.beams->at(0).angle, f.angle);
        EXPECT_DOUBLE_EQ(modell.UndoListe.back().angle, f.angle);
    }
}

TEST_F(ModellTest, FirstIdBecomesNodeOne)
{
    knoten(2, 0, 0);
    knoten(5, 40, 0);
    // The first argument becomes node1 whatever the ids. Node 5 at x 40 to node 2 at x 0 runs
    // left, giving 180.
    m.FügehinzuStab(5, 2);
    EXPECT_EQ(m.beams->at(0).node1, 5);
    EXPECT_EQ(m.beams->at(0).node2, 2);
    EXPECT_DOUBLE_EQ(m.beams->at(0).angle, 180.0);
}

TEST_F(ModellTest, ConnectionTestAndConnectionEntry)
{
    EXPECT_FALSE(m.PrüfeExistiertVerbindungStabKnoten(0, 1)); // no member table
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    knoten(2, 80, 0);
    EXPECT_FALSE(m.PrüfeExistiertVerbindungStabKnoten(0, 1)); // empty table
    // Member 4 runs from node 1 to node 0, and the lookup finds it in either order.
    stab(4, 1, 0);
    EXPECT_TRUE(m.PrüfeExistiertVerbindungStabKnoten(0, 1));
    EXPECT_TRUE(m.PrüfeExistiertVerbindungStabKnoten(1, 0));
    EXPECT_FALSE(m.PrüfeExistiertVerbindungStabKnoten(0, 2));

    m.AktualisierenKnotenVerbindung(2, 9, 0);
    EXPECT_EQ(m.node->at(2).connections, (std::vector<Id>{9}));
    m.AktualisierenKnotenVerbindung(2, 9, 1); // same key again: still one entry
    EXPECT_EQ(m.node->at(2).connections, (std::vector<Id>{9}));
    m.AktualisierenKnotenVerbindung(42, 9, 0); // missing node: nothing happens
}

TEST_F(ModellTest, MemberToAMissingOrTheSameNodeChangesNothing)
{
    knoten(0, 0, 0);
    zaehlerZuruecksetzen();
    // A missing end node gives the message. A member from a node to itself is refused without one,
    // since only one message is recorded.
    m.FügehinzuStab(0, 7);
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Knoten existiert nicht.")}));
    m.FügehinzuStab(0, 0);
    EXPECT_TRUE(stabIds().empty());
    EXPECT_EQ(m.nextBeamID, 0);
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_EQ(ui.canvasRefreshes, 0);
}

TEST_F(ModellTest, MemberIdsAfterDeletes)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    knoten(2, 80, 0);
    knoten(3, 120, 0);
    m.FügehinzuStab(0, 1);
    m.FügehinzuStab(1, 2);
    m.FügehinzuStab(2, 3);
    ASSERT_EQ(stabIds(), (std::vector<Id>{0, 1, 2}));

    ui.antworten = {true};
    // With members 0 and 1 left, the counter is 2, so the next member reuses id 2.
    m.LöscheStab(2);
    EXPECT_EQ(m.nextBeamID, 2);
    m.FügehinzuStab(3, 0);
    EXPECT_EQ(stabIds(), (std::vector<Id>{0, 1, 2}));
    EXPECT_EQ(m.beams->at(2).node1, 3);

    ui.antworten = {true};
    // Members 0 and 2 remain, so the counter is 3 and the gap at 1 stays unused.
    m.LöscheStab(1);
    EXPECT_EQ(m.nextBeamID, 3);
    m.FügehinzuStab(1, 2);
    EXPECT_EQ(stabIds(), (std::vector<Id>{0, 2, 3}));
}

TEST_F(ModellTest, DeleteMemberAsksByDisplayName)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    knoten(2, 80, 0);
    stab(0, 0, 1);
    stab(1, 1, 2);
    m.beams->at(1).name = QStringLiteral(" Obergurt ");
    zaehlerZuruecksetzen();

    // Unnamed member 0 appears as S₁, while a given name is used as it stands, blanks included.
    m.LöscheStab(0);
    m.LöscheStab(1);
    ASSERT_EQ(ui.fragen.size(), 2u);
    EXPECT_EQ(ui.fragen[0].message, QStringLiteral("Möchten Sie den Stab S₁ wirklich löschen?"));
    EXPECT_EQ(ui.fragen[1].message, QStringLiteral("Möchten Sie den Stab  Obergurt  wirklich löschen?"));
    for (const Bestaetigung& f : ui.fragen) {
        EXPECT_EQ(f.explanation, QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden."));
        EXPECT_EQ(f.actionCaption, QStringLiteral("Ja"));
        EXPECT_EQ(f.cancelCaption, QStringLiteral("Nein"));
        EXPECT_TRUE(f.cancelVisible);
        EXPECT_EQ(f.symbol, Bestaetigung::Symbol::Vorsicht);
    }
    // both declined
    EXPECT_EQ(stabIds(), (std::vector<Id>{0, 1}));
    EXPECT_EQ(ui.canvasRefreshes, 0);
    EXPECT_EQ(ui.listRefreshes, 0);
}

TEST_F(ModellTest, DeletingAMemberKeepsBothEndNodes)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    knoten(2, 80, 0);
    stab(0, 0, 1);
    stab(1, 1, 2);
    m.selectedNodeID = 2;
    m.UndoListe.push_back(UndoEintrag{});
    m.RedoListe.push_back(UndoEintrag{});
    zaehlerZuruecksetzen();

    ui.antworten = {true};
    // A confirmed delete removes only member 1. Node 2 ends with no connections, the undo and redo
    // lists are untouched, the selection is cleared, and each view refreshes once.
    m.LöscheStab(1);

    EXPECT_EQ(stabIds(), (std::vector<Id>{0}));
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0, 1, 2}));
    EXPECT_EQ(m.node->at(1).connections, (std::vector<Id>{0}));
    EXPECT_TRUE(m.node->at(2).connections.empty());
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
}

TEST_F(ModellTest, DeletingAMissingMemberAsksNothing)
{
    // With no member table, and later with a missing id, no question is asked and nothing redraws.
    m.LöscheStab(0);
    knoten(0, 0, 0);
    zaehlerZuruecksetzen();
    m.LöscheStab(3);
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_EQ(ui.canvasRefreshes, 0);
}

TEST_F(ModellTest, DeletingAMemberFromANodeToItself)
{
    knoten(0, 0, 0);
    stab(0, 0, 0); // as a document can bring it
    // A member from a node to itself appears once in that node's list, and deleting it empties the
    // list.
    ASSERT_EQ(m.node->at(0).connections, (std::vector<Id>{0}));
    ui.antworten = {true};
    m.LöscheStab(0);
    EXPECT_TRUE(stabIds().empty());
    EXPECT_TRUE(m.node->at(0).connections.empty());
}

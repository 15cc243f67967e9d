/*
 * Tests node creation and deletion in Modell. FügehinzuKnoten(false) places a node at the view
 * centre and FügehinzuKnoten(true) at the pointer, converting through offset and zoom; in the
 * cases shown the result lands on multiples of 40. If an existing node lies within 10 units on
 * both axes, the place moves right by 40 until it is free. Each add selects the new node, records
 * a KnotenHinzufügen undo entry with its position and empties the redo list. LöschenKnoten asks
 * first, then removes the node with every member touching it, and the rebuild recomputes the
 * counters as the highest remaining id plus one.
 */
#include "ModellHilfen.h"

using namespace vantrel;
using vantrel::test::ModellTest;

namespace {

// Pairs x and z so that a position compares and prints as one value in assertions.
struct Ort {
    double x;
    double z;
    friend bool operator==(const Ort&, const Ort&) = default;
};

// Lets gtest print an Ort in failure messages and in SCOPED_TRACE.
std::ostream& operator<<(std::ostream& os, const Ort& o)
{
    return os << "(" << o.x << ", " << o.z << ")";
}

} // namespace

TEST_F(ModellTest, FirstNodeAtTheCanvasCentre)
{
    ASSERT_FALSE(m.node.has_value());
    m.FügehinzuKnoten(false);

    ASSERT_TRUE(m.node.has_value());
    ASSERT_EQ(knotenIds(), (std::vector<Id>{0}));
    const Knoten& k = m.node->at(0);
    // 549 and 207 rounded to the nearest multiple of 40 give the expected 560 and 200.
    EXPECT_EQ((Ort{k.x, k.z}), (Ort{560, 200})); // centre (550, 208) is world (549, 207)
    EXPECT_EQ(k.support, QString());
    EXPECT_TRUE(k.forces.empty());
    EXPECT_TRUE(k.connections.empty());
    EXPECT_FALSE(k.name.has_value());
    EXPECT_EQ(m.nextNodeID, 1);
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_EQ(ui.listRefreshes, 1);
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_TRUE(ui.meldungen.empty());

    ASSERT_EQ(m.UndoListe.size(), 1u);
    const UndoEintrag& u = m.UndoListe.back();
    EXPECT_EQ(u.typ, QStringLiteral("KnotenHinzufügen"));
    EXPECT_EQ(u.nodeID, 0);
    // The undo entry stores the placed position, not the raw centre.
    EXPECT_EQ(u.x, 560.0);
    EXPECT_EQ(u.z, 200.0);
}

TEST_F(ModellTest, ThreeAddsAtTheCentreMoveRight)
{
    for (int i = 0; i < 3; ++i)
        m.FügehinzuKnoten(false);
    // Each add finds the previous node on the centre spot and steps 40 to the right of it. The
    // third add passes 560 and 600 and lands on 640.
    const std::vector<Ort> erwartet{{560, 200}, {600, 200}, {640, 200}};
    ASSERT_EQ(knotenIds(), (std::vector<Id>{0, 1, 2}));
    ASSERT_EQ(m.UndoListe.size(), 3u);
    for (Id id = 0; id < 3; ++id) {
        const Knoten& k = m.node->at(id);
        EXPECT_EQ((Ort{k.x, k.z}), erwartet[static_cast<std::size_t>(id)]);
        const UndoEintrag& u = m.UndoListe[static_cast<std::size_t>(id)];
        EXPECT_EQ(u.nodeID, id);
        EXPECT_EQ((Ort{u.x, u.z}), erwartet[static_cast<std::size_t>(id)]);
    }
    EXPECT_EQ(m.selectedNodeID, 2);
}

TEST_F(ModellTest, OccupancyWindowIsTenUnitsInclusive)
{
    // A node blocks a spot only when both differences are at most 10. (570,210) and (550,190)
    // block 560 and push the new node to 600, while (571,200) and (560,211) are 11 off on one axis
    // and leave 560 free. (575,200) is 15 from 560 and 25 from 600. (590,200) would block 600, but
    // the search never goes there because 560 is free.
    const struct {
        Ort vorhanden;
        Ort neu;
    } faelle[] = {
        {{570, 210}, {600, 200}}, // both differences exactly 10: blocks
        {{550, 190}, {600, 200}},
        {{571, 200}, {560, 200}},
        {{560, 211}, {560, 200}},
        {{575, 200}, {560, 200}}, // blocks neither 560 nor 600
        {{590, 200}, {560, 200}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.vorhanden);
        // Each case uses a fresh model that shares the fixture's fake window. Node 0 is inserted
        // directly, so the add gets id 1.
        Modell modell(&ui);
        modell.node.emplace();
        Knoten k;
        k.x = f.vorhanden.x;
        k.z = f.vorhanden.z;
        modell.node->insert(0, k);
        modell.AktualisierenAlleElemente();
        modell.FügehinzuKnoten(false);
        const Knoten& neu = modell.node->at(1);
        EXPECT_EQ((Ort{neu.x, neu.z}), f.neu);
    }
}

TEST_F(ModellTest, FreePlaceSearchOnlyMovesRight)
{
    Id id = 0;
    // Eleven nodes, ids 0 to 10, fill 560 to 960 in steps of 40 at z 200.
    for (double x = 560; x <= 960; x += 40)
        knoten(id++, x, 200);
    knoten(id++, 520, 240); // left and below stay free regardless
    // The new node gets id 12, one above the last helper id 11, and the search ends at the first
    // free spot, 1000.
    m.FügehinzuKnoten(false);
    const Knoten& k = m.node->at(id);
    EXPECT_EQ((Ort{k.x, k.z}), (Ort{1000, 200}));
    EXPECT_EQ(m.UndoListe.back().x, 1000.0);
}

TEST_F(ModellTest, NodeAtThePointer)
{
    // World is (cursor − offset) / zoom: (330 − 100) / 2 = 115 and (130 − 50) / 2 = 40. 115 is
    // then rounded to 120.
    m.cursorX = 330;
    m.cursorY = 130;
    m.OffsetX = 100;
    m.OffsetY = 50;
    m.ZoomFactor = 2;
    m.FügehinzuKnoten(true);
    const Knoten& k = m.node->at(0);
    EXPECT_EQ((Ort{k.x, k.z}), (Ort{120, 40})); // world (115, 40)
}

TEST_F(ModellTest, NodeAtThePointerBeforeItEverMoved)
{
    // The cursor fields were never set here, and the node lands at the origin.
    m.FügehinzuKnoten(true);
    const Knoten& k = m.node->at(0);
    EXPECT_EQ((Ort{k.x, k.z}), (Ort{0, 0}));
}

TEST_F(ModellTest, CentreFollowsTheCanvasSizeAndView)
{
    // An 800 by 600 canvas has its centre at (400, 300). Subtracting the offsets (−1000, 300) at
    // zoom 1 gives (1400, 0), which is already a multiple of 40.
    ui.breite = 800;
    ui.hoehe = 600;
    m.OffsetX = -1000;
    m.OffsetY = 300;
    m.FügehinzuKnoten(false);
    const Knoten& k = m.node->at(0);
    EXPECT_EQ((Ort{k.x, k.z}), (Ort{1400, 0})); // world (1400, 0)
}

TEST_F(ModellTest, NewNodeIsSelectedAndRedoListEmptied)
{
    knoten(0, 0, 0);
    m.selectedNodeID = 0;
    m.RedoListe.push_back(UndoEintrag{});
    m.FügehinzuKnoten(false);
    EXPECT_EQ(m.selectedNodeID, 1);
    EXPECT_TRUE(m.RedoListe.empty());
}

TEST_F(ModellTest, NodeIdsAfterDeletes)
{
    // The next id after a delete is the highest remaining id plus one, not the lowest free id.
    // Deleting 1 from {0,1,2} gives 3, deleting 5 from {0,1,5} gives 2, and an empty table gives
    // 0.
    const struct {
        std::vector<Id> ids;
        Id geloescht;
        Id naechste;
    } faelle[] = {
        {{0, 1, 2}, 2, 2},
        {{0, 1, 2}, 1, 3},
        {{0, 1, 5}, 5, 2},
        {{0}, 0, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "delete " << f.geloescht);
        test::FakeOberflaeche oberflaeche;
        Modell modell(&oberflaeche);
        modell.node.emplace();
        double x = 0;
        for (Id id : f.ids) {
            Knoten k;
            k.x = x;
            x += 40;
            modell.node->insert(id, k);
        }
        modell.AktualisierenAlleElemente();
        // Deletion asks first; the scripted true confirms it.
        oberflaeche.antworten = {true};
        modell.LöschenKnoten(f.geloescht);
        EXPECT_EQ(modell.nextNodeID, f.naechste);
        modell.FügehinzuKnoten(false);
        EXPECT_EQ(modell.selectedNodeID, f.naechste);
        EXPECT_TRUE(modell.node->contains(f.naechste));
    }
}

TEST_F(ModellTest, StaleCounterNeverOverwritesANode)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    // Although the counter points at the taken id 1, the add leaves node 1 at x 40 and creates
    // node 2, so three nodes exist.
    m.nextNodeID = 1; // as if someone forgot the rebuild
    m.FügehinzuKnoten(false);
    EXPECT_EQ(m.node->at(1).x, 40.0);
    EXPECT_EQ(m.selectedNodeID, 2);
    EXPECT_EQ(m.node->size(), 3u);
}

TEST_F(ModellTest, DeleteNodeAsksWithTheExactTexts)
{
    knoten(0, 0, 0);
    zaehlerZuruecksetzen();
    m.LöschenKnoten(0);
    ASSERT_EQ(ui.fragen.size(), 1u);
    const Bestaetigung& f = ui.fragen[0];
    EXPECT_EQ(f.message, QStringLiteral("Möchten Sie den Knoten wirklich löschen?"));
    EXPECT_EQ(f.explanation, QStringLiteral("Alle verbundenen Stäbe werden ebenfalls gelöscht. "
                                            "Diese Aktion kann nicht rückgängig gemacht werden."));
    EXPECT_EQ(f.actionCaption, QStringLiteral("Ja"));
    EXPECT_EQ(f.cancelCaption, QStringLiteral("Nein"));
    EXPECT_TRUE(f.cancelVisible);
    EXPECT_EQ(f.symbol, Bestaetigung::Symbol::Vorsicht);
}

TEST_F(ModellTest, DeclinedNodeDeleteChangesNothing)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    stab(0, 0, 1);
    m.selectedNodeID = 1;
    zaehlerZuruecksetzen();
    ui.antworten = {false};
    m.LöschenKnoten(0);
    EXPECT_EQ(ui.fragen.size(), 1u);
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0, 1}));
    EXPECT_EQ(stabIds(), (std::vector<Id>{0}));
    EXPECT_EQ(m.selectedNodeID, 1);
    EXPECT_EQ(ui.canvasRefreshes, 0);
    EXPECT_EQ(ui.listRefreshes, 0);
}

TEST_F(ModellTest, DeletingAMissingNodeAsksNothing)
{
    // With no node table at all, the delete returns quietly. Id 7 missing from an existing table
    // then gets the same treatment: no question and no refresh.
    m.LöschenKnoten(0); // no table at all
    knoten(0, 0, 0);
    zaehlerZuruecksetzen();
    m.LöschenKnoten(7);
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_EQ(ui.canvasRefreshes, 0);
    EXPECT_EQ(ui.listRefreshes, 0);
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0}));
}

TEST_F(ModellTest, DeletingANodeTakesItsMembersLoadsSupportAndPivot)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 40, 0);
    knoten(2, 0, 40);
    knoten(3, 40, 40);
    // Members 0, 1 and 2 all touch node 0 and go with it. Only member 3, between nodes 1 and 3,
    // remains, and the survivors' connection lists are rebuilt to match.
    stab(0, 0, 1);
    stab(1, 2, 0);
    stab(2, 0, 3);
    stab(3, 1, 3);
    last(0, 0);
    m.node->at(0).istDrehpunkt = true;
    m.UndoListe.push_back(UndoEintrag{});
    m.RedoListe.push_back(UndoEintrag{});
    m.selectedNodeID = 0;
    zaehlerZuruecksetzen();

    ui.antworten = {true};
    m.LöschenKnoten(0);

    EXPECT_EQ(knotenIds(), (std::vector<Id>{1, 2, 3}));
    EXPECT_EQ(stabIds(), (std::vector<Id>{3}));
    EXPECT_EQ(m.node->at(1).connections, (std::vector<Id>{3}));
    EXPECT_TRUE(m.node->at(2).connections.empty());
    EXPECT_EQ(m.node->at(3).connections, (std::vector<Id>{3}));
    for (const auto& [id, k] : *m.node)
        EXPECT_FALSE(k.istDrehpunkt.has_value());
    // The only load, id 0, sat on the deleted node, so the load counter falls to 0. The node and
    // member counters become 4, one above the highest remaining ids, 3.
    EXPECT_EQ(m.GlobaleKraftNummer, 0);
    EXPECT_EQ(m.nextNodeID, 4);
    EXPECT_EQ(m.nextBeamID, 4);
    EXPECT_EQ(m.selectedNodeID, -1);
    // The delete adds no undo entry and leaves the redo list alone, in line with its warning that
    // it cannot be undone.
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
}

TEST_F(ModellTest, NodeWithoutMembersIsDeletedAlone)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    ui.antworten = {true};
    m.LöschenKnoten(1);
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0}));
    EXPECT_EQ(m.nextNodeID, 1);
}

TEST_F(ModellTest, ZeroZoomPlacesAsAtZoomOne)
{
    // A zoom of 0 places the node as zoom 1 does, at the same spot as in
    // FirstNodeAtTheCanvasCentre.
    m.ZoomFactor = 0.0;
    m.FügehinzuKnoten(false);
    const Knoten& k = m.node->at(0);
    EXPECT_EQ((Ort{k.x, k.z}), (Ort{560, 200}));
}

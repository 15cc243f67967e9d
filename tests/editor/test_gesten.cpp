// The mouse gestures of the canvas: select, join, pan, drag over the grid,
// turn a support with Alt, chain members with Alt held, and the boundary
// that keeps errors inside the handlers.
#include "EditorHilfen.h"

#include <cmath>
#include <limits>

using namespace vantrel;

namespace {

// Modifier combinations for the drag and move handlers. `ohne` has no flag set, and the others set
// one or two of the three.
const Tasten ohne{};
const Tasten shift{true, false, false};
const Tasten strg{false, true, false};
const Tasten beide{true, true, false};
const Tasten alt{false, false, true};

// Each test works on the fixture's model `m`, its canvas `editor`, the fake `ui` that counts
// repaints and collects messages, and the fake window `fenster`.
class Gesten : public test::EditorTest {
protected:
    void SetUp() override
    {
        // Pixel = world unit.
        m.OffsetX = 0.0;
        // With both offsets at zero and the default zoom, a click at (x, y) lands on the node
        // placed at world (x, y). So node positions and pointer positions use the same numbers.
        m.OffsetY = 0.0;
    }

    // A click (press and release at one point).
    bool klick(int x, int y)
    {
        // The release goes out only when the press was accepted, so a refused press leaves no
        // gesture behind to end.
        const bool angenommen = editor.Canvas1_MouseDown(x, y, false);
        if (angenommen)
            editor.Canvas1_MouseUp(x, y);
        return angenommen;
    }
};

} // namespace

// The first click selects a node and the second joins the selected node to the clicked one. The
// join clears the selection and leaves exactly one undo entry.
TEST_F(Gesten, KlickWaehltDannVerbindet)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    // (3, -4) lies beside node 0 yet still picks it. Node 1 at x = 160 is far outside the pick
    // range.
    EXPECT_TRUE(klick(3, -4));
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_TRUE(klick(158, 2));
    // The selected node becomes the member's first end.
    EXPECT_EQ(staebe(), (std::vector<std::pair<Id, Id>>{{0, 1}}));
    EXPECT_EQ(m.selectedNodeID, -1);
    ASSERT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(m.UndoListe.back().typ, QStringLiteral("StabHinzufügen"));
}

// Member 0 already runs from node 1 to node 0. Clicking 0 and then 1 asks for the reverse member,
// which counts as the same member.
TEST_F(Gesten, VorhandenerStabInGegenrichtungWirdNichtVerdoppelt)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    stab(0, 1, 0);
    klick(0, 0);
    klick(160, 0);
    EXPECT_EQ(staebe(), (std::vector<std::pair<Id, Id>>{{1, 0}}));
    EXPECT_EQ(m.selectedNodeID, -1);
    // No member was added, so no undo entry is written either.
    EXPECT_TRUE(m.UndoListe.empty());
}

// A press on empty canvas drops the selection and starts panning. Panning moves only the view, so
// the model is not rebuilt.
TEST_F(Gesten, DruckAufLeereFlaecheVerschiebtDieAnsichtOhneNeuaufbau)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    stab(0, 0, 1);
    m.beams->at(0).force = 12.5; // a result the rebuild would drop
    m.selectedNodeID = 0;
    m.ZoomFactor = 2.0;

    // (500, 300) is far from both nodes, so the press hits nothing.
    EXPECT_TRUE(editor.Canvas1_MouseDown(500, 300, false));
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_TRUE(m.isPanning);
    editor.Canvas1_MouseDrag(510, 295, ohne);
    editor.Canvas1_MouseDrag(530, 320, ohne);
    // Pixel for pixel whatever the zoom.
    EXPECT_EQ(m.OffsetX, 30.0);
    // The offsets start at zero and grow by the net motion from the press: 530 - 500 = 30 and 320
    // - 300 = 20.
    EXPECT_EQ(m.OffsetY, 20.0);
    editor.Canvas1_MouseUp(530, 320);
    EXPECT_FALSE(m.isPanning);
    ASSERT_TRUE(m.beams->at(0).force.has_value());
    // The member force survives the pan, which shows that panning ran no rebuild.
    EXPECT_EQ(*m.beams->at(0).force, 12.5);
}

// A press on the node that is already selected starts a drag. The release runs the rebuild even
// though the pointer never moved.
TEST_F(Gesten, ZweiterKlickAufDenGewaehltenKnotenBautNeuAuf)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    stab(0, 0, 1);
    m.beams->at(0).force = 12.5;
    m.node->at(0).reactionX = 3.0;
    m.selectedNodeID = 0;

    // (2, 2) falls within the pick range of the selected node 0.
    EXPECT_TRUE(editor.Canvas1_MouseDown(2, 2, false));
    EXPECT_TRUE(m.isDraggingNode);
    EXPECT_EQ(m.selectedNodeID, 0);
    editor.Canvas1_MouseUp(2, 2);
    EXPECT_FALSE(m.isDraggingNode);
    EXPECT_EQ(m.selectedNodeID, -1);
    // The rebuild clears the member force and resets the support reaction. This is how the test
    // sees that the rebuild ran.
    EXPECT_FALSE(m.beams->at(0).force.has_value());
    EXPECT_EQ(m.node->at(0).reactionX, 0.0);
    EXPECT_EQ(m.node->at(0).x, 0.0);
}

// A press on a node that is not selected only selects it, so the drag that follows does not move
// it.
TEST_F(Gesten, DruckAufEinenNichtGewaehltenKnotenVerschiebtNichts)
{
    knoten(0, 0, 0);
    EXPECT_TRUE(editor.Canvas1_MouseDown(0, 0, false));
    editor.Canvas1_MouseDrag(200, 120, ohne);
    editor.Canvas1_MouseUp(200, 120);
    EXPECT_EQ(m.node->at(0).x, 0.0);
    EXPECT_EQ(m.node->at(0).z, 0.0);
    EXPECT_EQ(m.selectedNodeID, 0);
}

// Grid snapping by modifier. Without a key both coordinates snap. Shift leaves z free, Ctrl leaves
// x free, and with both keys the Shift rule wins.
TEST_F(Gesten, ZiehenRastetJeNachUmschaltUndSteuerung)
{
    struct Fall {
        const char* name;
        Tasten tasten;
        double x, z;
    };
    // The pointer ends at world (93, 57): the grid point is (80, 40).
    const Fall faelle[] = {
        {"ohne", ohne, 80.0, 40.0},
        {"Umschalt", shift, 80.0, 57.0},
        {"Steuerung", strg, 93.0, 40.0},
        {"beide", beide, 80.0, 57.0},
    };
    for (const Fall& f : faelle) {
        // Clearing the tables gives every case a fresh node 0 at the origin.
        m.node.reset();
        m.beams.reset();
        knoten(0, 0, 0);
        m.selectedNodeID = 0;
        // (1, 1) lies on the selected node, so this press starts a drag.
        ASSERT_TRUE(editor.Canvas1_MouseDown(1, 1, false));
        editor.Canvas1_MouseDrag(93, 57, f.tasten);
        EXPECT_EQ(m.node->at(0).x, f.x) << f.name;
        EXPECT_EQ(m.node->at(0).z, f.z) << f.name;
        editor.Canvas1_MouseUp(93, 57);
        // The release keeps the snapped position.
        EXPECT_EQ(m.node->at(0).x, f.x) << f.name;
    }
}

// Grid spacing 40: (121, 3) snaps to (120, 0), and so do (135, -15) and (110, 19). The node
// therefore does not move again and no repaint follows.
TEST_F(Gesten, ZiehenInnerhalbDesselbenRasterpunktsKostetNichts)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    stab(0, 0, 1);
    m.selectedNodeID = 1;
    editor.Canvas1_MouseDown(80, 0, false);
    editor.Canvas1_MouseDrag(121, 3, ohne);
    EXPECT_EQ(m.node->at(1).x, 120.0);
    // This counts the repaints after the first move, which did move the node.
    const int vorher = ui.canvasRefreshes;
    editor.Canvas1_MouseDrag(135, -15, ohne);
    editor.Canvas1_MouseDrag(110, 19, ohne);
    EXPECT_EQ(ui.canvasRefreshes, vorher);
    // The member's length follows at the release.
    EXPECT_EQ(m.beams->at(0).length, 0.0);
    editor.Canvas1_MouseUp(110, 19);
    EXPECT_EQ(m.beams->at(0).length, 120.0);
}

// With a NaN or -infinity offset the pointer maps to no finite world point. The drag then leaves
// the node where it was.
TEST_F(Gesten, ZiehenHinterlaesstNieEineUnendlicheLage)
{
    knoten(0, 40, 40);
    m.selectedNodeID = 0;
    editor.Canvas1_MouseDown(40, 40, false);
    m.OffsetX = std::numeric_limits<double>::quiet_NaN();
    editor.Canvas1_MouseDrag(200, 200, ohne);
    m.OffsetX = -std::numeric_limits<double>::infinity();
    editor.Canvas1_MouseDrag(300, 200, ohne);
    EXPECT_EQ(m.node->at(0).x, 40.0);
    EXPECT_EQ(m.node->at(0).z, 40.0);
}

// The node is erased after the press. The drag then finds no node to move and changes nothing: no
// repaint, no message, and the other node stays put.
TEST_F(Gesten, ZiehenEinesEntfallenenKnotensAendertNichts)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    m.selectedNodeID = 0;
    editor.Canvas1_MouseDown(0, 0, false);
    m.node->erase(0);
    const int vorher = ui.canvasRefreshes;
    editor.Canvas1_MouseDrag(200, 200, ohne);
    EXPECT_EQ(ui.canvasRefreshes, vorher);
    EXPECT_EQ(m.node->size(), 1u);
    EXPECT_EQ(m.node->at(1).x, 80.0);
    EXPECT_TRUE(ui.meldungen.empty());
}

// Alt with a supported node turns the support toward the side of the pointer instead of moving the
// node. The pointer is right, left, above or below the node (screen y grows downward). On a
// diagonal the vertical side wins. The new kind is always lower case. A kind that is neither a
// fixed nor a sliding support stays as it is.
TEST_F(Gesten, AltZiehenDrehtDasLager)
{
    struct Fall {
        const char* lager;
        int x, y;
        const char* erwartet;
    };
    // The node sits at (80, 80); the pointer goes to a grid point.
    const Fall faelle[] = {
        {"festlager_unten", 200, 40, "festlager_rechts"}, // 3 cells right, 1 up
        {"festlager_unten", 0, 80, "festlager_links"},
        {"loslager_unten", 80, 40, "loslager_oben"},
        {"LOSLAGER_oben", 120, 120, "loslager_unten"},   // diagonal: below wins
        {"festlager_rechts", 40, 40, "festlager_oben"},  // diagonal: above
        {"kragarm", 200, 80, "kragarm"},                 // neither kind: unchanged
    };
    for (const Fall& f : faelle) {
        m.node.reset();
        knoten(0, 80, 80, QString::fromUtf8(f.lager));
        m.selectedNodeID = 0;
        editor.Canvas1_MouseDown(80, 80, false);
        editor.Canvas1_MouseDrag(f.x, f.y, alt);
        // "LOSLAGER_oben" comes back as "loslager_unten", so the case of the stored kind does not
        // matter.
        EXPECT_EQ(m.node->at(0).support, QString::fromUtf8(f.erwartet)) << f.lager << " " << f.x << "," << f.y;
        EXPECT_EQ(m.node->at(0).x, 80.0);
        EXPECT_EQ(m.node->at(0).z, 80.0);
        editor.Canvas1_MouseUp(f.x, f.y);
    }
    // Turning a support writes no undo entry.
    EXPECT_TRUE(m.UndoListe.empty());
}

// Without a support, an Alt drag moves the node like a plain drag, here straight onto the grid
// point (200, 40).
TEST_F(Gesten, AltZiehenOhneLagerVerschiebtDenKnoten)
{
    knoten(0, 80, 80);
    m.selectedNodeID = 0;
    editor.Canvas1_MouseDown(80, 80, false);
    editor.Canvas1_MouseDrag(200, 40, alt);
    EXPECT_EQ(m.node->at(0).x, 200.0);
    EXPECT_EQ(m.node->at(0).z, 40.0);
}

// The last argument marks a context press. With no node under the pointer the press is refused: no
// menu, no pan, and the selection stays.
TEST_F(Gesten, KontextDruckAufLeereFlaecheWirdNichtAngenommen)
{
    knoten(0, 0, 0);
    m.selectedNodeID = 0;
    EXPECT_FALSE(editor.Canvas1_MouseDown(300, 300, true));
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_FALSE(m.isPanning);
    EXPECT_TRUE(fenster.gezeigt.empty());
    // Without a node table too.
    m.node.reset();
    EXPECT_FALSE(editor.Canvas1_MouseDown(0, 0, true));
}

// A context press on another node selects that node, even though node 0 was selected. It shows the
// menu at the press point and does not join the two nodes.
TEST_F(Gesten, KontextDruckAufKnotenWaehltOhneZuVerbinden)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    m.selectedNodeID = 0;
    EXPECT_TRUE(editor.Canvas1_MouseDown(162, -3, true));
    EXPECT_TRUE(staebe().empty());
    ASSERT_EQ(fenster.gezeigt.size(), 1u);
    EXPECT_EQ(fenster.orte.back(), std::make_pair(162, -3));
    EXPECT_EQ(fenster.gezeigt.back().eintraege.front().Text, QStringLiteral("Kraft hinzufügen"));
    // Dismissed: the node stays selected.
    EXPECT_EQ(m.selectedNodeID, 1);
}

// `fenster.pfad` lists the captions from the root menu down to the leaf the fake window picks.
// That leaf's action is then carried out.
TEST_F(Gesten, KontextDruckFuehrtDenGewaehltenEintragAus)
{
    knoten(0, 0, 0);
    fenster.pfad = {QStringLiteral("Lager hinzufügen"), QStringLiteral("Loslager"),
                    QStringLiteral("Loslager links ▶")};
    EXPECT_TRUE(editor.Canvas1_MouseDown(0, 0, true));
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("loslager_links"));
}

// With Alt held, moving the pointer over a node joins it to the node selected before it. (0, 0)
// only selects node 0. (79, 0) joins 0 to 1. (80, 1) is still over node 1 and adds nothing. (161,
// 0) joins 1 to 2.
TEST_F(Gesten, AltBewegungVerkettetStaebe)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    knoten(2, 160, 0);
    const std::pair<int, int> weg[] = {{-30, 0}, {0, 0}, {40, 0}, {79, 0}, {80, 1}, {120, 0}, {161, 0}};
    for (const auto& [x, y] : weg)
        editor.Canvas1_MouseMove(x, y, alt);
    EXPECT_EQ(staebe(), (std::vector<std::pair<Id, Id>>{{0, 1}, {1, 2}}));
    // Each member that is chained on gets its own undo entry.
    EXPECT_EQ(m.UndoListe.size(), 2u);
}

TEST_F(Gesten, AltBewegungUeberspringtDenGewaehltenKnoten)
{
    // Both nodes under the pointer, the selected one first in table order:
    // the other one is joined to it.
    knoten(0, 0, 0);
    // Node 1 is 8 units from node 0, so the pointer at (4, 0) lies within pick range of both.
    knoten(1, 8, 0);
    m.selectedNodeID = 0;
    editor.Canvas1_MouseMove(4, 0, alt);
    EXPECT_EQ(staebe(), (std::vector<std::pair<Id, Id>>{{0, 1}}));

    // Over the selected node alone: nothing but the repaint.
    m.selectedNodeID = 0;
    const int vorher = ui.canvasRefreshes;
    // (-9, 0) is in range of node 0 but not of node 1, which is 17 away.
    editor.Canvas1_MouseMove(-9, 0, alt);
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_EQ(staebe().size(), 1u);
    EXPECT_EQ(ui.canvasRefreshes, vorher + 1);
}

// A plain move stores the pointer in canvas pixels. A pan drag does not update that stored
// position.
TEST_F(Gesten, BewegungMerktDenZeigerZiehenNicht)
{
    knoten(0, 0, 0);
    editor.Canvas1_MouseMove(12, 34, ohne);
    EXPECT_EQ(m.cursorX, 12.0);
    EXPECT_EQ(m.cursorY, 34.0);
    EXPECT_TRUE(staebe().empty());
    editor.Canvas1_MouseDown(500, 500, false);
    editor.Canvas1_MouseDrag(520, 510, ohne);
    EXPECT_EQ(m.cursorX, 12.0);
    EXPECT_EQ(m.cursorY, 34.0);
}

// The pointer maps to world coordinates by subtracting the offset and dividing by the zoom. A node
// added at the pointer is then snapped to the grid, so (82.5, 36) becomes (80, 40).
TEST_F(Gesten, NeuerKnotenLandetAmRasterpunktUnterDemZeiger)
{
    m.ZoomFactor = 2.0;
    m.OffsetX = 100.0;
    m.OffsetY = 50.0;
    editor.Canvas1_MouseMove(265, 122, ohne); // world (82.5, 36)
    m.FügehinzuKnoten(true);
    ASSERT_TRUE(m.node.has_value());
    ASSERT_EQ(m.node->size(), 1u);
    EXPECT_EQ(m.node->front().second.x, 80.0);
    EXPECT_EQ(m.node->front().second.z, 40.0);
    // The new node is selected: the next click on another node joins them.
    editor.Canvas1_MouseMove(100, 50, ohne);
    m.FügehinzuKnoten(true);
    // Selection goes to the first node in table order. The click on the second node, at world (0,
    // 0), then joins the two.
    m.selectedNodeID = m.node->front().first;
    klick(100, 50);
    EXPECT_EQ(staebe().size(), 1u);
}

// --- errors stay inside the handlers ---------------------------------------------

TEST_F(Gesten, FehlerBeimVerbindenLaesstDasModellWieEsWar)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    m.selectedNodeID = 0;
    ui.listeWirft = true; // after the member is stored and the rebuild ran
    // `listeWirft` makes the component-list refresh throw. The press handler catches the error,
    // reports it with the "Fehler: " prefix and rolls the model back: no member, no undo entry,
    // the member counter unchanged and the selection restored.
    EXPECT_NO_THROW(editor.Canvas1_MouseDown(160, 0, false));
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0], QStringLiteral("Fehler: Liste kaputt"));
    EXPECT_TRUE(staebe().empty());
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_EQ(m.nextBeamID, 0);
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_FALSE(m.isPanning);
}

TEST_F(Gesten, FehlerBeimAltVerkettenLaesstDasModellWieEsWar)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    m.selectedNodeID = 0;
    ui.listeWirft = true;
    // The Alt chain is rolled back in the same way when the list refresh fails.
    EXPECT_NO_THROW(editor.Canvas1_MouseMove(160, 0, alt));
    EXPECT_EQ(ui.meldungen.size(), 1u);
    EXPECT_TRUE(staebe().empty());
    EXPECT_TRUE(m.UndoListe.empty());
}

TEST_F(Gesten, FehlerBeimLoslassenBeendetDasZiehen)
{
    knoten(0, 0, 0);
    m.selectedNodeID = 0;
    editor.Canvas1_MouseDown(0, 0, false);
    editor.Canvas1_MouseDrag(80, 40, ohne);
    // The release fails at its repaint, after the node has already moved.
    ui.zeichnenWirft = true; // the rebuild ends with a repaint
    EXPECT_NO_THROW(editor.Canvas1_MouseUp(80, 40));
    // Reset here so that the later press is not disturbed by a failing repaint.
    ui.zeichnenWirft = false;
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0], QStringLiteral("Fehler: Zeichnen kaputt"));
    EXPECT_FALSE(m.isDraggingNode);
    EXPECT_FALSE(m.isPanning);
    // The drag and pan flags are cleared even though the release failed, yet the node keeps its
    // new place. This lets the next press start a pan.
    EXPECT_EQ(m.node->at(0).x, 80.0);
    // The canvas goes on working.
    EXPECT_TRUE(editor.Canvas1_MouseDown(500, 500, false));
    EXPECT_TRUE(m.isPanning);
}

// A wheel turn or space key whose repaint fails is caught and reported, and zoom and offset go
// back to their earlier values. The wheel still reports the event as taken, but the key does not.
// Two messages result, one per handler.
TEST_F(Gesten, FehlerBeimRadUndBeiTastenBleibenDrinnen)
{
    ui.zeichnenWirft = true;
    m.ZoomFactor = 2.0;
    m.OffsetX = 7.0;
    EXPECT_TRUE(editor.Canvas1_MouseWheel(10, 10, 0, -1, ohne));
    EXPECT_EQ(m.ZoomFactor, 2.0);
    EXPECT_EQ(m.OffsetX, 7.0);
    EXPECT_FALSE(editor.Canvas1_KeyDown(QStringLiteral(" "), 100, 100));
    EXPECT_EQ(m.ZoomFactor, 2.0);
    EXPECT_EQ(ui.meldungen.size(), 2u);
}

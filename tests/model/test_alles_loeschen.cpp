/*
 * Tests the clear-all operation of Modell. It asks once through the scripted window, and only a
 * yes empties both tables, zeroes the node, member and load counters, drops the selection and both
 * undo lists, and refreshes canvas and list once each. The AllesLoeschen fixture builds a truss
 * with gaps in its ids, so every counter is above zero before clearing. A decline must leave all
 * of this untouched. The view, the options and the last report survive a confirmed clear.
 */
#include "ModellHilfen.h"

using namespace vantrel;
using vantrel::test::ModellTest;

namespace {

class AllesLoeschen : public ModellTest {
protected:
    void SetUp() override
    {
        knoten(0, 0, 0, QStringLiteral("festlager_unten"));
        knoten(1, 40, 0, QStringLiteral("loslager_unten"));
        knoten(4, 80, 0);
        stab(0, 0, 1);
        stab(3, 1, 4);
        // Load ids 0 and 6 give GlobaleKraftNummer 7, one above the highest load id; node ids 0,
        // 1, 4 and member ids 0, 3 likewise give counters 5 and 4.
        last(4, 0);
        last(4, 6);
        m.selectedNodeID = 4;
        m.Raster = 50;
        m.Dezimalstellen = 3;
        m.ZoomFactor = 2.0;
        m.OffsetX = 30.0;
        m.Ausgabestring = QStringLiteral("<b>Bericht</b>");
        m.UndoListe.push_back(UndoEintrag{QStringLiteral("KnotenHinzufügen")});
        m.RedoListe.push_back(UndoEintrag{QStringLiteral("StabHinzufügen")});
        zaehlerZuruecksetzen();
    }
};

} // namespace

TEST_F(AllesLoeschen, AsksWithTheExactTexts)
{
    // No answer is scripted here, so only the wording of the single question is checked, not its
    // outcome.
    m.LöscheAlles();
    ASSERT_EQ(ui.fragen.size(), 1u);
    const Bestaetigung& f = ui.fragen[0];
    EXPECT_EQ(f.message, QStringLiteral("Möchten Sie wirklich alles löschen?"));
    EXPECT_EQ(f.explanation, QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden."));
    EXPECT_EQ(f.actionCaption, QStringLiteral("Ja, alles löschen"));
    EXPECT_EQ(f.cancelCaption, QStringLiteral("Abbrechen"));
    EXPECT_TRUE(f.cancelVisible);
    EXPECT_EQ(f.symbol, Bestaetigung::Symbol::Keins);
}

TEST_F(AllesLoeschen, DeclinedChangesNothing)
{
    // One scripted answer is used per question, and false declines.
    ui.antworten = {false};
    m.LöscheAlles();
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0, 1, 4}));
    EXPECT_EQ(stabIds(), (std::vector<Id>{0, 3}));
    EXPECT_EQ(m.node->at(4).forces.size(), 2u);
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    EXPECT_EQ(m.nextNodeID, 5);
    EXPECT_EQ(m.nextBeamID, 4);
    EXPECT_EQ(m.GlobaleKraftNummer, 7);
    EXPECT_EQ(m.selectedNodeID, 4);
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(ui.canvasRefreshes, 0);
    EXPECT_EQ(ui.listRefreshes, 0);
}

TEST_F(AllesLoeschen, ConfirmedEmptiesTheTrussAndResetsTheCounters)
{
    ui.antworten = {true};
    m.LöscheAlles();
    // The tables are left present but empty rather than absent; BeforeAnyTableExists shows the
    // same when they never existed.
    ASSERT_TRUE(m.node.has_value());
    ASSERT_TRUE(m.beams.has_value());
    EXPECT_TRUE(m.node->empty());
    EXPECT_TRUE(m.beams->empty());
    EXPECT_EQ(m.nextNodeID, 0);
    EXPECT_EQ(m.nextBeamID, 0);
    EXPECT_EQ(m.GlobaleKraftNummer, 0);
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
    EXPECT_TRUE(ui.meldungen.empty());

    // the view, the options and the last report stay
    EXPECT_EQ(m.Raster, 50);
    EXPECT_EQ(m.Dezimalstellen, 3);
    EXPECT_EQ(m.ZoomFactor, 2.0);
    EXPECT_EQ(m.OffsetX, 30.0);
    EXPECT_EQ(m.Ausgabestring, QStringLiteral("<b>Bericht</b>"));
}

TEST_F(AllesLoeschen, UndoAndRedoHaveNothingLeftToActOn)
{
    ui.antworten = {true};
    m.LöscheAlles();
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_TRUE(m.RedoListe.empty());
}

// After the clear, new nodes, a member and a load get ids from zero again, so the counters really
// restart.
TEST_F(AllesLoeschen, NextElementsStartAtZeroAgain)
{
    ui.antworten = {true};
    m.LöscheAlles();
    m.FügehinzuKnoten(false);
    m.FügehinzuKnoten(false);
    m.FügehinzuStab(0, 1);
    m.FügehinzuKraft(1, 5.0, 90.0, QString());
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0, 1}));
    EXPECT_EQ(stabIds(), (std::vector<Id>{0}));
    EXPECT_EQ(m.node->at(1).forces.at(0).id, std::optional<Id>(0));
}

// A fresh model has no tables yet. Clearing still creates both tables empty and resets the
// hand-set selection and node counter.
TEST(AllesLoeschenLeer, BeforeAnyTableExists)
{
    test::FakeOberflaeche ui;
    Modell m(&ui);
    m.selectedNodeID = 2;
    m.nextNodeID = 3;
    ui.antworten = {true};
    m.LöscheAlles();
    ASSERT_TRUE(m.node.has_value());
    ASSERT_TRUE(m.beams.has_value());
    EXPECT_TRUE(m.node->empty());
    EXPECT_TRUE(m.beams->empty());
    EXPECT_EQ(m.nextNodeID, 0);
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
}

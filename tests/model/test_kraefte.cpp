/*
 * Tests adding and deleting loads on nodes. FügehinzuKraft appends a load with the next global
 * load number and stores magnitude, angle and name unchanged. It then selects the node, records a
 * KraftHinzufügen undo entry and empties redo; a missing node or table yields a message instead.
 * LöscheKraft takes a node and a position in that node's list. A valid position asks first and
 * removes one load, −1 removes all of the node's loads without asking, and other positions or a
 * missing node yield a message. The rebuild then sets GlobaleKraftNummer to one above the highest
 * remaining load id over all nodes, or 0.
 */
#include "ModellHilfen.h"

using namespace vantrel;
using vantrel::test::ModellTest;

TEST_F(ModellTest, LoadGetsTheGlobalNumberAndSelectsItsNode)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    // Load ids 0 and 1 leave the counter at 2, which becomes the id of the next load.
    last(0, 0);
    last(0, 1);
    ASSERT_EQ(m.GlobaleKraftNummer, 2);
    m.RedoListe.push_back(UndoEintrag{});
    zaehlerZuruecksetzen();

    m.FügehinzuKraft(1, 12.5, 270.0, QStringLiteral("F"));

    ASSERT_EQ(m.node->at(1).forces.size(), 1u);
    const Kraft& f = m.node->at(1).forces[0];
    EXPECT_EQ(f.id, std::optional<Id>(2));
    EXPECT_EQ(f.magnitude, 12.5);
    EXPECT_EQ(f.angle, 270.0);
    EXPECT_EQ(f.name, QStringLiteral("F"));
    EXPECT_EQ(m.GlobaleKraftNummer, 3);
    EXPECT_EQ(m.selectedNodeID, 1);
    EXPECT_TRUE(m.RedoListe.empty());
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);

    ASSERT_EQ(m.UndoListe.size(), 1u);
    const UndoEintrag& u = m.UndoListe.back();
    EXPECT_EQ(u.typ, QStringLiteral("KraftHinzufügen"));
    EXPECT_EQ(u.nodeID, 1);
    EXPECT_EQ(u.kraftID, 2);
    EXPECT_EQ(u.magnitude, 12.5);
    EXPECT_EQ(u.angle, 270.0);
    EXPECT_EQ(u.name, QStringLiteral("F"));
}

TEST_F(ModellTest, LoadValuesAreStoredAsPassed)
{
    knoten(0, 0, 0);
    // A negative magnitude, an angle above 360 and a name with spaces and punctuation are all kept
    // exactly as passed.
    m.FügehinzuKraft(0, -5.0, 400.0, QString());
    m.FügehinzuKraft(0, 3.0, -30.0, QStringLiteral(" Wind, böig! "));
    const auto& kraefte = m.node->at(0).forces;
    ASSERT_EQ(kraefte.size(), 2u);
    EXPECT_EQ(kraefte[0].magnitude, -5.0);
    EXPECT_EQ(kraefte[0].angle, 400.0);
    EXPECT_EQ(kraefte[0].name, QString());
    EXPECT_EQ(kraefte[1].angle, -30.0);
    EXPECT_EQ(kraefte[1].name, QStringLiteral(" Wind, böig! "));
}

TEST_F(ModellTest, LoadOnAMissingNodeIsRefused)
{
    knoten(0, 0, 0);
    m.selectedNodeID = 0;
    zaehlerZuruecksetzen();
    // Node 3 does not exist. The message appears and nothing else changes: not the counter, the
    // undo list, the selection or the canvas.
    m.FügehinzuKraft(3, 1.0, 0.0, QString());
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Knoten existiert nicht.")}));
    EXPECT_EQ(m.GlobaleKraftNummer, 0);
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_EQ(ui.canvasRefreshes, 0);

    Modell leer(&ui);
    // The same message appears when no node table exists at all, so the fake now holds two.
    leer.FügehinzuKraft(0, 1.0, 0.0, QString()); // no node table at all
    EXPECT_EQ(ui.meldungen.size(), 2u);
}

TEST_F(ModellTest, LoadIdsAfterDeletes)
{
    // Node 0 gets the listed load ids. Deleting position 2 from {0,1,2} or from {0,1,5} makes the
    // next load 2. Deleting position 0 from {0,1,5} leaves {1,5} and makes it 6.
    const struct {
        std::vector<Id> ids;
        Id position;
        Id neu;
    } faelle[] = {{{0, 1, 2}, 2, 2}, {{0, 1, 5}, 2, 2}, {{0, 1, 5}, 0, 6}};
    for (const auto& f : faelle) {
        test::FakeOberflaeche oberflaeche;
        Modell modell(&oberflaeche);
        modell.node.emplace();
        modell.node->insert(0, Knoten{});
        for (Id id : f.ids) {
            Kraft k;
            k.id = id;
            modell.node->at(0).forces.push_back(k);
        }
        // The loads were pushed directly, and only this rebuild sets the counter from them.
        modell.AktualisierenAlleElemente();
        oberflaeche.antworten = {true};
        modell.LöscheKraft(0, f.position);
        modell.FügehinzuKraft(0, 1.0, 0.0, QString());
        EXPECT_EQ(modell.node->at(0).forces.back().id, std::optional<Id>(f.neu));
    }
}

TEST_F(ModellTest, LoadDeleteMessages)
{
    knoten(0, 0, 0);
    // Node 0 has no loads, so positions 0 and 1 are both invalid. −2 is refused as well, while −1
    // has its own meaning, shown in IndexMinusOneRemovesAllLoadsWithoutAsking.
    const struct {
        Id knoten;
        Id index;
        const char* meldung;
    } faelle[] = {
        {7, 0, "Der angegebene Knoten existiert nicht."},
        {0, 0, "Ungültiger Index für die zu entfernende Kraft."},
        {0, 1, "Ungültiger Index für die zu entfernende Kraft."},
        {0, -2, "Ungültiger Index für die zu entfernende Kraft."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.meldung);
        zaehlerZuruecksetzen();
        m.LöscheKraft(f.knoten, f.index);
        EXPECT_EQ(ui.meldungen, (std::vector<QString>{QString::fromUtf8(f.meldung)}));
        EXPECT_TRUE(ui.fragen.empty());
        EXPECT_EQ(ui.canvasRefreshes, 0);
        EXPECT_EQ(ui.listRefreshes, 0);
    }

    // A model without a node table reports the missing node too.
    Modell leer(&ui);
    zaehlerZuruecksetzen();
    leer.LöscheKraft(0, 0);
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Der angegebene Knoten existiert nicht.")}));
}

TEST_F(ModellTest, DeletingOneLoadAsksAndShiftsTheLaterOnes)
{
    knoten(0, 0, 0);
    last(0, 4);
    last(0, 7);
    last(0, 9);
    m.selectedNodeID = 0;
    m.UndoListe.push_back(UndoEintrag{});
    m.RedoListe.push_back(UndoEintrag{});
    zaehlerZuruecksetzen();

    // Position 2 is valid with three loads, so the question comes before anything is removed.
    m.LöscheKraft(0, 2); // declined
    ASSERT_EQ(ui.fragen.size(), 1u);
    const Bestaetigung& f = ui.fragen[0];
    EXPECT_EQ(f.message, QStringLiteral("Möchten Sie diese Kraft wirklich löschen?"));
    EXPECT_EQ(f.explanation, QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden."));
    EXPECT_EQ(f.actionCaption, QStringLiteral("Ja"));
    EXPECT_EQ(f.cancelCaption, QStringLiteral("Nein"));
    EXPECT_TRUE(f.cancelVisible);
    EXPECT_EQ(f.symbol, Bestaetigung::Symbol::Vorsicht);
    EXPECT_EQ(m.node->at(0).forces.size(), 3u);
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_EQ(ui.canvasRefreshes, 0);
    EXPECT_EQ(ui.listRefreshes, 0);

    ui.antworten = {true};
    // Removing position 0 drops load 4, and loads 7 and 9 move up to positions 0 and 1. The
    // counter stays 10 because 9 is still the highest id.
    m.LöscheKraft(0, 0);
    const auto& kraefte = m.node->at(0).forces;
    ASSERT_EQ(kraefte.size(), 2u);
    EXPECT_EQ(kraefte[0].id, std::optional<Id>(7));
    EXPECT_EQ(kraefte[1].id, std::optional<Id>(9));
    EXPECT_EQ(m.GlobaleKraftNummer, 10);
    // A confirmed load delete drops the selection to −1 and adds no undo entry.
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
    EXPECT_TRUE(ui.meldungen.empty());

    zaehlerZuruecksetzen();
    // After the shift only positions 0 and 1 exist, so 2 now gets the index message.
    m.LöscheKraft(0, 2);
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Ungültiger Index für die zu entfernende Kraft.")}));
}

TEST_F(ModellTest, IndexMinusOneRemovesAllLoadsWithoutAsking)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    last(0, 0);
    last(0, 1);
    last(1, 2);
    zaehlerZuruecksetzen();
    // No question is asked for −1. Node 1 keeps load 2, which holds the counter at 3.
    m.LöscheKraft(0, -1);
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_TRUE(m.node->at(0).forces.empty());
    EXPECT_EQ(m.node->at(1).forces.size(), 1u);
    EXPECT_EQ(m.GlobaleKraftNummer, 3);
    EXPECT_EQ(ui.listRefreshes, 1);

    // on an empty list: no message, the rebuild and the refresh still run
    zaehlerZuruecksetzen();
    m.LöscheKraft(0, -1);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
}

TEST_F(ModellTest, LoadDeletesWriteTheirDebugLines)
{
    knoten(0, 0, 0);
    knoten(12, 40, 0);
    last(12, 0);
    last(12, 1);
    last(12, 2);
    // Lines are captured only while log lives, so the setup above writes none.
    test::DebugMitschnitt log;
    ui.antworten = {false, true};
    // The answers are false, then true. The second call removes position 1 of loads 0, 1, 2, and
    // its line names 2.
    m.LöscheKraft(12, 1); // declined: no line
    m.LöscheKraft(12, 1);
    // Node 0 has no loads, yet −1 still writes the all-removed line.
    m.LöscheKraft(0, -1);
    m.FügehinzuKraft(0, 1.0, 0.0, QString()); // adding writes none
    EXPECT_EQ(test::DebugMitschnitt::zeilen(),
              (std::vector<QString>{QStringLiteral("Kraft 2 wurde von Knoten 12 entfernt."),
                                    QStringLiteral("Alle Kräfte von Knoten 0 wurden entfernt.")}));
}

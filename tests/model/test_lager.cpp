/*
 * Tests supports and the pivot mark. FügehinzuLager stores any kind string on an existing node,
 * records a LagerHinzufügen undo entry with the new and the previous kind, and empties redo. Once
 * two or more nodes carry a support, it refuses with a message, even for one of those nodes.
 * LöscheLager asks first and, on yes, clears the node's kind and pivot mark without an undo entry.
 * FügehinzuDrehpunktZuLager clears every node's pivot mark and sets it on the given node, whether
 * or not that node has a support. IstFestlager, IstLoslager and IstLager classify kind strings.
 */
#include "ModellHilfen.h"

using namespace vantrel;
using vantrel::test::ModellTest;

TEST_F(ModellTest, FirstSupportIsSetAndRecorded)
{
    knoten(0, 0, 0);
    // A pending redo entry shows that a successful add empties the redo list.
    m.RedoListe.push_back(UndoEintrag{});
    zaehlerZuruecksetzen();

    m.FügehinzuLager(0, QStringLiteral("festlager_unten"));

    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    ASSERT_EQ(m.UndoListe.size(), 1u);
    const UndoEintrag& u = m.UndoListe.back();
    EXPECT_EQ(u.typ, QStringLiteral("LagerHinzufügen"));
    EXPECT_EQ(u.nodeID, 0);
    EXPECT_EQ(u.supportType, QStringLiteral("festlager_unten"));
    // The node had no kind before, so the previous kind in the record is empty.
    EXPECT_EQ(u.vorherigerSupportType, QString());
    EXPECT_TRUE(m.RedoListe.empty());
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(ModellTest, ReplacingAKindKeepsTheEarlierKindInTheUndoRecord)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 40, 0);
    // Only node 0 has a support, so replacing its kind is allowed. The record keeps
    // festlager_unten as the previous kind.
    m.FügehinzuLager(0, QStringLiteral("loslager_links"));
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("loslager_links"));
    ASSERT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(m.UndoListe.back().supportType, QStringLiteral("loslager_links"));
    EXPECT_EQ(m.UndoListe.back().vorherigerSupportType, QStringLiteral("festlager_unten"));

    // one support node: a second node may get one too
    m.FügehinzuLager(1, QStringLiteral("loslager_unten"));
    EXPECT_EQ(m.node->at(1).support, QStringLiteral("loslager_unten"));
    EXPECT_EQ(m.UndoListe.size(), 2u);
}

TEST_F(ModellTest, TwoSupportLimit)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 40, 0, QStringLiteral("loslager_unten"));
    knoten(2, 80, 0);
    m.node->at(0).istDrehpunkt = true;
    m.AktualisierenAlleElemente();
    m.RedoListe.push_back(UndoEintrag{});
    m.selectedNodeID = 2;

    // A free node (2) and a support node (0) are both refused, so the limit applies whether or not
    // the target already carries a support.
    for (Id ziel : {Id{2}, Id{0}}) {
        SCOPED_TRACE(ziel);
        zaehlerZuruecksetzen();
        m.FügehinzuLager(ziel, QStringLiteral("loslager_oben"));
        EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Es sind bereits zwei Lager definiert.")}));
        EXPECT_EQ(ui.canvasRefreshes, 0);
        EXPECT_EQ(ui.listRefreshes, 0);
    }
    // Kinds, undo list, the pending redo entry and the selection are all as before the refused
    // adds.
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    EXPECT_EQ(m.node->at(2).support, QString());
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(m.selectedNodeID, 2);
}

TEST_F(ModellTest, ThreeSupportsFromADocumentRefuseEveryAdd)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 40, 0, QStringLiteral("loslager_unten"));
    knoten(2, 80, 0, QStringLiteral("loslager_oben"));
    knoten(3, 120, 0);
    // Three supports placed directly are over the limit, so the add on free node 3 is refused with
    // the one message.
    m.FügehinzuLager(3, QStringLiteral("loslager_unten"));
    EXPECT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(m.node->at(3).support, QString());
}

TEST_F(ModellTest, SupportAddOnAMissingNodeDoesNothing)
{
    knoten(0, 0, 0);
    zaehlerZuruecksetzen();
    // A missing node gets no message here, unlike a load added to a missing node.
    m.FügehinzuLager(5, QStringLiteral("festlager_unten"));
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_EQ(ui.canvasRefreshes, 0);
}

TEST_F(ModellTest, AnyKindIsStoredAndTheSameKindTwiceIsRecordedTwice)
{
    knoten(0, 0, 0);
    m.FügehinzuLager(0, QStringLiteral("irgendwas"));
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("irgendwas"));
    m.FügehinzuLager(0, QStringLiteral("festlager_unten"));
    // Setting the same kind again still records an entry, and its previous kind equals the new
    // one.
    m.FügehinzuLager(0, QStringLiteral("festlager_unten"));
    ASSERT_EQ(m.UndoListe.size(), 3u);
    EXPECT_EQ(m.UndoListe[2].vorherigerSupportType, QStringLiteral("festlager_unten"));
}

TEST_F(ModellTest, SupportKindTests)
{
    // The cases show that classification ignores case and needs festlager or loslager in the kind,
    // with or without a suffix such as _unten. fest or lager alone, and the empty string, count as
    // neither. In each case IstLager is true when either of the other two is.
    const struct {
        const char* art;
        bool fest;
        bool los;
    } faelle[] = {
        {"festlager_unten", true, false}, {"FestLager_Oben", true, false}, {"loslager_rechts", false, true},
        {"LOSLAGER", false, true},        {"", false, false},              {"fest", false, false},
        {"lager_unten", false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.art);
        const QString art = QString::fromUtf8(f.art);
        EXPECT_EQ(IstFestlager(art), f.fest);
        EXPECT_EQ(IstLoslager(art), f.los);
        EXPECT_EQ(IstLager(art), f.fest || f.los);
    }
}

TEST_F(ModellTest, PivotMovesToTheGivenNode)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 40, 0, QStringLiteral("loslager_unten"));
    knoten(2, 80, 0);
    m.FügehinzuDrehpunktZuLager(0);
    EXPECT_TRUE(m.node->at(0).istDrehpunkt.value_or(false));

    zaehlerZuruecksetzen();
    // Moving the pivot resets node 0's mark to no value, not to false, and refreshes canvas and
    // list once each.
    m.FügehinzuDrehpunktZuLager(1);
    EXPECT_FALSE(m.node->at(0).istDrehpunkt.has_value());
    EXPECT_EQ(m.node->at(1).istDrehpunkt, std::optional<bool>(true));
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);

    m.FügehinzuDrehpunktZuLager(2); // no support: becomes the pivot all the same
    EXPECT_EQ(m.node->at(2).istDrehpunkt, std::optional<bool>(true));
    EXPECT_FALSE(m.node->at(1).istDrehpunkt.has_value());
    // None of the pivot moves created an undo entry.
    EXPECT_TRUE(m.UndoListe.empty());
}

TEST_F(ModellTest, PivotOnAMissingIdClearsEveryMarkAndStillRebuilds)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    m.FügehinzuDrehpunktZuLager(0);
    zaehlerZuruecksetzen();
    // Id 9 does not exist, yet every mark is still cleared and both refreshes still happen.
    m.FügehinzuDrehpunktZuLager(9);
    EXPECT_FALSE(m.node->at(0).istDrehpunkt.has_value());
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
}

TEST_F(ModellTest, PivotBeforeAnyNodeDoesNothing)
{
    // Without a node table, no table is created and nothing is refreshed.
    m.FügehinzuDrehpunktZuLager(0);
    EXPECT_FALSE(m.node.has_value());
    EXPECT_EQ(ui.canvasRefreshes, 0);
    EXPECT_EQ(ui.listRefreshes, 0);
}

TEST_F(ModellTest, RemovingASupportAsksAndClearsThePivot)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    m.FügehinzuDrehpunktZuLager(0);
    m.UndoListe.push_back(UndoEintrag{});
    zaehlerZuruecksetzen();

    // Declined: the kind, the pivot mark and the canvas stay unchanged.
    ui.antworten = {false};
    m.LöscheLager(0);
    ASSERT_EQ(ui.fragen.size(), 1u);
    const Bestaetigung& f = ui.fragen[0];
    EXPECT_EQ(f.message, QStringLiteral("Möchten Sie das Lager wirklich löschen?"));
    EXPECT_EQ(f.explanation, QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden."));
    EXPECT_EQ(f.actionCaption, QStringLiteral("Ja"));
    EXPECT_EQ(f.cancelCaption, QStringLiteral("Nein"));
    EXPECT_TRUE(f.cancelVisible);
    EXPECT_EQ(f.symbol, Bestaetigung::Symbol::Vorsicht);
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    EXPECT_TRUE(m.node->at(0).istDrehpunkt.value_or(false));
    EXPECT_EQ(ui.canvasRefreshes, 0);

    ui.antworten = {true};
    m.LöscheLager(0);
    EXPECT_EQ(m.node->at(0).support, QString());
    EXPECT_FALSE(m.node->at(0).istDrehpunkt.has_value());
    // The undo list still holds only the entry pushed above.
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
}

TEST_F(ModellTest, RemovingASupportFromAMissingOrFreeNode)
{
    knoten(0, 0, 0);
    zaehlerZuruecksetzen();
    m.LöscheLager(4);
    EXPECT_TRUE(ui.fragen.empty());
    ui.antworten = {true};
    // Node 0 has no support, yet the question is still asked, and once confirmed the refreshes
    // happen.
    m.LöscheLager(0);
    EXPECT_EQ(ui.fragen.size(), 1u);
    EXPECT_EQ(ui.canvasRefreshes, 1);
    EXPECT_EQ(ui.listRefreshes, 1);
}

TEST_F(ModellTest, SupportAddWritesItsDebugLine)
{
    knoten(0, 0, 0);
    knoten(10, 40, 0);
    test::DebugMitschnitt log;
    m.FügehinzuLager(10, QStringLiteral("loslager_rechts"));
    // Only the add on node 10 writes a line.
    m.FügehinzuLager(7, QStringLiteral("loslager_rechts")); // missing node: no line
    EXPECT_EQ(test::DebugMitschnitt::zeilen(),
              (std::vector<QString>{QStringLiteral("RedoLager gesetzt für Node 10 auf Support: loslager_rechts")}));
}

// Undo and redo of added nodes, members, loads and supports.
#include "ModellHilfen.h"

#include "document/Dokumentdatei.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace vantrel;
using vantrel::test::DebugMitschnitt;
using vantrel::test::ModellTest;

namespace {

// These are the undo record type names the add operations store; both dispatchers compare against
// them without regard to letter case.
const QString kKnoten = QStringLiteral("KnotenHinzufügen");
const QString kKraft = QStringLiteral("KraftHinzufügen");
const QString kLager = QStringLiteral("LagerHinzufügen");
const QString kStab = QStringLiteral("StabHinzufügen");

// Collects each record's type in list order, front first, so a whole list can be compared at once.
std::vector<QString> typen(const std::vector<UndoEintrag>& liste)
{
    std::vector<QString> t;
    for (const UndoEintrag& e : liste)
        t.push_back(e.typ);
    return t;
}

bool enthaelt(const std::vector<QString>& zeilen, const QString& zeile)
{
    return std::find(zeilen.begin(), zeilen.end(), zeile) != zeilen.end();
}

} // namespace

// Adds nodes through the same path the user takes, so each one leaves a node-add record on the
// undo list.
class Rueckgaengig : public ModellTest {
protected:
    // A node added at the given place through the add operation.
    Id neuerKnoten(double x, double z)
    {
        m.OffsetX = 0.0;
        m.OffsetY = 0.0;
        m.cursorX = x;
        m.cursorY = z;
        m.FügehinzuKnoten(true);
        // The add selects the new node, so the selection holds its id.
        return m.selectedNodeID;
    }
};

TEST_F(Rueckgaengig, NothingToUndoOrRedo)
{
    // Both actions report false when their list is empty.
    EXPECT_FALSE(EditUndo_Action(m));
    EXPECT_FALSE(EditRedo_Action(m));
    neuerKnoten(0, 0);
    // An add leaves the redo list empty, so redo still has nothing to do.
    EXPECT_FALSE(EditRedo_Action(m));
    EXPECT_EQ(m.node->size(), 1u);
    EXPECT_EQ(m.UndoListe.size(), 1u);
}

TEST_F(Rueckgaengig, TwoNodesAndAMemberUndoneThreeTimesAndRedoneThreeTimes)
{
    neuerKnoten(0, 0);
    neuerKnoten(120, 160);
    m.FügehinzuStab(0, 1);
    ASSERT_EQ(typen(m.UndoListe), (std::vector<QString>{kKnoten, kKnoten, kStab}));

    // Each undo pops the newest record from the back of the undo list and pushes it onto the redo
    // list. The redo list therefore ends up reversed (member, second node, first node), with the
    // first node at the back and next in line.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(EditUndo_Action(m));
    EXPECT_TRUE(m.UndoListe.empty());
    ASSERT_EQ(typen(m.RedoListe), (std::vector<QString>{kStab, kKnoten, kKnoten}));
    EXPECT_EQ(m.RedoListe.back().nodeID, 0); // the first node on top
    EXPECT_EQ(m.RedoListe[1].nodeID, 1);
    EXPECT_TRUE(m.node->empty());
    EXPECT_TRUE(m.beams->empty());

    // Redo takes from the back, so the nodes return first to last and the member last, once both
    // its end nodes exist again.
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0}));
    EXPECT_EQ(m.node->at(0).x, 0.0);
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0, 1}));
    EXPECT_EQ(m.node->at(1).x, 120.0);
    EXPECT_EQ(m.node->at(1).z, 160.0);
    EXPECT_TRUE(stabIds().empty());
    EXPECT_TRUE(EditRedo_Action(m));
    ASSERT_EQ(stabIds(), (std::vector<Id>{0}));
    EXPECT_EQ(m.beams->at(0).node1, 0);
    EXPECT_EQ(m.beams->at(0).node2, 1);
    EXPECT_DOUBLE_EQ(m.beams->at(0).length, 200.0);
    EXPECT_EQ(m.node->at(0).connections, (std::vector<Id>{0}));
    EXPECT_EQ(m.node->at(1).connections, (std::vector<Id>{0}));
    // Counters and selection match what a fresh series of the same adds leaves behind.
    EXPECT_EQ(m.nextNodeID, 2);
    EXPECT_EQ(m.nextBeamID, 1);
    EXPECT_EQ(m.selectedNodeID, -1);

    // Each redone add is back on the undo list, in its former order.
    EXPECT_TRUE(m.RedoListe.empty());
    ASSERT_EQ(typen(m.UndoListe), (std::vector<QString>{kKnoten, kKnoten, kStab}));
    EXPECT_FALSE(EditRedo_Action(m));
}

TEST_F(Rueckgaengig, AddUndoRedoUndoRemovesTheNodeAgain)
{
    const Id id = neuerKnoten(80, 40);
    // Undo removes the node, and redo restores it under the id kept in the record.
    EXPECT_TRUE(EditUndo_Action(m));
    EXPECT_TRUE(m.node->empty());
    EXPECT_TRUE(EditRedo_Action(m));
    ASSERT_TRUE(m.node->contains(id));
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_TRUE(m.RedoListe.empty());

    EXPECT_TRUE(EditUndo_Action(m));
    EXPECT_TRUE(m.node->empty());
    EXPECT_TRUE(m.UndoListe.empty());
    ASSERT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.back().nodeID, id);
}

TEST_F(Rueckgaengig, ARedoKeepsTheOtherUndoneAddsAndANewAddDropsThem)
{
    neuerKnoten(0, 0);
    neuerKnoten(40, 0);
    neuerKnoten(80, 0);
    for (int i = 0; i < 3; ++i)
        EditUndo_Action(m);
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(m.RedoListe.size(), 2u);
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0, 1}));

    // A new add after two redos clears the record still waiting on the redo list. The undo list
    // then holds the two redone adds plus the new one.
    neuerKnoten(0, 200);
    EXPECT_TRUE(m.RedoListe.empty());
    EXPECT_FALSE(EditRedo_Action(m));
    EXPECT_EQ(m.UndoListe.size(), 3u);
}

TEST_F(Rueckgaengig, TwoForcesUndoneAndRedoneComeBackInTheirFormerOrder)
{
    knoten(0, 0, 0);
    // The two loads are numbered 0 and 1 as they are added; undoing both lets the rebuild drop the
    // load counter back to 0.
    m.FügehinzuKraft(0, 10.0, 90.0, QStringLiteral("F_oben"));
    m.FügehinzuKraft(0, 5.5, 180.0, QStringLiteral("F_links"));
    EditUndo_Action(m);
    EditUndo_Action(m);
    EXPECT_TRUE(m.node->at(0).forces.empty());
    EXPECT_EQ(m.GlobaleKraftNummer, 0);

    // Redo restores each load with its old number, size, angle and name, in the order first added,
    // and the counter returns to 2.
    EditRedo_Action(m);
    EditRedo_Action(m);
    const std::vector<Kraft>& f = m.node->at(0).forces;
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].id, Id{0});
    EXPECT_EQ(f[0].magnitude, 10.0);
    EXPECT_EQ(f[0].angle, 90.0);
    EXPECT_EQ(f[0].name, QStringLiteral("F_oben"));
    EXPECT_EQ(f[1].id, Id{1});
    EXPECT_EQ(f[1].magnitude, 5.5);
    EXPECT_EQ(f[1].angle, 180.0);
    EXPECT_EQ(f[1].name, QStringLiteral("F_links"));
    EXPECT_EQ(m.GlobaleKraftNummer, 2);
}

TEST_F(Rueckgaengig, RedoOfAnEmptyTypeShowsTheMessageAndStillRebuilds)
{
    knoten(0, 0, 0);
    m.RedoListe.push_back(UndoEintrag{});
    m.selectedNodeID = 0;
    zaehlerZuruecksetzen();

    // An empty type matches no kind. The record is consumed, the message ends after the colon, and
    // the model is still rebuilt, which clears the selection and refreshes the list once.
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Unbekannter Redo-Befehl: ")}));
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(ui.listRefreshes, 1);
    EXPECT_GE(ui.canvasRefreshes, 1);
    EXPECT_TRUE(m.RedoListe.empty());
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0}));
}

TEST_F(Rueckgaengig, TypesAreComparedWithoutLetterCase)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    UndoEintrag e;
    // Mixed case, including the non-ASCII letter, still matches the member type. The redo uses the
    // member id 4 taken from the record.
    e.typ = QStringLiteral("STABhinzufügen");
    e.beamID = 4;
    e.node1ID = 0;
    e.node2ID = 1;
    m.RedoListe.push_back(e);
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(stabIds(), (std::vector<Id>{4}));
    EXPECT_TRUE(ui.meldungen.empty());

    // Undo ignores letter case the same way.
    m.UndoListe.back().typ = QStringLiteral("stabHINZUFÜGEN");
    EXPECT_TRUE(EditUndo_Action(m));
    EXPECT_TRUE(stabIds().empty());
}

TEST_F(Rueckgaengig, UndoOfAnUnknownTypeRebuildsAndAppendsNothing)
{
    knoten(0, 0, 0);
    UndoEintrag e;
    e.typ = QStringLiteral("KnotenVerschoben");
    e.nodeID = 0;
    m.UndoListe.push_back(e);
    m.selectedNodeID = 0;
    zaehlerZuruecksetzen();

    // An unknown type returns true and consumes the record, but nothing reaches the redo list; the
    // rebuild still clears the selection.
    EXPECT_TRUE(EditUndo_Action(m));
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0}));
    EXPECT_TRUE(m.RedoListe.empty());
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(ui.listRefreshes, 1);
}

TEST_F(Rueckgaengig, UndoOfADeletedNodeConsumesTheRecordAndAppendsNothing)
{
    neuerKnoten(0, 0);
    // The queued answer confirms the delete question.
    ui.antworten = {true};
    m.LöschenKnoten(0);
    ASSERT_TRUE(m.node->empty());
    // The node the record names is gone, so the record is consumed and nothing is pushed onto the
    // redo list.
    EXPECT_TRUE(EditUndo_Action(m));
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_TRUE(m.RedoListe.empty());
}

TEST_F(Rueckgaengig, UndoOfANodeTakesItsMembersAlong)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    const Id neu = neuerKnoten(40, 80);
    m.FügehinzuStab(0, neu);
    m.FügehinzuStab(1, neu);
    // Members 0 and 1 join the new node 2; member 2 joins the two older nodes.
    m.FügehinzuStab(0, 1);
    m.UndoListe.resize(1); // the node's record on top

    // Undoing the node removes it together with both its members. Member 2 remains, and the
    // rebuilt connection lists name only it.
    EditUndo_Action(m);
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0, 1}));
    EXPECT_EQ(stabIds(), (std::vector<Id>{2}));
    EXPECT_EQ(m.node->at(0).connections, (std::vector<Id>{2}));
    EXPECT_EQ(m.node->at(1).connections, (std::vector<Id>{2}));
}

TEST_F(Rueckgaengig, ForceUndoTakesOnlyTheNewestForceOfItsNumber)
{
    knoten(0, 0, 0);
    last(0, 3);
    last(0, 5, 1.0);
    last(0, 5, 2.0);
    UndoEintrag e;
    e.typ = kKraft;
    e.nodeID = 0;
    e.kraftID = 5;
    m.UndoListe.push_back(e);
    // Two loads share the number 5, and only the newest (size 2.0) is removed; the record then
    // moves to the redo list.
    EditUndo_Action(m);
    const auto& f = m.node->at(0).forces;
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].id, Id{3});
    EXPECT_EQ(f[1].magnitude, 1.0);
    EXPECT_EQ(m.RedoListe.size(), 1u);

    // A force that is gone already: the record still moves to the redo list.
    e.kraftID = 9;
    m.UndoListe.push_back(e);
    EditUndo_Action(m);
    EXPECT_EQ(m.node->at(0).forces.size(), 2u);
    EXPECT_EQ(m.RedoListe.size(), 2u);
}

TEST_F(Rueckgaengig, ForcesAreMatchedByTheirWholeNumberAsADocumentGaveIt)
{
    const char* text =
        "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
        "0,0,0,,2.0|10|90|,\n"
        "\n"
        "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
        "\n"
        "Einstellungen\n"
        "Raster,100\n";
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("k.vtrl"));
    {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        // The document text is written Base64-encoded on a single line; its load field gives the
        // number as 2.0.
        datei.write(QByteArray(text).toBase64() + "\n");
    }
    DateiImportieren(m, pfad);
    ASSERT_EQ(m.node->at(0).forces.size(), 1u);

    UndoEintrag e;
    e.typ = kKraft;
    e.nodeID = 0;
    // The import stored the load under the whole number 2, so an undo asking for 2 finds it, and
    // redo brings it back with that number.
    e.kraftID = 2;
    m.UndoListe.push_back(e);
    EditUndo_Action(m);
    EXPECT_TRUE(m.node->at(0).forces.empty());
    EXPECT_TRUE(EditRedo_Action(m));
    ASSERT_EQ(m.node->at(0).forces.size(), 1u);
    EXPECT_EQ(m.node->at(0).forces[0].id, Id{2});
}

// A redo never overwrites an element whose id is in use, nor brings back an
// element whose node is gone: the record is dropped with a debug line, and
// the model, the lists and the selection stay as they were.
TEST_F(Rueckgaengig, RedoThatWouldOverwriteOrHasLostItsNodeIsDropped)
{
    // Each case has a name, a step that creates the conflict in the undone state, and the prefix
    // of the expected debug line.
    struct Fall {
        const char* name;
        std::function<void(Modell&)> vorbereiten; // after the undo
        const char* zeile;                         // start of the debug line
    };
    const Fall faelle[] = {
        {"node id taken",
         [](Modell& m) {
             Knoten k;
             k.x = 400;
             k.name = QStringLiteral("Neu");
             m.node->insert(2, k);
         },
         "RedoKnotenHinzufügen: Knoten 2"},
        {"member id taken",
         [](Modell& m) {
             Stab s;
             s.node1 = 1;
             s.node2 = 0;
             s.name = QStringLiteral("Alt");
             m.beams->insert(5, s);
         },
         "RedoStabHinzufügen: Stab 5"},
        {"member end node gone", [](Modell& m) { m.node->erase(1); }, "RedoStabHinzufügen: Stab 5"},
        {"force id taken",
         [](Modell& m) {
             // Id 7 sits on node 1 while the record targets node 0, so a load number counts as
             // taken on any node.
             Kraft f;
             f.id = 7;
             f.magnitude = 3.0;
             m.node->at(1).forces.push_back(f);
         },
         "RedoKraftHinzufügen: Kraft 7"},
        {"force node gone", [](Modell& m) { m.node->erase(0); }, "RedoKraftHinzufügen: Knoten 0"},
        {"support node gone", [](Modell& m) { m.node->erase(0); }, "RedoLagerHinzufügen: Knoten 0"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Modell n(&ui);
        n.node.emplace();
        n.beams.emplace();
        for (Id id : {0, 1}) {
            Knoten k;
            k.x = 80.0 * static_cast<double>(id);
            n.node->insert(id, k);
        }
        UndoEintrag e;
        const QString name = QString::fromUtf8(fall.zeile);
        // The record's kind follows the debug-line prefix: node 2, member 5 between nodes 0 and 1,
        // load 7 on node 0, or a support on node 0.
        if (name.startsWith(QStringLiteral("RedoKnoten"))) {
            e.typ = kKnoten;
            e.nodeID = 2;
            e.x = 160;
        } else if (name.startsWith(QStringLiteral("RedoStab"))) {
            e.typ = kStab;
            e.beamID = 5;
            e.node1ID = 0;
            e.node2ID = 1;
        } else if (name.startsWith(QStringLiteral("RedoKraft"))) {
            e.typ = kKraft;
            e.nodeID = 0;
            e.kraftID = 7;
            e.magnitude = 10.0;
        } else {
            e.typ = kLager;
            e.nodeID = 0;
            e.supportType = QStringLiteral("festlager_unten");
        }
        fall.vorbereiten(n);
        // The rebuild makes connections and counters match the prepared tables before the redo is
        // tried.
        n.AktualisierenAlleElemente();
        // With two identical copies, the one left over shows that a single redo consumes exactly
        // one record.
        n.RedoListe = {e, e};
        // The first node in table order is selected so that any reset of the selection would show.
        n.selectedNodeID = n.node->begin()->first;
        const Id ausgewaehlt = n.selectedNodeID;
        // DokumentText renders the whole model, so equal text before and after means nothing in
        // the model changed.
        const QString vorher = DokumentText(n);
        zaehlerZuruecksetzen();

        DebugMitschnitt log;
        EXPECT_TRUE(EditRedo_Action(n));

        EXPECT_EQ(DokumentText(n), vorher);
        EXPECT_TRUE(n.UndoListe.empty());
        EXPECT_EQ(n.RedoListe.size(), 1u);
        EXPECT_EQ(n.selectedNodeID, ausgewaehlt);
        EXPECT_EQ(ui.listRefreshes, 0);
        EXPECT_TRUE(ui.meldungen.empty());
        bool gefunden = false;
        for (const QString& z : DebugMitschnitt::zeilen())
            gefunden = gefunden || z.startsWith(name);
        EXPECT_TRUE(gefunden);
    }
}

TEST_F(Rueckgaengig, RedoneSupportRespectsTheTwoSupportLimit)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    knoten(2, 160, 0);
    m.FügehinzuLager(0, QStringLiteral("festlager_unten"));
    EditUndo_Action(m);
    // Two other nodes get their supports without a record (as a document would).
    m.node->at(1).support = QStringLiteral("festlager_unten");
    m.node->at(2).support = QStringLiteral("loslager_unten");
    zaehlerZuruecksetzen();

    // Nodes 1 and 2 already hold supports, so redoing the third is refused with the message. The
    // record is consumed and does not return to the undo list.
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Es sind bereits zwei Lager definiert.")}));
    EXPECT_EQ(m.node->at(0).support, QString());
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_TRUE(m.RedoListe.empty());
}

TEST_F(Rueckgaengig, SupportUndoneAndRedoneWithTheDebugLine)
{
    for (Id id = 0; id < 4; ++id)
        knoten(id, 40.0 * static_cast<double>(id), 0);
    m.FügehinzuLager(3, QStringLiteral("festlager_unten"));
    EditUndo_Action(m);
    EXPECT_EQ(m.node->at(3).support, QString());
    ASSERT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.back().supportType, QStringLiteral("festlager_unten"));

    DebugMitschnitt log;
    zaehlerZuruecksetzen();
    // The redo puts the support back and writes the debug line. It pushes the record onto the undo
    // list with an empty previous kind, since node 3 had none.
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(m.node->at(3).support, QStringLiteral("festlager_unten"));
    EXPECT_TRUE(enthaelt(DebugMitschnitt::zeilen(), QStringLiteral("RedoLagerHinzufügen: supportType = festlager_unten")));
    EXPECT_GE(ui.listRefreshes, 1);
    ASSERT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(m.UndoListe.back().supportType, QStringLiteral("festlager_unten"));
    EXPECT_EQ(m.UndoListe.back().vorherigerSupportType, QString());

    // Undo with that empty previous kind leaves node 3 without a support again.
    EditUndo_Action(m);
    EXPECT_EQ(m.node->at(3).support, QString());
}

TEST_F(Rueckgaengig, UndoingAChangedKindBringsTheEarlierKindBack)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 80, 0);
    m.FügehinzuDrehpunktZuLager(0);
    // Node 0 already had a fixed support, so this add changes its kind rather than adding one.
    m.FügehinzuLager(0, QStringLiteral("loslager_links"));

    // Undo restores the earlier kind while the redo record keeps the new one; redo and undo then
    // switch between the two kinds.
    EditUndo_Action(m);
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    EXPECT_EQ(m.node->at(0).istDrehpunkt, true); // still a support node: the pivot stays
    ASSERT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.back().supportType, QStringLiteral("loslager_links"));

    EditRedo_Action(m);
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("loslager_links"));
    EditUndo_Action(m);
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
}

TEST_F(Rueckgaengig, UndoneSupportLeavesNoPivotOnANodeWithoutSupport)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    m.FügehinzuLager(0, QStringLiteral("festlager_unten"));
    m.FügehinzuDrehpunktZuLager(0);
    ASSERT_EQ(m.node->at(0).istDrehpunkt, true);

    // Undoing the support also clears the node's pivot flag.
    EditUndo_Action(m);
    EXPECT_EQ(m.node->at(0).support, QString());
    EXPECT_FALSE(m.node->at(0).istDrehpunkt.value_or(false));
}

TEST_F(Rueckgaengig, UndoOfASupportOnANodeWithoutOneRecordsAnEmptyKind)
{
    knoten(0, 0, 0);
    UndoEintrag e;
    e.typ = kLager;
    e.nodeID = 0;
    e.supportType = QStringLiteral("festlager_unten");
    m.UndoListe.push_back(e);
    // Undo puts the node's current kind (here empty) on the redo record, not the kind the record
    // held.
    EditUndo_Action(m);
    ASSERT_EQ(m.RedoListe.size(), 1u);
    EXPECT_EQ(m.RedoListe.back().supportType, QString());

    // Its redo sets no support and needs no free place.
    m.node->at(0).support = QString();
    EXPECT_TRUE(EditRedo_Action(m));
    EXPECT_EQ(m.node->at(0).support, QString());
}

// ---------------------------------------------------------------------------
// Undo of each kind and the dispatchers by type

TEST_F(Rueckgaengig, UndoOfEachKindWithoutATargetChangesNothing)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    stab(0, 0, 1);
    last(0, 3);
    // Four records whose target is missing, one of each kind.
    UndoEintrag ohne[4];
    ohne[0].typ = kKnoten;                                   // nodeID -1
    ohne[1].typ = kStab;                                     // beamID -1
    ohne[2].typ = kKraft, ohne[2].nodeID = 0;                // kraftID -1
    ohne[3].typ = kLager, ohne[3].nodeID = 9;                // no such node
    const QString vorher = DokumentText(m);
    for (const UndoEintrag& e : ohne) {
        SCOPED_TRACE(e.typ.toStdString());
        m.selectedNodeID = 1;
        zaehlerZuruecksetzen();
        // VerarbeiteUndo applies a single record without touching either list. For a missing
        // target it neither refreshes nor clears the selection.
        VerarbeiteUndo(m, e);
        EXPECT_EQ(m.selectedNodeID, 1);
        EXPECT_EQ(ui.listRefreshes, 0);
        EXPECT_EQ(ui.canvasRefreshes, 0);
        EXPECT_EQ(DokumentText(m), vorher);
    }
}

TEST_F(Rueckgaengig, UndoOfEachKindThroughTheDispatcher)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 80, 0);
    knoten(2, 40, 80);
    stab(0, 0, 1);
    stab(1, 1, 2);
    last(1, 3);
    last(1, 5);
    last(1, 7);
    last(1, 5);
    // Node 1 carries loads 3, 5, 7, 5 and node 2 carries a load 5.
    last(2, 5);

    UndoEintrag kraft;
    kraft.typ = QStringLiteral("krafthinzufügen");
    kraft.nodeID = 1;
    kraft.kraftID = 5;
    // Through the dispatcher both loads numbered 5 on node 1 go, while node 2's load 5 stays. The
    // lowercase type still matches.
    VerarbeiteUndo(m, kraft);
    ASSERT_EQ(m.node->at(1).forces.size(), 2u);
    EXPECT_EQ(m.node->at(1).forces[0].id, Id{3});
    EXPECT_EQ(m.node->at(1).forces[1].id, Id{7});
    EXPECT_EQ(m.node->at(2).forces.size(), 1u);

    UndoEintrag stab1;
    stab1.typ = kStab;
    stab1.beamID = 1;
    // Undoing member 1 leaves node 2 with no connections.
    VerarbeiteUndo(m, stab1);
    EXPECT_EQ(stabIds(), (std::vector<Id>{0}));
    EXPECT_TRUE(m.node->at(2).connections.empty());

    UndoEintrag lager;
    lager.typ = kLager;
    lager.nodeID = 0;
    // A support record clears node 0's support.
    VerarbeiteUndo(m, lager);
    EXPECT_EQ(m.node->at(0).support, QString());

    UndoEintrag knoten0;
    knoten0.typ = kKnoten;
    knoten0.nodeID = 0;
    // Undoing node 0 also removes member 0, its last remaining member.
    VerarbeiteUndo(m, knoten0);
    EXPECT_EQ(knotenIds(), (std::vector<Id>{1, 2}));
    EXPECT_TRUE(stabIds().empty());

    // A name with a leading blank is no type.
    UndoEintrag knoten1 = knoten0;
    knoten1.typ = QStringLiteral(" KnotenHinzufügen");
    knoten1.nodeID = 1;
    VerarbeiteUndo(m, knoten1);
    EXPECT_EQ(knotenIds(), (std::vector<Id>{1, 2}));

    // None of this touches the lists.
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_TRUE(m.RedoListe.empty());
}

TEST_F(Rueckgaengig, EditRedoReplaysByTypeAndKeepsTheRecordUndoable)
{
    // EditRedo returns false when the redo list is empty.
    EXPECT_FALSE(EditRedo(m));
    neuerKnoten(0, 0);
    EditUndo_Action(m);
    zaehlerZuruecksetzen();
    // It replays the record by type and moves it to the undo list.
    EXPECT_TRUE(EditRedo(m));
    EXPECT_EQ(knotenIds(), (std::vector<Id>{0}));
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_TRUE(m.RedoListe.empty());

    UndoEintrag leer;
    m.RedoListe.push_back(leer);
    // The empty record is consumed without a message and is not added to the undo list, which
    // keeps its single entry.
    EXPECT_TRUE(EditRedo(m));
    EXPECT_TRUE(ui.meldungen.empty()); // the plain dispatcher shows nothing
    EXPECT_EQ(m.UndoListe.size(), 1u);
}

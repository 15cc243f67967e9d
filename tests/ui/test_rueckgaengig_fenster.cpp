// Undo and redo through the Edit menu of the main window, with the component
// list and the report.
#include "FensterHilfen.h"

#include "document/Dokumentdatei.h"
#include "ui/Berichtsanzeige.h"
#include "ui/Komponentenliste.h"
#include "ui/Menueleiste.h"
#include "ui/Werkzeugleiste.h"

#include <QAction>
#include <QMenu>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

// Finds the menu action by its internal name and triggers it. A failed ASSERT here ends only this
// helper, not the calling test.
void menue(TestFenster& w, const char* name)
{
    auto* leiste = qobject_cast<MainMenuBar*>(w.menuBar());
    ASSERT_NE(leiste, nullptr);
    QAction* a = leiste->Item(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
}

// A node through the Add menu at a place in world units (zoom 1, no offset).
void knotenPerMenue(TestFenster& w, double x, double z)
{
    Modell& m = w.modell();
    m.ZoomFactor = 1.0;
    m.OffsetX = 0.0;
    m.OffsetY = 0.0;
    // The z coordinate goes into cursorY, which is where the Add menu entry places the new node.
    m.cursorX = x;
    m.cursorY = z;
    menue(w, "AnsichtKnotenhinzufügen");
}

// Joins each row as column 0, column 1 and the UserRole data of column 0, separated by semicolons,
// for example "Kraft 1 @ Knoten 3;Last;Force|2|0".
QStringList zeilen(const QTableWidget* liste)
{
    QStringList t;
    for (int r = 0; r < liste->rowCount(); ++r)
        t << liste->item(r, 0)->text() + QLatin1Char(';') + liste->item(r, 1)->text() + QLatin1Char(';')
                 + liste->item(r, 0)->data(Qt::UserRole).toString();
    return t;
}

// A snapshot of everything compared before and after the undo and redo round trip: document text,
// list rows, report string and the text the viewer shows.
struct Stand {
    QString dokument;
    QStringList liste;
    QString bericht;
    QString seite;
};

// Triggers Rechne and takes the report string at once. It then waits until the viewer shows step 5
// before reading the page, the document text and the list rows.
Stand rechne(TestFenster& w)
{
    Stand s;
    w.CustomToolbar11()->ToolItemRechne->trigger();
    s.bericht = w.modell().Ausgabestring;
    Berichtsanzeige* ansicht = w.HTMLViewer1();
    EXPECT_TRUE(test::warteBis([&] {
        return ansicht->toPlainText().contains(QStringLiteral("Schritt 5: Berechnung der Stabkräfte:"));
    }));
    s.seite = ansicht->toPlainText();
    s.dokument = DokumentText(w.modell());
    s.liste = zeilen(w.Komponenten());
    return s;
}

} // namespace

TEST(RueckgaengigFenster, UndoAllAndRedoAllGiveBackTheSameTrussListAndReport)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    Modell& m = w.modell();

    // A triangle on a fixed and a roller support with a load at its top.
    knotenPerMenue(w, 0, 0);
    menue(w, "AnsichtFestlagerhinzufügen");
    knotenPerMenue(w, 160, 0);
    menue(w, "AnsichtLoslagerhinzufügen");
    knotenPerMenue(w, 80, -80);
    m.FügehinzuKraft(2, 10.0, 90.0, QStringLiteral("Last")); // as the new force dialog does
    m.FügehinzuStab(0, 1);                                    // as the canvas does
    m.FügehinzuStab(0, 2);
    m.FügehinzuStab(1, 2);
    ASSERT_TRUE(w.meldungen.empty());
    // Nine undo entries: three nodes, two supports, one force and three beams.
    ASSERT_EQ(m.UndoListe.size(), 9u);
    ASSERT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    ASSERT_EQ(m.node->at(1).support, QStringLiteral("loslager_unten"));
    EXPECT_EQ(w.Komponenten()->rowCount(), 7);

    const Stand vorher = rechne(w);
    ASSERT_TRUE(w.meldungen.empty());
    ASSERT_TRUE(m.beams->at(2).force.has_value());
    // The force of the third beam is kept so it can be checked for exact equality after the round
    // trip.
    const double kraft = *m.beams->at(2).force;

    // Nine undos empty the history, so a tenth EditUndo command reports false. All nine entries
    // then sit on the redo list.
    for (int i = 0; i < 9; ++i)
        menue(w, "EditUndo");
    EXPECT_TRUE(m.node->empty());
    EXPECT_TRUE(m.beams->empty());
    EXPECT_EQ(w.Komponenten()->rowCount(), 0);
    EXPECT_EQ(m.RedoListe.size(), 9u);
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("EditUndo")));

    // The first four redos restore node 1, the fixed support, node 2 and the roller support.
    // Supports add no row of their own, so the list shows only the two nodes.
    for (int i = 0; i < 4; ++i)
        menue(w, "EditRedo");
    EXPECT_EQ(zeilen(w.Komponenten()),
              (QStringList{"Knoten 1;;Node|0", "Knoten 2;;Node|1"}));
    for (int i = 0; i < 5; ++i)
        menue(w, "EditRedo");
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("EditRedo")));
    EXPECT_EQ(m.UndoListe.size(), 9u);
    EXPECT_TRUE(w.meldungen.empty());

    const Stand nachher = rechne(w);
    EXPECT_EQ(nachher.dokument, vorher.dokument);
    EXPECT_EQ(nachher.liste, vorher.liste);
    EXPECT_EQ(nachher.bericht, vorher.bericht);
    EXPECT_EQ(nachher.seite, vorher.seite);
    ASSERT_TRUE(m.beams->at(2).force.has_value());
    EXPECT_EQ(*m.beams->at(2).force, kraft);
    EXPECT_EQ(vorher.liste,
              (QStringList{"Knoten 1;;Node|0", "Knoten 2;;Node|1", "Knoten 3;;Node|2", "Stab 1;;Beam|0",
                           "Stab 2;;Beam|1", "Stab 3;;Beam|2", "Kraft 1 @ Knoten 3;Last;Force|2|0"}));
}

TEST(RueckgaengigFenster, DeleteAllAndReadingADocumentLeaveNothingToUndoOrRedo)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    Modell& m = w.modell();

    knotenPerMenue(w, 0, 0);
    knotenPerMenue(w, 40, 0);
    menue(w, "EditUndo");
    ASSERT_EQ(m.UndoListe.size(), 1u);
    ASSERT_EQ(m.RedoListe.size(), 1u);

    // The answer true confirms the clear dialog. Clearing leaves both the undo and the redo
    // history empty.
    w.antworten = {true};
    w.CustomToolbar11()->ToolItemClear->trigger();
    ASSERT_TRUE(m.node->empty());
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("EditUndo")));
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("EditRedo")));
    EXPECT_TRUE(m.node->empty());

    knotenPerMenue(w, 0, 0);
    knotenPerMenue(w, 40, 0);
    menue(w, "EditUndo");
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("leer.vtrl"));
    {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        // The plain text describes one node at (0, 0), no beams and a grid setting. It is written
        // Base64-encoded, followed by a newline.
        const QByteArray text = "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
                                "0,0,0,,,\n"
                                "\n"
                                "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
                                "\n"
                                "Einstellungen\n"
                                "Raster,100\n";
        datei.write(text.toBase64() + "\n");
    }
    w.auswahl->antworten = {pfad};
    // The answer Alternative discards the unsaved drawing. After opening, only the file's one node
    // is left, and neither undo nor redo has anything to act on.
    w.auswahlen = {Bestaetigung::Antwort::Alternative}; // the drawn node is given up
    w.CustomToolbar11()->ToolItemOeffnen->trigger();
    ASSERT_EQ(m.node->size(), 1u);
    EXPECT_EQ(w.Komponenten()->rowCount(), 1);
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("EditRedo")));
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("EditUndo")));
    EXPECT_EQ(m.node->size(), 1u);
}

TEST(RueckgaengigFenster, TheWindowsListIsTheComponentListAndFollowsEveryEdit)
{
    TestFenster w;
    auto* liste = qobject_cast<Komponentenliste*>(w.Komponenten());
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->objectName(), QStringLiteral("Komponenten"));
    // The first column's header reads "ID" here, and "Element" once an undo has emptied the list.
    EXPECT_EQ(liste->horizontalHeaderItem(0)->text(), QStringLiteral("ID"));

    knotenPerMenue(w, 0, 0);
    EXPECT_EQ(zeilen(liste), (QStringList{"Knoten 1;;Node|0"}));
    menue(w, "EditUndo");
    EXPECT_EQ(liste->rowCount(), 0);
    EXPECT_EQ(liste->horizontalHeaderItem(0)->text(), QStringLiteral("Element"));
    menue(w, "EditRedo");
    EXPECT_EQ(zeilen(liste), (QStringList{"Knoten 1;;Node|0"}));

    // A press on the node's row selects it on the canvas.
    EXPECT_FALSE(liste->Komponenten_CellPressed(0, 0));
    EXPECT_EQ(w.modell().selectedNodeID, 0);
}

TEST(RueckgaengigFenster, TheRomanNumeralOptionReachesTheListsCaptions)
{
    TestFenster w;
    knotenPerMenue(w, 0, 0);
    knotenPerMenue(w, 40, 0);
    w.modell().FügehinzuKraft(1, 5.0, 0.0, QString());
    QMenu* optionen = w.CustomToolbar11()->ToolItemStab->menu();
    ASSERT_NE(optionen, nullptr);
    QAction* roemisch = nullptr;
    for (QAction* a : optionen->actions())
        if (a->text() == QStringLiteral("Knotenzahl römisch anzeigen"))
            roemisch = a;
    ASSERT_NE(roemisch, nullptr);
    w.CustomToolbar11_MenuItemSelected(w.CustomToolbar11()->ToolItemStab, roemisch);
    EXPECT_EQ(zeilen(w.Komponenten()),
              (QStringList{"Knoten I;;Node|0", "Knoten II;;Node|1", "Kraft 1 @ Knoten II;;Force|1|0"}));
}

// The main window's form: controls, anchoring, splitter, title and closing;
// unsaved changes of the truss and the question before another document
// replaces them.
#include "Fachwerke.h"
#include "FensterHilfen.h"
#include "MausHilfen.h"

#include "document/Dokumentdatei.h"
#include "ui/Berichtsanzeige.h"
#include "ui/Inhaltsflaeche.h"
#include "ui/KnotenBearbeitenFenster.h"
#include "ui/Komponentenliste.h"
#include "ui/Leinwand.h"
#include "ui/NeueKraftFenster.h"
#include "ui/PaneSplitter.h"
#include "ui/Werkzeugleiste.h"

#include <QEnterEvent>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

// Geometry of the four panes that share the content area, captured together so a test compares all
// of them at one moment.
struct Rahmen {
    QRect canvas, splitter, viewer, liste;
};

// The rectangles are read as the window reports them at the call, so callers process pending
// events first to let a resize be laid out.
Rahmen rahmen(const VantrelFenster& w)
{
    return {w.Canvas1()->geometry(), w.PaneSplitter1()->geometry(), w.HTMLViewer1()->geometry(),
            w.Komponenten()->geometry()};
}

// Each test gets its own main window, shown and with pending events processed before the test body
// runs, so the geometry it checks is that of the laid-out form.
class Hauptfenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<TestFenster>();
        w->show();
        test::ereignisse();
    }
    // Owned here so the window is destroyed at the end of each test and none of its state carries
    // into the next.
    std::unique_ptr<TestFenster> w;
};

} // namespace

// At the design size of 1100 by 700 the canvas takes 416, the 12-pixel splitter 416 to 428, and
// the lower pane the remaining 272; the list keeps 299 of the width and the viewer gets 1100 − 299
// = 801.
TEST_F(Hauptfenster, ControlsStandAtTheirDesignedPlaces)
{
    EXPECT_EQ(w->Inhalt()->size(), QSize(1100, 700));
    const Rahmen r = rahmen(*w);
    EXPECT_EQ(r.canvas, QRect(0, 0, 1100, 416));
    EXPECT_EQ(r.splitter, QRect(0, 416, 1100, 12));
    EXPECT_EQ(r.viewer, QRect(0, 428, 801, 272));
    EXPECT_EQ(r.liste, QRect(801, 428, 299, 272));
    EXPECT_EQ(w->Separator1()->geometry(), QRect(0, 0, 1100, 2));
    // The toolbar lies outside the content area: the canvas starts at its top.
    EXPECT_EQ(w->Canvas1()->mapTo(w->Inhalt(), QPoint(0, 0)), QPoint(0, 0));
}

// Growing to 1400 by 900 gives the extra 300 by 200 only to the canvas and viewer: canvas 900 −
// 284 = 616 high, viewer 1400 − 299 = 1101 wide, while the lower pane keeps 272 and the list 299.
TEST_F(Hauptfenster, ControlsKeepTheirAnchorsWhenTheWindowGrows)
{
    w->setzeInhaltsgroesse(1400, 900);
    test::ereignisse();
    ASSERT_EQ(w->Inhalt()->size(), QSize(1400, 900));
    const Rahmen r = rahmen(*w);
    EXPECT_EQ(r.canvas, QRect(0, 0, 1400, 616));
    EXPECT_EQ(r.splitter, QRect(0, 616, 1400, 12));
    EXPECT_EQ(r.viewer, QRect(0, 628, 1101, 272));
    EXPECT_EQ(r.liste, QRect(1101, 628, 299, 272));
    EXPECT_EQ(w->Separator1()->geometry(), QRect(0, 0, 1400, 2));

    // Back to the design size: every control returns to its place.
    w->setzeInhaltsgroesse(1100, 700);
    test::ereignisse();
    const Rahmen z = rahmen(*w);
    EXPECT_EQ(z.canvas, QRect(0, 0, 1100, 416));
    EXPECT_EQ(z.viewer, QRect(0, 428, 801, 272));
    EXPECT_EQ(z.liste, QRect(801, 428, 299, 272));
}

// A request for 900 by 600 ends at 1000 by 700, so the content area holds at least that; the
// viewer shrinks to 1000 − 299 = 701 while the list keeps its width.
TEST_F(Hauptfenster, ContentAreaCannotShrinkBelowItsMinimum)
{
    w->setzeInhaltsgroesse(900, 600);
    test::ereignisse();
    EXPECT_EQ(w->Inhalt()->size(), QSize(1000, 700));
    const Rahmen r = rahmen(*w);
    EXPECT_EQ(r.viewer, QRect(0, 428, 701, 272));
    EXPECT_EQ(r.liste, QRect(701, 428, 299, 272));
}

// The splitter resizes one control above it, the canvas, and two below it, viewer and list. A
// press at y 6 and a drag to y 56 is a step of 50: canvas 416 → 466, bar at 466, lower pane 272 →
// 222.
TEST_F(Hauptfenster, SplitterStepTradesHeightBetweenCanvasAndLowerPane)
{
    PaneSplitter* s = w->PaneSplitter1();
    ASSERT_EQ(s->BeforeControls().size(), 1u);
    ASSERT_EQ(s->AfterControls().size(), 2u);
    EXPECT_EQ(s->BeforeControls()[0].objekt(), w->Canvas1());
    EXPECT_EQ(s->AfterControls()[0].objekt(), w->HTMLViewer1());
    EXPECT_EQ(s->AfterControls()[1].objekt(), w->Komponenten());
    EXPECT_EQ(s->MinBefore, 100);
    EXPECT_EQ(s->MinAfter, 100);

    EXPECT_TRUE(s->Event_MouseDown(5, 6));
    EXPECT_TRUE(s->Event_MouseDrag(5, 56));
    const Rahmen r = rahmen(*w);
    EXPECT_EQ(r.canvas, QRect(0, 0, 1100, 466));
    EXPECT_EQ(r.splitter, QRect(0, 466, 1100, 12));
    EXPECT_EQ(r.viewer, QRect(0, 478, 801, 222));
    EXPECT_EQ(r.liste, QRect(801, 478, 299, 222));
}

// A step of +122 takes the lower pane from 272 to 150; the next +80 leaves it at 70, under
// MinAfter, yet it is applied whole: viewer at 700 − 70 = 630, bar at 618. Below its minimum a
// further downward step returns false and moves nothing, while an upward step of 10 gives 80 and
// shrinks the canvas to 608.
TEST_F(Hauptfenster, SplitterStepIsAppliedInFullThenFurtherStepsAreRefused)
{
    PaneSplitter* s = w->PaneSplitter1();
    s->Event_MouseDown(0, 6);
    ASSERT_TRUE(s->Event_MouseDrag(0, 6 + 122)); // lower pane 272 -> 150
    ASSERT_EQ(w->HTMLViewer1()->height(), 150);
    // This drag's 6 + 80 is taken from the bar's new position, not from the press, which is why
    // 150 falls to 70 rather than 272 to 192.
    EXPECT_TRUE(s->Event_MouseDrag(0, 6 + 80));
    EXPECT_EQ(w->HTMLViewer1()->height(), 70);
    EXPECT_EQ(w->Komponenten()->height(), 70);
    EXPECT_EQ(w->HTMLViewer1()->y(), 630);

    EXPECT_FALSE(s->Event_MouseDrag(0, 6 + 10));
    EXPECT_EQ(w->HTMLViewer1()->height(), 70);
    EXPECT_EQ(s->y(), 618);
    // Upward steps still pass.
    EXPECT_TRUE(s->Event_MouseDrag(0, 6 - 10));
    EXPECT_EQ(w->HTMLViewer1()->height(), 80);
    EXPECT_EQ(w->Canvas1()->height(), 608);
}

// A step of 5000 down stops with the bar's bottom at the content edge: bar at 700 − 12 = 688,
// lower pane 0 high, canvas 688. Upward the bar stops at the canvas's own minimumHeight m, and the
// lower pane takes the rest, 688 − m.
TEST_F(Hauptfenster, LongSplitterStepsStopAtTheWindowEdges)
{
    PaneSplitter* s = w->PaneSplitter1();
    s->Event_MouseDown(0, 6);
    ASSERT_TRUE(s->Event_MouseDrag(0, 6 + 5000));
    EXPECT_EQ(s->geometry(), QRect(0, 688, 1100, 12));
    EXPECT_EQ(w->HTMLViewer1()->geometry(), QRect(0, 700, 801, 0));
    EXPECT_EQ(w->Canvas1()->height(), 688);

    // Upward the canvas keeps its own minimum height (at least 0).
    ASSERT_TRUE(s->Event_MouseDrag(0, 6 - 5000));
    const int m = w->Canvas1()->minimumHeight();
    EXPECT_EQ(s->geometry(), QRect(0, m, 1100, 12));
    EXPECT_EQ(w->Canvas1()->height(), m);
    EXPECT_EQ(w->HTMLViewer1()->geometry(), QRect(0, m + 12, 801, 688 - m));
    EXPECT_EQ(w->Komponenten()->geometry(), QRect(801, m + 12, 299, 688 - m));
}

// After the bar is dragged to the top at 1400 by 900, with the lower pane at 900 − 12 − m = 888 −
// m, shrinking back to 1100 by 700 keeps the bar at m and takes the 200 lost height from the lower
// pane, leaving 688 − m.
TEST_F(Hauptfenster, BarStaysInsideWhenTheWindowShrinksAfterADrag)
{
    w->setzeInhaltsgroesse(1400, 900);
    test::ereignisse();
    PaneSplitter* s = w->PaneSplitter1();
    s->Event_MouseDown(0, 6);
    ASSERT_TRUE(s->Event_MouseDrag(0, 6 - 5000));
    const int m = w->Canvas1()->minimumHeight();
    ASSERT_EQ(s->y(), m);
    ASSERT_EQ(w->HTMLViewer1()->height(), 888 - m);

    w->setzeInhaltsgroesse(1100, 700);
    test::ereignisse();
    EXPECT_EQ(s->geometry(), QRect(0, m, 1100, 12));
    EXPECT_EQ(w->Canvas1()->height(), m);
    EXPECT_EQ(w->HTMLViewer1()->geometry(), QRect(0, m + 12, 801, 688 - m));
    EXPECT_EQ(w->Komponenten()->geometry(), QRect(801, m + 12, 299, 688 - m));
}

// Real mouse events instead of the Event_ calls. Both moves go to y −14, 20 above the press point;
// since each is measured from where the bar then stands, the bar climbs 40 in all: 416 → 376,
// viewer from 388 with 700 − 388 = 312.
TEST_F(Hauptfenster, BarFollowsTheMouse)
{
    PaneSplitter* s = w->PaneSplitter1();
    const QPointF start(550, 6);
    QMouseEvent druck(QEvent::MouseButtonPress, start, s->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(s, &druck);
    // Each move is seen from where the bar stands at that moment.
    for (int schritt = 0; schritt < 2; ++schritt) {
        const QPointF p(550, 6 - 20);
        QMouseEvent zug(QEvent::MouseMove, p, s->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(s, &zug);
    }
    QMouseEvent los(QEvent::MouseButtonRelease, start, s->mapToGlobal(start), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(s, &los);
    EXPECT_EQ(w->Canvas1()->height(), 376);
    EXPECT_EQ(s->y(), 376);
    EXPECT_EQ(w->HTMLViewer1()->geometry(), QRect(0, 388, 801, 312));

    QEnterEvent hinein(QPointF(5, 5), QPointF(5, 5), s->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(s, &hinein);
    EXPECT_EQ(s->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(s->focusPolicy(), Qt::NoFocus);
}

// The model's drawing colour table is present as soon as the window exists.
TEST_F(Hauptfenster, TitleCarriesTheVersion)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantrel - Version 2.1.59"));
    EXPECT_TRUE(w->modell().ZeichenFarben.has_value());
}

// The canvas size the window reports follows the canvas: 1100 by 416 at design size and 1400 by
// 616 after growing, always 284 less than the content height.
TEST_F(Hauptfenster, CanvasSizeReachesTheModel)
{
    EXPECT_EQ(w->CanvasBreite(), 1100);
    EXPECT_EQ(w->CanvasHoehe(), 416);
    w->setzeInhaltsgroesse(1400, 900);
    test::ereignisse();
    EXPECT_EQ(w->CanvasBreite(), 1400);
    EXPECT_EQ(w->CanvasHoehe(), 616);
}

// Nodes at (−40, 0) and (200, 80) span a box with centre (80, 40). At 1401 by 901 the canvas is
// 1401 by 617, so OffsetX = 700.5 − 80 = 620.5 and OffsetY = 308.5 − 40 = 268.5; odd sizes give
// these half pixels.
TEST_F(Hauptfenster, EveryResizeResetsTheZoomAndCentresTheTruss)
{
    Modell& m = w->modell();
    m.node = KnotenTabelle{};
    Knoten a, b;
    a.x = -40;
    a.z = 0;
    b.x = 200;
    b.z = 80;
    m.node->insert(0, a);
    m.node->insert(1, b);
    // The canvas takes up every change of the window's size; after each the
    // box of the nodes (centre 80, 40) lies at the canvas centre at zoom 1.
    for (QSize inhalt : {QSize(1401, 901), QSize(1000, 700), QSize(1100, 750)}) {
        SCOPED_TRACE(inhalt.width());
        // Zoom and offsets are disturbed before each resize so the reset is seen every time, not
        // left over from the size before.
        m.ZoomFactor = 3.0;
        m.OffsetX = 17;
        m.OffsetY = -5;
        w->setzeInhaltsgroesse(inhalt.width(), inhalt.height());
        test::ereignisse();
        ASSERT_EQ(w->Inhalt()->size(), inhalt);
        const QSize leinwand = w->Canvas1()->size();
        EXPECT_EQ(leinwand, QSize(inhalt.width(), inhalt.height() - 284));
        EXPECT_EQ(m.ZoomFactor, 1.0);
        EXPECT_DOUBLE_EQ(m.OffsetX, leinwand.width() * 0.5 - 80);
        EXPECT_DOUBLE_EQ(m.OffsetY, leinwand.height() * 0.5 - 40);
    }
    // Without nodes the world origin goes to the top-left corner.
    m.node = KnotenTabelle{};
    m.ZoomFactor = 2.0;
    w->setzeInhaltsgroesse(1200, 800);
    test::ereignisse();
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_EQ(m.OffsetX, 0.0);
    EXPECT_EQ(m.OffsetY, 0.0);
}

// The closing question takes its answer from the queued antworten and is logged in fragen. A no
// keeps the window open and SchliessenErlaubt false; a yes through the FileQuit menu command hides
// it and sets SchliessenErlaubt.
TEST_F(Hauptfenster, ClosingAsksFirstAndRespectsTheAnswer)
{
    w->antworten = {false};
    EXPECT_FALSE(w->close());
    ASSERT_EQ(w->fragen.size(), 1u);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->SchliessenErlaubt);
    EXPECT_EQ(w->fragen[0].actionCaption, QStringLiteral("Beenden"));
    EXPECT_EQ(w->fragen[0].cancelCaption, QStringLiteral("Abbrechen"));

    w->antworten = {true};
    EXPECT_TRUE(w->MenueBefehl(QStringLiteral("FileQuit")));
    EXPECT_EQ(w->fragen.size(), 2u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->SchliessenErlaubt);

    // Once confirmed, closing again asks nothing.
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->fragen.size(), 2u);
}

// Two calls of Vantrel() yield the same address. SchliessenErlaubt is set, as a confirmed quit
// leaves it, before VantrelFreigeben releases the window.
TEST(HauptfensterEinzeln, AccessorReturnsTheSameWindow)
{
    VantrelFenster& a = Vantrel();
    VantrelFenster& b = Vantrel();
    EXPECT_EQ(&a, &b);
    a.SchliessenErlaubt = true;
    VantrelFreigeben();
}

// ---------------------------------------------------------------------------
// Unsaved changes

namespace {

using Antwort = Bestaetigung::Antwort;

// A fixed support at node 0, a free node 1 beside it, a loaded top node 2
// and a lone node 3; members 0-1, 1-2, 0-2.
const QString kVierKnoten = QStringLiteral(
    "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
    "0,0,0,festlager_unten,,A\n"
    "1,80,0,,,\n"
    "2,40,-40,,0|10|90|F,\n"
    "3,160,0,,,\n"
    "\n"
    "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
    "0,0,1,80,0,\n"
    "1,1,2,0,0,\n"
    "2,0,2,0,0,\n"
    "\n"
    "Einstellungen\n"
    "Raster,100\n");

// Two unsupported nodes named Links and Rechts and no members; the name of node 1 tells a test
// that this document, not the four-node one, replaced the truss.
const QString kZweiKnoten = QStringLiteral(
    "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
    "0,0,0,,,Links\n"
    "1,40,0,,,Rechts\n"
    "\n"
    "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
    "\n"
    "Einstellungen\n"
    "Raster,100\n");

// Each test starts from the four-node document opened through the toolbar on a fresh window,
// unchanged in the saved sense, so the questions, counters and change flag seen later come from
// the test's own steps.
class Aenderungsfenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<TestFenster>();
        w->show();
        test::ereignisse();
        vier = schreibe(QStringLiteral("vier.vtrl"), kVierKnoten);
        zwei = schreibe(QStringLiteral("zwei.vtrl"), kZweiKnoten);
        // The new window's empty truss has nothing to lose: no question.
        w->auswahl->antworten = {vier};
        w->DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen"));
        ASSERT_TRUE(w->fragen.empty());
        ASSERT_EQ(m().node->size(), 4u);
        ASSERT_FALSE(IstGeaendert(m()));
        // Reset so each test counts only the open dialogs it causes itself.
        w->auswahl->oeffnen = 0;
        // Pixel = world + (100, 100).
        m().ZoomFactor = 1.0;
        m().OffsetX = 100.0;
        m().OffsetY = 100.0;
    }

    Modell& m() { return w->modell(); }
    // World coordinates to a canvas pixel with the model's current zoom and offset, truncated
    // toward zero; with zoom 1 and offset 100, node 1 at (80, 0) is clicked at (180, 100).
    QPoint bei(double x, double z) const
    {
        const Modell& mm = w->modell();
        return QPoint(static_cast<int>(x * mm.ZoomFactor + mm.OffsetX), static_cast<int>(z * mm.ZoomFactor + mm.OffsetY));
    }
    // Writes the document text as Base64 of its UTF-8 bytes plus one newline, the form the
    // toolbar's open reads back in SetUp. The path is returned even when the open failed.
    QString schreibe(const QString& name, const QString& text)
    {
        QFile f(ordner.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8().toBase64() + "\n");
        return f.fileName();
    }
    // The step before must have changed the truss; then it counts as saved.
    void erwarteAenderung(const char* was)
    {
        // Marking the state as saved after each check lets the next step start unchanged, so a
        // step that changes nothing cannot pass on an earlier step's change.
        EXPECT_TRUE(IstGeaendert(m())) << was;
        MerkeGesichertenStand(m());
    }
    // Finds the list row whose tag matches, such as "Node|1" or "Beam|0"; −1 when no row has it.
    int zeileMitTag(const QString& tag) const
    {
        const auto* liste = qobject_cast<Komponentenliste*>(w->Komponenten());
        for (int r = 0; r < liste->rowCount(); ++r)
            if (liste->RowTag(r) == tag)
                return r;
        return -1;
    }
    // A toolbar item's submenu entry by its text; null when the item is null, has no menu or no
    // entry matches.
    static QAction* eintrag(QAction* item, const QString& text)
    {
        if (item && item->menu())
            for (QAction* a : item->menu()->actions())
                if (a->text() == text)
                    return a;
        return nullptr;
    }

    // Holds the written documents; declared before w, so it is destroyed after the window.
    QTemporaryDir ordner;
    QString vier, zwei;
    std::unique_ptr<TestFenster> w;
};

} // namespace

// Walks each way the window edits the truss, canvas clicks and drags, toolbar, menus, both
// dialogs, the component list, undo, redo and clearing, and requires each one to count as a
// change.
TEST_F(Aenderungsfenster, EveryKindOfEditInTheWindowIsAChange)
{
    Leinwand* c = w->Canvas1();

    // Canvas: a click on node 1, then one on node 3, joins them.
    test::klicke(c, bei(80, 0));
    test::klicke(c, bei(160, 0));
    ASSERT_EQ(m().beams->size(), 4u);
    erwarteAenderung("Stab per Klick");

    // A node dragged to another grid point.
    test::klicke(c, bei(160, 0));
    ASSERT_EQ(m().selectedNodeID, 3);
    test::druecke(c, bei(160, 0));
    test::ziehe(c, bei(241, 38));
    test::lasse(c, bei(241, 38));
    ASSERT_EQ(m().node->at(3).x, 240.0);
    erwarteAenderung("Knoten gezogen");

    // A support turned by a drag with Alt held.
    test::klicke(c, bei(0, 0));
    ASSERT_EQ(m().selectedNodeID, 0);
    test::druecke(c, bei(0, 0));
    test::ziehe(c, bei(-80, 0), Qt::AltModifier);
    test::lasse(c, bei(-80, 0));
    ASSERT_EQ(m().node->at(0).support, QStringLiteral("festlager_links"));
    ASSERT_EQ(m().node->at(0).x, 0.0);
    erwarteAenderung("Lager gedreht");

    // Toolbar and menus.
    w->DrueckeWerkzeug(QStringLiteral("ToolItemAdd"));
    erwarteAenderung("Knoten Hinzufügen");
    // The menu's node is placed from the stored cursor position, so cursorX and cursorY are set
    // first.
    m().cursorX = 500;
    m().cursorY = 300;
    ASSERT_TRUE(w->MenueBefehl(QStringLiteral("AnsichtKnotenhinzufügen")));
    erwarteAenderung("Menü Knoten");
    // The support menu acts on the selected node, here node 1.
    m().selectedNodeID = 1;
    ASSERT_TRUE(w->MenueBefehl(QStringLiteral("AnsichtLoslagerhinzufügen")));
    ASSERT_EQ(m().node->at(1).support, QStringLiteral("loslager_unten"));
    erwarteAenderung("Menü Loslager");
    QAction* raster = w->CustomToolbar11()->ToolItemRaster;
    QAction* fuenfzig = eintrag(raster, QStringLiteral("50"));
    ASSERT_NE(fuenfzig, nullptr);
    w->CustomToolbar11_MenuItemSelected(raster, fuenfzig);
    ASSERT_EQ(m().Raster, 50);
    erwarteAenderung("Raster");

    // The two dialogs.
    m().selectedNodeID = 2;
    NeueKraftDialog& kraft = NeueKraftFenster(w.get());
    kraft.TextFieldMagnitude()->setText(QStringLiteral("3"));
    kraft.Button1_Pressed();
    ASSERT_EQ(m().node->at(2).forces.size(), 2u);
    erwarteAenderung("Neue Kraft");
    m().selectedNodeID = 3;
    // The entered 500 becomes world x 400 for node 3.
    KnotenBearbeitenDialog& knoten = KnotenBearbeitenFenster(w.get());
    knoten.TextField1()->setText(QStringLiteral("500"));
    knoten.TextField2()->setText(QStringLiteral("0"));
    knoten.Button1_Pressed();
    ASSERT_EQ(m().node->at(3).x, 400.0);
    erwarteAenderung("Knoten Bearbeiten");

    // The component list: a new name, then a delete.
    auto* liste = qobject_cast<Komponentenliste*>(w->Komponenten());
    const int knotenZeile = zeileMitTag(QStringLiteral("Node|1"));
    ASSERT_GE(knotenZeile, 0);
    // Editing the name cell in column 1 writes the new name to node 1.
    liste->item(knotenZeile, 1)->setText(QStringLiteral("Neu"));
    ASSERT_EQ(m().node->at(1).name, QStringLiteral("Neu"));
    erwarteAenderung("Umbenannt");
    const int stabZeile = zeileMitTag(QStringLiteral("Beam|0"));
    ASSERT_GE(stabZeile, 0);
    // A press in column 2 of member 0's row, with the question answered yes, removes the member.
    w->antworten = {true};
    liste->Komponenten_CellPressed(stabZeile, 2);
    ASSERT_FALSE(m().beams->contains(0));
    erwarteAenderung("Gelöscht in der Liste");

    // Undo and redo.
    ASSERT_TRUE(w->MenueBefehl(QStringLiteral("EditUndo")));
    erwarteAenderung("Rückgängig");
    ASSERT_TRUE(w->MenueBefehl(QStringLiteral("EditRedo")));
    erwarteAenderung("Wiederholen");

    // Everything deleted.
    w->antworten = {true};
    w->DrueckeWerkzeug(QStringLiteral("ToolItemClear"));
    ASSERT_TRUE(m().node->empty());
    erwarteAenderung("Alles Löschen");
}

// The Pratt truss is marked saved first, so computing, decimals, Roman node numbers, a view reset
// or a selection would each show as a change if they counted; none does, and opening another
// document then asks nothing.
TEST_F(Aenderungsfenster, CalculationViewAndDisplayOptionsAreNoChange)
{
    test::BauePratt(m(), 4);
    m().AktualisierenAlleElemente();
    MerkeGesichertenStand(m());

    w->DrueckeWerkzeug(QStringLiteral("ToolItemRechne"));
    ASSERT_TRUE(m().beams->at(0).force.has_value());
    EXPECT_TRUE(w->meldungen.empty());
    QAction* dezimal = w->CustomToolbar11()->ToolItemDezimal;
    w->CustomToolbar11_MenuItemSelected(dezimal, eintrag(dezimal, QStringLiteral("4")));
    ASSERT_EQ(m().Dezimalstellen, 4);
    QAction* optionen = w->CustomToolbar11()->ToolItemStab;
    w->CustomToolbar11_MenuItemSelected(optionen, eintrag(optionen, QStringLiteral("Knotenzahl römisch anzeigen")));
    ASSERT_TRUE(m().isRömisch);
    w->DrueckeWerkzeug(QStringLiteral("ToolItemReset"));
    test::klicke(w->Canvas1(), bei(0, 0)); // a selection
    EXPECT_FALSE(IstGeaendert(m()));

    // Nothing to lose: "Öffnen" asks nothing.
    w->auswahl->antworten = {zwei};
    w->DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen"));
    EXPECT_TRUE(w->fragen.empty());
    EXPECT_EQ(m().node->size(), 2u);
}

// With no change the toolbar's open shows only the open dialog, no question and no save dialog,
// and the two-node document replaces the truss.
TEST_F(Aenderungsfenster, OpenOnAnUnchangedTrussGoesStraightToTheFileDialog)
{
    w->auswahl->antworten = {zwei};
    w->DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen"));
    EXPECT_TRUE(w->fragen.empty());
    EXPECT_EQ(w->auswahl->oeffnen, 1);
    EXPECT_EQ(w->auswahl->speichern, 0);
    ASSERT_EQ(m().node->size(), 2u);
    EXPECT_EQ(m().node->at(1).name, QStringLiteral("Rechts"));
}

// Each case answers the save question, then the file dialogs in turn from its list. Cancel stops
// at once; Verwerfen shows the open dialog; Speichern shows the save dialog first and opens only
// after a successful save, so a cancelled or failed save shows no open dialog and leaves the
// five-node truss as it was.
TEST_F(Aenderungsfenster, OpenOnAChangedTrussAsksFirst)
{
    const QString ziel = ordner.filePath(QStringLiteral("gesichert.vtrl"));
    const QString kaputt = ordner.filePath(QStringLiteral("gibt/es/nicht/gesichert.vtrl"));
    // The expected outcome of one answer to the save question.
    struct Fall {
        const char* name;
        Antwort antwort;
        QStringList dateien;  // the file dialogs' answers, in turn; none: cancelled
        int speichern;        // save dialogs shown
        int oeffnen;          // open dialogs shown
        bool geoeffnet;       // the two-node document replaced the truss
        bool gespeichert;
    };
    const Fall faelle[] = {
        {"Abbrechen", Antwort::Abbrechen, {zwei}, 0, 0, false, false},
        {"Verwerfen", Antwort::Alternative, {zwei}, 0, 1, true, false},
        {"Verwerfen, Öffnen abgebrochen", Antwort::Alternative, {}, 0, 1, false, false},
        {"Speichern", Antwort::Aktion, {ziel, zwei}, 1, 1, true, true},
        {"Speichern abgebrochen", Antwort::Aktion, {}, 1, 0, false, false},
        {"Speichern fehlgeschlagen", Antwort::Aktion, {kaputt, zwei}, 1, 0, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The four-node truss again, then a node drawn on it.
        QFile::remove(ziel);
        // The four-node document plus one drawn node gives five nodes and a change; vorher keeps
        // its text for comparison after the question.
        DateiImportieren(m(), vier);
        m().FügehinzuKnoten(false);
        const QString vorher = DokumentText(m());
        w->fragen.clear();
        w->meldungen.clear();
        // Counters and queues reset so each case's numbers are its own.
        w->auswahl->oeffnen = 0;
        w->auswahl->speichern = 0;
        w->auswahl->antworten = std::deque<QString>(f.dateien.begin(), f.dateien.end());
        w->auswahlen = {f.antwort};

        w->DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen"));

        ASSERT_EQ(w->fragen.size(), 1u);
        EXPECT_EQ(w->fragen[0].message, QStringLiteral("Möchten Sie die Änderungen am Fachwerk speichern?"));
        EXPECT_EQ(w->fragen[0].actionCaption, QStringLiteral("Speichern"));
        EXPECT_EQ(w->fragen[0].alternativeCaption, QStringLiteral("Verwerfen"));
        EXPECT_EQ(w->fragen[0].cancelCaption, QStringLiteral("Abbrechen"));
        EXPECT_EQ(w->auswahl->speichern, f.speichern);
        EXPECT_EQ(w->auswahl->oeffnen, f.oeffnen);
        if (f.speichern > 0) {
            // The save dialog is offered "struktur.vtrl" as the file name.
            EXPECT_EQ(w->auswahl->vorschlaege.back(), QStringLiteral("struktur.vtrl"));
        }
        EXPECT_EQ(QFile::exists(ziel), f.gespeichert);
        if (f.geoeffnet) {
            EXPECT_EQ(m().node->size(), 2u);
            EXPECT_FALSE(IstGeaendert(m()));
        } else {
            // Whenever the truss is not replaced its document text stays exactly what it was
            // before the question.
            EXPECT_EQ(DokumentText(m()), vorher);
            EXPECT_EQ(m().node->size(), 5u);
        }
        if (f.gespeichert) {
            // The file holds the truss as it was before the open.
            Modell gelesen;
            // The saved file reads back to the same text, so the save happened before the open
            // replaced the truss.
            DateiImportieren(gelesen, ziel);
            EXPECT_EQ(DokumentText(gelesen), vorher);
        }
        // A save into a folder that does not exist gives one export error message and leaves the
        // truss changed.
        if (QString::fromUtf8(f.name) == QStringLiteral("Speichern fehlgeschlagen")) {
            ASSERT_EQ(w->meldungen.size(), 1u);
            EXPECT_TRUE(w->meldungen[0].startsWith(QStringLiteral("Fehler beim Exportieren der Datei: ")));
            EXPECT_TRUE(IstGeaendert(m()));
        }
        w->auswahlen.clear();
    }
}

// A document handed over by path asks the same question as the toolbar's open, but only when the
// file exists and the truss is changed.
TEST_F(Aenderungsfenster, DesktopDocumentOnAChangedTrussAsksTheSameWay)
{
    // Unchanged: read without a question.
    w->DokumentOeffnen(zwei);
    EXPECT_TRUE(w->fragen.empty());
    ASSERT_EQ(m().node->size(), 2u);

    m().FügehinzuKnoten(false);
    const QString vorher = DokumentText(m());

    // A file that is not there asks nothing.
    w->DokumentOeffnen(ordner.filePath(QStringLiteral("fehlt.vtrl")));
    EXPECT_TRUE(w->fragen.empty());

    // Cancel keeps the changed truss and shows no save dialog.
    w->auswahlen = {Antwort::Abbrechen};
    w->DokumentOeffnen(vier);
    ASSERT_EQ(w->fragen.size(), 1u);
    EXPECT_EQ(w->fragen[0].alternativeCaption, QStringLiteral("Verwerfen"));
    EXPECT_EQ(DokumentText(m()), vorher);
    EXPECT_EQ(w->auswahl->speichern, 0);

    // Discarding reads the four-node document, leaves it unchanged and shows no message.
    w->auswahlen = {Antwort::Alternative};
    w->DokumentOeffnen(vier);
    EXPECT_EQ(w->fragen.size(), 2u);
    EXPECT_EQ(m().node->size(), 4u);
    EXPECT_FALSE(IstGeaendert(m()));
    EXPECT_TRUE(w->meldungen.empty());
}

// Two flaws are counted: the line "1,kaputt" and the force entry "7|x" on node 2, whose entry
// "1|5|90|" is kept. Nodes 0 and 2 and member 0-2 are read, and the list shows them with node 2's
// one load: four rows.
TEST_F(Aenderungsfenster, ReadingADocumentWithUnreadableLinesSaysHowManyWereSkipped)
{
    const QString fehlerhaft = schreibe(QStringLiteral("fehlerhaft.vtrl"),
                                        QStringLiteral("Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
                                                       "0,0,0,,,\n"
                                                       "1,kaputt\n"
                                                       "2,40,0,,1|5|90|;7|x,\n"
                                                       "\n"
                                                       "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
                                                       "0,0,2,0,0,\n"
                                                       "\n"
                                                       "Einstellungen\n"
                                                       "Raster,100\n"));
    w->auswahl->antworten = {fehlerhaft};
    w->DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen"));
    ASSERT_EQ(w->meldungen.size(), 1u);
    EXPECT_EQ(w->meldungen[0], QStringLiteral("2 Zeilen oder Einträge des Dokuments konnten nicht gelesen werden "
                                              "und wurden übersprungen."));
    EXPECT_EQ(m().node->size(), 2u);
    EXPECT_EQ(m().beams->size(), 1u);
    EXPECT_EQ(w->Komponenten()->rowCount(), 4); // two nodes, the member and the load

    // A clean document shows nothing.
    w->meldungen.clear();
    w->auswahl->antworten = {vier};
    w->DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen"));
    EXPECT_TRUE(w->meldungen.empty());
    EXPECT_EQ(m().node->size(), 4u);
}

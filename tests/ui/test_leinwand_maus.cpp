// The main canvas under the mouse: clicks, drags with modifier keys, the
// wheel, the space bar through the focus, and the node context menu as a
// real pop-up menu. With VANTREL_BILD set to a folder, a screenshot with the
// context menu open is saved there as kontextmenue.png.
#include "FensterHilfen.h"
#include "MausHilfen.h"

#include "editor/Kontextmenue.h"
#include "ui/Leinwand.h"
#include "ui/Menueleiste.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Fixture for the main canvas. Each case gets its own shown window and the canvas from it, with
// the view fixed at zoom 1 and offset (100, 100), so a world point and its pixel differ only by a
// shift that bei computes.
class LeinwandMaus : public ::testing::Test {
protected:
    // Declared before m, so the window exists when m binds to its model; m stays valid for the
    // fixture's whole life.
    TestFenster w;
    Modell& m = w.modell();
    Leinwand* c = nullptr;

    void SetUp() override
    {
        w.show();
        ereignisse();
        c = w.Canvas1();
        // A fatal failure here ends SetUp, and Google Test then skips the body, so no case runs
        // with a null canvas.
        ASSERT_NE(c, nullptr);
        // Pixel = world + (100, 100).
        m.ZoomFactor = 1.0;
        m.OffsetX = 100.0;
        m.OffsetY = 100.0;
    }

    // Maps a world point to a canvas pixel with the current zoom and offset, cutting toward zero:
    // bei(93, 57) is (193, 157) and bei(160, -5) is (260, 95).
    QPoint bei(double wx, double wz) const
    {
        return QPoint(static_cast<int>(wx * m.ZoomFactor + m.OffsetX), static_cast<int>(wz * m.ZoomFactor + m.OffsetY));
    }

    // Adds a node and creates the node map on first use. Support stays empty unless given, which
    // the third-support case relies on for node 2.
    void knoten(Id id, double x, double z, const QString& support = QString())
    {
        if (!m.node)
            m.node.emplace();
        Knoten k;
        k.x = x;
        k.z = z;
        k.support = support;
        m.node->insert(id, k);
    }

    // Right-click at p while `wahl` works the menu.
    void kontext(QPoint p, MenueWahl& wahl)
    {
        // Sends a right-button press and release; wahl works the menu from there. fertig must be
        // set once the pair has been sent, so a menu that never opened fails here.
        druecke(c, p, Qt::RightButton);
        lasse(c, p, Qt::RightButton);
        EXPECT_TRUE(wahl.fertig);
    }
};

} // namespace

TEST_F(LeinwandMaus, NimmtDenFokusPerKlickUndVerfolgtDieMaus)
{
    // Click focus keeps Tab from reaching the canvas. Mouse tracking delivers moves with no button
    // held, which the cursorX checks need. PreventContextMenu means Qt sends the canvas no context
    // menu event, so the node menu opens from the right-button press and release alone.
    EXPECT_EQ(c->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(c->hasMouseTracking());
    EXPECT_EQ(c->contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST_F(LeinwandMaus, LeertasteErreichtDieLeinwandNachEinemKlick)
{
    // Nodes at (0, 0) and (400, 200) span a box whose middle is (200, 100); Space must bring that
    // middle to the centre of the canvas at zoom 1.
    knoten(0, 0, 0);
    knoten(1, 400, 200);
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // A click as the desktop delivers it gives the canvas the focus.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(900, 380));
    // Pixel (900, 380) is world (800, 280), clear of both nodes, so the click gives the focus
    // without selecting anything.
    ASSERT_EQ(QApplication::focusWidget(), c);
    // The zoom is set to 2 first, so a reset to 1 below can only come from the Space key.
    m.ZoomFactor = 2.0;
    QKeyEvent leertaste(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // The key goes to whatever holds the focus, not to c, so it reaches the canvas only through
    // the focus that the click gave.
    QApplication::sendEvent(QApplication::focusWidget(), &leertaste);
    EXPECT_TRUE(leertaste.isAccepted());
    EXPECT_EQ(m.ZoomFactor, 1.0);
    // With the box middle at (200, 100) and zoom 1, OffsetX = width/2 − 200 and OffsetY = height/2
    // − 100 put that middle at the canvas centre.
    EXPECT_EQ(m.OffsetX, c->width() * 0.5 - 200.0);
    EXPECT_EQ(m.OffsetY, c->height() * 0.5 - 100.0);
    // Another key is not taken.
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(c, &taste);
    // An unaccepted key goes on to the parent widgets, so the window's other keys keep working.
    EXPECT_FALSE(taste.isAccepted());
}

TEST_F(LeinwandMaus, KlickenWaehltUndVerbindet)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    // bei(2, 3) lies about 3.6 units from node 0 and still hits it. The next click is 5 units from
    // node 1; with node 0 selected it joins the two with one beam instead of moving the selection.
    klicke(c, bei(2, 3));
    EXPECT_EQ(m.selectedNodeID, 0);
    klicke(c, bei(160, -5));
    // beams stays an empty optional until the join.
    ASSERT_TRUE(m.beams.has_value());
    ASSERT_EQ(m.beams->size(), 1u);
    EXPECT_EQ(m.beams->front().second.node1, 0);
    EXPECT_EQ(m.beams->front().second.node2, 1);
}

TEST_F(LeinwandMaus, ZiehenMitUmschaltRastetNurX)
{
    knoten(0, 0, 0);
    // With node 0 already selected, a press on it begins a node drag; the later release leaves no
    // node selected and isDraggingNode false.
    m.selectedNodeID = 0;
    druecke(c, bei(0, 0));
    // Shift moves x to 80 and leaves z at the pointer's 57. Ctrl below does the converse: z goes
    // to 40 and x stays at 93.
    ziehe(c, bei(93, 57), Qt::ShiftModifier);
    EXPECT_EQ(m.node->at(0).x, 80.0);
    EXPECT_EQ(m.node->at(0).z, 57.0);
    // The second move belongs to the same press and is taken from the pointer again, not from the
    // node's snapped place, so x is back to the raw 93.
    ziehe(c, bei(93, 57), Qt::ControlModifier);
    EXPECT_EQ(m.node->at(0).x, 93.0);
    EXPECT_EQ(m.node->at(0).z, 40.0);
    lasse(c, bei(93, 57));
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_FALSE(m.isDraggingNode);
}

TEST_F(LeinwandMaus, LeereFlaecheVerschiebtDieAnsicht)
{
    // Pixel (500, 300) is world (400, 200), where there is no node, so the press pans.
    druecke(c, QPoint(500, 300));
    ziehe(c, QPoint(540, 270));
    lasse(c, QPoint(540, 270));
    // The drag moved by (+40, −30), so the offset goes from (100, 100) to (140, 70).
    EXPECT_EQ(m.OffsetX, 140.0);
    EXPECT_EQ(m.OffsetY, 70.0);
    // A move after the release does not pan.
    bewege(c, QPoint(600, 300));
    EXPECT_EQ(m.OffsetX, 140.0);
}

TEST_F(LeinwandMaus, VerloreneFreigabeBeendetDasVerschieben)
{
    // The release went elsewhere (a message box took it): the next move
    // without a button ends the pan instead of moving the view.
    druecke(c, QPoint(500, 300));
    // The press alone starts the pan.
    EXPECT_TRUE(m.isPanning);
    bewege(c, QPoint(600, 350));
    EXPECT_FALSE(m.isPanning);
    // The view keeps offset 100 although the pointer moved by 100, while cursorX still follows the
    // pointer to 600.
    EXPECT_EQ(m.OffsetX, 100.0);
    EXPECT_EQ(m.cursorX, 600.0);
    // And a new press is taken as usual.
    knoten(0, 0, 0);
    klicke(c, bei(0, 0));
    EXPECT_EQ(m.selectedNodeID, 0);
}

TEST_F(LeinwandMaus, RadZoomtUmDenZeiger)
{
    EXPECT_TRUE(rad(c, QPoint(300, 200), 120));
    // A plain notch changes the zoom by 0.1 each way. From 2.0 the both-axes case gives 2.1, not
    // 2.2, so the step is added and is not a factor of 1.1.
    EXPECT_DOUBLE_EQ(m.ZoomFactor, 1.1);
    EXPECT_TRUE(rad(c, QPoint(300, 200), -120));
    EXPECT_DOUBLE_EQ(m.ZoomFactor, 1.0);
    // Ctrl takes one larger step, from 1.0 to 2.0. Pixel 300 showed world 200 at zoom 1 and offset
    // 100; keeping it there at zoom 2 takes OffsetX = 300 − 2 × 200 = −100.
    EXPECT_TRUE(rad(c, QPoint(300, 200), 120, Qt::ControlModifier));
    EXPECT_DOUBLE_EQ(m.ZoomFactor, 2.0);
    // World (100, 50) stays under pixel (200, 150)... (300, 200) here.
    EXPECT_DOUBLE_EQ((300 - m.OffsetX) / m.ZoomFactor, 200.0);
}

namespace {

// One wheel notch delivered on the horizontal axis, as the system sends the
// wheel with Alt held; positive `x` turns away from the user.
bool radQuer(QWidget* w, QPoint p, int x, Qt::KeyboardModifiers tasten)
{
    // The angle delta is only on x and there is no pixel delta, so the canvas gets no vertical
    // turn and must read the horizontal one.
    QWheelEvent e(QPointF(p), w->mapToGlobal(QPointF(p)), QPoint(), QPoint(x, 0), Qt::NoButton, tasten,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    // Returns whether the canvas accepted the event, so an ignored turn fails the caller's check.
    return e.isAccepted();
}

} // namespace

TEST_F(LeinwandMaus, RadMitAltZoomtWieOhne)
{
    struct Fall {
        int delta;
        Qt::KeyboardModifiers tasten;
    };
    // Each row is first sent as an ordinary vertical turn to get the expected zoom and offsets;
    // the same row on the horizontal axis must then give exactly those values.
    const Fall faelle[] = {
        {120, Qt::NoModifier},
        {-120, Qt::NoModifier},
        {120, Qt::ControlModifier},
        {-120, Qt::ControlModifier},
        {15, Qt::NoModifier}, // a fine-stepping wheel: only the sign counts
    };
    // An off-grid point, so an offset change that ignored the pointer would show.
    const QPoint zeiger(317, 143);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.delta) + (f.tasten ? " Ctrl" : ""));
        // Reset before each send, so every result starts from zoom 2 and offset (100, 100).
        m.ZoomFactor = 2.0;
        m.OffsetX = 100.0;
        m.OffsetY = 100.0;
        ASSERT_TRUE(rad(c, zeiger, f.delta, f.tasten));
        const double zoom = m.ZoomFactor;
        const double x = m.OffsetX;
        const double y = m.OffsetY;
        // The reference turn must have changed the zoom, or the equality checks below would prove
        // nothing.
        ASSERT_NE(zoom, 2.0);

        // Sent with Alt and without it, so a horizontal turn counts the same whichever way it
        // reached the canvas.
        for (const Qt::KeyboardModifiers quer : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers()}) {
            m.ZoomFactor = 2.0;
            m.OffsetX = 100.0;
            m.OffsetY = 100.0;
            EXPECT_TRUE(radQuer(c, zeiger, f.delta, f.tasten | quer));
            // Exact equality: both paths must run the same arithmetic.
            EXPECT_EQ(m.ZoomFactor, zoom);
            EXPECT_EQ(m.OffsetX, x);
            EXPECT_EQ(m.OffsetY, y);
        }
    }
    // A turn on both axes goes by the vertical one.
    m.ZoomFactor = 2.0;
    // Horizontal −120 and vertical +120 at once. The vertical sign wins, so the zoom rises from
    // 2.0 to 2.1.
    QWheelEvent beide(QPointF(zeiger), c->mapToGlobal(QPointF(zeiger)), QPoint(), QPoint(-120, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &beide);
    EXPECT_DOUBLE_EQ(m.ZoomFactor, 2.1);
}

TEST_F(LeinwandMaus, KnotenAusDemMenueLandetUnterDemZeiger)
{
    bewege(c, bei(203, 118));
    // cursorX holds the pointer's pixel, here 303, not its world x.
    EXPECT_EQ(m.cursorX, bei(203, 118).x());
    auto* leiste = qobject_cast<MainMenuBar*>(w.menuBar());
    ASSERT_NE(leiste, nullptr);
    // The Knoten entry places the new node from the last pointer position: world (203, 118) gives
    // a node at (200, 120).
    leiste->Item(QStringLiteral("AnsichtKnotenhinzufügen"))->trigger();
    ASSERT_TRUE(m.node.has_value());
    ASSERT_EQ(m.node->size(), 1u);
    EXPECT_EQ(m.node->front().second.x, 200.0);
    EXPECT_EQ(m.node->front().second.z, 120.0);

    // "Festlager" of the same menu acts on the node the mouse selected.
    knoten(5, 0, 0);
    // Pixel (10, 10) is world (−90, −90), away from every node, so this click clears the selection
    // first.
    klicke(c, QPoint(10, 10)); // empty: deselect
    klicke(c, bei(0, 0));
    ASSERT_EQ(m.selectedNodeID, 5);
    // The menu bar's Festlager entry acts on the node that the click selected.
    leiste->Item(QStringLiteral("AnsichtFestlagerhinzufügen"))->trigger();
    EXPECT_EQ(m.node->at(5).support, QStringLiteral("festlager_unten"));
}

TEST_F(LeinwandMaus, KontextmenueSetztEinLager)
{
    knoten(0, 40, 40);
    // The captions to choose in turn: the top entry, its sub-menu entry, then the item.
    MenueWahl wahl({QStringLiteral("Lager hinzufügen"), QStringLiteral("Festlager"), QStringLiteral("Festlager unten ▲")});
    kontext(bei(40, 40), wahl);
    // fehlt stays false only if every caption on the path was found.
    EXPECT_FALSE(wahl.fehlt);
    EXPECT_EQ(wahl.oberste, (QStringList{QStringLiteral("Kraft hinzufügen"), QStringLiteral("Lager hinzufügen"),
                                         QStringLiteral("Knoten Bearbeiten"), QStringLiteral("Knoten Löschen"),
                                         QStringLiteral("Kräftepolygon anzeigen")}));
    // The menu opens at the pointer.
    EXPECT_EQ(wahl.ort, c->mapToGlobal(bei(40, 40)));
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    EXPECT_TRUE(w.meldungen.empty());
}

TEST_F(LeinwandMaus, DrittesLagerZeigtNurDieAbweisung)
{
    // Two nodes already carry supports, so the third request is refused with a message and node 2
    // keeps an empty support.
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 160, 0, QStringLiteral("loslager_unten"));
    knoten(2, 80, -80);
    MenueWahl wahl({QStringLiteral("Lager hinzufügen"), QStringLiteral("Festlager"), QStringLiteral("Festlager unten ▲")});
    kontext(bei(80, -80), wahl);
    EXPECT_EQ(w.meldungen, std::vector<QString>{QStringLiteral("Es sind bereits zwei Lager definiert.")});
    EXPECT_TRUE(m.node->at(2).support.isEmpty());
}

TEST_F(LeinwandMaus, VerworfenesMenueAendertNichtsUndDieLeinwandArbeitetWeiter)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    // An empty path picks nothing, as when the user dismisses the menu.
    MenueWahl wahl({});
    kontext(bei(160, 0), wahl);
    // The right-click still selected node 1, and that selection becomes the first end of the beam
    // that the next left click makes.
    EXPECT_EQ(m.selectedNodeID, 1);
    EXPECT_FALSE(m.beams.has_value());
    // A plain click right after still joins.
    klicke(c, bei(0, 0));
    ASSERT_TRUE(m.beams.has_value());
    EXPECT_EQ(m.beams->size(), 1u);
}

TEST_F(LeinwandMaus, KontextmenueLoeschtEinenStab)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    // A beam 160 units long. Before any calculation the menu shows it as 4.00 m and 0.00 kN.
    m.FügehinzuStab(0, 1);
    // Answers the deletion question with yes; fragen keeps the question for the check below.
    w.antworten = {true};
    MenueWahl wahl({QStringLiteral("Stab löschen"), QStringLiteral("S₁ (0.00 kN, 4.00 m)")});
    kontext(bei(0, 0), wahl);
    EXPECT_FALSE(wahl.fehlt);
    ASSERT_FALSE(w.fragen.empty());
    EXPECT_EQ(w.fragen.back().message, QStringLiteral("Möchten Sie den Stab S₁ wirklich löschen?"));
    EXPECT_TRUE(m.beams->empty());
}

namespace {

// Every entry of a menu and its sub-menus, depth first.
void alleEintraege(QMenu* menue, QList<QAction*>& aus)
{
    // Depth first, each entry before its sub-menu's entries, which is the same order in which
    // sammle walks the built menu.
    for (QAction* a : menue->actions()) {
        aus << a;
        if (a->menu())
            alleEintraege(a->menu(), aus);
    }
}

} // namespace

TEST_F(LeinwandMaus, NamenMitUndZeichenStehenWoertlichImMenue)
{
    knoten(0, 0, 0);
    knoten(1, 160, 0);
    // Single and doubled ampersands at the start, middle and end, plus one force with no name,
    // cover each way a caption can hold "&".
    m.node->at(0).name = QStringLiteral("K&nie");
    m.node->at(1).name = QStringLiteral("R&&R");
    m.FügehinzuStab(0, 1);
    m.FügehinzuKraft(0, 10.0, 90.0, QStringLiteral("Eis&Schnee"));
    m.FügehinzuKraft(0, 5.0, 0.0, QStringLiteral("Wind&"));
    m.FügehinzuKraft(0, 2.0, 0.0, QString());
    m.beams->begin()->second.name = QStringLiteral("&Ober&gurt");
    m.selectedNodeID = 0;
    // Builds the node menu from the model alone, with node 0 selected, to get the captions as
    // written.
    const std::optional<MenueEintrag> gebaut = BaueKnotenKontextmenue(m);
    ASSERT_TRUE(gebaut.has_value());
    QStringList soll;
    // A std::function, so the lambda can call itself for sub-menus.
    std::function<void(const MenueEintrag&)> sammle = [&](const MenueEintrag& e) {
        for (const MenueEintrag& u : e.eintraege) {
            soll << u.Text;
            sammle(u);
        }
    };
    sammle(*gebaut);
    ASSERT_TRUE(soll.contains(QStringLiteral("Eis&Schnee (10.00 kN)")));
    ASSERT_TRUE(soll.contains(QStringLiteral("&Ober&gurt (0.00 kN, 4.00 m)")));

    QStringList gezeigt;
    QStringList kuerzel;
    // The path names the load as the shown QMenu holds it, with its "&" doubled so that Qt shows a
    // literal ampersand instead of a shortcut marker.
    MenueWahl wahl({QStringLiteral("Kraft löschen"), QStringLiteral("Eis&&Schnee (10.00 kN)")}, [&](QMenu* menue) {
        QList<QAction*> eintraege;
        alleEintraege(menue, eintraege);
        for (QAction* a : eintraege) {
            QString text = a->text();
            // Undoing the doubling gives back the built caption. replace works left to right
            // without overlap, so "&&&&" becomes "&&".
            gezeigt << text.replace(QStringLiteral("&&"), QStringLiteral("&"));
            // mnemonic is empty only when no single "&" is left to mark a letter, so any entry
            // collected here would show an underlined shortcut.
            if (!QKeySequence::mnemonic(a->text()).isEmpty())
                kuerzel << a->text();
        }
    });
    w.antworten = {true};
    kontext(bei(0, 0), wahl);
    EXPECT_FALSE(wahl.fehlt);
    // Every caption shows as built, and none has a shortcut letter.
    EXPECT_EQ(gezeigt, soll);
    EXPECT_TRUE(kuerzel.isEmpty()) << kuerzel.join(QStringLiteral(" | ")).toStdString();
    // The entry chosen by its shown caption deletes that load.
    ASSERT_FALSE(w.fragen.empty());
    // Three loads minus the deleted one leaves two, and the first of them is now "Wind&".
    ASSERT_EQ(m.node->at(0).forces.size(), 2u);
    EXPECT_EQ(m.node->at(0).forces[0].name, QStringLiteral("Wind&"));
}

TEST_F(LeinwandMaus, BildschirmfotoMitOffenemKontextmenue)
{
    const QByteArray ziel = qgetenv("VANTREL_BILD");
    // Skips rather than fails when no folder is named.
    if (ziel.isEmpty())
        GTEST_SKIP() << "VANTREL_BILD not set";
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 160, 0, QStringLiteral("loslager_unten"));
    knoten(2, 80, -80);
    m.AktualisierenAlleElemente();
    m.FügehinzuStab(0, 1);
    m.FügehinzuStab(0, 2);
    m.FügehinzuStab(1, 2);
    m.FügehinzuKraft(2, 12.5, 90.0, QString());
    // A name with "&" shows as written.
    m.beams->begin()->second.name = QStringLiteral("Ober&gurt");
    // Runs the calculation through the toolbar item, so the beams in the picture show computed
    // values.
    w.DrueckeWerkzeug(QStringLiteral("ToolItemRechne"));
    m.ZeichneZoomZurücksetzenUndZentrieren();
    w.raise();
    w.activateWindow();
    // A condition that never holds makes warteBis use its whole limit, giving the window time to
    // come up and paint.
    warteBis([] { return false; }, 800);

    bool gespeichert = false;
    const QDir ordner(QString::fromLocal8Bit(ziel));
    // Creates the folder along with any missing parents.
    QDir().mkpath(ordner.path());
    // The callback runs while the menu is open, so the grab catches it on screen.
    MenueWahl wahl({QStringLiteral("Stab löschen")}, [&](QMenu* menue) {
        // Open the member sub-menu too, then take the whole screen.
        for (QAction* a : menue->actions())
            if (a->text() == QStringLiteral("Stab löschen"))
                menue->setActiveAction(a);
        warteBis([] { return false; }, 600);
        // Window id 0 grabs the whole primary screen, pop-up menus included.
        const QPixmap foto = QGuiApplication::primaryScreen()->grabWindow(0);
        // save returns false when the file cannot be written, which the check below reports.
        gespeichert = foto.save(ordner.filePath(QStringLiteral("kontextmenue.png")));
    });
    kontext(bei(0, 0), wahl);
    EXPECT_TRUE(gespeichert);
}

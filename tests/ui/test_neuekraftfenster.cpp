// The new force dialog: its form, the arrow gestures and the direction they
// give, the paint of the angle gauge, the key filters on real key events,
// apply and cancel, the single instance, and the ways it is opened.
#include "FensterHilfen.h"

#include "ui/DialogEingaben.h"
#include "ui/NeueKraftFenster.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace vantrel;
using vantrel::test::MeldungsFenster;
using vantrel::test::TestFenster;

namespace {

// The refusal text for a magnitude that is not a positive number, compared word for word in
// several cases.
const QString kBetrag = QStringLiteral("Bitte geben Sie eine positive Zahl für den Betrag ein.");
// The refusal text for a typed direction that does not read as degrees.
const QString kRichtung =
    QStringLiteral("Bitte geben Sie für die Richtung eine Zahl in Grad ein "
                   "(zum Beispiel 90 für eine Last nach unten).");

// One node, selected, as the context menu leaves it.
Id knotenAuswaehlen(TestFenster& w)
{
    // Adds one node to an empty model and selects it, so its id is the only one in the map; the
    // add also leaves one undo record.
    Modell& m = w.modell();
    m.FügehinzuKnoten(false);
    const Id id = m.node->front().first;
    m.selectedNodeID = id;
    return id;
}

// Paints the drawing area into a picture of its size.
QImage male(NeueKraftDialog& d, int breite = 400, int hoehe = 300)
{
    QImage bild(breite, hoehe, QImage::Format_ARGB32);
    bild.fill(Qt::magenta);
    QPainter g(&bild);
    // The paint is where the dialog works out CurrentAngle for a drawn arrow and writes it into
    // the field, so cases paint before reading either.
    d.Canvas1_Paint(g, breite, hoehe);
    return bild;
}

void tippe(QWidget* feld, Qt::Key taste, const QString& text = QString())
{
    // Press and release go straight to the field, not through the focus, so the field's own key
    // handling sees them even while the dialog is hidden.
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, text);
    QApplication::sendEvent(feld, &druck);
    QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, text);
    QApplication::sendEvent(feld, &los);
}

void tippeText(QWidget* feld, const QString& text)
{
    // Qt's key codes for letters, digits, ".", ",", "-" and space equal the upper-case character's
    // code, so the key and its text agree.
    for (QChar c : text)
        tippe(feld, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
}

void maus(QWidget* w, QEvent::Type art, QPoint p, Qt::MouseButton knopf, Qt::MouseButtons knoepfe)
{
    // Both the local position and its global twin are given, so the widget sees an event like one
    // from the desktop.
    QMouseEvent e(art, QPointF(p), w->mapToGlobal(QPointF(p)), knopf, knoepfe, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A left drag on the drawing area from one canvas point to another.
void ziehe(QWidget* leinwand, QPoint von, QPoint bis)
{
    // A press, one move with the left button held, and a release at the end point.
    maus(leinwand, QEvent::MouseButtonPress, von, Qt::LeftButton, Qt::LeftButton);
    maus(leinwand, QEvent::MouseMove, bis, Qt::NoButton, Qt::LeftButton);
    maus(leinwand, QEvent::MouseButtonRelease, bis, Qt::LeftButton, Qt::NoButton);
}

// The next control after `w` in its window's focus chain that Tab reaches.
QWidget* naechsterTabStopp(QWidget* w)
{
    // Skips the window itself and any widget that takes no Tab focus, is disabled or is hidden; w
    // itself comes back when nothing else qualifies.
    QWidget* fenster = w->window();
    for (QWidget* n = w->nextInFocusChain(); n != w; n = n->nextInFocusChain())
        if (n != fenster && (n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisibleTo(fenster))
            return n;
    return w;
}

// Puts text into a field as the user's paste does (Ctrl+V).
void fuegeEin(QLineEdit* feld, const QString& text)
{
    // The text goes on the clipboard, and a Ctrl+V key event makes the field paste it, so the
    // paste path runs instead of the per-key filter.
    QGuiApplication::clipboard()->setText(text);
    QKeyEvent einfuegen(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    QApplication::sendEvent(feld, &einfuegen);
}

// Opens the dialog over `w`, lets `schritte` type or draw, applies, and
// returns the force the node received (none: the dialog refused).
std::optional<Kraft> wendeAn(TestFenster& w, const std::function<void(NeueKraftDialog&)>& schritte)
{
    // A fresh node is selected before the dialog opens, since the dialog applies to the selected
    // node.
    const Id id = knotenAuswaehlen(w);
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // Magnitude 5 and name Last are typed, so both windows of a comparison hold equal loads.
    tippeText(d.TextFieldMagnitude(), QStringLiteral("5"));
    tippeText(d.TextFieldName(), QStringLiteral("Last"));
    schritte(d);
    // One paint after the steps, so a drawn arrow's direction is worked out before the apply.
    male(d);
    d.Button1_Pressed();
    // The node is looked up by the id saved before; no force means the apply was refused.
    const Knoten& k = w.modell().node->at(id);
    if (k.forces.empty())
        return std::nullopt;
    return k.forces.back();
}

// A main window whose message boxes are real.
class EchteMeldungen : public TestFenster {
public:
    // Records the text, then shows VantrelFenster's real message box, skipping TestFenster's
    // version.
    void ZeigeMeldung(const QString& text) override
    {
        meldungen.push_back(text);
        VantrelFenster::ZeigeMeldung(text);
    }
};

// A main window whose component list refresh fails, to reach the apply
// button's guard.
class KaputtesFenster : public TestFenster {
public:
    // Off by default, so the node added before the dialog opens is refreshed normally; it is
    // switched on just before the apply.
    bool kaputt = false;
    void AktualisiereKomponentenListe() override
    {
        if (kaputt)
            throw std::runtime_error("Liste kaputt");
        TestFenster::AktualisiereKomponentenListe();
    }
};

} // namespace

// --- form -------------------------------------------------------------------------

TEST(NeueKraftFenster, FormAtDesignSizeAndFreshState)
{
    TestFenster w;
    // NeueKraftFenster(&w) hands out the dialog for w without showing it.
    NeueKraftDialog& d = NeueKraftFenster(&w);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Neue Kraft hinzufügen"));
    EXPECT_FALSE(d.isVisible()); // the accessor alone shows nothing
    // The design size is 912 × 604, and the dialog can be no smaller than 700 × 600.
    EXPECT_EQ(d.size(), QSize(912, 604));
    EXPECT_EQ(d.minimumSize(), QSize(700, 600));
    // Window modal: it blocks only its parent window.
    EXPECT_EQ(d.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);

    struct Soll {
        QWidget* w;
        QRect r;
    };
    // Fixed geometry in design coordinates; the drawing area spans the full width from y 54 to
    // 567.
    const Soll soll[] = {
        {d.TextFieldMagnitude(), {91, 20, 159, 22}}, {d.TextFieldAngle(), {347, 20, 159, 22}},
        {d.Button1(), {8, 574, 104, 22}},            {d.Button2(), {124, 574, 80, 22}},
        {d.Label1(), {20, 20, 59, 20}},              {d.Label2(), {269, 20, 73, 20}},
        {d.Canvas1(), {0, 54, 912, 513}},            {d.Separator2(), {0, 566, 912, 1}},
        {d.TextFieldName(), {733, 20, 159, 22}},     {d.Label3(), {583, 20, 138, 20}},
    };
    for (const Soll& s : soll) {
        ASSERT_NE(s.w, nullptr);
        EXPECT_EQ(s.w->geometry(), s.r) << s.w->objectName().toStdString();
    }
    ASSERT_NE(d.Separator1(), nullptr);
    // Separator1 sits inside the drawing area, not on the dialog.
    EXPECT_EQ(d.Separator1()->parentWidget(), d.Canvas1());

    EXPECT_EQ(d.TextFieldMagnitude()->placeholderText(), QStringLiteral("Kraft"));
    EXPECT_EQ(d.TextFieldAngle()->placeholderText(), QStringLiteral("Winkel"));
    EXPECT_EQ(d.TextFieldName()->placeholderText(), QStringLiteral("Anzeigename"));
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Kraftwert:"));
    EXPECT_EQ(d.Label2()->text(), QStringLiteral("Richtung (°):"));
    EXPECT_EQ(d.Label3()->text(), QStringLiteral("Optional, Anzeigename:"));
    EXPECT_EQ(d.Button1()->text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(d.Button2()->text(), QStringLiteral("Abbrechen"));
    // As the default button, Übernehmen is pressed by Return in a field.
    EXPECT_TRUE(d.Button1()->isDefault());
    // A direction can be typed as well as drawn.
    EXPECT_FALSE(d.TextFieldAngle()->isReadOnly());
    EXPECT_FALSE(d.TextFieldMagnitude()->isReadOnly());

    // Tab reaches the three fields only, in this order, and wraps.
    EXPECT_EQ(d.Canvas1()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.Button1()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.Button2()->focusPolicy(), Qt::NoFocus);
    // Tab goes from magnitude to angle to name and back to magnitude.
    EXPECT_EQ(naechsterTabStopp(d.TextFieldMagnitude()), d.TextFieldAngle());
    EXPECT_EQ(naechsterTabStopp(d.TextFieldAngle()), d.TextFieldName());
    EXPECT_EQ(naechsterTabStopp(d.TextFieldName()), d.TextFieldMagnitude());

    // Properties of a new dialog, its store opened empty.
    EXPECT_FALSE(d.isDrawing);
    EXPECT_FALSE(d.isPanning);
    // The pan offset starts at half a point; snapping subtracts it before rounding to the grid
    // (see the gesture cases).
    EXPECT_EQ(d.OffsetX, 0.5);
    EXPECT_EQ(d.OffsetY, 0.5);
    EXPECT_EQ(d.CurrentAngle, 0.0);
    // Cells are 40 points.
    EXPECT_EQ(d.GRID_SIZE, 40.0);
    ASSERT_TRUE(d.arrows.has_value());
    EXPECT_FALSE(d.arrows->currentArrow.has_value());
    EXPECT_TRUE(d.TextFieldMagnitude()->text().isEmpty());
    EXPECT_TRUE(d.TextFieldAngle()->text().isEmpty());
    d.Close();
}

TEST(NeueKraftFenster, AtTheMinimumSizeTheAnchorsHold)
{
    TestFenster w;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.show();
    test::ereignisse();
    // Below the minimum, the resize is clamped to 700 × 600.
    d.resize(600, 500); // below the minimum: clamped
    test::ereignisse();
    EXPECT_EQ(d.size(), QSize(700, 600));
    // The drawing area keeps 54 above and 37 below: 600 − 54 − 37 = 509. The separator sits 38
    // above the bottom edge (562) and the buttons 30 above it (570).
    EXPECT_EQ(d.Canvas1()->geometry(), QRect(0, 54, 700, 509));
    EXPECT_EQ(d.Separator2()->geometry(), QRect(0, 562, 700, 1));
    EXPECT_EQ(d.Separator1()->width(), 700);
    EXPECT_EQ(d.Button1()->geometry().topLeft(), QPoint(8, 570));
    EXPECT_EQ(d.Button2()->geometry().topLeft(), QPoint(124, 570));
    // The name field keeps 179 to the right edge, so 700 − 179 = 521; its label keeps 329, giving
    // 371.
    EXPECT_EQ(d.TextFieldName()->geometry(), QRect(521, 20, 159, 22));
    EXPECT_EQ(d.Label3()->geometry().topLeft(), QPoint(371, 20));
    // Fields and labels on the left keep their places.
    EXPECT_EQ(d.TextFieldMagnitude()->geometry(), QRect(91, 20, 159, 22));
    EXPECT_EQ(d.TextFieldAngle()->geometry(), QRect(347, 20, 159, 22));

    // 100 larger each way: the area becomes 1012 × 613, the name field moves to 833 and the
    // buttons to 674.
    d.resize(1012, 704);
    test::ereignisse();
    EXPECT_EQ(d.Canvas1()->geometry(), QRect(0, 54, 1012, 613));
    EXPECT_EQ(d.TextFieldName()->geometry().topLeft(), QPoint(833, 20));
    EXPECT_EQ(d.Button1()->geometry().topLeft(), QPoint(8, 674));
    d.Close();
}

// --- gestures and direction -------------------------------------------------------

TEST(NeueKraftFenster, PressAndReleaseStoreTheSnappedArrowAndItsDirection)
{
    TestFenster w;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // The press at (30, 30) loses the 0.5 offset to give 29.5, is cut to 29, and 40 is the nearest
    // multiple of 40. true means the press was taken.
    EXPECT_TRUE(d.Canvas1_MouseDown(30, 30, false));
    EXPECT_TRUE(d.isDrawing);
    EXPECT_EQ(d.arrowStartX, 40.0);
    EXPECT_EQ(d.arrowstartZ, 40.0);
    // The release at (90, 10) gives 89.5 → 89 → 80 and 9.5 → 9 → 0, so the end is (80, 0).
    d.Canvas1_MouseUp(90, 10);
    EXPECT_FALSE(d.isDrawing);
    ASSERT_TRUE(d.arrows->currentArrow.has_value());
    const GezeichneterPfeil& p = *d.arrows->currentArrow;
    EXPECT_EQ(p.startX, 40.0);
    EXPECT_EQ(p.startZ, 40.0);
    EXPECT_EQ(p.endX, 80.0);
    EXPECT_EQ(p.endZ, 0.0);
    EXPECT_EQ(p.arrowLength, 17);
    EXPECT_EQ(p.arrowWidth, 1);
    male(d);
    // From (40, 40) to (80, 0) is dx 40, dz −40. The expected angles here and below all fit
    // atan2(dz, −dx) in degrees brought into [0, 360): atan2(−40, −40) is −135, that is 225. An
    // arrow pointing right gives 180, one pointing down 90.
    EXPECT_NEAR(d.CurrentAngle, 225.0, 1e-9);
    // The field shows the angle with six decimals.
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("225.000000"));

    // A second arrow starts at its own press and replaces the first.
    d.Canvas1_MouseDown(0, 0, false);
    // The drag to (41, 1) gives 40.5 → 40 and 0.5 → 0, so the end is (40, 0): an arrow pointing
    // right.
    d.Canvas1_MouseDrag(41, 1);
    d.Canvas1_MouseUp(41, 1);
    EXPECT_EQ(d.arrows->currentArrow->startX, 0.0);
    EXPECT_EQ(d.arrows->currentArrow->endX, 40.0);
    male(d);
    EXPECT_NEAR(d.CurrentAngle, 180.0, 1e-9);
    d.Close();
}

TEST(NeueKraftFenster, PaintOfAStoredArrowWritesItsDirection)
{
    struct Fall {
        double sx, sz, ex, ez, grad;
        const char* feld;
    };
    // A stored arrow in grid units for each row: right gives 180, left 0, down 90, up 270,
    // down-right 135, and upward from (0, 40) to (0, 0) also 270.
    const Fall faelle[] = {
        {0, 0, 40, 0, 180.0, "180.000000"}, {0, 0, -40, 0, 0.0, "0.000000"},
        {0, 0, 0, 40, 90.0, "90.000000"},   {0, 0, 0, -40, 270.0, "270.000000"},
        {0, 0, 40, 40, 135.0, "135.000000"}, {0, 40, 0, 0, 270.0, "270.000000"},
    };
    TestFenster w;
    for (const Fall& f : faelle) {
        NeueKraftDialog& d = NeueKraftFenster(&w);
        // Stored directly, with no gesture, so only the paint works out the angle.
        d.arrows->currentArrow = GezeichneterPfeil{f.sx, f.sz, f.ex, f.ez, 17, 1};
        male(d);
        EXPECT_NEAR(d.CurrentAngle, f.grad, 1e-9) << f.ex << "," << f.ez;
        EXPECT_EQ(d.TextFieldAngle()->text(), QString::fromUtf8(f.feld));
        // Painting again changes nothing.
        male(d);
        EXPECT_EQ(d.TextFieldAngle()->text(), QString::fromUtf8(f.feld));
        d.Close();
    }
}

TEST(NeueKraftFenster, ArrowBeingDrawnWritesItsDirectionAndHidesTheStoredOne)
{
    TestFenster w;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // A stored arrow pointing right (180), which the live one must hide.
    d.arrows->currentArrow = GezeichneterPfeil{0, 0, 40, 0, 17, 1};
    d.isDrawing = true;
    d.arrowStartX = 0;
    d.arrowstartZ = 0;
    d.arrowEndX = 80;
    d.arrowEndZ = -40;
    // The live arrow runs from (0, 0) to (80, −40): atan2(−40, −80) is about −153.434949, that is
    // 206.565051.
    male(d);
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("206.565051"));

    // End on the start: only the backdrop, the direction stays.
    d.arrowEndX = 0;
    d.arrowEndZ = 0;
    male(d);
    // A zero-length live arrow draws nothing and writes nothing, so the field keeps 206.565051.
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("206.565051"));
    d.Close();
}

TEST(NeueKraftFenster, ReleaseOnTheStartStoresNothingAndShowsTheStoredDirectionAgain)
{
    TestFenster w;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // The press at (30, 30) and the release at (45, 50) meet on (40, 40).
    d.Canvas1_MouseDown(30, 30, false);
    d.Canvas1_MouseDrag(90, 10);
    // The live end (90, 10) snaps to (80, 0), giving 225 as before.
    male(d); // the live arrow shows 225
    EXPECT_NEAR(d.CurrentAngle, 225.0, 1e-9);
    // (45, 50) gives 44.5 → 44 → 40 and 49.5 → 49 → 40, which is the start point again.
    d.Canvas1_MouseUp(45, 50);
    EXPECT_FALSE(d.isDrawing);
    EXPECT_FALSE(d.arrows->currentArrow.has_value());
    // Nothing is shown or stored: apply must not take 225.
    EXPECT_EQ(d.CurrentAngle, 0.0);
    // The angle and the field go to 0 with no paint in between, so a stale 225 cannot be applied.
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("0.000000"));

    // With a stored arrow, a zero-length drag comes back to its direction.
    d.Canvas1_MouseDown(0, 0, false);
    // The release at (0, 41) gives 40.5 → 40, so the stored arrow points down: 90.
    d.Canvas1_MouseUp(0, 41);
    male(d);
    EXPECT_NEAR(d.CurrentAngle, 90.0, 1e-9);
    // The press at (100, 100) gives 99.5 → 99 → 80; the drag to (180, 100) gives 179.5 → 179 →
    // 160, a live arrow pointing right at 180.
    d.Canvas1_MouseDown(100, 100, false);
    d.Canvas1_MouseDrag(180, 100);
    male(d);
    EXPECT_NEAR(d.CurrentAngle, 180.0, 1e-9);
    d.Canvas1_MouseDrag(100, 100);
    d.Canvas1_MouseUp(100, 100);
    // Released on its start, the live arrow stores nothing, and the stored arrow's 90 is back at
    // once, without a paint.
    EXPECT_NEAR(d.CurrentAngle, 90.0, 1e-9);
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("90.000000"));
    ASSERT_TRUE(d.arrows->currentArrow.has_value());
    EXPECT_EQ(d.arrows->currentArrow->endZ, 40.0);

    // Applying now gives the stored direction.
    const Id id = knotenAuswaehlen(w);
    // The node is added only now; the apply reads the selection at the moment it runs.
    d.TextFieldMagnitude()->setText(QStringLiteral("3"));
    d.Button1_Pressed();
    // The force takes 90, not the 180 shown during the drag.
    EXPECT_EQ(w.modell().node->at(id).forces.at(0).angle, 90.0);
}

TEST(NeueKraftFenster, ContextDragPansAndKeepsTheArrow)
{
    TestFenster w;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // A first arrow from (0, 0) to (80, 0), which the pan must leave alone.
    d.Canvas1_MouseDown(10, 10, false);
    d.Canvas1_MouseUp(90, 10);
    // The last argument true makes the press pan instead of draw.
    EXPECT_TRUE(d.Canvas1_MouseDown(100, 100, true));
    EXPECT_TRUE(d.isPanning);
    EXPECT_FALSE(d.isDrawing);
    EXPECT_EQ(d.OffsetX, 0.5);
    d.Canvas1_MouseDrag(115, 93);
    // The drag adds its motion (+15, −7): 0.5 + 15 = 15.5 and 0.5 − 7 = −6.5.
    EXPECT_EQ(d.OffsetX, 15.5);
    EXPECT_EQ(d.OffsetY, -6.5);
    // The same point again adds nothing: each move counts from the last one, not from the press.
    d.Canvas1_MouseDrag(115, 93);
    EXPECT_EQ(d.OffsetX, 15.5);
    d.Canvas1_MouseUp(115, 93);
    EXPECT_FALSE(d.isPanning);
    ASSERT_TRUE(d.arrows->currentArrow.has_value());
    EXPECT_EQ(d.arrows->currentArrow->startX, 0.0);
    // The arrow is held in grid units, so panning does not move its stored ends.
    EXPECT_EQ(d.arrows->currentArrow->endX, 80.0);

    // Presses now snap relative to the new offset: 55 - 15.5 = 39.5 -> 39 -> 40.
    d.Canvas1_MouseDown(55, 0, false);
    EXPECT_EQ(d.arrowStartX, 40.0);
    d.Canvas1_MouseUp(55, 0);

    // Drag and release in the idle state change nothing.
    d.Canvas1_MouseDrag(300, 300);
    d.Canvas1_MouseUp(300, 300);
    EXPECT_EQ(d.OffsetX, 15.5);
    EXPECT_EQ(d.arrows->currentArrow->endX, 80.0);
    d.Close();
}

TEST(NeueKraftFenster, RealMouseEventsDrawAndRightButtonPans)
{
    TestFenster w;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    QWidget* leinwand = d.Canvas1();
    // A left drag from (10, 10) to (10, 90) starts at (0, 0) and ends at (0, 80), since 89.5 → 89
    // → 80: an arrow pointing down.
    ziehe(leinwand, QPoint(10, 10), QPoint(10, 90));
    ASSERT_TRUE(d.arrows->currentArrow.has_value());
    EXPECT_EQ(d.arrows->currentArrow->endZ, 80.0);
    EXPECT_NEAR(d.CurrentAngle, 90.0, 1e-9);

    // The right button pans as the context flag does: +40 on x gives 40.5.
    maus(leinwand, QEvent::MouseButtonPress, QPoint(200, 200), Qt::RightButton, Qt::RightButton);
    maus(leinwand, QEvent::MouseMove, QPoint(240, 200), Qt::NoButton, Qt::RightButton);
    maus(leinwand, QEvent::MouseButtonRelease, QPoint(240, 200), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(d.OffsetX, 40.5);
    EXPECT_EQ(d.arrows->currentArrow->endZ, 80.0);
    d.Close();
}

// --- the gauge ----------------------------------------------------------------------

namespace {

// Picture of a stored arrow whose head stands at (200, 200) and whose tail
// lies 120 points away in the given direction (degrees, counter-clockwise,
// up positive), on a white background with a pure blue wedge colour.
QImage winkelBild(TestFenster& w, double grad)
{
    // Backdrop, grid and guide line are all white and the wedge is pure blue, so only the wedge
    // can tint a sample.
    Farbtabelle farben;
    farben.setze(QStringLiteral("Hintergrund"), Farbe{255, 255, 255, 255});
    farben.setze(QStringLiteral("Raster"), Farbe{255, 255, 255, 255});
    farben.setze(QStringLiteral("Hilfslinie"), Farbe{255, 255, 255, 255});
    farben.setze(QStringLiteral("Winkelbogen"), Farbe{0, 0, 255, 255});
    w.modell().ZeichenFarben = farben;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // Degrees to radians. z grows downward on screen, so the sine is subtracted.
    const double a = grad * Modell::PI / 180.0;
    // This places the tail so that the dialog's angle for the arrow, atan2(dz, −dx), comes out as
    // grad: at 90 the tail is straight above the head and the arrow points down.
    d.arrows->currentArrow =
        GezeichneterPfeil{200 + 120 * std::cos(a), 200 - 120 * std::sin(a), 200, 200, 17, 1};
    const QImage bild = male(d, 400, 400);
    d.Close();
    return bild;
}

// Tinted by the wedge at radius 90 in the given direction from the head.
bool imKeil(const QImage& bild, double grad)
{
    const double a = grad * Modell::PI / 180.0;
    // Adding 0.5 rounds the sample point to the nearest pixel.
    const QColor c = bild.pixelColor(static_cast<int>(200.5 + 90 * std::cos(a)),
                                     static_cast<int>(200.5 - 90 * std::sin(a)));
    // A tint, not full colour: blue near full while red lies between 190 and 235, which neither
    // the white backdrop nor solid blue gives.
    return c.blue() > 245 && c.red() < 235 && c.red() > 190;
}

} // namespace

TEST(NeueKraftFenster, GaugeWedgeSweepsCounterClockwiseFromTheRightToTheShaft)
{
    TestFenster w;
    {
        // Tail straight above the head (90°): the upper right quarter.
        const QImage bild = winkelBild(w, 90);
        // Samples taken around the head at radius 90 show where the wedge starts and ends.
        EXPECT_TRUE(imKeil(bild, 20));
        EXPECT_TRUE(imKeil(bild, 70));
        EXPECT_FALSE(imKeil(bild, 110));
        EXPECT_FALSE(imKeil(bild, 200));
        EXPECT_FALSE(imKeil(bild, 340));
    }
    {
        // 270°: three quarters, the lower right one stays clear.
        const QImage bild = winkelBild(w, 270);
        EXPECT_TRUE(imKeil(bild, 20));
        EXPECT_TRUE(imKeil(bild, 160));
        EXPECT_TRUE(imKeil(bild, 200));
        EXPECT_TRUE(imKeil(bild, 250));
        EXPECT_FALSE(imKeil(bild, 290));
        EXPECT_FALSE(imKeil(bild, 340));
    }
    {
        // 135°: up to the shaft up and to the left, not beyond it.
        const QImage bild = winkelBild(w, 135);
        EXPECT_TRUE(imKeil(bild, 120));
        EXPECT_FALSE(imKeil(bild, 150));
        EXPECT_FALSE(imKeil(bild, 300));
    }
}

TEST(NeueKraftFenster, BackdropGridFollowsThePanOffset)
{
    TestFenster w;
    Farbtabelle farben;
    farben.setze(QStringLiteral("Hintergrund"), Farbe{255, 255, 255, 255});
    farben.setze(QStringLiteral("Raster"), Farbe{0, 0, 0, 255});
    w.modell().ZeichenFarben = farben;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.OffsetX = 97.9; // truncated to 97: vertical lines at 17, 57, 97, ...
    // Cells of 40 counted back from 97 put the first vertical line at 17.
    const QImage bild = male(d, 200, 120);
    auto dunkel = [&](int x, int y) { return bild.pixelColor(x, y).red() < 128; };
    EXPECT_TRUE(dunkel(17, 100));
    EXPECT_TRUE(dunkel(57, 100));
    EXPECT_FALSE(dunkel(37, 100));
    // 37 and 40 lie between lines; 40 would be a line only if the offset were ignored.
    EXPECT_FALSE(dunkel(40, 100));
    // Horizontal lines from the offset 0.5: at 0, 40, 80.
    EXPECT_TRUE(dunkel(30, 80));
    EXPECT_FALSE(dunkel(30, 60));
    d.Close();
}

TEST(NeueKraftFenster, ComponentCountsAreRedWhenNegative)
{
    TestFenster w;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // Draws the component box into a fresh image, shifted by (50, 60) so that it lands inside the
    // picture, then counts the strongly red and the near-black pixels.
    auto roteBildpunkte = [&](double x1, double z1, double x2, double z2) {
        QImage bild(300, 200, QImage::Format_ARGB32);
        bild.fill(Qt::white);
        QPainter g(&bild);
        g.translate(50, 60);
        d.DrawDashedRectangle(g, x1, z1, x2, z2, 0, 0);
        g.end();
        int rot = 0, schwarz = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++rot;
                if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                    ++schwarz;
            }
        return std::pair(rot, schwarz);
    };
    // Swapping the corners flips the sign of both counts; the red pixels take the place of black
    // ones.
    const auto [rot1, schwarz1] = roteBildpunkte(40, 80, 160, 0); // 3 and 2
    EXPECT_EQ(rot1, 0);
    EXPECT_GT(schwarz1, 20);
    const auto [rot2, schwarz2] = roteBildpunkte(160, 0, 40, 80); // -3 and -2
    EXPECT_GT(rot2, 20);
    EXPECT_LT(schwarz2, schwarz1);
    d.Close();
}

// --- key filters on real key events -----------------------------------------------

TEST(NeueKraftFenster, MagnitudeFieldTakesDigitsAndOnePointOnly)
{
    TestFenster w;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    QLineEdit* betrag = d.TextFieldMagnitude();
    // Typed one key at a time: the second ".", the "-", the comma (it types a point, and one is
    // already there), "e", the space and "a" are all dropped.
    tippeText(betrag, QStringLiteral("1.2.5-,e a"));
    EXPECT_EQ(betrag->text(), QStringLiteral("1.25"));
    // Three backspaces take "1.25" back to "1", which frees the point for ".5".
    tippe(betrag, Qt::Key_Backspace);
    tippe(betrag, Qt::Key_Backspace);
    tippe(betrag, Qt::Key_Backspace);
    EXPECT_EQ(betrag->text(), QStringLiteral("1"));
    tippeText(betrag, QStringLiteral(".5"));
    EXPECT_EQ(betrag->text(), QStringLiteral("1.5"));
    // The name field takes every key.
    tippeText(d.TextFieldName(), QStringLiteral("a-b,c"));
    EXPECT_EQ(d.TextFieldName()->text(), QStringLiteral("a-b,c"));
    d.Close();
}

TEST(NeueKraftFenster, ReturnAppliesAndEscapeCancels)
{
    TestFenster w;
    const Id id = knotenAuswaehlen(w);
    {
        NeueKraftDialog& d = NeueKraftFenster(&w);
        d.show();
        test::ereignisse();
        // A QPointer turns null once the object it watches is deleted.
        QPointer<NeueKraftDialog> wache(&d);
        tippeText(d.TextFieldMagnitude(), QStringLiteral("7"));
        // Return from the angle field presses the default button too.
        tippe(d.TextFieldAngle(), Qt::Key_Return);
        EXPECT_TRUE(d.geschlossen());
        EXPECT_FALSE(d.isVisible());
        ASSERT_EQ(w.modell().node->at(id).forces.size(), 1u);
        EXPECT_EQ(w.modell().node->at(id).forces[0].magnitude, 7.0);
        test::ereignisse();
        EXPECT_TRUE(wache.isNull()); // discarded
    }
    // The apply cleared the selection, so it is set again for the next dialog.
    w.modell().selectedNodeID = id;
    {
        NeueKraftDialog& d = NeueKraftFenster(&w);
        d.show();
        test::ereignisse();
        tippeText(d.TextFieldMagnitude(), QStringLiteral("9"));
        // Escape cancels, so the count stays at the one force from before.
        tippe(d.TextFieldMagnitude(), Qt::Key_Escape);
        EXPECT_TRUE(d.geschlossen());
        EXPECT_EQ(w.modell().node->at(id).forces.size(), 1u);
    }
    {
        // The window manager's close acts as cancel.
        NeueKraftDialog& d = NeueKraftFenster(&w);
        d.show();
        test::ereignisse();
        d.TextFieldMagnitude()->setText(QStringLiteral("9"));
        // close() returns true: the close goes through, and no force is added.
        EXPECT_TRUE(d.close());
        EXPECT_TRUE(d.geschlossen());
        EXPECT_EQ(w.modell().node->at(id).forces.size(), 1u);
    }
}

// --- apply and cancel ----------------------------------------------------------------

TEST(NeueKraftFenster, MagnitudesAreReadWithAPointOrAComma)
{
    // A leading or trailing point, leading zeros, surrounding blanks and a comma decimal are all
    // read.
    const std::pair<const char*, double> faelle[] = {{"12", 12.0},     {".5", 0.5},   {"5.", 5.0},
                                                     {"007", 7.0},     {"  2.5  ", 2.5}, {"12.5", 12.5},
                                                     {"12,5", 12.5},   {",5", 0.5}};
    for (auto [text, wert] : faelle) {
        // A fresh window for each row, so each starts with one node and no force.
        TestFenster w;
        const Id id = knotenAuswaehlen(w);
        NeueKraftDialog& d = NeueKraftFenster(&w);
        // setText bypasses the key filter, so only the reading of the text is checked.
        d.TextFieldMagnitude()->setText(QString::fromUtf8(text));
        d.Button1_Pressed();
        EXPECT_TRUE(w.meldungen.empty()) << text;
        ASSERT_EQ(w.modell().node->at(id).forces.size(), 1u) << text;
        EXPECT_EQ(w.modell().node->at(id).forces[0].magnitude, wert) << text;
        EXPECT_TRUE(d.geschlossen());
    }
}

TEST(NeueKraftFenster, MagnitudeThatIsNoPositiveFiniteNumberIsRefused)
{
    // No number, no whole number, or not above 0: "+5" and "-5" carry a
    // sign, which the magnitude never has.
    const QString faelle[] = {QString(),
                              QStringLiteral("."),
                              QStringLiteral("0"),
                              QStringLiteral("0.0"),
                              QStringLiteral("  "),
                              QStringLiteral("-5"),
                              QStringLiteral("+5"),
                              QStringLiteral("12.5abc"),
                              QStringLiteral("1e5x"),
                              QStringLiteral("1e5"),
                              QStringLiteral("--3"),
                              QStringLiteral("1.2.3"),
                              QString(400, QLatin1Char('9'))};
    // The 400 nines lie beyond the largest double, about 1.8 × 10^308, so no finite value can hold
    // them.
    for (const QString& text : faelle) {
        TestFenster w;
        const Id id = knotenAuswaehlen(w);
        NeueKraftDialog& d = NeueKraftFenster(&w);
        // An arrow is drawn first, to show that it survives the refusal.
        d.Canvas1_MouseDown(0, 0, false);
        d.Canvas1_MouseUp(40, 0);
        d.TextFieldMagnitude()->setText(text);
        d.Button1_Pressed();
        ASSERT_EQ(w.meldungen.size(), 1u) << text.left(10).toStdString();
        EXPECT_EQ(w.meldungen[0], kBetrag);
        EXPECT_TRUE(w.modell().node->at(id).forces.empty());
        // One record: the node's add, and none for the refused force.
        EXPECT_TRUE(w.modell().UndoListe.size() == 1u); // the node's own add
        EXPECT_EQ(w.modell().selectedNodeID, id);
        EXPECT_FALSE(d.geschlossen());
        // It is still the same open instance.
        EXPECT_EQ(&NeueKraftFenster(&w), &d);
        EXPECT_TRUE(d.arrows->currentArrow.has_value());
        EXPECT_EQ(d.TextFieldMagnitude()->text(), text);

        // Corrected, it adds exactly one force and closes.
        d.TextFieldMagnitude()->setText(QStringLiteral("2"));
        d.Button1_Pressed();
        EXPECT_EQ(w.modell().node->at(id).forces.size(), 1u);
        EXPECT_TRUE(d.geschlossen());
    }
}

TEST(NeueKraftFenster, ApplyAddsTheDrawnForceWithUndoRecordAndClearsTheSelection)
{
    TestFenster w;
    Modell& m = w.modell();
    const Id id = knotenAuswaehlen(w);
    // A redo record that the apply must clear.
    m.RedoListe.push_back(UndoEintrag{});
    // The next force number before the apply becomes the new force's id.
    const Id naechste = m.GlobaleKraftNummer;

    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.Canvas1_MouseDown(30, 30, false);
    d.Canvas1_MouseUp(90, 10);
    d.TextFieldMagnitude()->setText(QStringLiteral("12.5"));
    // The blanks around the name are trimmed away.
    d.TextFieldName()->setText(QStringLiteral("  Wind  "));
    d.Button1_Pressed();

    EXPECT_TRUE(w.meldungen.empty());
    const Knoten& k = m.node->at(id);
    ASSERT_EQ(k.forces.size(), 1u);
    EXPECT_EQ(k.forces[0].magnitude, 12.5);
    EXPECT_NEAR(k.forces[0].angle, 225.0, 1e-9);
    EXPECT_EQ(k.forces[0].name, QStringLiteral("Wind"));
    // The undo record carries the type, the node and the new force's id.
    EXPECT_EQ(k.forces[0].id, naechste);
    ASSERT_FALSE(m.UndoListe.empty());
    EXPECT_EQ(m.UndoListe.back().typ, QStringLiteral("KraftHinzufügen"));
    EXPECT_EQ(m.UndoListe.back().nodeID, id);
    EXPECT_EQ(m.UndoListe.back().kraftID, naechste);
    EXPECT_TRUE(m.RedoListe.empty());
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_TRUE(d.geschlossen());
    // A new call builds a new dialog, so the applied one is gone.
    EXPECT_NE(&NeueKraftFenster(&w), &d);
}

TEST(NeueKraftFenster, WithoutAnArrowTheAngleIsZeroAndABlankNameIsEmpty)
{
    TestFenster w;
    const Id id = knotenAuswaehlen(w);
    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.TextFieldMagnitude()->setText(QStringLiteral("4"));
    d.TextFieldName()->setText(QStringLiteral("   "));
    d.Button1_Pressed();
    ASSERT_EQ(w.modell().node->at(id).forces.size(), 1u);
    // With no arrow and no typed direction, the angle is 0.
    EXPECT_EQ(w.modell().node->at(id).forces[0].angle, 0.0);
    EXPECT_TRUE(w.modell().node->at(id).forces[0].name.isEmpty());
}

TEST(NeueKraftFenster, NamesTheDocumentCannotHoldAreRefusedBeforeStoring)
{
    // Comma, semicolon, bar and both line breaks; each refusal message names the comma.
    for (const char* name : {"a,b", "a;b", "a|b", "a\nb", "a\rb"}) {
        TestFenster w;
        const Id id = knotenAuswaehlen(w);
        NeueKraftDialog& d = NeueKraftFenster(&w);
        d.TextFieldMagnitude()->setText(QStringLiteral("3"));
        d.TextFieldName()->setText(QString::fromUtf8(name));
        d.Button1_Pressed();
        ASSERT_EQ(w.meldungen.size(), 1u) << name;
        EXPECT_TRUE(w.meldungen[0].contains(QStringLiteral("Komma"))) << w.meldungen[0].toStdString();
        EXPECT_TRUE(w.modell().node->at(id).forces.empty());
        EXPECT_FALSE(d.geschlossen());
        d.Close();
    }
}

TEST(NeueKraftFenster, MissingNodeIsReportedAndTheDialogCloses)
{
    TestFenster w;
    knotenAuswaehlen(w);
    // Id 99 is not in a map that holds one node.
    w.modell().selectedNodeID = 99;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.TextFieldMagnitude()->setText(QStringLiteral("3"));
    d.Button1_Pressed();
    ASSERT_EQ(w.meldungen.size(), 1u);
    EXPECT_EQ(w.meldungen[0], QStringLiteral("Knoten existiert nicht."));
    // Unlike a refusal, a missing node closes the dialog and clears the selection.
    EXPECT_TRUE(d.geschlossen());
    EXPECT_EQ(w.modell().selectedNodeID, -1);
}

TEST(NeueKraftFenster, AFailureDuringApplyIsShownAndTheDialogStaysOpen)
{
    KaputtesFenster w;
    const Id id = knotenAuswaehlen(w);
    // Switched on only now, so adding and selecting the node refreshed normally.
    w.kaputt = true;
    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.TextFieldMagnitude()->setText(QStringLiteral("3"));
    // The exception is caught inside the apply, and the user sees a general message.
    EXPECT_NO_THROW(d.Button1_Pressed());
    ASSERT_EQ(w.meldungen.size(), 1u);
    EXPECT_EQ(w.meldungen[0], QStringLiteral("Ein unerwarteter Fehler ist aufgetreten."));
    EXPECT_FALSE(d.geschlossen());
    EXPECT_EQ(d.TextFieldMagnitude()->text(), QStringLiteral("3"));
    // What was done stays done.
    EXPECT_EQ(w.modell().node->at(id).forces.size(), 1u);
    d.Close();
}

TEST(NeueKraftFenster, CancelChangesNothingAndTheNextOpeningIsFresh)
{
    TestFenster w;
    Modell& m = w.modell();
    const Id id = knotenAuswaehlen(w);
    const std::size_t undo = m.UndoListe.size();
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // While the dialog is open, every call returns the same instance.
    EXPECT_EQ(&NeueKraftFenster(&w), &d); // one instance while open
    d.Canvas1_MouseDown(0, 0, false);
    d.Canvas1_MouseUp(80, 0);
    // A pan with the context flag, so the next dialog must not carry over the moved offset.
    d.Canvas1_MouseDown(10, 10, true);
    d.Canvas1_MouseDrag(30, 10);
    d.Canvas1_MouseUp(30, 10);
    d.TextFieldMagnitude()->setText(QStringLiteral("5"));
    d.TextFieldName()->setText(QStringLiteral("Last"));
    male(d);
    d.Button2_Pressed();
    EXPECT_TRUE(d.geschlossen());
    EXPECT_TRUE(m.node->at(id).forces.empty());
    EXPECT_EQ(m.UndoListe.size(), undo);
    // Cancel keeps the selection, whereas apply clears it.
    EXPECT_EQ(m.selectedNodeID, id);

    NeueKraftDialog& neu = NeueKraftFenster(&w);
    EXPECT_NE(&neu, &d);
    EXPECT_FALSE(neu.arrows->currentArrow.has_value());
    EXPECT_EQ(neu.CurrentAngle, 0.0);
    EXPECT_EQ(neu.OffsetX, 0.5);
    EXPECT_EQ(neu.OffsetY, 0.5);
    EXPECT_TRUE(neu.TextFieldMagnitude()->text().isEmpty());
    EXPECT_TRUE(neu.TextFieldName()->text().isEmpty());
    EXPECT_TRUE(neu.TextFieldAngle()->text().isEmpty());
    neu.Close();
}

// --- a typed direction --------------------------------------------------------------

TEST(NeueKraftFenster, ATypedDirectionGivesTheForceADrawnArrowOfThatDirectionGives)
{
    struct Fall {
        const char* getippt;
        QPoint von, bis; // a drag on the drawing area
    };
    // Each row pairs typed text with a drag that draws the same direction: 10 snaps to 0 and 50 to
    // 40.
    const Fall faelle[] = {
        {"90", {10, 10}, {10, 50}},    // straight down
        {"135", {10, 10}, {50, 50}},   // down and to the right
        {"180", {10, 10}, {50, 10}},   // to the right
        {"270", {10, 50}, {10, 10}},   // up
        {"0", {50, 10}, {10, 10}},     // to the left
        {"360", {50, 10}, {10, 10}},   // a full turn is 0
        {"450", {10, 10}, {10, 50}},   // and a turn and a quarter 90
        {"90,0", {10, 10}, {10, 50}},  // the comma key types the point
    };
    for (const Fall& f : faelle) {
        // Two separate windows, so both forces get the same id and can be compared field by field.
        TestFenster getipptFenster;
        const std::optional<Kraft> getippt = wendeAn(getipptFenster, [&](NeueKraftDialog& d) {
            tippeText(d.TextFieldAngle(), QString::fromUtf8(f.getippt));
            // Typing into the angle field sets RichtungGetippt.
            EXPECT_TRUE(d.RichtungGetippt());
        });
        TestFenster gezeichnetFenster;
        const std::optional<Kraft> gezeichnet =
            wendeAn(gezeichnetFenster, [&](NeueKraftDialog& d) { ziehe(d.Canvas1(), f.von, f.bis); });
        ASSERT_TRUE(getippt.has_value()) << f.getippt;
        ASSERT_TRUE(gezeichnet.has_value()) << f.getippt;
        EXPECT_EQ(getippt->id, gezeichnet->id) << f.getippt;
        EXPECT_EQ(getippt->magnitude, gezeichnet->magnitude) << f.getippt;
        EXPECT_EQ(getippt->angle, gezeichnet->angle) << f.getippt; // exactly, not nearly
        EXPECT_EQ(getippt->name, gezeichnet->name) << f.getippt;
        EXPECT_TRUE(getipptFenster.meldungen.empty());
        // The undo record holds the same load.
        EXPECT_EQ(getipptFenster.modell().UndoListe.back().angle, gezeichnetFenster.modell().UndoListe.back().angle);
    }
}

TEST(NeueKraftFenster, ATypedDirectionIsPreviewedAsTheArrowThatGivesIt)
{
    TestFenster w;
    // Without a drawn arrow: three cells long, its head on the grid point
    // nearest the middle (912 x 513, offset 0.5: at (440, 240)).
    for (const char* text : {"90", "135", "206.565051"}) {
        NeueKraftDialog& d = NeueKraftFenster(&w);
        tippeText(d.TextFieldAngle(), QString::fromUtf8(text));
        const QImage getippt = male(d, 912, 513);
        // The field keeps what was typed; the direction counts.
        EXPECT_EQ(d.TextFieldAngle()->text(), QString::fromUtf8(text));
        // CurrentAngle holds the typed value as a number, although the field keeps the text as
        // typed.
        EXPECT_EQ(d.CurrentAngle, QString::fromUtf8(text).toDouble());
        d.Close();

        NeueKraftDialog& z = NeueKraftFenster(&w);
        const double grad = QString::fromUtf8(text).toDouble();
        // PfeilSchaftende gives the tail that lies VorschauLaenge from the head (440, 240) in that
        // direction; the hand-built arrow must paint the same picture.
        const Pfeilende s = PfeilSchaftende(440, 240, NeueKraftDialog::VorschauLaenge, grad);
        z.arrows->currentArrow = GezeichneterPfeil{s.x, s.z, 440, 240, 17, 1};
        const QImage gezeichnet = male(z, 912, 513);
        z.Close();
        // Pixel-exact equality: typing and drawing must give the same picture.
        EXPECT_TRUE(getippt == gezeichnet) << text;
    }
    {
        // 90 is the arrow drawn from (440, 120) straight down to (440, 240).
        NeueKraftDialog& d = NeueKraftFenster(&w);
        tippeText(d.TextFieldAngle(), QStringLiteral("90"));
        const QImage getippt = male(d, 912, 513);
        d.Close();
        NeueKraftDialog& z = NeueKraftFenster(&w);
        // 240 − 120 = 120, so three cells are 120 points.
        z.arrows->currentArrow = GezeichneterPfeil{440, 120, 440, 240, 17, 1};
        EXPECT_TRUE(getippt == male(z, 912, 513));
        z.Close();
    }
    {
        // With a drawn arrow, the typed direction turns it about its head.
        NeueKraftDialog& d = NeueKraftFenster(&w);
        d.Canvas1_MouseDown(0, 0, false);
        d.Canvas1_MouseUp(80, 0); // (0, 0) to (80, 0), head at (80, 0)
        // Selected first, so the typed text replaces whatever the field holds.
        d.TextFieldAngle()->selectAll();
        tippeText(d.TextFieldAngle(), QStringLiteral("270"));
        EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("270"));
        const QImage getippt = male(d, 400, 300);
        // The stored arrow stays; only the direction is typed.
        EXPECT_EQ(d.arrows->currentArrow->endX, 80.0);
        EXPECT_EQ(d.CurrentAngle, 270.0);
        d.Close();
        NeueKraftDialog& z = NeueKraftFenster(&w);
        // Turning to 270 about the head (80, 0) with the length 80 kept puts the tail at (80, 80):
        // an arrow pointing straight up.
        z.arrows->currentArrow = GezeichneterPfeil{80, 80, 80, 0, 17, 1};
        EXPECT_TRUE(getippt == male(z, 400, 300));
        z.Close();
    }
}

TEST(NeueKraftFenster, TextInTheAngleFieldThatIsNoDirectionIsRefusedBeforeStoring)
{
    // Letters, a trailing letter, doubled and single signs, a degree sign, and text emptied after
    // typing.
    const char* faelle[] = {"abc", "1e5x", "--3", "-90", "+90", "12.5°", ""};
    for (const char* text : faelle) {
        for (const bool mitPfeil : {false, true}) {
            QImage ohnePfeil;
            {
                // A fresh dialog in its own window gives the picture with no arrow at all.
                TestFenster leer;
                NeueKraftDialog& l = NeueKraftFenster(&leer);
                ohnePfeil = male(l, 400, 300);
                l.Close();
            }
            TestFenster w;
            const Id id = knotenAuswaehlen(w);
            // The undo count is taken after the node's add, so a refused force must leave it
            // unchanged.
            const std::size_t undo = w.modell().UndoListe.size();
            NeueKraftDialog& d = NeueKraftFenster(&w);
            // In half the runs an arrow pointing down is drawn first, which the bad text must hide
            // as well.
            if (mitPfeil)
                ziehe(d.Canvas1(), QPoint(10, 10), QPoint(10, 50));
            d.TextFieldMagnitude()->setText(QStringLiteral("5"));
            // Typed first, then replaced by what the user pastes.
            tippeText(d.TextFieldAngle(), QStringLiteral("45"));
            d.TextFieldAngle()->selectAll();
            // Pasted rather than typed, since the key filter drops signs such as "-" (typed "-45"
            // later stores 45); the empty case clears the selected text with Backspace instead.
            if (*text)
                fuegeEin(d.TextFieldAngle(), QString::fromUtf8(text));
            else
                tippe(d.TextFieldAngle(), Qt::Key_Backspace, QString(QChar(8)));
            EXPECT_EQ(d.TextFieldAngle()->text(), QString::fromUtf8(text));
            // Even emptied text counts as typed, so the drawn arrow no longer applies.
            EXPECT_TRUE(d.RichtungGetippt());
            // No arrow is shown for it, the drawn one neither.
            EXPECT_TRUE(male(d, 400, 300) == ohnePfeil) << text;
            EXPECT_EQ(d.TextFieldAngle()->text(), QString::fromUtf8(text));

            d.Button1_Pressed();
            ASSERT_EQ(w.meldungen.size(), 1u) << text;
            EXPECT_EQ(w.meldungen[0], kRichtung);
            EXPECT_TRUE(w.modell().node->at(id).forces.empty());
            EXPECT_EQ(w.modell().UndoListe.size(), undo);
            EXPECT_EQ(w.modell().selectedNodeID, id);
            EXPECT_FALSE(d.geschlossen());
            EXPECT_EQ(d.TextFieldAngle()->text(), QString::fromUtf8(text));

            // Corrected, the force is added with the typed direction.
            d.TextFieldAngle()->selectAll();
            // Typing 30 over the selection makes the text valid, and the force takes 30.
            tippeText(d.TextFieldAngle(), QStringLiteral("30"));
            d.Button1_Pressed();
            ASSERT_EQ(w.modell().node->at(id).forces.size(), 1u);
            EXPECT_EQ(w.modell().node->at(id).forces[0].angle, 30.0);
            EXPECT_TRUE(d.geschlossen());
        }
    }
}

TEST(NeueKraftFenster, ADrawnArrowReplacesATypedDirectionAndAnEmptyDragKeepsIt)
{
    TestFenster w;
    const Id id = knotenAuswaehlen(w);
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // The typed 30 counts at once.
    tippeText(d.TextFieldAngle(), QStringLiteral("30"));
    EXPECT_EQ(d.CurrentAngle, 30.0);

    // A drag that comes back to its start stores nothing: the typed
    // direction stays, with its text, although the live arrow wrote the field.
    d.Canvas1_MouseDown(10, 10, false);
    d.Canvas1_MouseDrag(10, 50);
    male(d);
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("90.000000"));
    d.Canvas1_MouseDrag(10, 10);
    d.Canvas1_MouseUp(10, 10);
    EXPECT_TRUE(d.RichtungGetippt());
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("30"));
    EXPECT_EQ(d.CurrentAngle, 30.0);
    male(d);
    EXPECT_EQ(d.CurrentAngle, 30.0);

    // A drawn arrow writes the field and counts from then on.
    ziehe(d.Canvas1(), QPoint(10, 10), QPoint(50, 10));
    EXPECT_FALSE(d.RichtungGetippt());
    male(d);
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("180.000000"));
    d.TextFieldMagnitude()->setText(QStringLiteral("2"));
    d.Button1_Pressed();
    ASSERT_EQ(w.modell().node->at(id).forces.size(), 1u);
    EXPECT_EQ(w.modell().node->at(id).forces[0].angle, 180.0);
}

TEST(NeueKraftFenster, TheCommaKeyTypesTheDecimalPoint)
{
    TestFenster w;
    const Id id = knotenAuswaehlen(w);
    NeueKraftDialog& d = NeueKraftFenster(&w);
    // The first comma types a point, giving "12.5"; the second comma and the "." are refused,
    // since a point is already there.
    tippeText(d.TextFieldMagnitude(), QStringLiteral("12,5,."));
    EXPECT_EQ(d.TextFieldMagnitude()->text(), QStringLiteral("12.5"));
    tippeText(d.TextFieldAngle(), QStringLiteral("22,5"));
    EXPECT_EQ(d.TextFieldAngle()->text(), QStringLiteral("22.5"));
    // The typed angle is taken at once, without a paint.
    EXPECT_EQ(d.CurrentAngle, 22.5);
    // A comma pasted into a field reads as the decimal mark too.
    d.TextFieldMagnitude()->selectAll();
    // The pasted "7,25" is read as 7.25 at apply.
    fuegeEin(d.TextFieldMagnitude(), QStringLiteral("7,25"));
    d.Button1_Pressed();
    EXPECT_TRUE(w.meldungen.empty());
    ASSERT_EQ(w.modell().node->at(id).forces.size(), 1u);
    EXPECT_EQ(w.modell().node->at(id).forces[0].magnitude, 7.25);
    EXPECT_EQ(w.modell().node->at(id).forces[0].angle, 22.5);
}

// Keys typed over a selection, as a user types them: a click into the
// field, Ctrl+A, the keys and Return, all to the focus widget. A mark that
// replaces the selected one goes in; a sign never does.
TEST(NeueKraftFenster, TypedOverASelectionTheKeysMakeTheValue)
{
    struct Fall {
        bool richtung; // typed into "Richtung", else into the magnitude
        const char* vorher;
        const char* getippt;
        double wert; // the stored magnitude or angle
    };
    // A "-" over "0.00" is dropped and 250 remains. A "." or "," over "12.5" goes in, because the
    // old point leaves with the selection. "1.2.5" over "3.5" keeps only the first point: 1.25.
    const Fall faelle[] = {
        {false, "0.00", "-250", 250},
        {false, "12.5", ".75", 0.75},
        {false, "12.5", ",5", 0.5},
        {false, "-", "7", 7},
        {false, "3.5", "1.2.5", 1.25},
        {true, "12.5", ".5", 0.5},
        {true, "90.5", "-45", 45},
    };
    for (const Fall& f : faelle) {
        TestFenster w;
        const Id id = knotenAuswaehlen(w);
        NeueKraftDialog& d = NeueKraftFenster(&w);
        QLineEdit* feld = f.richtung ? d.TextFieldAngle() : d.TextFieldMagnitude();
        if (f.richtung)
            d.TextFieldMagnitude()->setText(QStringLiteral("5"));
        feld->setText(QString::fromLatin1(f.vorher));
        ASSERT_TRUE(test::KlickeHinein(feld)) << f.getippt;
        ASSERT_EQ(QApplication::focusWidget(), feld) << f.getippt;
        // Ctrl+A at the focus selects the whole old text, so the typed keys replace it.
        test::AllesAuswaehlenAmFokus();
        ASSERT_EQ(feld->selectedText(), QString::fromLatin1(f.vorher));
        test::TippeAmFokus(QString::fromLatin1(f.getippt));
        // Return at the focus presses the default button and applies.
        test::TasteAmFokus(Qt::Key_Return, QString(QChar(13)));
        EXPECT_TRUE(d.geschlossen()) << f.getippt;
        EXPECT_TRUE(w.meldungen.empty()) << f.getippt;
        const Knoten& k = w.modell().node->at(id);
        ASSERT_EQ(k.forces.size(), 1u) << f.getippt;
        EXPECT_EQ(f.richtung ? k.forces[0].angle : k.forces[0].magnitude, f.wert) << f.getippt;
    }
}

TEST(NeueKraftFenster, ScreenshotOfATypedDirection)
{
    TestFenster w;
    knotenAuswaehlen(w);
    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.show();
    test::ereignisse();
    // The comma types a point, so the magnitude reads 12.5.
    tippeText(d.TextFieldMagnitude(), QStringLiteral("12,5"));
    tippeText(d.TextFieldAngle(), QStringLiteral("135"));
    tippeText(d.TextFieldName(), QStringLiteral("Wind"));
    test::ereignisse();
    const QImage bild = d.grab().toImage();
    // Saved only when VANTREL_BILD names a file; the checks below run either way.
    if (const QByteArray ziel = qgetenv("VANTREL_BILD"); !ziel.isEmpty())
        bild.save(QString::fromLocal8Bit(ziel));
    // The preview's shaft (under the wedge's edge) runs up and to the left
    // of the head at (440, 240) of the drawing area, 54 points down.
    int dunkel = 0;
    // Fifty points along the diagonal up and to the left of the head: (440 − i, 294 − i) in dialog
    // pixels for i from 30 to 79, where 294 is 240 plus the area's top at 54.
    for (int i = 30; i < 80; ++i) {
        int hell = 255;
        // The darkest of three neighbours in a row, so an antialiased line that is one pixel off
        // still counts.
        for (int dx = -1; dx <= 1; ++dx)
            hell = std::min(hell, qGray(bild.pixel(440 - i + dx, 54 + 240 - i)));
        if (hell < 200)
            ++dunkel;
    }
    EXPECT_EQ(dunkel, 50);
    // Nothing is drawn there without a typed direction.
    d.TextFieldAngle()->selectAll();
    // Backspace over the selection empties the field, so no direction is typed.
    tippe(d.TextFieldAngle(), Qt::Key_Backspace, QString(QChar(8)));
    test::ereignisse();
    // (400, 254) is canvas (400, 200), on the same diagonal at i = 40, and is now light.
    EXPECT_GT(qGray(d.grab().toImage().pixel(400, 54 + 200)), 200);
    d.Close();
}

// --- messages over the dialog ---------------------------------------------------------

TEST(NeueKraftFenster, MessagesOfTheApplyStandOverTheDialog)
{
    // MeldungsFenster records each message and the parent it stood over.
    MeldungsFenster w;
    w.show();
    test::ereignisse();
    const Id id = knotenAuswaehlen(w);
    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.show();
    test::ereignisse();
    // The first refusal: no number.
    d.TextFieldMagnitude()->setText(QStringLiteral("abc"));
    d.Button1_Pressed();
    d.TextFieldMagnitude()->setText(QStringLiteral("3"));
    // The second refusal: "abc" pasted into the angle field, since the key filter would drop it if
    // typed.
    fuegeEin(d.TextFieldAngle(), QStringLiteral("abc"));
    d.Button1_Pressed();
    // The model's own message during the apply stands over it as well.
    d.TextFieldAngle()->selectAll();
    tippeText(d.TextFieldAngle(), QStringLiteral("10"));
    // id + 7 names no node; this apply also closes the dialog.
    w.modell().selectedNodeID = id + 7;
    d.Button1_Pressed();
    ASSERT_EQ(w.meldungen.size(), 3u);
    EXPECT_EQ(w.meldungen[0], kBetrag);
    EXPECT_EQ(w.meldungen[1], kRichtung);
    EXPECT_EQ(w.meldungen[2], QStringLiteral("Knoten existiert nicht."));
    // Each message's parent was the dialog.
    for (QWidget* e : w.eltern)
        EXPECT_EQ(e, static_cast<QWidget*>(&d));
    // Outside the dialog's handlers messages stand over the main window.
    EXPECT_TRUE(w.MeldungsEltern.isNull());
}

TEST(NeueKraftFenster, ARefusalMessageBoxGivesTheKeyboardBackToTheField)
{
    EchteMeldungen w;
    w.show();
    test::ereignisse();
    knotenAuswaehlen(w);
    NeueKraftDialog& d = NeueKraftFenster(&w);
    d.show();
    d.activateWindow();
    QLineEdit* betrag = d.TextFieldMagnitude();
    betrag->setFocus();
    ASSERT_TRUE(test::warteBis([&] { return QApplication::focusWidget() == betrag; }, 3000));

    QWidget* eltern = nullptr;
    QString text;
    bool modal = false;
    QTimer schliesser;
    // Polls every 10 ms for the modal box. The Return below does not return while the box is open,
    // so this timer runs during that wait, notes the parent, text and modality, and presses OK.
    QObject::connect(&schliesser, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        schliesser.stop();
        eltern = box->parentWidget();
        text = box->text();
        modal = box->isModal();
        box->button(QMessageBox::Ok)->click();
    });
    schliesser.start(10);
    // A magnitude of 0 is refused on Return.
    tippeText(betrag, QStringLiteral("0"));
    tippe(betrag, Qt::Key_Return, QString(QChar(13)));
    EXPECT_EQ(eltern, static_cast<QWidget*>(&d));
    EXPECT_EQ(text, kBetrag);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(d.geschlossen());
    test::ereignisse();
    // After the box has closed, the keyboard focus is back in the magnitude field and the dialog
    // is active.
    EXPECT_EQ(QApplication::focusWidget(), betrag);
    EXPECT_TRUE(d.isActiveWindow());
    // Typing goes on in the field.
    tippe(betrag, Qt::Key_Backspace, QString(QChar(8)));
    // The backspace before removed the "0", so the "4" makes the whole text.
    tippeText(betrag, QStringLiteral("4"));
    EXPECT_EQ(betrag->text(), QStringLiteral("4"));
    d.Close();
}

// --- opening -------------------------------------------------------------------------

TEST(NeueKraftFenster, ForceMenuItemOpensTheDialogModallyForTheSelectedNode)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    const Id id = knotenAuswaehlen(w);
    bool gesehen = false;
    // The menu command opens the dialog modally and returns only once it is closed; this
    // zero-delay timer runs during that wait, checks the dialog and applies.
    QTimer::singleShot(0, [&] {
        // Without an argument, NeueKraftFenster hands out the dialog that is already open.
        NeueKraftDialog& d = NeueKraftFenster();
        gesehen = d.isVisible() && d.isModal() && d.parentWidget() == &w;
        EXPECT_EQ(d.windowModality(), Qt::WindowModal);
        d.Canvas1_MouseDown(0, 0, false);
        // Drawn from (0, 0) up to (0, −40), so the angle is 270.
        d.Canvas1_MouseUp(0, -40);
        d.TextFieldMagnitude()->setText(QStringLiteral("6"));
        d.Button1()->click();
    });
    // true means the command was taken.
    EXPECT_TRUE(w.MenueBefehl(QStringLiteral("AnsichtKrafthinzufügen")));
    EXPECT_TRUE(gesehen);
    ASSERT_EQ(w.modell().node->at(id).forces.size(), 1u);
    EXPECT_NEAR(w.modell().node->at(id).forces[0].angle, 270.0, 1e-9);

    // No node selected: nothing opens and the command is not taken.
    w.modell().selectedNodeID = -1;
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("AnsichtKrafthinzufügen")));
}

TEST(NeueKraftFenster, EntryPointWaitsUntilTheDialogIsClosed)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    knotenAuswaehlen(w);
    bool offen = false;
    // Runs during the wait of ZeigeNeueKraftFenster; pressing Abbrechen closes the dialog and ends
    // that wait.
    QTimer::singleShot(0, [&] {
        NeueKraftDialog& d = NeueKraftFenster();
        offen = d.isVisible();
        d.Button2()->click();
    });
    w.ZeigeNeueKraftFenster();
    EXPECT_TRUE(offen);
    // The dialog was cancelled, so the node has no force.
    EXPECT_TRUE(w.modell().node->front().second.forces.empty());
}

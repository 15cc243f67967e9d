// The edit node dialog: its fixed form, the position shown in centimetres,
// the position written back, the key filter of its fields, the single
// instance and its opening from the main window.
#include "FensterHilfen.h"

#include "ui/KnotenBearbeitenFenster.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

using namespace vantrel;
using vantrel::test::MeldungsFenster;
using vantrel::test::TestFenster;

namespace {

// Exercises the dialog that edits the selected node's position, through a TestFenster whose model
// zweiKnoten fills and whose messages land in w.meldungen. Most cases open the dialog with
// KnotenBearbeitenFenster(&w), fill or type into the two fields, then apply (Button1_Pressed,
// Return or a click) or cancel, and check the stored node, the selection and the messages. All
// numbers follow one scale: shown X = x·Raster/40 and Y = −z·Raster/40, and applying inverts it,
// so 250 at Raster 100 stores 100. Keys go either straight to a field with tippe or to the focus
// widget through the test helpers, after gezeigt has shown the dialog.
const QString kKeinKnoten = QStringLiteral("Kein Knoten ausgewählt oder keine Knoten vorhanden.");
const QString kKnotenFehlt = QStringLiteral("Ausgewählter Knoten existiert nicht.");
// kX and kZ are the refusals for the first and second field; the second refusal says Z although
// its label reads Y, because that field holds the stored z with its sign flipped.
const QString kX = QStringLiteral("Bitte eine gültige X-Koordinate eingeben.");
const QString kZ = QStringLiteral("Bitte eine gültige Z-Koordinate eingeben.");

// Two nodes joined by a member; the first one, at (x, z), is selected.
Id zweiKnoten(TestFenster& w, double x, double z, std::int64_t raster = 100)
{
    Modell& m = w.modell();
    // Raster sets the scale of the shown values; the default 100 shows x 40 as 40·100/40 = 100.00.
    m.Raster = raster;
    // A fresh table replaces whatever TestFenster started with, so ids 0 and 1 are the only nodes.
    m.node = KnotenTabelle{};
    Knoten a;
    a.x = x;
    a.z = z;
    Knoten b;
    b.x = 200;
    b.z = 0;
    m.node->insert(0, a);
    m.node->insert(1, b);
    m.beams = StabTabelle{};
    Stab s;
    s.node1 = 0;
    s.node2 = 1;
    m.beams->insert(0, s);
    // Called once both tables are filled, so the elements are derived from the complete model.
    m.AktualisierenAlleElemente();
    // The dialog reads this selected id on opening; the returned id is the same 0.
    m.selectedNodeID = 0;
    return 0;
}

// Sends one key press straight to the given widget without going through focus, so a field gets
// keys even while the dialog is not shown.
void tippe(QWidget* feld, Qt::Key taste, const QString& text = QString(),
           Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    // The text argument is what a field would insert; keys sent with an empty text, such as
    // Backspace or the arrows, only edit or move.
    QKeyEvent druck(QEvent::KeyPress, taste, mod, text);
    QApplication::sendEvent(feld, &druck);
}

// The edit node dialog over `w`, shown, with the keyboard in the X field.
KnotenBearbeitenDialog& gezeigt(TestFenster& w)
{
    w.show();
    // Opened on the window but not run modally, unlike ZeigeKnotenBearbeitenFenster, so the test
    // keeps control after show.
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    d.show();
    d.activateWindow();
    // Activation and focus are set before events run, so keys sent later through the focus helpers
    // reach TextField1.
    d.TextField1()->setFocus();
    test::ereignisse();
    return d;
}

} // namespace

TEST(KnotenBearbeitenFenster, FixedFormWithSevenControls)
{
    TestFenster w;
    zweiKnoten(w, 0, 0);
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Knoten Bearbeiten"));
    // Size, minimum and maximum are all 242 by 148, so the dialog cannot be resized.
    EXPECT_EQ(d.size(), QSize(242, 148));
    EXPECT_EQ(d.minimumSize(), QSize(242, 148));
    EXPECT_EQ(d.maximumSize(), QSize(242, 148));
    // Without a close button the dialog is still closed by Escape or close(), and both cancel, as
    // the later tests show.
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(d.windowModality(), Qt::WindowModal);

    struct Soll {
        QWidget* w;
        QRect r;
        QString text;
    };
    // Each entry gives a control's rectangle relative to the dialog; the two fields sit at x 137,
    // level with their labels at x 27.
    const Soll soll[] = {
        {d.GroupBox1(), {7, 0, 228, 101}, QStringLiteral("Position")},
        {d.TextField1(), {137, 25, 80, 22}, QString()},
        {d.Label1(), {27, 27, 100, 20}, QStringLiteral("Postiton X")},
        {d.TextField2(), {137, 59, 80, 22}, QString()},
        {d.Label2(), {27, 59, 100, 20}, QStringLiteral("Postiton Y")},
        {d.Button1(), {7, 113, 87, 22}, QStringLiteral("Übernehmen")},
        {d.Button2(), {155, 113, 80, 22}, QStringLiteral("Abbrechen")},
    };
    for (const Soll& s : soll) {
        ASSERT_NE(s.w, nullptr);
        // Positions in the dialog's coordinates, also inside the group box.
        EXPECT_EQ(QRect(s.w->mapTo(&d, QPoint(0, 0)), s.w->size()), s.r) << s.w->objectName().toStdString();
    }
    EXPECT_EQ(d.GroupBox1()->title(), QStringLiteral("Position"));
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Postiton X"));
    EXPECT_EQ(d.Label2()->text(), QStringLiteral("Postiton Y"));
    EXPECT_EQ(d.Button1()->text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(d.Button2()->text(), QStringLiteral("Abbrechen"));
    // Button1 is the default button, yet Return on a focused Button2 still cancels, as
    // ReturnAppliesAndEscapeCancels checks.
    EXPECT_TRUE(d.Button1()->isDefault());
    EXPECT_FALSE(d.Button2()->isDefault());
    EXPECT_EQ(d.TextField1()->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(d.TextField1()->palette().color(QPalette::Text), QColor(0, 0, 0));
    d.Close();
}

TEST(KnotenBearbeitenFenster, OpeningShowsThePositionInCentimetresWithYUpward)
{
    struct Fall {
        double x, z;
        std::int64_t raster;
        const char* X;
        const char* Y;
    };
    // Shown values carry two decimals: x 50 at Raster 25 gives 50·25/40 = 31.25, and z −10 gives
    // −(−10)·25/40 = 6.25.
    const Fall faelle[] = {
        {120, 80, 100, "300.00", "-200.00"},
        {50, -10, 25, "31.25", "6.25"},
        {80, -120, 50, "100.00", "150.00"},
        {40, 0, 100, "100.00", "0.00"},
    };
    for (const Fall& f : faelle) {
        TestFenster w;
        zweiKnoten(w, f.x, f.z, f.raster);
        KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
        EXPECT_EQ(d.TextField1()->text(), QString::fromUtf8(f.X));
        EXPECT_EQ(d.TextField2()->text(), QString::fromUtf8(f.Y));
        // A valid selection opens without any message.
        EXPECT_TRUE(w.meldungen.empty());
        d.Close();
    }
}

TEST(KnotenBearbeitenFenster, OpeningWithoutASelectedNodeLeavesTheFieldsEmpty)
{
    {
        TestFenster w; // no node table at all
        // Id 0 is selected though there is no table at all, which gives the same no-node message
        // as id −1.
        w.modell().selectedNodeID = 0;
        KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
        // Each failure gives exactly one message, and the dialog is still returned, with empty
        // fields.
        ASSERT_EQ(w.meldungen.size(), 1u);
        EXPECT_EQ(w.meldungen[0], kKeinKnoten);
        EXPECT_TRUE(d.TextField1()->text().isEmpty());
        d.Close();
    }
    {
        TestFenster w;
        zweiKnoten(w, 0, 0);
        // A negative id counts as no selection even though node 0 exists.
        w.modell().selectedNodeID = -1;
        KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
        ASSERT_EQ(w.meldungen.size(), 1u);
        EXPECT_EQ(w.meldungen[0], kKeinKnoten);
        d.Close();
    }
    {
        TestFenster w;
        // With a table present, an id that is not in it gives the other message, kKnotenFehlt.
        w.modell().node = KnotenTabelle{}; // present but empty
        w.modell().selectedNodeID = 0;
        KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
        ASSERT_EQ(w.meldungen.size(), 1u);
        EXPECT_EQ(w.meldungen[0], kKnotenFehlt);
        EXPECT_TRUE(d.TextField2()->text().isEmpty());
        d.Close();
    }
}

TEST(KnotenBearbeitenFenster, ApplyMovesTheNodeRebuildsAndCloses)
{
    TestFenster w;
    Modell& m = w.modell();
    zweiKnoten(w, 0, 0);
    // The undo list size is noted to show that applying adds no undo entry.
    const std::size_t undo = m.UndoListe.size();
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    d.TextField1()->setText(QStringLiteral("250"));
    d.TextField2()->setText(QStringLiteral("80"));
    // 250 and 80 at Raster 100 store x = 250·40/100 = 100 and z = −80·40/100 = −32.
    d.Button1_Pressed();
    EXPECT_TRUE(w.meldungen.empty());
    EXPECT_EQ(m.node->at(0).x, 100.0);
    EXPECT_EQ(m.node->at(0).z, -32.0);
    // Apply leaves the selection at −1; the refusal cases use a kept selection of 0 as the sign
    // that no rebuild ran.
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(m.UndoListe.size(), undo);
    // The member follows the new position: from (100, -32) to (200, 0).
    EXPECT_NEAR(m.beams->at(0).length, std::hypot(100.0, 32.0), 1e-9);
    EXPECT_TRUE(d.geschlossen());
    // Once closed, the next call builds a new dialog instead of returning the old one.
    EXPECT_NE(&KnotenBearbeitenFenster(&w), &d);
}

TEST(KnotenBearbeitenFenster, ValuesOfTheFieldsAreConvertedWithTheGridSize)
{
    struct Fall {
        std::int64_t raster;
        const char* X;
        const char* Y;
        double x, z;
    };
    // Write-back is x = X·40/Raster and z = −Y·40/Raster. A comma counts as the decimal point, and
    // a leading plus, surrounding blanks and a tab are allowed. ",5" reads as 0.5, so z =
    // −0.5·40/100 = −0.2.
    const Fall faelle[] = {
        {100, "250", "-50", 100.0, 20.0},   {25, "31.25", "6.25", 50.0, -10.0}, {50, "0", "-12.5", 0.0, 10.0},
        {100, "12.5", "0", 5.0, 0.0},       {100, "+250", "+80", 100.0, -32.0}, {50, "12,5", "-12,5", 10.0, 10.0},
        {100, " 250 ", "\t-50", 100.0, 20.0}, {100, "-0", ",5", 0.0, -0.2},
    };
    for (const Fall& f : faelle) {
        TestFenster w;
        zweiKnoten(w, 40, 40, f.raster);
        KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
        d.TextField1()->setText(QString::fromUtf8(f.X));
        d.TextField2()->setText(QString::fromUtf8(f.Y));
        d.Button1_Pressed();
        EXPECT_TRUE(w.meldungen.empty()) << f.X;
        EXPECT_DOUBLE_EQ(w.modell().node->at(0).x, f.x) << f.X;
        EXPECT_DOUBLE_EQ(w.modell().node->at(0).z, f.z) << f.Y;
    }
}

TEST(KnotenBearbeitenFenster, BlankOrUnreadableFieldsAreRefusedAndNothingIsWritten)
{
    struct Fall {
        QString X;
        QString Y;
        QString meldung;
    };
    // 400 nines lie beyond the double range.
    const QString riesig = QString(400, QLatin1Char('9'));
    // X is checked before Y, so two empty fields give kX only. −2500000000001 in Y would store z
    // just over 1e12, one unit past the far value FarButDrawableCoordinatesAreTaken accepts.
    const Fall faelle[] = {
        {QString(), QStringLiteral("80"), kX},
        {QStringLiteral("   "), QStringLiteral("80"), kX},
        {QString(), QString(), kX},
        {QStringLiteral("250"), QString(), kZ},
        {riesig, QStringLiteral("80"), kX},
        {QStringLiteral("250"), QStringLiteral("-") + riesig, kZ},
        // Finite, but so far out that the canvas could no longer place a
        // node under the pointer (the view would follow it there).
        {QString(23, QLatin1Char('9')), QStringLiteral("80"), kX},
        {QStringLiteral("250"), QStringLiteral("-2500000000001"), kZ},
        // The whole field must be the number.
        {QStringLiteral("-"), QStringLiteral("80"), kX},
        {QStringLiteral("."), QStringLiteral("80"), kX},
        {QStringLiteral("-."), QStringLiteral("80"), kX},
        {QStringLiteral("1e5x"), QStringLiteral("80"), kX},
        {QStringLiteral("--3"), QStringLiteral("80"), kX},
        {QStringLiteral("250"), QStringLiteral("7abc"), kZ},
        {QStringLiteral("250"), QStringLiteral("1e5"), kZ},
        {QStringLiteral("250"), QStringLiteral("12,5 cm"), kZ},
        {QStringLiteral("1.000,5"), QStringLiteral("80"), kX},
    };
    for (const Fall& f : faelle) {
        TestFenster w;
        Modell& m = w.modell();
        zweiKnoten(w, 40, 40);
        KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
        d.TextField1()->setText(f.X);
        d.TextField2()->setText(f.Y);
        d.Button1_Pressed();
        // Exactly one message is expected; the first eight characters of each field label the
        // failing case.
        ASSERT_EQ(w.meldungen.size(), 1u) << f.X.left(8).toStdString() << "/" << f.Y.left(8).toStdString();
        EXPECT_EQ(w.meldungen[0], f.meldung);
        // Node 0 keeps (40, 40) whichever field was refused.
        EXPECT_EQ(m.node->at(0).x, 40.0);
        EXPECT_EQ(m.node->at(0).z, 40.0);
        // No rebuild ran: the node stays selected.
        EXPECT_EQ(m.selectedNodeID, 0);
        // The dialog closes after the message.
        EXPECT_TRUE(d.geschlossen());
    }
}

TEST(KnotenBearbeitenFenster, FarButDrawableCoordinatesAreTaken)
{
    TestFenster w;
    zweiKnoten(w, 40, 40);
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    // At Raster 100, X 2500000000000 stores x = 2.5e12·40/100 = 1e12, and Y −2500000000000 stores
    // z = +1e12; both are accepted.
    d.TextField1()->setText(QStringLiteral("2500000000000"));
    d.TextField2()->setText(QStringLiteral("-2500000000000"));
    d.Button1_Pressed();
    EXPECT_TRUE(w.meldungen.empty());
    EXPECT_EQ(w.modell().node->at(0).x, 1e12);
    EXPECT_EQ(w.modell().node->at(0).z, 1e12);
}

TEST(KnotenBearbeitenFenster, GridSizeZeroGivesNoInfiniteCoordinate)
{
    TestFenster w;
    // Raster 0 makes every shown value 0.00, and write-back would divide by it.
    zweiKnoten(w, 40, 40, 0);
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    EXPECT_EQ(d.TextField1()->text(), QStringLiteral("0.00"));
    d.TextField1()->setText(QStringLiteral("250"));
    d.Button1_Pressed();
    ASSERT_EQ(w.meldungen.size(), 1u);
    // The refusal names the grid size, and the node keeps its position.
    EXPECT_TRUE(w.meldungen[0].contains(QStringLiteral("Rastergröße")));
    EXPECT_EQ(w.modell().node->at(0).x, 40.0);
    EXPECT_EQ(w.modell().node->at(0).z, 40.0);
}

TEST(KnotenBearbeitenFenster, ApplyWithoutEditingKeepsThePositionToTheShownRounding)
{
    TestFenster w;
    // x 10.001 shows as 25.0025 rounded to 25.00, so applying it unchanged stores 25·40/100 = 10,
    // not 10.001.
    zweiKnoten(w, 10.001, -20);
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    EXPECT_EQ(d.TextField1()->text(), QStringLiteral("25.00"));
    d.Button1_Pressed();
    EXPECT_EQ(w.modell().node->at(0).x, 10.0);
    EXPECT_EQ(w.modell().node->at(0).z, -20.0);
}

TEST(KnotenBearbeitenFenster, CancelLeavesEverythingAndTheNextOpeningShowsTheStoredPosition)
{
    TestFenster w;
    Modell& m = w.modell();
    zweiKnoten(w, 120, 80);
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    // While the dialog is open, a second call returns the same one: one instance per window.
    EXPECT_EQ(&KnotenBearbeitenFenster(&w), &d);
    d.TextField1()->setText(QStringLiteral("5"));
    // Cancel closes without writing and keeps the selection.
    d.Button2_Pressed();
    EXPECT_TRUE(d.geschlossen());
    EXPECT_EQ(m.node->at(0).x, 120.0);
    EXPECT_EQ(m.selectedNodeID, 0);

    KnotenBearbeitenDialog& neu = KnotenBearbeitenFenster(&w);
    EXPECT_NE(&neu, &d);
    // The new dialog shows x 120 as 300.00, not the 5 typed into the cancelled one.
    EXPECT_EQ(neu.TextField1()->text(), QStringLiteral("300.00"));
    // Escape on the dialog and the window manager's close both cancel.
    neu.show();
    test::ereignisse();
    neu.TextField1()->setText(QStringLiteral("5"));
    // close() is the window manager's path; it also writes nothing.
    EXPECT_TRUE(neu.close());
    EXPECT_TRUE(neu.geschlossen());
    EXPECT_EQ(m.node->at(0).x, 120.0);
}

TEST(KnotenBearbeitenFenster, CoordinateFieldsTakeASignedDecimalOnly)
{
    TestFenster w;
    zweiKnoten(w, 0, 0);
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    QLineEdit* x = d.TextField1();
    // Each key is judged against the text it would make.
    x->clear();
    tippe(x, Qt::Key_Minus, QStringLiteral("-"));
    tippe(x, Qt::Key_1, QStringLiteral("1"));
    // A second minus is refused, while the point after the digit is taken.
    tippe(x, Qt::Key_Minus, QStringLiteral("-"));
    tippe(x, Qt::Key_Period, QStringLiteral("."));
    tippe(x, Qt::Key_5, QStringLiteral("5"));
    // Neither a second point, nor a comma once a mark exists, nor the letter e gets in, which
    // leaves -1.5.
    tippe(x, Qt::Key_Period, QStringLiteral("."));
    tippe(x, Qt::Key_Comma, QStringLiteral(","));
    tippe(x, Qt::Key_E, QStringLiteral("e"));
    EXPECT_EQ(x->text(), QStringLiteral("-1.5"));
    tippe(x, Qt::Key_Backspace);
    EXPECT_EQ(x->text(), QStringLiteral("-1."));
    // Shortcuts are the field's own: select all, then a digit replaces all.
    QKeyEvent alles(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(x, &alles);
    EXPECT_EQ(x->selectedText(), QStringLiteral("-1."));
    // A digit typed over the whole selection replaces it, giving 7.
    tippe(x, Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(x->text(), QStringLiteral("7"));
    tippe(x, Qt::Key_Left);
    tippe(x, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(x->text(), QStringLiteral("7"));
    // Once the field is empty, a number may start with its point, giving .5.
    tippe(x, Qt::Key_Backspace);
    tippe(x, Qt::Key_Period, QStringLiteral("."));
    tippe(x, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(x->text(), QStringLiteral(".5"));
    tippe(x, Qt::Key_Backspace);
    tippe(x, Qt::Key_Backspace);
    // A minus goes into the empty field, and a trailing point is kept while the number is still
    // being typed.
    tippe(x, Qt::Key_Minus, QStringLiteral("-"));
    tippe(x, Qt::Key_1, QStringLiteral("1"));
    tippe(x, Qt::Key_Period, QStringLiteral("."));
    EXPECT_EQ(x->text(), QStringLiteral("-1."));
    d.Close();
}

TEST(KnotenBearbeitenFenster, TheCommaKeyTypesTheDecimalPoint)
{
    TestFenster w;
    zweiKnoten(w, 0, 0);
    KnotenBearbeitenDialog& d = KnotenBearbeitenFenster(&w);
    QLineEdit* y = d.TextField2();
    y->clear();
    tippe(y, Qt::Key_Minus, QStringLiteral("-"));
    tippe(y, Qt::Key_1, QStringLiteral("1"));
    tippe(y, Qt::Key_2, QStringLiteral("2"));
    // The comma key is stored as a point, so the field reads -12. and then -12.5.
    tippe(y, Qt::Key_Comma, QStringLiteral(","));
    tippe(y, Qt::Key_5, QStringLiteral("5"));
    // A second mark of either kind is swallowed.
    tippe(y, Qt::Key_Comma, QStringLiteral(","));
    tippe(y, Qt::Key_Period, QStringLiteral("."));
    EXPECT_EQ(y->text(), QStringLiteral("-12.5"));
    d.TextField1()->setText(QStringLiteral("100"));
    // −12.5 at Raster 100 stores z = 12.5·40/100 = 5, and X 100 stores 40.
    d.Button1_Pressed();
    EXPECT_TRUE(w.meldungen.empty());
    EXPECT_EQ(w.modell().node->at(0).x, 40.0);
    EXPECT_EQ(w.modell().node->at(0).z, 5.0);
}

TEST(KnotenBearbeitenFenster, TabAndShiftTabMoveAmongTheFieldsAndTheButtons)
{
    TestFenster w;
    zweiKnoten(w, 40, 0);
    KnotenBearbeitenDialog& d = gezeigt(w);
    ASSERT_EQ(d.focusWidget(), d.TextField1());
    const QString tab = QString(QChar(9));
    // Tab order runs X field, Y field, Übernehmen, Abbrechen, then wraps to the X field; Shift+Tab
    // walks it backward.
    QWidget* vor[] = {d.TextField2(), d.Button1(), d.Button2(), d.TextField1()};
    for (QWidget* ziel : vor) {
        tippe(d.focusWidget(), Qt::Key_Tab, tab);
        EXPECT_EQ(d.focusWidget(), ziel) << ziel->objectName().toStdString();
    }
    QWidget* zurueck[] = {d.Button2(), d.Button1(), d.TextField2(), d.TextField1()};
    for (QWidget* ziel : zurueck) {
        // Qt reports Shift+Tab as Backtab with the Shift modifier.
        tippe(d.focusWidget(), Qt::Key_Backtab, QString(), Qt::ShiftModifier);
        EXPECT_EQ(d.focusWidget(), ziel) << ziel->objectName().toStdString();
    }
    // Tab types nothing into a field.
    EXPECT_EQ(d.TextField1()->text(), QStringLiteral("100.00"));
    EXPECT_EQ(d.TextField2()->text(), QStringLiteral("0.00"));
    // Tabbing neither applies nor cancels.
    EXPECT_FALSE(d.geschlossen());
    d.Close();
}

TEST(KnotenBearbeitenFenster, ReturnAppliesAndEscapeCancels)
{
    const QString cr = QString(QChar(13));
    const QString esc = QString(QChar(27));
    {
        // Return in either field applies what the fields hold.
        TestFenster w;
        zweiKnoten(w, 0, 0);
        KnotenBearbeitenDialog& d = gezeigt(w);
        d.TextField1()->setText(QStringLiteral("250"));
        d.TextField2()->setText(QStringLiteral("80"));
        // Return in the Y field applies both fields.
        tippe(d.TextField2(), Qt::Key_Return, cr);
        EXPECT_TRUE(d.geschlossen());
        EXPECT_EQ(w.modell().node->at(0).x, 100.0);
        EXPECT_EQ(w.modell().node->at(0).z, -32.0);
    }
    {
        // Enter on the keypad as well.
        TestFenster w;
        zweiKnoten(w, 0, 0);
        KnotenBearbeitenDialog& d = gezeigt(w);
        d.TextField1()->setText(QStringLiteral("100"));
        // X 100 stores 40.
        tippe(d.TextField1(), Qt::Key_Enter, cr, Qt::KeypadModifier);
        EXPECT_TRUE(d.geschlossen());
        EXPECT_EQ(w.modell().node->at(0).x, 40.0);
    }
    {
        // Escape in a field cancels: nothing is written.
        TestFenster w;
        zweiKnoten(w, 0, 0);
        KnotenBearbeitenDialog& d = gezeigt(w);
        d.TextField1()->setText(QStringLiteral("250"));
        tippe(d.TextField1(), Qt::Key_Escape, esc);
        EXPECT_TRUE(d.geschlossen());
        EXPECT_EQ(w.modell().node->at(0).x, 0.0);
        // The selection staying at 0 shows that no rebuild ran.
        EXPECT_EQ(w.modell().selectedNodeID, 0);
    }
    {
        // Tabbed onto "Abbrechen", Return presses it; on "Übernehmen", that one.
        TestFenster w;
        zweiKnoten(w, 0, 0);
        KnotenBearbeitenDialog& d = gezeigt(w);
        d.TextField1()->setText(QStringLiteral("250"));
        d.Button2()->setFocus();
        // Return on the focused Abbrechen button cancels, although Übernehmen is the default.
        tippe(d.Button2(), Qt::Key_Return, cr);
        EXPECT_TRUE(d.geschlossen());
        EXPECT_EQ(w.modell().node->at(0).x, 0.0);
    }
    {
        TestFenster w;
        zweiKnoten(w, 0, 0);
        KnotenBearbeitenDialog& d = gezeigt(w);
        d.TextField1()->setText(QStringLiteral("250"));
        d.Button1()->setFocus();
        tippe(d.Button1(), Qt::Key_Return, cr);
        EXPECT_TRUE(d.geschlossen());
        EXPECT_EQ(w.modell().node->at(0).x, 100.0);
    }
}

TEST(KnotenBearbeitenFenster, RefusalMessagesStandOverTheDialog)
{
    // MeldungsFenster also records the parent widget of each message in eltern.
    MeldungsFenster w;
    zweiKnoten(w, 40, 40);
    KnotenBearbeitenDialog& d = gezeigt(w);
    d.TextField1()->setText(QStringLiteral("1e5x"));
    tippe(d.TextField1(), Qt::Key_Return, QString(QChar(13)));
    ASSERT_EQ(w.meldungen.size(), 1u);
    EXPECT_EQ(w.meldungen[0], kX);
    ASSERT_EQ(w.eltern.size(), 1u);
    // The refusal is parented to the dialog, not the main window, and MeldungsEltern is null again
    // afterwards.
    EXPECT_EQ(w.eltern[0], static_cast<QWidget*>(&d));
    EXPECT_TRUE(w.MeldungsEltern.isNull());
    EXPECT_EQ(w.modell().node->at(0).x, 40.0);
}

TEST(KnotenBearbeitenFenster, EntryPointShowsTheDialogModallyAndWaits)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    zweiKnoten(w, 0, 0);
    bool gesehen = false;
    // ZeigeKnotenBearbeitenFenster runs the dialog modally and returns only when it closes, so the
    // timer callback, which runs inside that wait, is where the test acts on it.
    QTimer::singleShot(0, [&] {
        // Called without an argument, it returns the dialog the window has open.
        KnotenBearbeitenDialog& d = KnotenBearbeitenFenster();
        gesehen = d.isVisible() && d.isModal() && d.parentWidget() == &w;
        EXPECT_EQ(d.TextField1()->text(), QStringLiteral("0.00"));
        d.TextField1()->setText(QStringLiteral("100"));
        d.TextField2()->setText(QStringLiteral("-100"));
        // Clicking Übernehmen with 100 and −100 stores (40, 40) and ends the modal wait.
        d.Button1()->click();
    });
    w.ZeigeKnotenBearbeitenFenster();
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(w.modell().node->at(0).x, 40.0);
    EXPECT_EQ(w.modell().node->at(0).z, 40.0);
}

// Opened as the node menu opens it, the dialog has the X value selected:
// "-250" typed and Return, all sent where the keyboard's keys go, place the
// node 250 cm left of the origin.
TEST(KnotenBearbeitenFenster, AMinusTypedOverTheSelectedValueAtOpeningIsKept)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    zweiKnoten(w, 40, 0);
    QString ausgewaehlt;
    QWidget* fokus = nullptr;
    QTimer::singleShot(0, [&] {
        KnotenBearbeitenDialog& d = KnotenBearbeitenFenster();
        // Waits up to 3000 for the X field to take focus. If it never does, closing the dialog
        // ends the modal call, so the test fails at the fokus check instead of hanging.
        if (!test::warteBis([&] { return QApplication::focusWidget() == d.TextField1(); }, 3000))
            return d.Close();
        fokus = QApplication::focusWidget();
        // The X value is selected on opening, so the typed keys replace it.
        ausgewaehlt = d.TextField1()->selectedText();
        test::TippeAmFokus(QStringLiteral("-250"));
        test::TasteAmFokus(Qt::Key_Return, QString(QChar(13)));
    });
    w.ZeigeKnotenBearbeitenFenster();
    ASSERT_NE(fokus, nullptr);
    EXPECT_EQ(ausgewaehlt, QStringLiteral("100.00"));
    EXPECT_TRUE(w.meldungen.empty());
    // −250 stores x = −250·40/100 = −100; z stays 0 from Y 0.00.
    EXPECT_EQ(w.modell().node->at(0).x, -100.0);
    EXPECT_EQ(w.modell().node->at(0).z, 0.0);
}

// Keys typed over a selection, as a user types them: a click into the
// field, Ctrl+A, the keys and Return, all to the focus widget. Each key is
// judged against the text it will make.
TEST(KnotenBearbeitenFenster, TypedOverASelectionTheKeysMakeTheValue)
{
    struct Fall {
        const char* vorher;
        const char* getippt;
        double X; // the stored position in cm
    };
    // A key is judged against the text it makes after replacing the selection: a minus typed over
    // all of -3 lands at the start, and "1-2.5." yields 12.5 once the later minus and the second
    // point are dropped.
    const Fall faelle[] = {
        {"0.00", "-250", -250},
        {"12.5", ".75", 0.75},
        {"12.5", ",5", 0.5},
        {"-", "7", 7},
        {"-3", "-8", -8},
        {"300.00", "1-2.5.", 12.5}, // a later "-" and a second "." are still refused
    };
    for (const Fall& f : faelle) {
        TestFenster w;
        zweiKnoten(w, 0, 0);
        KnotenBearbeitenDialog& d = gezeigt(w);
        // setText does not pass through the key filter, so a lone "-" can be the starting text.
        d.TextField1()->setText(QString::fromLatin1(f.vorher));
        ASSERT_TRUE(test::KlickeHinein(d.TextField1())) << f.getippt;
        ASSERT_EQ(QApplication::focusWidget(), d.TextField1()) << f.getippt;
        test::AllesAuswaehlenAmFokus();
        ASSERT_EQ(d.TextField1()->selectedText(), QString::fromLatin1(f.vorher));
        test::TippeAmFokus(QString::fromLatin1(f.getippt));
        test::TasteAmFokus(Qt::Key_Return, QString(QChar(13)));
        EXPECT_TRUE(d.geschlossen()) << f.getippt;
        EXPECT_TRUE(w.meldungen.empty()) << f.getippt;
        // The expected x turns the centimetres back with the model's grid size at the default
        // Raster 100.
        EXPECT_DOUBLE_EQ(w.modell().node->at(0).x, f.X * Modell::GRID_SIZE / 100.0) << f.getippt;
    }
}

// A minus goes in only at the start: clicked before the digits it makes the
// value negative, clicked after them it is refused.
TEST(KnotenBearbeitenFenster, AMinusGoesInAtTheStartOnly)
{
    TestFenster w;
    zweiKnoten(w, 0, 0);
    KnotenBearbeitenDialog& d = gezeigt(w);
    QLineEdit* y = d.TextField2();
    y->setText(QStringLiteral("80"));
    ASSERT_TRUE(test::KlickeHinein(y));
    // With the cursor after both digits, the minus is refused.
    y->setCursorPosition(2);
    test::TippeAmFokus(QStringLiteral("-"));
    EXPECT_EQ(y->text(), QStringLiteral("80"));
    y->setCursorPosition(0);
    // At the start the first minus goes in and the second is refused, giving -80.
    test::TippeAmFokus(QStringLiteral("--"));
    EXPECT_EQ(y->text(), QStringLiteral("-80"));
    // Escape then cancels, so z stays 0.
    test::TasteAmFokus(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_TRUE(d.geschlossen());
    EXPECT_EQ(w.modell().node->at(0).z, 0.0);
}

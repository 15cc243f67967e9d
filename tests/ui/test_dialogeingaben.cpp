// Reading typed numbers, the key filters, the fixed number patterns, the
// grid points, direction and component box of a drawn arrow, and the
// centimetre positions of the edit node dialog.
#include "ui/DialogEingaben.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

using namespace vantrel;

namespace {

// Backspace, Return, Escape and Tab as their ASCII control characters (8, 13, 27, 9). Tastentext
// returns these for the editing keys, and the key filters take them as the typed text.
const QString BS = QString(QChar(8));
const QString CR = QString(QChar(13));
const QString ESC = QString(QChar(27));
const QString TAB = QString(QChar(9));

} // namespace

// Each text is read twice: once for a field that allows a sign, once for one that does not.
// Surrounding whitespace is dropped. One mark of either kind and ASCII digits are accepted;
// exponents, grouping, hex, inf and nan are not. A sign, even "+", makes the text no number in the
// unsigned mode, and a lone mark or sign is no number in either mode.
TEST(LeseZahl, TheWholeTextIsOneNumberWithPointOrComma)
{
    // One input text with the value expected in each reading mode; an empty optional means the
    // text is rejected.
    struct Fall {
        const char* text;
        std::optional<double> mitVorzeichen; // coordinate fields
        std::optional<double> ohneVorzeichen; // magnitude and angle fields
    };
    // The expected result for a rejected text.
    const std::optional<double> keine;
    const Fall faelle[] = {
        {"+250", 250.0, keine},
        {"-12,5", -12.5, keine},
        {"12.5", 12.5, 12.5},
        {"12,5", 12.5, 12.5},
        {"12", 12.0, 12.0},
        {".5", 0.5, 0.5},
        {",5", 0.5, 0.5},
        {"5.", 5.0, 5.0},
        {"007", 7.0, 7.0},
        {"  2.5  ", 2.5, 2.5},
        {"\t-3\n", -3.0, keine},
        {"-.5", -0.5, keine},
        {"0", 0.0, 0.0},
        {"-0", 0.0, keine},
        {"1e5x", keine, keine},
        {"1e5", keine, keine},
        {"--3", keine, keine},
        {"+-3", keine, keine},
        {"", keine, keine},
        {"   ", keine, keine},
        {".", keine, keine},
        {",", keine, keine},
        {"-", keine, keine},
        {"+", keine, keine},
        {"-.", keine, keine},
        {"abc", keine, keine},
        {"12.5abc", keine, keine},
        {"12,5 cm", keine, keine},
        {"1.2.3", keine, keine},
        {"1,2.3", keine, keine},
        {"1 000", keine, keine},
        {"1'000", keine, keine},
        {"0x10", keine, keine},
        {"inf", keine, keine},
        {"nan", keine, keine},
        {"\xd9\xa3", keine, keine}, // an Arabic-Indic three is no digit here
    };
    // The message names the text and the mode, so a failing case is found without counting rows.
    for (const Fall& f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        EXPECT_EQ(LeseZahl(text, true), f.mitVorzeichen) << "\"" << f.text << "\" with sign";
        EXPECT_EQ(LeseZahl(text, false), f.ohneVorzeichen) << "\"" << f.text << "\" without sign";
    }
    // "-0" reads as a zero; which zero does not matter to any field.
    EXPECT_EQ(*LeseZahl(QStringLiteral("-0"), true), 0.0);
}

// Range limits: values beyond double range fail, while values below its precision collapse to
// zero.
TEST(LeseZahl, TooManyDigitsAreNoNumberAndTinyFractionsAreZero)
{
    // Four hundred nines is about 10^400, far above the largest double (about 1.8e308), so reading
    // it overflows and yields no value.
    const QString gross = QString(400, QLatin1Char('9'));
    EXPECT_FALSE(LeseZahl(gross, true).has_value());
    EXPECT_FALSE(LeseZahl(QStringLiteral("-") + gross, true).has_value());
    EXPECT_FALSE(LeseZahl(gross + QStringLiteral(",5"), false).has_value());
    // A fraction far below the smallest double reads as 0.
    EXPECT_EQ(LeseZahl(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1"), false), 0.0);
    // Long but representable.
    EXPECT_DOUBLE_EQ(*LeseZahl(QStringLiteral("1") + QString(300, QLatin1Char('0')), false), 1e300);
}

TEST(LeseZahl, PointAndCommaWhateverTheLocale)
{
    // Kept so the default locale can be put back at the end, and later tests do not run under
    // German settings.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null when the German locale is not installed. The C locale then stays
    // unchanged, and the restore below is skipped.
    const char* c = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(LeseZahl(QStringLiteral("2.5"), false), 2.5);
    EXPECT_EQ(LeseZahl(QStringLiteral("2,5"), false), 2.5);
    // No digit grouping in either convention.
    EXPECT_FALSE(LeseZahl(QStringLiteral("1.000,5"), false).has_value());
    EXPECT_FALSE(LeseZahl(QStringLiteral("1,000.5"), false).has_value());
    EXPECT_EQ(FormatiereFest(2.5, 2), QStringLiteral("2.50"));
    // Restores the C numeric locale only if it was actually switched above.
    if (c)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(vorher);
}

// The filter returns true when the key is swallowed. Each case gives the key's text and the
// field's text before the key. Digits, one decimal mark of either kind, and the four editing
// characters pass. Signs, letters, space, DEL and the empty text that non-character keys produce
// are swallowed.
TEST(Kraftfeldfilter, DigitsOneDecimalMarkAndFourEditingKeysPass)
{
    struct Fall {
        QString taste;
        QString text;
        bool geschluckt;
    };
    const Fall faelle[] = {
        {QStringLiteral("0"), QString(), false},
        {QStringLiteral("9"), QStringLiteral("12.5"), false},
        {QStringLiteral("."), QString(), false},
        {QStringLiteral("."), QStringLiteral("12"), false},
        {QStringLiteral("."), QStringLiteral("12.5"), true},
        {QStringLiteral("."), QStringLiteral("."), true},
        {BS, QStringLiteral("12.5"), false},
        {CR, QStringLiteral("1"), false},
        {ESC, QString(), false},
        {TAB, QStringLiteral("1"), false},
        {QStringLiteral("-"), QString(), true},
        {QStringLiteral("+"), QString(), true},
        // "," is the decimal mark as well; one mark of either kind.
        {QStringLiteral(","), QStringLiteral("1"), false},
        {QStringLiteral(","), QString(), false},
        {QStringLiteral(","), QStringLiteral("1.5"), true},
        {QStringLiteral("."), QStringLiteral("1,5"), true},
        {QStringLiteral(","), QStringLiteral("1,5"), true},
        {QStringLiteral("e"), QStringLiteral("1"), true},
        {QStringLiteral(" "), QString(), true},
        {QString(), QString(), true}, // cursor keys, forward delete
        {QString(QChar(127)), QString(), true},
    };
    // Each key is judged against its field text; the message names both.
    for (const Fall& f : faelle)
        EXPECT_EQ(KraftfeldTasteSchlucken(f.taste, f.text), f.geschluckt)
            << "key " << f.taste.toStdString() << " in \"" << f.text.toStdString() << "\"";
}

// Like the magnitude filter, but a minus is allowed into an empty field. A multi-character key is
// treated differently: "-5" is swallowed even into an empty field, while a single "-" passes.
TEST(Koordinatenfeldfilter, DigitsOneDecimalMarkBackspaceALeadingMinusAndTheDialogKeysPass)
{
    struct Fall {
        QString taste;
        QString text;
        bool geschluckt;
    };
    const Fall faelle[] = {
        {QStringLiteral("5"), QStringLiteral("-12"), false},
        {QStringLiteral("0"), QStringLiteral("300.00"), false},
        {QStringLiteral("."), QString(), false},
        {QStringLiteral("."), QStringLiteral("-"), false},
        {QStringLiteral("."), QStringLiteral("300.00"), true},
        {BS, QStringLiteral("300.00"), false},
        {QStringLiteral("-"), QString(), false},
        {QStringLiteral("-"), QStringLiteral("3"), true},
        // Return applies, Escape cancels, Tab moves on (Shift+Tab comes as Tab).
        {CR, QString(), false},
        {TAB, QStringLiteral("300.00"), false},
        {ESC, QStringLiteral("-"), false},
        {QStringLiteral("+"), QString(), true},
        {QStringLiteral(","), QString(), false},
        {QStringLiteral(","), QStringLiteral("-3"), false},
        {QStringLiteral(","), QStringLiteral("300.00"), true},
        {QStringLiteral("."), QStringLiteral("12,5"), true},
        {QString(QChar(127)), QString(), true}, // forward delete
        {QStringLiteral("a"), QString(), true},
        {QString(), QString(), true},
        // Several characters at once are compared as a whole text.
        {QStringLiteral("12"), QString(), false},
        {QStringLiteral("9"), QString(), false},
        {QStringLiteral("9x"), QString(), true},
        {QStringLiteral("-5"), QString(), true},
    };
    // The cursor at the end of the text, nothing selected.
    for (const Fall& f : faelle)
        EXPECT_EQ(KoordinatenfeldTasteSchlucken(f.taste, Tippstelle{f.text, f.text.size()}), f.geschluckt)
            << "key " << f.taste.toStdString() << " in \"" << f.text.toStdString() << "\"";
}

// The filter judges the text as the key meets it: a selection, which the
// key replaces, is gone, and a sign goes in only at the start.
TEST(Koordinatenfeldfilter, ASignAtTheStartAndAMarkOverASelectedOnePass)
{
    // text is the field with its selection already removed; position is where the cursor, and so
    // the key, stands in that text.
    struct Fall {
        const char* taste;
        const char* text; // the field's text without its selection
        qsizetype position;
        bool geschluckt;
    };
    // The comments give the original field content and selection from which each text and position
    // come.
    const Fall faelle[] = {
        {"-", "", 0, false},      // "0.00" all selected
        {"-", "250", 0, false},   // the cursor before the digits
        {"-", "250", 1, true},
        {"-", "250", 3, true},
        {"-", "-250", 0, true},   // one sign only
        {"-", "+250", 0, true},
        {"-", "50", 0, false},    // "-2" selected in "-250"
        {".", "12", 2, false},    // ".5" selected in "12.5"
        {".", "125", 2, false},
        {",", "", 0, false},      // "12.5" all selected
        {".", "12.", 0, true},    // "5" selected: the mark stays
        {"7", "", 0, false},      // "-" selected
        {"7", "-", 0, false},     // a digit before a sign still passes
    };
    // The message gives key, position and text, because the same key and text can pass or fail
    // depending on position.
    for (const Fall& f : faelle)
        EXPECT_EQ(KoordinatenfeldTasteSchlucken(QString::fromLatin1(f.taste),
                                                Tippstelle{QString::fromLatin1(f.text), f.position}),
                  f.geschluckt)
            << "key " << f.taste << " at " << f.position << " in \"" << f.text << "\"";
}

TEST(Tippstelle, TheSelectionIsTakenOutAndTheCursorMarksThePlace)
{
    // With no selection, the text stays whole and the position is the cursor's.
    QLineEdit feld(QStringLiteral("-12.5"));
    feld.setCursorPosition(3);
    Tippstelle s = TippstelleIn(feld);
    EXPECT_EQ(s.text, QStringLiteral("-12.5"));
    EXPECT_EQ(s.position, 3);
    // Selecting 3..5 takes out ".5", leaving "-12", with the position at the selection's start, 3.
    feld.setSelection(3, 2); // ".5"
    s = TippstelleIn(feld);
    EXPECT_EQ(s.text, QStringLiteral("-12"));
    EXPECT_EQ(s.position, 3);
    // A negative length selects leftward from 3, that is 0..3. The position is still the start of
    // the removed range, 0, not the cursor end.
    feld.setSelection(3, -3); // "-12", selected from right to left
    s = TippstelleIn(feld);
    EXPECT_EQ(s.text, QStringLiteral(".5"));
    EXPECT_EQ(s.position, 0);
    feld.selectAll();
    s = TippstelleIn(feld);
    EXPECT_EQ(s.text, QString());
    EXPECT_EQ(s.position, 0);
}

// Editing keys map to control characters, so the filters can judge them like typed text.
TEST(Tastentext, EditingKeysBecomeTheirControlCharacters)
{
    EXPECT_EQ(Tastentext(QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier)), BS);
    // The keypad Enter key maps to CR like Return, so both confirm the dialog.
    EXPECT_EQ(Tastentext(QKeyEvent(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier)), CR);
    EXPECT_EQ(Tastentext(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)), ESC);
    // Shift+Tab arrives as Backtab and maps to the same TAB as Tab.
    EXPECT_EQ(Tastentext(QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier)), TAB);
    // Cursor keys give an empty text, which both filters swallow.
    EXPECT_EQ(Tastentext(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier)), QString());
    EXPECT_EQ(Tastentext(QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"))),
              QStringLiteral("7"));
}

// Control or Meta with a key counts as a shortcut, as does Ctrl+Alt with no text. Ctrl+Alt that
// yields a printable character, as AltGr does, is typed text.
TEST(Kurzbefehl, ControlKeysAreShortcutsButAltGrCharactersAreTyped)
{
    const auto taste = [](Qt::Key key, Qt::KeyboardModifiers mod, const char* text) {
        return IstKurzbefehl(QKeyEvent(QEvent::KeyPress, key, mod, QString::fromUtf8(text)));
    };
    EXPECT_TRUE(taste(Qt::Key_A, Qt::ControlModifier, "\x01"));
    EXPECT_TRUE(taste(Qt::Key_V, Qt::ControlModifier, "\x16"));
    EXPECT_TRUE(taste(Qt::Key_Z, Qt::MetaModifier, ""));
    EXPECT_TRUE(taste(Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, ""));
    EXPECT_FALSE(taste(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@"));
    EXPECT_FALSE(taste(Qt::Key_7, Qt::NoModifier, "7"));
}

TEST(FormatiereFest, FixedDecimalsPointNoGroupingNoNegativeZero)
{
    EXPECT_EQ(FormatiereFest(180.0, 6), QStringLiteral("180.000000"));
    EXPECT_EQ(FormatiereFest(0.0, 6), QStringLiteral("0.000000"));
    // 206.56505117707798 rounds at the sixth decimal to 206.565051.
    EXPECT_EQ(FormatiereFest(206.56505117707798, 6), QStringLiteral("206.565051"));
    EXPECT_EQ(FormatiereFest(-0.0, 2), QStringLiteral("0.00"));
    EXPECT_EQ(FormatiereFest(-0.004, 2), QStringLiteral("0.00"));
    EXPECT_EQ(FormatiereFest(-12.5, 2), QStringLiteral("-12.50"));
    EXPECT_EQ(FormatiereFest(1234567.891, 2), QStringLiteral("1234567.89"));
    EXPECT_EQ(FormatiereFest(0.5, 1), QStringLiteral("0.5"));
}

TEST(Gitter, SnapsToTheNearestMultipleAfterCuttingTowardZero)
{
    // Nearest multiple of 40: 29/40 = 0.725 rounds to 1, giving 40; 59/40 = 1.475 rounds to 1;
    // 61/40 = 1.525 rounds to 2, giving 80. Negative values mirror this.
    const std::pair<double, double> snap[] = {{19, 0}, {29, 40}, {59, 40}, {61, 80}, {-29, -40}, {-19, 0}};
    for (auto [wert, ziel] : snap)
        EXPECT_EQ(SnapToGrid(wert, 40.0), ziel) << wert;
    // Pointer minus offset cut toward zero first: 99.5 -> 99, 59.5 -> 59.
    EXPECT_EQ(Gitterkoordinate(100, 0.5, 40.0), 80.0);
    // 59/40 = 1.475 rounds to 1, giving 40.
    EXPECT_EQ(Gitterkoordinate(60, 0.5, 40.0), 40.0);
    // -19.5 -> -19 -> 0 and 19.5 -> 19 -> 0 (not -20 / 20, which would round away).
    EXPECT_EQ(Gitterkoordinate(-19, 0.5, 40.0), 0.0);
    // The cut toward zero happens before snapping; that keeps both results at 0.
    EXPECT_EQ(Gitterkoordinate(20, 0.5, 40.0), 0.0);
    // The worked press and release of the gestures.
    EXPECT_EQ(Gitterkoordinate(90, 0.5, 40.0), 80.0);
    // 10 - 0.5 = 9.5, cut to 9; 9/40 = 0.225 rounds to 0.
    EXPECT_EQ(Gitterkoordinate(10, 0.5, 40.0), 0.0);
}

// The angle is that of the vector from the second point to the first, with z taken downward, so it
// grows counterclockwise. For (0,0) and (80,-40) the vector is (-80, 40 in z); upward that is y =
// -40, so atan2(-40, -80) gives 206.565°. The length is sqrt(80² + 40²) = sqrt(8000). theta is the
// same angle in radians, in [0, 2π).
TEST(MissPfeil, DirectionFromHeadToTailCounterClockwiseUpPositive)
{
    struct Fall {
        double ex, ez, grad, laenge;
    };
    const Fall faelle[] = {
        {40, 0, 180.0, 40.0},
        {-40, 0, 0.0, 40.0},
        {0, 40, 90.0, 40.0},
        {0, -40, 270.0, 40.0},
        {40, 40, 135.0, 40.0 * std::sqrt(2.0)},
        {80, -40, 206.56505117707798, std::sqrt(8000.0)},
    };
    // Each case starts at the origin; only the second point varies.
    for (const Fall& f : faelle) {
        const Pfeilmass p = MissPfeil(0, 0, f.ex, f.ez);
        EXPECT_NEAR(p.grad, f.grad, 1e-9) << f.ex << "," << f.ez;
        EXPECT_NEAR(p.laenge, f.laenge, 1e-9);
        EXPECT_GE(p.theta, 0.0);
        EXPECT_LT(p.theta, 2 * 3.141592653589793);
    }
    // From (0, 40) up to (0, 0).
    EXPECT_NEAR(MissPfeil(0, 40, 0, 0).grad, 270.0, 1e-9);
    // Worked example of the gestures: (40, 40) to (80, 0).
    EXPECT_NEAR(MissPfeil(40, 40, 80, 0).grad, 225.0, 1e-9);
    // A record of zero length: no direction.
    EXPECT_EQ(MissPfeil(0, 0, 0, 0).grad, 0.0);
    // The measured angles as the fixed six-decimal pattern prints them.
    EXPECT_EQ(FormatiereFest(MissPfeil(0, 0, 40, 0).grad, 6), QStringLiteral("180.000000"));
    EXPECT_EQ(FormatiereFest(MissPfeil(0, 0, 80, -40).grad, 6), QStringLiteral("206.565051"));
}

// Typed angles map into [0, 360): 450 gives 90 and -90 gives 270. Multiples of 360 give a
// non-negative 0.
TEST(Richtung, TypedDegreesComeIntoTheRangeOfAForceAngle)
{
    const std::pair<double, double> faelle[] = {{0, 0},     {90, 90},   {359.5, 359.5}, {360, 0},
                                                {450, 90},  {720, 0},   {-90, 270},     {-360, 0},
                                                {1e-300, 1e-300}};
    // Besides the value, the sign bit is checked, so -360 must come out as +0, not -0.
    for (auto [grad, soll] : faelle) {
        EXPECT_EQ(NormiereRichtung(grad), soll) << grad;
        EXPECT_FALSE(std::signbit(NormiereRichtung(grad))) << grad;
    }
    // -1e-300 + 360 rounds to exactly 360 in double, so the result is only required to stay below
    // 360.
    EXPECT_LT(NormiereRichtung(-1e-300), 360.0);
}

// PfeilSchaftende gives the point from which MissPfeil, measured toward the given point, returns
// the typed angle. From (40,80) at 0° and length 120, the tail is (160,80); the vector (120, 0)
// points along +x, which is 0°.
TEST(Richtung, TheTailOfATypedDirectionGivesThatDirectionBack)
{
    // The quarter directions land on whole points, like a drawn arrow.
    struct Fall {
        double grad, sx, sz;
    };
    const Fall faelle[] = {{0, 160, 80}, {90, 40, -40}, {180, -80, 80}, {270, 40, 200}, {135, -40, 0}};
    for (const Fall& f : faelle) {
        // At 135°, a length of 80√2 puts the tail on the whole point (-40,0); the other cases use
        // 120.
        const double laenge = f.grad == 135 ? 80 * std::sqrt(2.0) : 120;
        const Pfeilende s = PfeilSchaftende(40, 80, laenge, f.grad);
        EXPECT_NEAR(s.x, f.sx, 1e-9) << f.grad;
        EXPECT_NEAR(s.z, f.sz, 1e-9) << f.grad;
        // Only the quarter directions are compared exactly and fed back with exact equality. The
        // 135° point involves sqrt and trigonometry, so it is only checked within 1e-9.
        if (f.grad != 135) {
            EXPECT_EQ(s.x, f.sx) << f.grad;
            EXPECT_EQ(s.z, f.sz) << f.grad;
            EXPECT_EQ(MissPfeil(s.x, s.z, 40, 80).grad, f.grad);
        }
    }
    // A sweep in 17.25° steps checks the round trip of angle and length within 1e-9.
    for (double grad = 0.5; grad < 360; grad += 17.25) {
        const Pfeilende s = PfeilSchaftende(0, 0, 120, grad);
        EXPECT_NEAR(MissPfeil(s.x, s.z, 0, 0).grad, grad, 1e-9) << grad;
        EXPECT_NEAR(MissPfeil(s.x, s.z, 0, 0).laenge, 120, 1e-9) << grad;
    }
}

TEST(Komponentenkasten, BoundingBoxAndSignedCellCounts)
{
    // From (40,80) to (160,0): left = min x = 40, top = min z = 0, width 120, height 80. The x
    // count is +120/40 = 3. The z count is +2, because z fell by 80 and upward counts positive.
    const Komponentenkasten k = BerechneKomponentenkasten(40, 80, 160, 0, 0, 0, 40.0);
    EXPECT_EQ(k.left, 40.0);
    EXPECT_EQ(k.top, 0.0);
    EXPECT_EQ(k.width, 120.0);
    EXPECT_EQ(k.height, 80.0);
    EXPECT_EQ(ZahlText(k.zahlX), QStringLiteral("3"));
    EXPECT_EQ(ZahlText(k.zahlZ), QStringLiteral("2"));

    // The same box with its points swapped: the corners stay, and both counts flip sign.
    const Komponentenkasten r = BerechneKomponentenkasten(160, 0, 40, 80, 0, 0, 40.0);
    EXPECT_EQ(r.left, 40.0);
    EXPECT_EQ(r.top, 0.0);
    EXPECT_EQ(r.width, 120.0);
    EXPECT_EQ(r.height, 80.0);
    EXPECT_EQ(ZahlText(r.zahlX), QStringLiteral("-3"));
    EXPECT_EQ(ZahlText(r.zahlZ), QStringLiteral("-2"));
    EXPECT_LT(r.zahlX, 0);

    // (0, 0) to (80, -40): corners (0, -40) and (80, 0), labels 2 and 1.
    const Komponentenkasten b = BerechneKomponentenkasten(0, 0, 80, -40, 0, 0, 40.0);
    EXPECT_EQ(b.left, 0.0);
    EXPECT_EQ(b.top, -40.0);
    EXPECT_EQ(b.left + b.width, 80.0);
    EXPECT_EQ(b.top + b.height, 0.0);
    EXPECT_EQ(ZahlText(b.zahlX), QStringLiteral("2"));
    EXPECT_EQ(ZahlText(b.zahlZ), QStringLiteral("1"));

    // A vertical arrow: width 0, count 0 in black (never "-0").
    const Komponentenkasten v = BerechneKomponentenkasten(40, 0, 40, 80, 0, 0, 40.0);
    EXPECT_EQ(v.width, 0.0);
    EXPECT_EQ(ZahlText(v.zahlX), QStringLiteral("0"));
    EXPECT_FALSE(std::signbit(v.zahlX));
    EXPECT_EQ(ZahlText(v.zahlZ), QStringLiteral("-2"));

    // Counts off the grid are cut toward zero; -0.5 cells shows 0 in black.
    EXPECT_EQ(ZahlText(BerechneKomponentenkasten(0, 0, 116, 0, 0, 0, 40.0).zahlX), QStringLiteral("2"));
    EXPECT_EQ(ZahlText(BerechneKomponentenkasten(0, 0, -116, 0, 0, 0, 40.0).zahlX), QStringLiteral("-2"));
    // -20/40 = -0.5, cut toward zero, gives 0, which must not count as negative.
    const Komponentenkasten halb = BerechneKomponentenkasten(0, 0, -20, 0, 0, 0, 40.0);
    EXPECT_EQ(ZahlText(halb.zahlX), QStringLiteral("0"));
    EXPECT_FALSE(halb.zahlX < 0);

    // Margins widen the box on every side; counts stay.
    const Komponentenkasten m = BerechneKomponentenkasten(40, 80, 160, 0, 1, 1, 40.0);
    EXPECT_EQ(m.left, 0.0);
    EXPECT_EQ(m.top, -40.0);
    EXPECT_EQ(m.width, 200.0);
    EXPECT_EQ(m.height, 160.0);
    EXPECT_EQ(m.zahlX, 3.0);
}

// Shown value = world value × raster / 40, with y the negated z. So x 120 at raster 100 shows
// 300.00, and z 80 shows y -200.00.
TEST(Knotenposition, ShownInCentimetresWithYUpward)
{
    struct Fall {
        double x, z;
        std::int64_t raster;
        const char* X;
        const char* Y;
    };
    // 13.3332 × 100/40 = 33.333 rounds to "33.33". 4e9 gives 1e10, written out in full with no
    // grouping. Raster 0 shows 0.00.
    const Fall faelle[] = {
        {120, 80, 100, "300.00", "-200.00"},
        {50, -10, 25, "31.25", "6.25"},
        {80, -120, 100, "200.00", "300.00"},
        {80, -120, 50, "100.00", "150.00"},
        {13.3332, 0, 100, "33.33", "0.00"},
        {4e9, 0, 100, "10000000000.00", "0.00"},
        {40, -40, 0, "0.00", "0.00"},
    };
    // Each case checks X from x and Y from z.
    for (const Fall& f : faelle) {
        EXPECT_EQ(PositionXText(f.x, f.raster, 40.0), QString::fromUtf8(f.X)) << f.x;
        EXPECT_EQ(PositionYText(f.z, f.raster, 40.0), QString::fromUtf8(f.Y)) << f.z;
    }
}

TEST(Knotenposition, TakenBackIntoWorldUnits)
{
    // The inverse of the display: world = value × 40 / raster. 250 × 40/100 = 100; for z the sign
    // flips, so 80 gives -32.
    EXPECT_EQ(*WeltX(250, 100, 40.0), 100.0);
    EXPECT_EQ(*WeltZ(80, 100, 40.0), -32.0);
    EXPECT_EQ(*WeltX(31.25, 25, 40.0), 50.0);
    EXPECT_EQ(*WeltZ(6.25, 25, 40.0), -10.0);
    // -(-12.5) × 40/50 = 10.
    EXPECT_EQ(*WeltZ(-12.5, 50, 40.0), 10.0);
    EXPECT_EQ(*WeltX(12.5, 100, 40.0), 5.0);
    // y 0 is stored as z 0, not as a negative zero.
    EXPECT_FALSE(std::signbit(*WeltZ(0.0, 100, 40.0)));
    // A grid size of 0 or an overflowing value gives no position.
    EXPECT_FALSE(WeltX(250, 0, 40.0).has_value());
    // Raster 0 gives no value, as does a product that overflows double, such as the largest double
    // times 40.
    EXPECT_FALSE(WeltZ(0, 0, 40.0).has_value());
    EXPECT_FALSE(WeltX(std::numeric_limits<double>::max(), 1, 40.0).has_value());
    // A negative grid size (possible from a document) gives finite values
    // that the display turns back into the same field value.
    const std::optional<double> x = WeltX(250, -100, 40.0);
    // 250 × 40/-100 = -100; shown again, -100 × -100/40 = 250.
    ASSERT_TRUE(x.has_value());
    EXPECT_EQ(PositionXText(*x, -100, 40.0), QStringLiteral("250.00"));
}

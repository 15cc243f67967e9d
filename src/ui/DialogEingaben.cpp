/*
 * Input helpers for the dialogs: turning keys into texts, deciding which keys force fields and
 * coordinate fields swallow, replacing a typed comma with a period, reading numbers strictly, and
 * converting values between screen, grid and world coordinates. The usual path is that Tastentext
 * gives the key's text, TippstelleIn gives the field text as typing would leave it, a swallow
 * function decides by the two, and LeseZahl reads the finished text. The formatting helpers add
 * 0.0 or strip a leading minus so that a negative zero is never shown.
 */
#include "ui/DialogEingaben.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vantrel {

namespace {

bool istZiffer(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A key text from "0" to "9" by text comparison (letter case ignored): the
// ten digits, and a longer text whose first character is "0" to "8" or that
// starts with "9" and is no longer than it.
bool imZiffernbereich(const QString& taste)
{
    return QString::compare(taste, QStringLiteral("0"), Qt::CaseInsensitive) >= 0
           && QString::compare(taste, QStringLiteral("9"), Qt::CaseInsensitive) <= 0;
}

bool istTaste(const QString& taste, char16_t code)
{
    return taste.size() == 1 && taste.front().unicode() == code;
}

} // namespace

QString Tastentext(const QKeyEvent& e)
{
    // Control keys are mapped to the character codes 8, 13, 27 and 9, which the swallow functions
    // compare against through istTaste.
    switch (e.key()) {
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    default:
        return e.text();
    }
}

bool IstKurzbefehl(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers tasten = e.modifiers();
    // Without Ctrl or Meta a key is never a shortcut. Ctrl or Meta together with Alt still counts
    // as typing when it yields printable text.
    if (!(tasten & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    if (tasten & Qt::AltModifier) {
        const QString text = e.text();
        if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
            return false;
    }
    return true;
}

bool TasteGefiltert(QObject* feld, const QKeyEvent& taste, bool geschluckt)
{
    // A comma that is not already swallowed is consumed here and replaced by a period key press
    // sent to the same field, so the field only ever receives periods.
    if (geschluckt)
        return true;
    if (Tastentext(taste) != QLatin1String(","))
        return false;
    QKeyEvent punkt(QEvent::KeyPress, Qt::Key_Period, taste.modifiers(), QStringLiteral("."), taste.isAutoRepeat(),
                    static_cast<quint16>(taste.count()));
    QCoreApplication::sendEvent(feld, &punkt);
    return true;
}

std::optional<double> LeseZahl(const QString& text, bool vorzeichen)
{
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negativ = false;
    // A leading sign is allowed only when vorzeichen is set; otherwise it makes the whole text
    // invalid.
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (!vorzeichen)
            return std::nullopt;
        negativ = t[i] == QLatin1Char('-');
        ++i;
    }
    // Examples: "12," reads as 12, because an empty fraction is not appended; "," alone has no
    // digits and is rejected.
    std::string zahl = "0"; // so that ".5" reads as "0.5"
    bool ziffern = false;
    // Records whether the integer part has a digit other than 0, which tells a value too large for
    // a double apart from one too small.
    bool ganzzahligNichtNull = false;
    while (i < n && istZiffer(t[i])) {
        const char c = static_cast<char>(t[i].unicode());
        zahl.push_back(c);
        ziffern = true;
        if (c != '0')
            ganzzahligNichtNull = true;
        ++i;
    }
    if (i < n && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) {
        ++i;
        std::string bruch;
        while (i < n && istZiffer(t[i])) {
            bruch.push_back(static_cast<char>(t[i].unicode()));
            ziffern = true;
            ++i;
        }
        if (!bruch.empty())
            zahl += '.' + bruch;
    }
    // The whole text must be the number.
    if (!ziffern || i != n)
        return std::nullopt;

    double wert = 0.0;
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
    (void)ende;
    // Example: "0." followed by 400 zeros and then "5" is too small and becomes 0, while a string
    // of 400 nines is too large and gives no number.
    if (fehler == std::errc::result_out_of_range) {
        // Too large for a double is no number; below its smallest it is 0.
        if (ganzzahligNichtNull)
            return std::nullopt;
        wert = 0.0;
    } else if (fehler != std::errc() || !std::isfinite(wert)) {
        return std::nullopt;
    }
    return negativ ? -wert : wert;
}

bool IstDezimaltaste(const QString& taste)
{
    return taste == QLatin1String(".") || taste == QLatin1String(",");
}

namespace {

bool hatDezimalzeichen(const QString& text)
{
    return text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','));
}

} // namespace

Tippstelle TippstelleIn(const QLineEdit& feld)
{
    Tippstelle stelle;
    stelle.text = feld.text();
    stelle.position = feld.cursorPosition();
    // With a selection, the text is taken as if the selection had been replaced, and the position
    // is the start of the selection.
    if (feld.hasSelectedText()) {
        stelle.position = feld.selectionStart();
        stelle.text.remove(stelle.position, feld.selectionLength());
    }
    return stelle;
}

bool KraftfeldTasteSchlucken(const QString& taste, const QString& feldText)
{
    // In a force field, digits always pass, a decimal key passes only if the field has no decimal
    // separator yet, and the four control keys pass. Anything else, including "-", is swallowed.
    const bool dezimal = IstDezimaltaste(taste);
    const bool kandidat = dezimal || imZiffernbereich(taste);
    if (!kandidat) {
        const bool steuerung = istTaste(taste, 8) || istTaste(taste, 13) || istTaste(taste, 27) || istTaste(taste, 9);
        return !steuerung;
    }
    if (dezimal)
        return hatDezimalzeichen(feldText);
    return false;
}

bool KoordinatenfeldTasteSchlucken(const QString& taste, const Tippstelle& stelle)
{
    if (imZiffernbereich(taste))
        return false;
    if (IstDezimaltaste(taste))
        return hatDezimalzeichen(stelle.text);
    if (istTaste(taste, 8))
        return false;
    // A minus passes only at position 0 and only if the text has no sign yet. Example: with "12"
    // it passes at position 0 but is swallowed at position 1.
    if (taste == QLatin1String("-")) {
        const bool hatVorzeichen =
            stelle.text.startsWith(QLatin1Char('-')) || stelle.text.startsWith(QLatin1Char('+'));
        return stelle.position != 0 || hatVorzeichen;
    }
    // Return applies, Escape cancels, Tab and Shift+Tab move the focus.
    if (istTaste(taste, 13) || istTaste(taste, 27) || istTaste(taste, 9))
        return false;
    return true;
}

QString FormatiereFest(double wert, int stellen)
{
    QString text = QString::number(wert, 'f', stellen);
    // A minus is dropped when only zeros remain after rounding. Example: -0.004 with 2 places
    // gives "-0.00", which becomes "0.00".
    if (text.startsWith(QLatin1Char('-'))) {
        bool nurNull = true;
        for (qsizetype i = 1; i < text.size() && nurNull; ++i)
            if (text[i] != QLatin1Char('0') && text[i] != QLatin1Char('.'))
                nurNull = false;
        if (nurNull)
            text.remove(0, 1);
    }
    return text;
}

double SnapToGrid(double wert, double raster)
{
    return std::round(wert / raster) * raster;
}

double Gitterkoordinate(double zeiger, double offset, double raster)
{
    // The pointer position is truncated before snapping. Example: 37.9 with offset 0 and raster 20
    // gives 37, then round(1.85) = 2, so the result is 40.
    return SnapToGrid(std::trunc(zeiger - offset), raster);
}

Pfeilmass MissPfeil(double sx, double sz, double ex, double ez)
{
    constexpr double pi = 3.141592653589793;
    Pfeilmass p;
    // z grows downward, so ez - sz makes up positive. The direction points from the end to the
    // start. Example: s = (0,0) and e = (0,10) give 90° with a length of 10.
    p.laenge = std::hypot(sx - ex, ez - sz);
    p.theta = std::atan2(ez - sz, sx - ex);
    if (p.theta < 0)
        p.theta += 2 * pi;
    p.grad = 180.0 * p.theta / pi;
    // A direction a hair below 0 folds onto 2π; it is 0.
    if (p.grad >= 360.0) {
        p.grad = 0.0;
        p.theta = 0.0;
    }
    return p;
}

double NormiereRichtung(double grad)
{
    // Examples: -90 becomes 270 and 720 becomes 0. A tiny negative value plus 360 can round to
    // exactly 360, which the next check folds to 0.
    double r = std::fmod(grad, 360.0);
    if (r < 0)
        r += 360.0;
    if (r >= 360.0)
        r = 0.0;
    return r + 0.0; // no negative zero
}

Pfeilende PfeilSchaftende(double ex, double ez, double laenge, double grad)
{
    constexpr double pi = 3.141592653589793;
    const double theta = grad * pi / 180.0;
    // Values within 1e-9 of a whole number are snapped to it. Example: ex = 100, laenge = 50 at
    // 90° gives 100 instead of a value off by about 3e-15.
    auto glatt = [](double v) {
        const double r = std::round(v);
        return std::fabs(v - r) < 1e-9 ? r + 0.0 : v;
    };
    // Up is positive for the direction, z grows downward.
    return {glatt(ex + laenge * std::cos(theta)), glatt(ez - laenge * std::sin(theta))};
}

Komponentenkasten BerechneKomponentenkasten(double x1, double z1, double x2, double z2, std::int64_t randX,
                                            std::int64_t randZ, double raster)
{
    Komponentenkasten k;
    // The box around the two points is widened by randX and randZ grid cells on each side. zahlX
    // counts cells from x1 to x2, and zahlZ counts them upward from z2 to z1; for example x1 = 0,
    // x2 = 100 and raster 20 give zahlX = 5.
    k.left = std::min(x1, x2) - raster * static_cast<double>(randX);
    k.top = std::min(z1, z2) - raster * static_cast<double>(randZ);
    k.width = std::fabs(x2 - x1) + raster * 2.0 * static_cast<double>(randX);
    k.height = std::fabs(z2 - z1) + raster * 2.0 * static_cast<double>(randZ);
    k.zahlX = std::trunc((x2 - x1) / raster) + 0.0; // + 0.0 turns -0 into 0
    k.zahlZ = std::trunc((z1 - z2) / raster) + 0.0;
    return k;
}

QString ZahlText(double zahl)
{
    // The value is truncated, not rounded. Example: 3.9 gives "3" and -0.5 gives "0".
    return FormatiereFest(std::trunc(zahl), 0);
}

QString PositionXText(double x, std::int64_t raster, double zelle)
{
    // Converts screen units to grid cells and then to model units. Example: x = 40 with zelle 20
    // and raster 50 gives "100.00". The Y form negates z so that up is positive.
    return FormatiereFest((x / zelle) * static_cast<double>(raster), 2);
}

QString PositionYText(double z, std::int64_t raster, double zelle)
{
    return FormatiereFest((-z / zelle) * static_cast<double>(raster), 2);
}

std::optional<double> WeltX(double X, std::int64_t raster, double zelle)
{
    // The inverse of PositionXText; a result that is not finite, such as one from raster 0, gives
    // no value.
    const double x = (X * zelle) / static_cast<double>(raster);
    if (!std::isfinite(x))
        return std::nullopt;
    return x + 0.0;
}

std::optional<double> WeltZ(double Y, std::int64_t raster, double zelle)
{
    const double z = -(Y * zelle) / static_cast<double>(raster);
    if (!std::isfinite(z))
        return std::nullopt;
    return z + 0.0;
}

} // namespace vantrel

// What the new force dialog and the edit node dialog compute without their
// widgets: reading typed numbers, the key filters of the number fields, the
// fixed number patterns they show, the grid points and direction of the drawn
// arrow, the component box and the conversion between node positions and the
// centimetres the edit node dialog shows.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QObject;

namespace vantrel {

// The key text the key filters judge: Backspace, Return (also Enter),
// Escape and Tab as their control characters, every other key as the text
// it types (empty for cursor and function keys).
QString Tastentext(const QKeyEvent& e);
// A keyboard shortcut (a key held with Control or Command): it goes to the
// field's own shortcut handling (select all, copy, paste, undo) and not
// through the key filters. A printable character typed with Control and Alt
// together is AltGr on some systems and counts as typed.
bool IstKurzbefehl(const QKeyEvent& e);
// The end of a number field's key filter, whose verdict is `geschluckt`:
// true when the key is kept from `feld`. A "," that the filter let through
// types the decimal mark the program shows everywhere: a "." key press goes
// to `feld` in its place.
bool TasteGefiltert(QObject* feld, const QKeyEvent& taste, bool geschluckt);

// A typed number: the whole text, white space at both ends aside, is one
// decimal number: an optional sign ("+" or "-", only where `vorzeichen`
// allows one), digits with at most one decimal mark, "." or "," (whatever
// the locale), and at least one digit ("5.", ".5" and "12,5" are numbers).
// Nothing for any other text ("", "-", ".", "1e5", "--3", "12.5 cm") and for
// a number too large for a double; a number too small for one reads as 0.
std::optional<double> LeseZahl(const QString& text, bool vorzeichen);

// "." and ",": the keys that type the decimal mark.
bool IstDezimaltaste(const QString& taste);

// A field's text as the next typed character meets it: the selection,
// which the character replaces, already taken out, and the position at
// which the character goes in.
struct Tippstelle {
    QString text;
    qsizetype position = 0;
};
// The text of `feld` without its selection, and the cursor position there.
Tippstelle TippstelleIn(const QLineEdit& feld);

// Key filter of the force dialog's magnitude and angle fields: true swallows
// the key. Digits (a key text from "0" to "9" by text comparison), one
// decimal mark ("." or ",") while `feldText` holds none, Backspace, Return,
// Escape and Tab pass. `feldText` is the text the key meets (`Tippstelle`):
// a mark that replaces the selected one passes.
bool KraftfeldTasteSchlucken(const QString& taste, const QString& feldText);

// Key filter of the edit node dialog's coordinate fields: true swallows the
// key. Digits, one decimal mark ("." or ",") while the text holds none,
// Backspace, and Return, Escape and Tab (which apply, cancel and move the
// focus) pass, and "-" where it makes a sign: at the start of a text that
// has none. Every other key is swallowed. Judged against `stelle`, the text
// as the key meets it, so a "-" or a mark typed over a selection that holds
// one passes.
bool KoordinatenfeldTasteSchlucken(const QString& taste, const Tippstelle& stelle);

// The fixed patterns "-###0.00", "-###0.000000" and "0.0": "." as the decimal
// mark, exactly `stellen` fraction digits, no grouping, "-" only before a
// value that is not zero once rounded (never "-0.00").
QString FormatiereFest(double wert, int stellen);

// The nearest whole multiple of `raster`.
double SnapToGrid(double wert, double raster);
// The grid coordinate of a pointer coordinate: pointer minus pan offset, cut
// toward zero to a whole number, then snapped.
double Gitterkoordinate(double zeiger, double offset, double raster);

// Length and direction of an arrow from its tail (sx, sz) to its head
// (ex, ez), z downward. `theta` is the direction from the head to the tail in
// radians in [0, 2π), counter-clockwise with up positive; `grad` the same in
// degrees in [0, 360): the angle of a force whose load acts along the arrow.
struct Pfeilmass {
    double laenge = 0.0;
    double theta = 0.0;
    double grad = 0.0;
};
Pfeilmass MissPfeil(double sx, double sz, double ex, double ez);

// A typed direction in degrees brought into [0, 360).
double NormiereRichtung(double grad);

// The tail of an arrow with its head at (ex, ez), of length `laenge` and
// direction `grad` (degrees, from the head to the tail, counter-clockwise
// with up positive, z downward): the arrow that, drawn, gives that
// direction. Coordinates within a hair of a whole number are whole, so the
// quarter directions land on the same points as a drawn arrow.
struct Pfeilende {
    double x = 0.0;
    double z = 0.0;
};
Pfeilende PfeilSchaftende(double ex, double ez, double laenge, double grad);

// The dashed box around a drawn arrow and its two counts in grid cells.
struct Komponentenkasten {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    double zahlX = 0.0; // positive when the head lies right of the tail
    double zahlZ = 0.0; // positive when the head lies above the tail
};
Komponentenkasten BerechneKomponentenkasten(double x1, double z1, double x2, double z2, std::int64_t randX,
                                            std::int64_t randZ, double raster);
// A count as written beside the box: whole digits, "-" when negative.
QString ZahlText(double zahl);

// Positions of the edit node dialog: world units (z downward) shown as
// centimetres (y upward) for a grid cell of `raster` cm and `zelle` world
// units, with two decimals.
QString PositionXText(double x, std::int64_t raster, double zelle);
QString PositionYText(double z, std::int64_t raster, double zelle);
// Back to world units; nothing when the result is not a finite number
// (a grid size of 0, or a value too large).
std::optional<double> WeltX(double X, std::int64_t raster, double zelle);
std::optional<double> WeltZ(double Y, std::int64_t raster, double zelle);

} // namespace vantrel

// Small helpers for writing lines of the solution report: indentation, text,
// an optional arrow and the line end.
#pragma once

#include "model/Modell.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace vantrel {

// The line end of every report line.
inline constexpr QChar Zeilenende{u'\n'};

// `anzahl` blanks.
QString Leerzeichen(int anzahl);

// Appends `einrueckung` blanks, the text, the arrow (may be empty) and the
// line end to `ziel`.
void SchreibeZeile(QString& ziel, int einrueckung, QStringView text, QStringView pfeil = {});

// Arrow of a horizontal value: "→" above `toleranz`, "←" below -`toleranz`,
// empty otherwise. A tolerance of 0 gives the plain sign test.
QString PfeilHorizontal(double wert, double toleranz);
// Arrow of a vertical value (up positive): "↑", "↓" or empty, likewise.
QString PfeilVertikal(double wert, double toleranz);

// The number text of the report with the model's decimals.
QString Zahl(const Modell& m, double wert);

// A number of the report, written with `stellen` decimals when it is
// appended (see FormatiereMitDezimalstellen).
struct Zahlwert {
    double wert;
    std::int64_t stellen;
};

// The number with the model's decimals, as a piece for Anfuegen and Zeile.
inline Zahlwert ZahlTeil(const Modell& m, double wert)
{
    return {wert, m.Dezimalstellen};
}

// Appends `anzahl` blanks.
void AnfuegenLeerzeichen(QString& ziel, int anzahl);

// Appending pieces: a text, one character or a number.
inline void AnfuegenTeil(QString& ziel, QStringView text)
{
    ziel.append(text);
}
inline void AnfuegenTeil(QString& ziel, QChar zeichen)
{
    ziel.append(zeichen);
}
void AnfuegenTeil(QString& ziel, Zahlwert zahl);

// Appends the pieces one after the other, without building the text first.
template <typename... Teile>
void Anfuegen(QString& ziel, const Teile&... teile)
{
    (AnfuegenTeil(ziel, teile), ...);
}

// Appends `einrueckung` blanks, the pieces and the line end: the same line as
// SchreibeZeile with the text made of the pieces.
template <typename... Teile>
void Zeile(QString& ziel, int einrueckung, const Teile&... teile)
{
    AnfuegenLeerzeichen(ziel, einrueckung);
    (AnfuegenTeil(ziel, teile), ...);
    ziel.append(Zeilenende);
}

} // namespace vantrel

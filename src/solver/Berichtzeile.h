// Small helpers for writing lines of the solution report: indentation, text,
// an optional arrow and the line end.
#pragma once

#include "model/Modell.h"

#include <QString>
#include <QStringView>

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

} // namespace vantrel

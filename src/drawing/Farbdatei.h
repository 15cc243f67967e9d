// The colour table file "farben.csv" and the loading of the colour table.
#pragma once

#include "model/Modell.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vantrel {

// The header and the 19 default lines of a new colour table file, in order.
QString FarbdateiKopfzeile();
QStringList FarbdateiStandardzeilen();

// One line of the colour table file: name and colour, or nothing for a line
// that holds no colour (no comma, fewer than three values). Values are split
// at runs of blanks, truncated toward zero and clamped to 0..255; the fourth
// value is the transparency, a line with three values is opaque.
std::optional<std::pair<QString, Farbe>> LeseFarbzeile(const QString& zeile);

// Replaces m.ZeichenFarben by the table read from "farben.csv" in `ordner`.
// A missing file is written with the header and the default lines and then
// read; when it cannot be written, the default colours are used in memory.
void LadeZeichenFarbenAus(Modell& m, const QString& ordner);

} // namespace vantrel

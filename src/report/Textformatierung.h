// The report markup: the tag language that the calculation run writes into
// its report and the parser that splits a report into its plain text and the
// style ranges of its headings, underlined, italic and coloured stretches.
//
// Tags, in the order the parser tries them at each position (letter case is
// ignored):
//   [TITEL_1] ... [/TITEL_1]                   bold, 16 px
//   [TITEL_2] ... [/TITEL_2]                   bold, 14 px
//   [TITEL_3] ... [/TITEL_3]                   bold, 12 px
//   [UNDERLINE_START] ... [/UNDERLINE_END]     underline
//   [ITALIC_START] ... [/ITALIC_END]           italic
//   [COLOR_START:r, g, b] ... [/COLOR_END]     colour
#pragma once

#include "model/Modell.h"

#include <QLoggingCategory>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vantrel {

// Category of the report's debug lines ("Textformatierung vorbereitet in ...").
Q_DECLARE_LOGGING_CATEGORY(lcBericht)

// One tag of the markup and the style it gives. A style the tag does not set
// is absent, never false.
struct TagDefinition {
    QString startTag;
    QString endTag;
    std::optional<bool> bold;
    std::optional<int> size;       // font size in pixels of the report page
    std::optional<bool> underline;
    std::optional<bool> italic;
    std::optional<bool> color;     // present only on the colour tag
};

// The six tags of one parse, in the order they are tried.
using Tagtabelle = std::array<TagDefinition, 6>;

// Builds the tag table afresh.
std::shared_ptr<const Tagtabelle> ErzeugeTagtabelle();

// One styled stretch of the plain text.
struct StilBereich {
    qint64 start = 0;   // 0-based index into the plain text
    qint64 length = 0;  // characters covered, 0 or more
    // The very tag definition of the parse's tag table that opened the range;
    // it keeps that table alive.
    std::shared_ptr<const TagDefinition> properties;
    Farbe color;        // colour of a colour range; black for every other range
};

// The parser's result.
struct GeparsterText {
    QString plainText;
    std::vector<StilBereich> styles; // in closing order
};

// Thrown out of the parser and the page builder when their pass is cancelled.
class BerichtAbgebrochen : public std::exception {
public:
    const char* what() const noexcept override { return "Bericht abgebrochen"; }
};

// Splits a text in report markup into plain text and style ranges. When
// `abbruch` is given and becomes true, the call ends by throwing
// BerichtAbgebrochen and writes no log line. Any text gives a result.
GeparsterText VerarbeiteTextformatierung(const QString& markup,
                                         const std::atomic<bool>* abbruch = nullptr);

// The colour of a colour tag's text: "r, g, b" (three numbers, each cut to a
// whole number and held to 0..255) or "#rrggbb"; anything else is black.
Farbe ParseColor(const QString& farbtext);

// Reads the number at the start of a text: a decimal number (sign, digits,
// fraction, exponent), or hexadecimal digits behind "&H"; a text without a
// number reads as 0.
double LeseZahl(QStringView text);

} // namespace vantrel

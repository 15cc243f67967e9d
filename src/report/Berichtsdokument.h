// The prepared report document: a text document that looks like the report
// page, built for very large reports. Loading a page of many megabytes as
// HTML lays it out as one paragraph on the user-interface thread; this
// document holds one paragraph per report line, so the view lays it out
// bit by bit as it is shown.
//
// Needs Qt Gui only, and may be built on any thread.
#pragma once

#include "report/Textformatierung.h"

#include <QTextDocument>

#include <atomic>
#include <memory>

namespace vantrel {

// Builds the document of the parsed report `markup`: the plain text with
// every "¶" (and every line end) starting a new paragraph, in the page's font,
// size, line height and colour, each stretch in the character format the
// report page gives it (headings, colours, underline, italic, nested as the
// page nests its spans). Undo is off. The document is made on the calling
// thread and has no parent. Throws BerichtAbgebrochen when `abbruch` becomes
// true.
std::unique_ptr<QTextDocument> ErzeugeBerichtsdokument(const GeparsterText& markup,
                                                       const std::atomic<bool>* abbruch = nullptr);

} // namespace vantrel

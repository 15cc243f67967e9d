// The report page: the HTML page that the report view shows, built from the
// parsed report markup, and the fixed pages shown while it is being built or
// when building it failed.
#pragma once

#include "report/Textformatierung.h"

#include <QString>

#include <atomic>

namespace vantrel {

// The fixed parts of every report page.
const QString& BerichtKopf();   // "<html><head>...<body>"
const QString& BerichtFuss();   // "</body></html>"

// The page with the turning ring and "Lösungsweg wird generiert…" (474 characters).
const QString& FortschrittsSeite();

// A short page that says the report could not be built, with the reason.
QString FehlerSeite(const QString& meldung);

// The inline style of one range: "font-weight:bold;", "font-style:italic;",
// "text-decoration:underline;", "font-size:<n>px;", "color:rgb(r,g,b);" as set.
QString StilText(const StilBereich& bereich);

// Builds the report page: the plain text escaped for HTML ("&", "<", ">"),
// every "¶" a line break, every style range a span. The spans are always
// properly nested: a range that overlaps another is closed and opened again
// around the other's end, a range of length 0 gives an empty span, and of
// ranges sharing a start the one that ends later opens first. Throws
// BerichtAbgebrochen when `abbruch` becomes true, std::invalid_argument for a
// range without tag definition.
QString FormatStilZuHTML(const GeparsterText& markup, const std::atomic<bool>* abbruch = nullptr);

// One report pass: the text as the report view receives it is normalised
// (a tab becomes a blank, CR LF becomes "¶"), parsed and turned into a page.
QString NormalisiereBericht(QString text);
QString ErzeugeBerichtsseite(const QString& bericht, const std::atomic<bool>* abbruch = nullptr);

} // namespace vantrel

// The memory of the report text. A large report (tens of megabytes for a
// truss of thousands of nodes) is written into fresh memory, and touching
// fresh memory for the first time costs more than writing the text itself.
// So the room is reserved up front, huge pages are asked for where the system
// offers them, and the memory of a replaced report is kept for the next one
// when nobody else holds it any more.
#pragma once

#include <QString>

namespace vantrel {

// Empties `text` and makes room for `zeichen` characters, reusing the memory
// of an earlier report where possible.
void BereiteBerichtVor(QString& text, qsizetype zeichen);

// Takes a report text that has just been replaced; its memory is kept for the
// next report when it is large and, by then, held by nobody else.
void GibBerichtZurueck(QString&& alt);

} // namespace vantrel

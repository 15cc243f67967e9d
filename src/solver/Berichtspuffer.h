// The memory of the report text. A large report (tens of megabytes for a
// truss of thousands of nodes) is written into fresh memory, and growing it
// step by step, or touching it page by small page, costs more than writing
// the text itself. So the room is reserved up front and huge pages are asked
// for where the system offers them.
#pragma once

#include <QString>

namespace vantrel {

// Empties `text` and makes room for `zeichen` characters (no room when the
// memory cannot be had).
void BereiteBerichtVor(QString& text, qsizetype zeichen);

} // namespace vantrel

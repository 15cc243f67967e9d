// Logging categories of the program's debug lines. Every one is off by
// default, so a normal run prints nothing on the terminal; switch them on
// with QT_LOGGING_RULES, e.g. QT_LOGGING_RULES="vantrel.*.debug=true".
//   vantrel.modell       undo and redo records, "RedoLager gesetzt ..." and the
//                        other lines of the add and delete operations
//   vantrel.bericht      the report's timing line
//   vantrel.kraefteplan  the force plan's per-corner lines and its thread
#pragma once

#include <QLoggingCategory>

namespace vantrel {

Q_DECLARE_LOGGING_CATEGORY(lcModell)
Q_DECLARE_LOGGING_CATEGORY(lcKraefteplan)

} // namespace vantrel

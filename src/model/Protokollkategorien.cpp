#include "model/Protokollkategorien.h"

namespace vantrel {

// QtInfoMsg: debug lines are off unless a logging rule switches them on.
Q_LOGGING_CATEGORY(lcModell, "vantrel.modell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKraefteplan, "vantrel.kraefteplan", QtInfoMsg)

} // namespace vantrel

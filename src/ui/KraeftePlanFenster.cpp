#include "ui/VantrelFenster.h"

namespace vantrel {

// The window is not built yet: nothing opens.
void VantrelFenster::ZeigeKräftePlan([[maybe_unused]] Id knotenId)
{
}

} // namespace vantrel

#include "ui/VantrelFenster.h"

namespace vantrel {

// The window is not built yet: nothing opens.
void VantrelFenster::ZeigeNeueKraftFenster()
{
}

} // namespace vantrel

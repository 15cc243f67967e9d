// Shows a context menu built as plain data (Kontextmenue.h) as a QMenu.
#pragma once

#include "editor/Kontextmenue.h"

#include <QPoint>

class QWidget;

namespace vantrel {

// Pops the menu up at `punkt` of `ueber` (in that widget's coordinates),
// waits for the user and returns the chosen entry of `wurzel`, or null when
// the menu was dismissed. An entry with entries of its own shows as a
// sub-menu; every other entry is a plain item. Captions show as written: an
// "&" in a name is shown, not taken as the mark of a shortcut letter.
const MenueEintrag* ZeigeMenueAn(const MenueEintrag& wurzel, QWidget* ueber, QPoint punkt);

} // namespace vantrel

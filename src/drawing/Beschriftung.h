// The texts the scene writes next to members, loads and supports.
#pragma once

#include "model/Modell.h"

#include <QString>

namespace vantrel {

// The label of a member: its display name, then " (force)" for a solved
// member above 0.01 kN while the force is shown, then " [length]" by the two
// length options. `laenge` is the node-to-node length in world units. Reads
// the display options and isDraggingNode of the model. A force that is no
// finite number counts as not calculated.
QString StabBeschriftung(const Modell& m, const Stab& stab, Id id, double laenge);

// The label of a load: display name, " (", magnitude[, " kN"], ")"; the name
// alone when the magnitude is no finite number. `index` is the load's place
// in its node's list, counted from 0.
QString KraftBeschriftung(const Modell& m, const Kraft& kraft, Id index);

// The value text of a support reaction component; empty when the value is
// no finite number.
QString ReaktionsBeschriftung(const Modell& m, double wert);

} // namespace vantrel

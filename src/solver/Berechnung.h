// The calculation run: from "Rechne" to member forces, support reactions and
// the complete solution report in `Ausgabestring`.
#pragma once

#include "model/Modell.h"

namespace vantrel {

// Solves the whole truss of the model and writes the report.
void BerechneAlles(Modell& m);

} // namespace vantrel

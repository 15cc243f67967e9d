#include "solver/Berechnung.h"

namespace vantrel {

void BerechneAlles(Modell& m)
{
    // Filled in by the calculation run.
    m.Ausgabestring.clear();
    m.AktualisierenAlleElemente();
}

} // namespace vantrel

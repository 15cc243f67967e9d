#include "solver/Knotenloeser.h"

namespace vantrel {

void BerechneKnoten(Modell&, Id, BerechneteMenge&, BerechneteMenge&)
{
}

} // namespace vantrel

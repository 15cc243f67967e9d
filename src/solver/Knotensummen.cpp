#include "solver/Knotensummen.h"

namespace vantrel {

std::optional<GleichgewichtsErgebnis> PrüfeGleichgewichtAmKnoten(Modell&, Id)
{
    return std::nullopt;
}

} // namespace vantrel

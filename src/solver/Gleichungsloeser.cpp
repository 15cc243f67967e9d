#include "solver/Gleichungsloeser.h"

#include "solver/Berechnung.h"

#include <stdexcept>

namespace vantrel {

std::optional<double> ZweiStabLoesung::wert(const QString& label) const
{
    for (const auto& [l, w] : staebe)
        if (l == label)
            return w;
    return std::nullopt;
}

ZweiStabLoesung BerechneGleichungLösen(Modell&, const std::array<double, 4>&, const std::array<double, 2>&,
                                       std::array<double, 2>&, const std::array<Id, 2>&)
{
    return {};
}

std::optional<std::vector<Id>> SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(Modell&, Id)
{
    return std::vector<Id>{};
}

bool PrüfeGleicheWinkelGlobal(Modell&)
{
    return false;
}

bool PrüfeObFestlagerReaktionVorhanden(const Knoten&)
{
    return true;
}

bool PrüfeObFestlagerReaktionVorhanden(const Modell&, const Knoten& knoten)
{
    return PrüfeObFestlagerReaktionVorhanden(knoten);
}

void WechsleDrehpunktUndBerechneNeu(Modell& m)
{
    m.DrehpunktWechselVersuche = 0;
}

} // namespace vantrel

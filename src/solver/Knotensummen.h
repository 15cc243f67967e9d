// The sums of all forces known at one node (loads, solved members, stored
// support reactions) with their report block.
#pragma once

#include "model/Modell.h"

#include <QString>

#include <optional>

namespace vantrel {

// The equilibrium result of one node.
struct GleichgewichtsErgebnis {
    double sumFx = 0.0; // kN, positive to the right, values below 0.001 as 0
    double sumFz = 0.0; // kN, positive upward, likewise
    QString log;        // the report block, ending with a line end
};

// Sums the known forces at node `knotenId`. Empty when the node is not in the
// node table; throws when the table itself is absent or a record is broken.
// Reads only.
std::optional<GleichgewichtsErgebnis> PrüfeGleichgewichtAmKnoten(Modell& m, Id knotenId);

// The same, appending the report block to `bericht` in place of `log` (which
// stays empty). On a throw `bericht` is left as it was.
std::optional<GleichgewichtsErgebnis> PrüfeGleichgewichtAmKnoten(Modell& m, Id knotenId, QString& bericht);

// The same sums, bit for bit, without the report block (`log` stays empty):
// for callers that only need the numbers. Same errors.
std::optional<GleichgewichtsErgebnis> KräftesummenAmKnoten(Modell& m, Id knotenId);

} // namespace vantrel

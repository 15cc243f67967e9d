// The 2x2 member-force solver and the helpers the node solver and the
// calculation run lean on: the open members of a node (with their directions
// seen from it), the check for two members leaving a node in one direction,
// the test for a fixed support still lacking its reactions, and the pivot
// change with a fresh calculation.
//
// Errors (missing tables, records or keys) are thrown as std::runtime_error
// and are not caught here.
#pragma once

#include "model/Modell.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

// The result of the 2x2 solver: either `error` alone, or the two member
// forces under their labels ("Stab " + display name; two members with the
// same label share one entry, the later value wins), the derivation text and
// the summary text.
struct ZweiStabLoesung {
    std::optional<QString> error;
    std::vector<std::pair<QString, double>> staebe;
    QString detailedLog;
    QString summarz;

    // The entry stored under `label`, if any.
    std::optional<double> wert(const QString& label) const;
};

// Solves  k0*x1 + k1*x2 = r0  (sum Fx)  and  k2*x1 + k3*x2 = r1  (sum Fz)
// for the forces of the members stabIDs[0] (x1) and stabIDs[1] (x2).
// On success writes x1, x2 into `lösung` and returns them with the
// derivation text; when |det| < 1e-14 returns only `error` and leaves
// `lösung` untouched.
ZweiStabLoesung BerechneGleichungLösen(Modell& m,
                                       const std::array<double, 4>& koeffizienten,
                                       const std::array<double, 2>& rechteSeite,
                                       std::array<double, 2>& lösung,
                                       const std::array<Id, 2>& stabIDs);

// The open members of node `knotenId` (attached, in the member table, not a
// zero-force member, no force yet), in the order of the node's connections.
// Fills the missing direction (angle1/angle2) of this node's end of each
// non-zero-force member. Empty optional when the node is not in the table;
// throws when the node table is absent.
std::optional<std::vector<Id>> SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(Modell& m, Id knotenId);

// True after showing one message box when some node has two or more members
// leaving it in one direction; false otherwise (also when a table is absent).
bool PrüfeGleicheWinkelGlobal(Modell& m);

// False exactly for a fixed support without a stored reaction component above
// 0.001 kN in magnitude; true for every other node.
bool PrüfeObFestlagerReaktionVorhanden(const Knoten& knoten);
bool PrüfeObFestlagerReaktionVorhanden(const Modell& m, const Knoten& knoten);

// Moves the pivot mark to the first support node other than the current pivot
// and runs the whole calculation again; says so in a message box when there is
// none. Leaves DrehpunktWechselVersuche at 0 when it returns.
void WechsleDrehpunktUndBerechneNeu(Modell& m);

} // namespace vantrel

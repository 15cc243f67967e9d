// Report steps 1 and 2 of the calculation run: the static determinacy count
// s = 2k - r with its verdict, and the three zero-force member rules that mark
// members before any member force is computed.
#pragma once

#include "model/Modell.h"

#include <QString>

namespace vantrel {

// Step 1: counts nodes, members and support reactions and returns the block
// (every line ended by a line end). Reads only. Throws std::runtime_error
// when a table is missing.
QString PrüfeFachwerkBestimmtheit(const Modell& m);

// Step 2: runs the three zero-force rules at every node in table order,
// appends the block to Ausgabestring (ending with an empty line) and marks the
// members found with isNullBeam.
void PrüfeNullstäbeAlle(Modell& m);

// Rule 1: an unloaded node without support joining two members that are not
// in one line: both members carry no force.
bool PrüfeNullstabRegel1(Modell& m, Id knotenId);

// Rule 2: a node without support with exactly one load and two members that
// are not parallel: when the load acts along one member, the other carries no
// force (provided its far node carries no load off the load's line).
bool PrüfeNullstabRegel2(Modell& m, Id knotenId);

// Rule 3: an unloaded node without support joining three members, two of
// them in one line: the third carries no force.
bool PrüfeNullstabRegel3(Modell& m, Id knotenId);

// Far-node load test of rule 2: true when every load on the far end node of
// `stab` (seen from `knotenId`) lies on the line of `richtung` (degrees, in
// the load convention). False when the member does not touch the node or the
// far node is not in the table.
bool PrüfeKnotenUnbelastet(const Modell& m, Id knotenId, const Stab& stab, double richtung);

// Two directions in degrees lie on one line (same or opposite sense) when
// |a - b| < 0.01 or ||a - b| - 180| < 0.01, the difference not reduced.
bool AufEinerLinie(double a, double b);

} // namespace vantrel

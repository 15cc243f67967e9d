// The node solver: solves one node by the method of joints (the reactions of
// a lone fixed support, one open member, or two open members) and appends its
// report block to Ausgabestring.
#pragma once

#include "model/Modell.h"

#include <unordered_set>

namespace vantrel {

// Ids of solved nodes or members during one calculation run.
using BerechneteMenge = std::unordered_set<Id>;

// Solves node `nodeID`, writing member forces, zero-force marks and support
// reactions into the records, adding the solved node to `berechneteKnoten` and
// each member whose force it wrote to `berechneteStäbe`. Throws
// std::runtime_error when the node is not in the table or a record is broken,
// Zahlenbereichsueberlauf when the sums at the node or a member force it
// finds are not finite (no force is then stored); Ausgabestring is then
// unchanged.
void BerechneKnoten(Modell& m, Id nodeID, BerechneteMenge& berechneteKnoten, BerechneteMenge& berechneteStäbe);

} // namespace vantrel

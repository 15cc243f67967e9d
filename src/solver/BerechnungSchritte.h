// The stretches of the calculation run after its opening phase: step 3 (load
// components), step 4 (support reactions), step 5 (member forces node by
// node), the final equilibrium check and the completion. BerechneAlles calls
// them in this order; they are declared here so that they can be tested one
// by one.
#pragma once

#include "model/Modell.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace vantrel {

// Node id -> support kind of every node with a support, in table order.
using LagerKarte = std::vector<std::pair<Id, QString>>;

// The overall load sums of step 3 (kN, x to the right, z upward).
struct Lastsummen {
    double sumFx = 0.0;
    double sumFz = 0.0;
};

// Step 3: components of the loads at every node whose loads do not cancel,
// and the overall sums. Appends to Ausgabestring; changes no record. Throws
// Zahlenbereichsueberlauf when a node sum or an overall sum is not finite,
// before writing that node's block.
Lastsummen SchreibeKraftzerlegung(Modell& m);

// Step 4: support reactions from the moment sum about the pivot and the load
// sums, stored in reactionX/reactionZ of both supports, with the report.
// Needs exactly two supports, not both fixed. Returns true when it stored the
// reactions of both supports (false also when the lever arm is zero). Throws
// Zahlenbereichsueberlauf when a moment or a reaction is not finite (the
// moment block is then taken back when its numbers are the cause; no
// reaction is stored), std::runtime_error when a support node is missing
// from the table.
bool BerechneLagerreaktionen(Modell& m, const LagerKarte& lager, Id drehpunkt, const Lastsummen& summen);

// What step 5 leaves for the final check and the completion.
struct StabkraftErgebnis {
    bool abgebrochen = false;      // a table was missing: the run ends
    std::vector<Id> offeneStaebe;  // members without a force, in table order
    std::int64_t iterationen = 0;
    std::int64_t grenze = 0;
};

// Step 5: member forces in passes over the nodes through the node solver.
// `lagerreaktionenBerechnet`: whether step 4 computed the support reactions.
// Throws Zahlenbereichsueberlauf when the sums at a node or its member
// forces are not finite; what was solved before stays.
StabkraftErgebnis BerechneStabkraefte(Modell& m, bool lagerreaktionenBerechnet);

// Final equilibrium check: node colours and the pivot-change offer. Returns
// true when an accepted pivot change ran a new calculation, so that this run
// must end at once. Throws Zahlenbereichsueberlauf when the sums at a node
// are not finite.
bool PrüfeEndgleichgewicht(Modell& m, const StabkraftErgebnis& ergebnis);

// Completion: iteration-cap message, warnings for unsolved members, closing
// line, canvas refresh, normalised report and hand-over to the report view.
void SchliesseBerechnungAb(Modell& m, const StabkraftErgebnis& ergebnis);

// Normalises the report text and hands it to the report view.
void ÜbergebeBericht(Modell& m);

// The end of a run that met a value beyond the range of a double: drops every
// non-finite result, appends `zeile` and the closing line of the step, shows
// the sentence in a message box, refreshes the canvas and hands the report
// over.
void BeendeNachUeberlauf(Modell& m, const QString& zeile);

// The number of calculation runs started so far (on this thread).
std::uint64_t BerechnungslaufZaehler();

} // namespace vantrel

// The force plan search: closed force polygons of the arrows at one node.
//
// How a window uses it:
//
//   1. On the UI thread, take a snapshot of what the search reads:
//        auto s = ErstelleSchnappschuss(modell, selectedID, canvasBreite, zoom);
//      It copies the node's loads, reactions, solved members, their names and
//      the member colours out of the model (and writes each attached member's
//      own id into its record, as the force plan always has). nullopt means
//      there is nothing to search (no node table, no such node, id -1): the
//      window leaves its state as it was.
//   2. Run SimuliereAllesOptimiert(*s, einstellungen, rückrufe, signale, lauf)
//      on a worker thread of its own, with a copy of the snapshot (the
//      window's KraeftePlanThread does this). It touches nothing of the model.
//   3. The callbacks are called ON THE WORKER THREAD. A window must not touch
//      widgets there: it posts them to itself by a queued signal (or
//      QMetaObject::invokeMethod(..., Qt::QueuedConnection)) and drops any
//      that carry an older run number than its latest start.
//        - fortschritt: the counters for the progress line (orders being
//          drawn, solutions found so far); after the drawing of the orders
//          and after every stored solution.
//        - lösung: after every stored solution (one update per solution).
//        - fertig: exactly once per run, last: the solutions (filtered and
//          sorted, largest angle sum first), the counters, and a message when
//          the search was refused or failed. Also after a stop and after an
//          error; after a cancel it comes with `abgebrochen` set.
//      Callbacks must not wait for the UI thread (no blocking connection):
//      the UI thread joins the worker when it cancels.
//   4. The Stop button sets SuchSignale::stoppen: the search ends at its next
//      order or stored solution and delivers what it found. Closing the
//      window or changing the node or an option sets SuchSignale::abbrechen
//      and joins the worker before the next start.
#pragma once

#include "forceplan/Kraefteplan.h"
#include "model/Modell.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

// A member attached to the node, as the search reads it.
struct StabEintrag {
    Id id = -1;                 // the member's key in the member table
    std::optional<double> force;// kN, positive = tension; absent = not solved
    bool isNullBeam = false;
    double angle = 0.0;         // degrees, z downward, node1 -> node2
    QString name;               // display name ("S₅" or the member's own name)
    bool amNode2 = false;       // the node is the member's node2: the member's
                                // force acts on it against `angle`
};

// A support reaction of the node as a pseudo-load.
struct Reaktion {
    double magnitude = 0.0; // kN as stored (reactionX: positive right; reactionZ: positive up)
    double angle = 0.0;     // 0 for the horizontal, 270 for the vertical reaction
};

// Everything one search reads, copied on the UI thread.
struct KraeftePlanSchnappschuss {
    Id knotenId = -1;
    std::vector<Kraft> forces;     // the node's loads, as stored
    std::vector<StabEintrag> beams;  // attached members with a force, connection order
    std::vector<Reaktion> supports;  // horizontal first, then vertical
    Farbe zugStab{0, 0, 255, 255};   // colour table "ZugStab"
    Farbe druckStab{255, 0, 0, 255}; // colour table "DruckStab"
    double größteKraft = 5.0;        // largest |value| at the node, at least 5 kN
    double scale = 0.0;              // drawing units per kN: width * 0.5 / größteKraft * zoom
    double tol = 0.0;                // closing tolerance, drawing units: 1 % of the
                                     // longest input arrow (see ErstelleSchnappschuss)
};

// Builds the snapshot of node `knotenId` on the UI thread. Returns nullopt
// when the model has no node table, an empty one, or no such node (also for
// -1). Writes each attached member's own id into its record (`Stab::id`).
std::optional<KraeftePlanSchnappschuss> ErstelleSchnappschuss(Modell& m, Id knotenId, int canvasBreite,
                                                              double zoomFactor);

// The input arrows of a snapshot: loads, then reactions, then members.
std::vector<EingabePfeil> ErzeugeEingabePfeile(const KraeftePlanSchnappschuss& s);

// Options of one search.
struct SuchEinstellungen {
    std::int64_t MaxAnzahlSimulationen = 500; // stop once this many solutions are stored
    bool NurOhneKreuzung = true;              // drop polygons that cross themselves
    bool NurMaxWinkelLösungen = true;         // keep only the largest interior-angle sum
    std::int64_t AnzahlZiehungen = 10000;     // random draws for the arrow orders
    std::optional<std::uint64_t> seed;        // fixed random source (tests); else random
    // Orders to try in place of the drawn ones: indices into the input
    // arrows (ErzeugeEingabePfeile). For tests and for comparing searches.
    std::optional<std::vector<std::vector<int>>> reihenfolgen;
    Protokoll log = StandardProtokoll();      // diagnostic lines
};

// The most member arrows a search takes on. Where the true senses of an
// order do not close, its other sense settings that close are found by
// meeting in the middle (2 * 2^(members / 2) partial sums) and each is laid
// whole. Measured with 14 members and 10 loads, 10000 orders, every solution
// searched (bench/kraefteplan.cpp, this machine): about 0.1 s when nothing
// closes (BM_SucheSchlimmsterFall/14/10) and about 0.7 s when some 130
// settings of every order close and nearly all cross themselves
// (BM_SucheSternAlle/3). A node with more is refused with a message.
inline constexpr int MaxStabPfeile = 14;
// The most input arrows at all.
inline constexpr int MaxEingabePfeile = 24;

// Counters for the progress line.
struct SuchFortschritt {
    std::int64_t AnzahlGefundeneLösungen = 0;
    bool PermutationLäuft = false;
    std::int64_t AnzahlPermutationen = 0; // while PermutationLäuft: the orders possible,
                                          // (n - 1)!; afterwards: the orders drawn
};

// What a finished search delivers.
struct SuchErgebnis {
    std::vector<Loesung> Lösungen;           // filtered on request, largest sum first
    std::int64_t AnzahlGefundeneLösungen = 0;// stored before filtering
    std::int64_t AnzahlPermutationen = 0;
    bool SimulationBeendet = false;          // the search ran to a completion
    bool keinePfeile = false;                // the node has no arrow: nothing was searched
    bool gestoppt = false;                   // ended by Stoppe()
    bool abgebrochen = false;                // ended by Abbrechen(); discard
    QString meldung;                         // German message: refused or failed; else empty
    std::int64_t aktuelleLösungsID = -1;     // 0 when there are solutions, else -1
};

// Callbacks of a search; each may be empty. Called on the thread that runs
// the search.
struct SuchRückrufe {
    std::function<void(std::uint64_t lauf, const SuchFortschritt&)> fortschritt;
    std::function<void(std::uint64_t lauf, const Loesung&, std::int64_t anzahl)> lösung;
    std::function<void(std::uint64_t lauf, const SuchErgebnis&)> fertig;
};

// Flags a running search looks at where it yields.
struct SuchSignale {
    std::atomic<bool> stoppen{false};   // Stop: end and deliver what was found
    std::atomic<bool> abbrechen{false}; // cancel: end, deliver nothing useful
};

// Runs one search on the calling thread. Never throws: an error is logged
// and ends the search with a message; what was stored before it is filtered
// and sorted as at every end. Calls rückrufe.fertig before it returns (also
// when refused, stopped or cancelled).
SuchErgebnis SimuliereAllesOptimiert(const KraeftePlanSchnappschuss& s, const SuchEinstellungen& e,
                                     const SuchRückrufe& rückrufe = {}, SuchSignale* signale = nullptr,
                                     std::uint64_t lauf = 0);

} // namespace vantrel

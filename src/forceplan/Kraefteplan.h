// Records of the force plan and the polygon helpers of its search.
//
// A force plan lays the arrows acting at one node (loads, support reactions,
// member forces) tip to tail from the origin; an order of the arrows and a
// choice of member senses that returns to the origin is a closed force
// polygon, kept as a solution. The plane of the force plan has x to the right
// and z downward, in drawing units (kN times the drawing scale).
//
// Everything here is plain data and pure functions without Qt Widgets; they
// run on the search's worker thread and touch no model.
#pragma once

#include "model/Modell.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace vantrel {

// A sink for the search's diagnostic lines. An empty sink drops them;
// StandardProtokoll() writes them to the debug log (category vantrel.kraefteplan).
using Protokoll = std::function<void(const QString& zeile)>;
const Protokoll& StandardProtokoll();

// One input arrow of a search: a load, a non-zero support reaction or a
// member of known, non-zero force that is not a zero-force member.
struct EingabePfeil {
    QString typ;        // "kraft" (load), "lager" (reaction) or "stab" (member)
    double kraft = 0.0; // kN, signed: a load's is -|magnitude|, a reaction's and a
                        // member's as stored (member: positive = tension)
    double angle = 0.0; // degrees: a load's counter-clockwise with up positive
                        // (direction node -> tail); a reaction's 0 or 270; a
                        // member's z downward from node1 towards node2
    QString name;       // display name: "F₁", "Lx₁", "Lz₂", "S₅" or the user's name
    std::optional<Id> stabId; // the member's id (members only)
    // Members: the sense in which the member's force acts on the node. At
    // the member's node1 the arrow runs along `angle` (tension pulls towards
    // node2), at its node2 against it; `kraft` carries the sign of the force.
    bool wahrUmgekehrt = false;
};

// One arrow of a laid chain.
struct Pfeil {
    double startX = 0.0; // tail, drawing units
    double startZ = 0.0;
    double endX = 0.0;   // tip
    double endZ = 0.0;
    double kraft = 0.0;  // the input arrow's kraft, unscaled, whatever the sense
    double winkel = 0.0; // the input arrow's angle, whatever the sense
    Farbe farbe;         // members: "DruckStab"/"ZugStab" by the sign of kraft; others grey
    QString name;
    QString typ;         // "kraft", "lager" or "stab"
    bool umgekehrt = false; // member laid against its direction (the member's sense)

    bool istStab() const { return typ.compare(QLatin1String("stab"), Qt::CaseInsensitive) == 0; }
    bool istZug() const { return kraft >= 0.0; } // members: tension (kraft >= 0) or compression
};

// One closed force polygon found.
struct Loesung {
    QString id;                      // "Lösung 0", "Lösung 1", ... in the order stored
    std::vector<Pfeil> pfeile;       // the chain, tip to tail from (0, 0)
    QPointF rückkehrPunkt;           // end of the last arrow, within the tolerance of (0, 0)
    std::optional<double> innenwinkelSumme; // degrees, a whole multiple of 180;
                                             // always set by the search
    QString zyklischerSchlüssel;     // cyclic key of the arrow names, e.g. "F₁->Lz₁->S₁"
};

// Interior-angle sum of a chain: the corners are the arrows' start points;
// a corner counts when its angle lies strictly between 0.1 and 179.9
// degrees; the result is (counted corners - 2) * 180, 0 for fewer than three
// arrows. Writes its lines to `log`.
double BerechneInnenwinkelSumme(const std::vector<Pfeil>& pfeile, const Protokoll& log = StandardProtokoll());

// Cyclic order key: the rotation of `namen` whose "->"-joined text orders
// first (letter case ignored; of equal ones the earliest rotation).
QString ErzeugeZyklischenHash(const QStringList& namen);

// Appends to `reihenfolgen` every drawn order of `pfeile` whose cyclic key
// (by the arrows' names) was not drawn before in this call; `anzahl` draws.
// An order holds indices into `pfeile`. `abbruch`, when given, is looked at
// after every draw and ends the drawing early when set.
void ErzeugeZufälligePermutationen(const std::vector<EingabePfeil>& pfeile,
                                   std::vector<std::vector<int>>& reihenfolgen,
                                   std::int64_t anzahl,
                                   std::mt19937_64& zufall,
                                   const std::function<bool()>& abbruch = {});

// Keeps the solutions whose interior-angle sum lies within 1 degree of the
// largest sum found (a solution without a sum counts 0). Logs the maximum
// and the count kept.
std::vector<Loesung> FiltereLösungenMitMaxInnenwinkel(const std::vector<Loesung>& lösungen,
                                                      const Protokoll& log = StandardProtokoll());

// Drops the solutions without a sum and orders the rest largest sum first by
// selection sort (equal sums are not kept in their order: the swaps decide).
void SortiereLösungenNachInnenwinkel(std::vector<Loesung>& lösungen);

// Forward Fisher-Yates shuffle; `zufall` yields numbers r with 0 <= r < 1.
template <typename T>
void Shuffle(std::vector<T>& liste, const std::function<double()>& zufall)
{
    if (liste.size() < 2)
        return;
    const std::size_t letzter = liste.size() - 1;
    for (std::size_t i = 0; i < letzter; ++i) {
        const double r = zufall();
        auto k = static_cast<std::size_t>(r * static_cast<double>(letzter + 1 - i));
        if (k > letzter - i)
            k = letzter - i;
        std::swap(liste[i], liste[i + k]);
    }
}

// Do the segments p1-p2 and p3-p4 cross at a point strictly inside both?
bool LinienSchneidenSich(QPointF p1, QPointF p2, QPointF p3, QPointF p4);

// Do two arrows of the closed chain that are not neighbours (the first and
// the last count as neighbours) cross each other?
bool PolygonHatKreuzung(const std::vector<Pfeil>& pfeile);

// The same test for a chain given by its corners: arrow i runs from
// ecken[i] to ecken[i + 1] (n arrows, n + 1 corners, the first the origin).
bool LinienzugHatKreuzung(const std::vector<QPointF>& ecken);

} // namespace vantrel

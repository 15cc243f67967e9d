/*
 * Sums every force known at one node into sumFx and sumFz: its loads turned by 180 degrees, the
 * known forces of its members that are not zero-force members, and its stored support reactions.
 * One template does the arithmetic, and the MitBericht flag decides at compile time whether the
 * report lines are written as well. The three public functions only choose the template form and
 * where the report goes; the overload that appends to a caller's string cuts that string back if
 * anything throws. Components below 0.001 kN are set to zero, so rounding remainders do not appear
 * as forces.
 */
#include "solver/Knotensummen.h"

#include "solver/Berichtzeile.h"

#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

// Values below 0.001 kN in magnitude count as exactly zero.
double Genullt(double wert)
{
    // Example: -0.0004 becomes 0.0, while 0.002 stays 0.002.
    return std::fabs(wert) < 0.001 ? 0.0 : wert;
}

// The sums, and with `MitBericht` the report block. The arithmetic is the
// same in both forms; only the writing is left out.
// The block goes to `ziel` when given, else into the result's `log`.
template <bool MitBericht>
std::optional<GleichgewichtsErgebnis> Summiere(Modell& m, Id knotenId, QString* ziel = nullptr)
{
    // A missing node table is an error, but an unknown node id is an ordinary empty result.
    if (!m.node)
        throw std::runtime_error("Die Knotentabelle fehlt.");
    const Knoten* knoten = m.node->find(knotenId);
    if (!knoten)
        return std::nullopt;

    const double pi = Modell::PI;
    const double raster = static_cast<double>(m.Raster);
    // Formats numbers for the report; only the MitBericht form calls it.
    auto n = [&m](double v) { return ZahlTeil(m, v); };

    QString eigenerText;
    // With a target the lines go straight into the caller's string, so eigenerText, and with it
    // the result's log, stays empty.
    QString& log = ziel ? *ziel : eigenerText;
    double summeX = 0.0;
    double summeZ = 0.0;

    if constexpr (MitBericht)
        Zeile(log, 10, u"┌─ [TITEL_3]Erforderliche Gleichgewichtskräfte zur Stabilisierung des Knotens:[/TITEL_3]");

    // Loads: each acts along its stored angle + 180 degrees.
    for (std::size_t i = 0; i < knoten->forces.size(); ++i) {
        const Kraft& kraft = knoten->forces[i];
        const double betrag = kraft.magnitude;
        const double winkel = kraft.angle;
        // Reduces angle + 180 into [0, 360). Example: a load stored at 200° gives t = 380 and r =
        // 20; one stored at 90° gives r = 270.
        const double t = winkel + 180.0;
        double r = t - 360.0 * std::floor(t / 360.0);
        if (r < 0)
            r += 360.0;
        const double rad = (pi / 180.0) * r;
        const double fx = Genullt(std::cos(rad) * betrag);
        // The sine of an angle measured counterclockwise makes fz positive upward, as the result
        // struct expects.
        const double fz = Genullt(std::sin(rad) * betrag);

        if constexpr (MitBericht) {
            // Loads are numbered from 1 in the report, so index i is shown as i + 1.
            Zeile(log, 16, u"[TITEL_3]", m.HoleKraftName(kraft, static_cast<Id>(i) + 1), u"[/TITEL_3] mit einem Wert von ",
                  n(betrag), u" kN", u" und einem Winkel von ", n(winkel), u"° (", n(rad), u" Radiant)");
            Zeile(log, 16, u"▪ Fx: ", n(fx), u" kN ", PfeilHorizontal(fx, 0.001));
            Zeile(log, 16, u"▪ Fz: ", n(fz), u" kN ", PfeilVertikal(fz, 0.001));
        }

        // The running sums are zeroed after every load, so a remainder below 0.001 is not carried
        // into the next load.
        summeX = Genullt(summeX + fx);
        summeZ = Genullt(summeZ + fz);
    }

    // Members with a known force pull (tension) or push (compression) the node
    // along their direction seen from it.
    const std::vector<Id>& verbindungen = knoten->connections;
    // The member table is needed only when the node has connections.
    if (!verbindungen.empty() && !m.beams)
        throw std::runtime_error("Die Stabtabelle fehlt.");
    for (Id stabId : verbindungen) {
        const Stab* stab = m.beams->find(stabId);
        if (!stab)
            continue;
        // A member that is marked zero-force, or that has no solved force yet, adds nothing to the
        // sums.
        if (stab->isNullBeam.value_or(false))
            continue;
        if (!stab->force)
            continue;
        const double f = *stab->force;

        double alpha = 0.0;
        // The angle is taken from the end at this node: angle1 when the node is node1, otherwise
        // angle2 when it is node2. Without a matching angle the member is skipped, and only the
        // report notes this.
        if (stab->angle1 && stab->node1 == knotenId) {
            alpha = *stab->angle1;
        } else if (stab->angle2 && stab->node2 == knotenId) {
            alpha = *stab->angle2;
        } else {
            if constexpr (MitBericht)
                Zeile(log, 10, u"[FEHLER] Winkel für Stab ", QString::number(stabId + 1), u" fehlt!");
            continue;
        }

        // Example: f = 10 at alpha = 90° gives fx = cos·10 ≈ 6e-16, which Genullt makes 0, and fz
        // = 10.
        const double r = (pi / 180.0) * alpha;
        const double fx = Genullt(std::cos(r) * f);
        const double fz = Genullt(std::sin(r) * f);

        if constexpr (MitBericht) {
            // The report shows the geometry from this node to the other end in grid units, with z
            // negated so that up is positive. theta is recomputed there for display only; the sums
            // use the stored alpha.
            const Id anderesId = knotenId == stab->node1 ? stab->node2 : stab->node1;
            if (const Knoten* anderes = m.node->find(anderesId)) {
                const double x = (anderes->x - knoten->x) / Modell::GRID_SIZE * raster;
                const double z = -(anderes->z - knoten->z) / Modell::GRID_SIZE * raster;
                double theta = std::atan2(z, x) * (180.0 / pi);
                if (theta < 0)
                    theta += 360.0;
                const Knoten* k1 = m.node->find(stab->node1);
                const Knoten* k2 = m.node->find(stab->node2);

                Zeile(log, 16, u"[TITEL_3]Stab ", StabNameTeil(m, *stab, stabId), u"[/TITEL_3]");
                Zeile(log, 16, u"▪ Distanz zwischen Knoten ", KnotenNameTeil(m, k1, stab->node1), u" und Knoten ",
                      KnotenNameTeil(m, k2, stab->node2), u" = X = ", n(x), u", Z = ", n(z));
                Zeile(log, 16, u"▪ Winkel = atan2(", n(z), u", ", n(x), u") * 180 / π = ", n(theta), u"° (",
                      n((pi / 180.0) * alpha), u" Radiant)");
                Zeile(log, 16, u"▪ Stabkraft: ", n(f), u" kN");
                Zeile(log, 16, u"▪ Fx: ", n(f), u" * cos(", n(alpha), u"°) = ", n(fx), u" kN ", PfeilHorizontal(fx, 0.001));
                Zeile(log, 16, u"▪ Fz: ", n(f), u" * sin(", n(alpha), u"°) = ", n(fz), u" kN ", PfeilVertikal(fz, 0.001));
            }
        }

        // Member components are added to the sums without the per-step zeroing; the totals are
        // zeroed once at the end.
        summeX += fx;
        summeZ += fz;
    }

    // Stored support reactions.
    const double rx = knoten->reactionX;
    const double rz = knoten->reactionZ;
    if constexpr (MitBericht) {
        if (std::fabs(rx) > 0.001) {
            // The displayed direction is 180° for a reaction pointing left and 0° for one pointing
            // right; vertically it is 270° for down and 90° for up.
            const double d = rx < 0 ? 180.0 : 0.0;
            Zeile(log, 16, u"[TITEL_3]Lagerreaktion Fx[/TITEL_3] mit einem Wert von ", n(rx), u" kN");
            Zeile(log, 16, u"▪ Richtung: ", n(d), u"° (", n(d * pi / 180.0), u" Radiant)");
            Zeile(log, 16, u"▪ Horizontal (Fx): ", n(rx), u" kN ", rx > 0 ? u"→" : u"←");
        }
        if (std::fabs(rz) > 0.001) {
            const double d = rz < 0 ? 270.0 : 90.0;
            Zeile(log, 16, u"[TITEL_3]Lagerreaktion Fz[/TITEL_3] mit einem Wert von ", n(rz), u" kN");
            Zeile(log, 16, u"▪ Richtung: ", n(d), u"° (", n(d * pi / 180.0), u" Radiant)");
            Zeile(log, 16, u"▪ Vertikal (Fz): ", n(rz), u" kN ", rz > 0 ? u"↑" : u"↓");
        }
    }
    // Reactions count in both forms; only their report lines depend on MitBericht.
    summeX += rx;
    summeZ += rz;

    const double sx = Genullt(summeX);
    const double sz = Genullt(summeZ);

    if constexpr (MitBericht) {
        // The required balancing forces are the negated sums.
        const double ex = Genullt(-summeX);
        const double ez = Genullt(-summeZ);
        Zeile(log, 16, u"[TITEL_3]Summen der bestehenden Kräfte am Knoten:[/TITEL_3]");
        Zeile(log, 16, u"▪ ∑Fx = ", n(sx), u" kN ", PfeilHorizontal(sx, 0.0));
        Zeile(log, 16, u"▪ ∑Fz = ", n(sz), u" kN ", PfeilVertikal(sz, 0.0));
        Zeile(log, 16, u"[TITEL_3]Erforderliche Gleichgewichtskräfte am Knoten:[/TITEL_3]");
        Zeile(log, 16, u"▪ ∑Fx = ", n(ex), u" kN ", PfeilHorizontal(ex, 0.0));
        Zeile(log, 16, u"▪ ∑Fz = ", n(ez), u" kN ", PfeilVertikal(ez, 0.0));
        Zeile(log, 10, u"└──────────");
    }

    GleichgewichtsErgebnis ergebnis;
    ergebnis.sumFx = sx;
    ergebnis.sumFz = sz;
    ergebnis.log = std::move(eigenerText);
    return ergebnis;
}

} // namespace

std::optional<GleichgewichtsErgebnis> PrüfeGleichgewichtAmKnoten(Modell& m, Id knotenId)
{
    return Summiere<true>(m, knotenId);
}

std::optional<GleichgewichtsErgebnis> PrüfeGleichgewichtAmKnoten(Modell& m, Id knotenId, QString& bericht)
{
    // Remembers the report's length so that a throw removes any partly written block; on success
    // the block stays appended.
    const qsizetype vorher = bericht.size();
    try {
        return Summiere<true>(m, knotenId, &bericht);
    } catch (...) {
        bericht.truncate(vorher);
        throw;
    }
}

// The same arithmetic with no report code compiled in.
std::optional<GleichgewichtsErgebnis> KräftesummenAmKnoten(Modell& m, Id knotenId)
{
    return Summiere<false>(m, knotenId);
}

} // namespace vantrel

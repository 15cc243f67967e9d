/*
 * Solves the forces of two unknown members at a node from a 2x2 system by Cramer's rule and writes
 * the derivation as tagged report text. It also gives the node solver the open members of a node,
 * filling in the missing end directions of that node's members as it goes.
 * PrüfeGleicheWinkelGlobal scans the whole model for members that leave a node in one direction
 * and reports all of them in a single message box. The remaining helpers test whether a fixed
 * support still lacks reactions, and move the pivot to another support before running
 * BerechneAlles again.
 */
#include "solver/Gleichungsloeser.h"

#include "solver/Berechnung.h"
#include "solver/Berichtzeile.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace vantrel {

namespace {

// Colours of the quantities of the 2x2 system; each opens a level-3 title.
const QString FarbeK0 = QStringLiteral("[COLOR_START:255, 0, 0][TITEL_3]");
const QString FarbeK1 = QStringLiteral("[COLOR_START:50, 205, 50][TITEL_3]");
const QString FarbeK2 = QStringLiteral("[COLOR_START:255, 215, 0][TITEL_3]");
const QString FarbeK3 = QStringLiteral("[COLOR_START:70, 130, 180][TITEL_3]");
const QString FarbeR0 = QStringLiteral("[COLOR_START:100, 149, 237][TITEL_3]");
const QString FarbeR1 = QStringLiteral("[COLOR_START:255, 140, 0][TITEL_3]");
const QString FarbeDet = QStringLiteral("[COLOR_START:32, 178, 170][TITEL_3]");
const QString FarbeStab1 = QStringLiteral("[COLOR_START:134, 62, 0][TITEL_3]");
const QString FarbeStab2 = QStringLiteral("[COLOR_START:153,51,255][TITEL_3]");
// Closes both the title and the colour that each Farbe string opens, so every coloured piece in a
// report line must be followed by Ende.
const QString Ende = QStringLiteral("[/TITEL_3][/COLOR_END]");

const QString Punkt = QStringLiteral("▪ ");

// Builds the label under which a member's force is stored and looked up in ZweiStabLoesung. The
// error texts count ids from 1, so id 0 is reported as member 1.
QString StabLabel(const Modell& m, Id id)
{
    if (!m.beams)
        throw std::runtime_error("Die Stabtabelle fehlt.");
    const Stab* stab = m.beams->find(id);
    if (!stab)
        throw std::runtime_error(QStringLiteral("Stab %1 existiert nicht.").arg(id + 1).toStdString());
    return QStringLiteral("Stab ") + m.HoleStabName(*stab, id);
}

// Resolves a node or throws; PrüfeGleicheWinkelGlobal uses it for the far end of each member, so a
// member pointing at a deleted node aborts the whole check.
const Knoten& KnotenOderFehler(const Modell& m, Id id)
{
    if (!m.node)
        throw std::runtime_error("Die Knotentabelle fehlt.");
    const Knoten* k = m.node->find(id);
    if (!k)
        throw std::runtime_error(QStringLiteral("Knoten %1 existiert nicht.").arg(id + 1).toStdString());
    return *k;
}

} // namespace

// Linear search over at most two entries; the first entry with an equal label wins.
std::optional<double> ZweiStabLoesung::wert(const QString& label) const
{
    for (const auto& [l, w] : staebe)
        if (l == label)
            return w;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The 2x2 solver

ZweiStabLoesung BerechneGleichungLösen(Modell& m,
                                       const std::array<double, 4>& koeffizienten,
                                       const std::array<double, 2>& rechteSeite,
                                       std::array<double, 2>& lösung,
                                       const std::array<Id, 2>& stabIDs)
{
    ZweiStabLoesung ergebnis;

    const double k0 = koeffizienten[0];
    const double k3 = koeffizienten[3];
    const double k1 = koeffizienten[1];
    const double k2 = koeffizienten[2];
    // With k0 and k2 the cos and sin of the first member and k1 and k3 those of the second, det is
    // zero when the two members are parallel or in one line.
    const double det = k0 * k3 - k1 * k2;

    // Returns before the members are looked up, so a singular system never throws for a missing
    // member, and `lösung` is left untouched.
    if (std::fabs(det) < 1e-14) {
        ergebnis.error = QStringLiteral("Keine eindeutige Lösung möglich (Determinante ist fast null).");
        return ergebnis;
    }

    // Labels are resolved before any text is written, so an unknown member throws without leaving
    // a half-built log.
    const QString label1 = StabLabel(m, stabIDs[0]);
    const QString label2 = StabLabel(m, stabIDs[1]);
    const double r0 = rechteSeite[0];
    const double r1 = rechteSeite[1];
    auto n = [&m](double v) { return ZahlTeil(m, v); };

    QString log;
    Zeile(log, 10, u"┌─ [TITEL_3]Gegebenes Gleichungssystem:[/TITEL_3]");

    auto zeileDesSystems = [&](QStringView summe, const QString& fa, double a, const QString& fb, double b,
                               const QString& fr, double r) {
        Zeile(log, 17, Punkt, u"∑", summe, u": (", fa, n(a), Ende, u") * ", FarbeStab1, label1, Ende, u" + (", fb, n(b),
              Ende, u") * ", FarbeStab2, label2, Ende, u" = ", fr, n(r), Ende, u" kN");
    };
    zeileDesSystems(u"Fx", FarbeK0, k0, FarbeK1, k1, FarbeR0, r0);
    zeileDesSystems(u"Fz", FarbeK2, k2, FarbeK3, k3, FarbeR1, r1);

    // Cramer's rule for the second column.
    double x2 = (r1 * k0 - r0 * k2) / det;
    Zeile(log, 17, Punkt, FarbeStab2, label2, Ende, u" = ((", FarbeR1, n(r1), Ende, u" kN * ", FarbeK0, n(k0), Ende,
          u") - (", FarbeR0, n(r0), Ende, u" kN * ", FarbeK2, n(k2), Ende, u")) / ", FarbeDet, n(det), Ende, u" = ",
          FarbeStab2, n(x2), Ende, u" kN");

    // x1 from the row whose coefficient of x1 is not zero.
    const bool zeileFx = std::fabs(k0) > 1e-14;
    double x1 = zeileFx ? (r0 - k1 * x2) / k0 : (r1 - k3 * x2) / k2;
    // Only x1 is rounded to zero below 0.001 in magnitude; x2 is only set to zero below 1e-14
    // further down, so a small x2 keeps its value.
    if (std::fabs(x1) < 0.001)
        x1 = 0.0;
    // The colours of the x1 line follow the row that was actually used, so the displayed terms
    // match the coefficients in the system lines above.
    const QString& farbeR = zeileFx ? FarbeR0 : FarbeR1;
    const QString& farbeK = zeileFx ? FarbeK1 : FarbeK3;
    const QString& farbeN = zeileFx ? FarbeK0 : FarbeK2;
    Zeile(log, 17, Punkt, FarbeStab1, label1, Ende, u" = (", farbeR, n(zeileFx ? r0 : r1), Ende, u" kN - (", farbeK,
          n(zeileFx ? k1 : k3), Ende, u" * ", FarbeStab2, n(x2), Ende, u" kN)) / ", farbeN, n(zeileFx ? k0 : k2), Ende,
          u" = ", FarbeStab1, n(x1), Ende, u" kN");
    Zeile(log, 10, u"└──────────");

    lösung[0] = x1;
    if (std::fabs(x2) < 1e-14)
        x2 = 0.0;
    lösung[1] = x2;

    ergebnis.staebe.emplace_back(label1, x1);
    // When both ids give the same label, one entry holds x2, so wert() never sees two entries for
    // one label.
    if (label2 == label1)
        ergebnis.staebe.front().second = x2;
    else
        ergebnis.staebe.emplace_back(label2, x2);
    ergebnis.detailedLog = std::move(log);
    // The summary repeats both labels even when they are equal, unlike `staebe`.
    QString summe;
    Zeile(summe, 17, Punkt, label1, u": ", n(x1), u" kN");
    Zeile(summe, 17, Punkt, label2, u": ", n(x2), u" kN");
    ergebnis.summarz = std::move(summe);
    return ergebnis;
}

// ---------------------------------------------------------------------------
// Open members and their directions

std::optional<std::vector<Id>> SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(Modell& m, Id knotenId)
{
    // A missing node table throws, while a missing node only gives an empty optional.
    if (!m.node)
        throw std::runtime_error("Die Knotentabelle fehlt.");
    const Knoten* knoten = m.node->find(knotenId);
    if (!knoten)
        return std::nullopt;

    std::vector<Id> offen;
    // Copied, so the loop does not depend on later changes to the node's connection list.
    const std::vector<Id> verbindungen = knoten->connections; // snapshot of the keys
    // Returns before checking the member table, so a node without members never throws for a
    // missing member table.
    if (verbindungen.empty())
        return offen;
    if (!m.beams)
        throw std::runtime_error("Die Stabtabelle fehlt.");

    const double faktor = 180.0 / Modell::PI;
    const double raster = static_cast<double>(m.Raster);
    for (Id stabId : verbindungen) {
        Stab* stab = m.beams->find(stabId);
        if (!stab)
            continue;
        // Zero-force members get no direction and are never open.
        if (stab->isNullBeam.value_or(false))
            continue;
        const bool amAnfang = knotenId == stab->node1;
        const Id anderesEnde = amAnfang ? stab->node2 : stab->node1;
        // Fills only this node's end. If the far node is missing, the direction stays unset, and
        // LoeseEinenStab throws for that member later.
        if (!stab->angle1 || !stab->angle2) {
            const Knoten* hier = m.node->find(knotenId);
            const Knoten* dort = m.node->find(anderesEnde);
            if (hier && dort) {
                const double dx = dort->x - hier->x;
                // Negated so that upward is positive; the resulting direction is measured
                // counter-clockwise from the x axis.
                const double dzOben = -(dort->z - hier->z);
                const double x = dx / Modell::GRID_SIZE * raster;
                const double y = dzOben / Modell::GRID_SIZE * raster;
                // The result is shifted into 0 to 360 degrees. Example: a far node straight below
                // gives dzOben < 0, so atan2 returns -90, which becomes 270.
                double d = std::atan2(y, x) * faktor;
                if (d < 0)
                    d += 360.0;
                if (amAnfang)
                    stab->angle1 = d;
                else
                    stab->angle2 = d;
            }
        }
        // A member with a stored force, zero included, is never open again; the find keeps ids
        // that appear twice in the connection list from being listed twice.
        if (!stab->force) {
            if (std::find(offen.begin(), offen.end(), stabId) == offen.end())
                offen.push_back(stabId);
        }
    }
    return offen;
}

// ---------------------------------------------------------------------------
// Equal-direction check

bool PrüfeGleicheWinkelGlobal(Modell& m)
{
    // A missing table gives false, so the caller treats it like a model without conflicts.
    if (!m.node || !m.beams)
        return false;

    // The members of each node in member-table order, gathered in one pass so
    // that every node only looks at its own members.
    std::unordered_map<Id, std::vector<Id>> stäbeAmKnoten;
    stäbeAmKnoten.reserve(m.node->size());
    // Members are grouped per node in one pass over the member table. A member whose two ends are
    // one node is recorded only once for it.
    for (const auto& [stabId, stab] : *m.beams) {
        stäbeAmKnoten[stab.node1].push_back(stabId);
        if (stab.node2 != stab.node1)
            stäbeAmKnoten[stab.node2].push_back(stabId);
    }

    const double pi = Modell::PI;
    QStringList konflikte;

    // `schluessel` is the direction, in radians, of the member that opened the group; later
    // members are compared with it, not with each other.
    struct Gruppe {
        double schluessel;
        std::vector<Id> stäbe;
    };

    for (const auto& [knotenId, knoten] : *m.node) {
        auto it = stäbeAmKnoten.find(knotenId);
        if (it == stäbeAmKnoten.end())
            continue;

        // Groups in the order they were opened, plus their keys sorted, so a
        // member finds the groups within reach without visiting all of them.
        std::vector<Gruppe> gruppen;
        std::multimap<double, std::size_t> nachSchluessel;

        for (Id stabId : it->second) {
            const Stab& stab = m.beams->at(stabId);
            const Id anderes = stab.node1 == knotenId ? stab.node2 : stab.node1;
            const Knoten& dort = KnotenOderFehler(m, anderes);
            // Uses the raw z difference, not the upward-positive one, which is enough for
            // comparing directions; values lie in -PI to PI.
            const double d = std::atan2(dort.z - knoten.z, dort.x - knoten.x);

            // The first-opened group whose key lies within 0.01 (folded across
            // the seam at +-PI) takes the member.
            std::size_t treffer = gruppen.size();
            // The window of ±0.02 around `mitte` is wider than the 0.01 tolerance, so every key
            // that could match lies inside it; the smallest group index wins.
            auto prüfe = [&](double mitte) {
                auto von = nachSchluessel.lower_bound(mitte - 0.02);
                auto bis = nachSchluessel.upper_bound(mitte + 0.02);
                for (auto g = von; g != bis; ++g) {
                    double delta = std::fabs(d - g->first);
                    // Folds differences across the seam. Example: d = 3.139 and key -3.139 give
                    // 6.278, and |6.278 - 2PI| ≈ 0.005 counts as a match.
                    if (delta > pi)
                        delta = std::fabs(delta - 2 * pi);
                    if (delta < 0.01 && g->second < treffer)
                        treffer = g->second;
                }
            };
            prüfe(d);
            // Near ±PI a matching key can sit at the other end of the sorted keys, so the window
            // is searched again shifted by one full turn.
            if (d > pi - 0.05)
                prüfe(d - 2 * pi);
            if (d < -pi + 0.05)
                prüfe(d + 2 * pi);

            if (treffer == gruppen.size()) {
                nachSchluessel.emplace(d, gruppen.size());
                gruppen.push_back({d, {stabId}});
                continue;
            }

            // Each member joining a group adds a conflict line listing all members of the group so
            // far; three members in one direction give two lines.
            Gruppe& gruppe = gruppen[treffer];
            gruppe.stäbe.push_back(stabId);
            QStringList namen;
            for (Id s : gruppe.stäbe)
                namen << m.HoleStabName(m.beams->at(s), s);
            // The group key in degrees (-180 to 180, in the raw z sense), with two decimals.
            const QString grad = FormatiereMitDezimalstellen(gruppe.schluessel * (180.0 / pi), 2);
            konflikte << QStringLiteral("Knoten ") + m.HoleKnotenName(&knoten, knotenId)
                             + QStringLiteral(" hat mehrere Stäbe mit gleichem Winkel (") + grad
                             + QStringLiteral("°):") + Zeilenende + QStringLiteral("  → ")
                             + namen.join(QStringLiteral(", "));
        }
    }

    if (konflikte.isEmpty())
        return false;
    // Conflicts are separated by an empty line.
    const QString absatz = QString(Zeilenende) + Zeilenende;
    m.ui().ZeigeMeldung(QStringLiteral("Konflikte gefunden:") + absatz + konflikte.join(absatz));
    return true;
}

// ---------------------------------------------------------------------------
// Fixed-support reaction test

bool PrüfeObFestlagerReaktionVorhanden(const Knoten& knoten)
{
    // A node that is not a fixed support never needs reactions, so it counts as having them.
    if (!IstFestlager(knoten.support))
        return true;
    // A component counts as present above 0.001 kN in magnitude; both at or below this count as
    // still to be calculated.
    const bool x = std::fabs(knoten.reactionX) > 0.001;
    const bool z = std::fabs(knoten.reactionZ) > 0.001;
    return x || z;
}

// The model is not used; this overload only forwards.
bool PrüfeObFestlagerReaktionVorhanden(const Modell&, const Knoten& knoten)
{
    return PrüfeObFestlagerReaktionVorhanden(knoten);
}

// ---------------------------------------------------------------------------
// Pivot change

void WechsleDrehpunktUndBerechneNeu(Modell& m)
{
    // The attempt counter belongs to this one change: once it is over, a
    // later calculation starts afresh, whatever happened inside.
    struct Zurücksetzen {
        // A guard whose destructor resets the counter on every exit, including early returns and
        // exceptions thrown by BerechneAlles.
        Modell& m;
        ~Zurücksetzen() { m.DrehpunktWechselVersuche = 0; }
    } zurücksetzen{m};

    if (!m.node)
        return;

    // Stays -1 when no node is marked, and then the first support node of any kind is taken.
    Id drehpunkt = -1;
    for (const auto& [id, k] : *m.node) {
        if (k.istDrehpunkt.value_or(false)) {
            drehpunkt = id;
            break;
        }
    }

    std::optional<Id> alternative;
    for (const auto& [id, k] : *m.node) {
        if (id == drehpunkt)
            continue;
        // Any non-empty support string qualifies, whatever the support kind.
        if (!k.support.isEmpty()) {
            alternative = id;
            break;
        }
    }

    if (!alternative) {
        m.ui().ZeigeMeldung(QStringLiteral("Kein alternatives Lager zum Wechseln des Drehpunkts gefunden."));
        return;
    }
    m.FügehinzuDrehpunktZuLager(*alternative);
    // Runs the whole calculation again; the counter is reset only after it returns or throws.
    BerechneAlles(m);
}

} // namespace vantrel

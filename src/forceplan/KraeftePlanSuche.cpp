#include "forceplan/KraeftePlanSuche.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

namespace vantrel {

namespace {

const Farbe Grau{128, 128, 128, 255};

bool GleichOhneGroß(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void Schreibe(const Protokoll& log, const QString& zeile)
{
    if (log)
        log(zeile);
}

} // namespace

// ---------------------------------------------------------------------------
// Snapshot on the UI thread

std::optional<KraeftePlanSchnappschuss> ErstelleSchnappschuss(Modell& m, Id knotenId, int canvasBreite,
                                                              double zoomFactor)
{
    if (!m.node || m.node->empty() || knotenId == -1)
        return std::nullopt;
    const Knoten* knoten = m.node->find(knotenId);
    if (!knoten)
        return std::nullopt;

    KraeftePlanSchnappschuss s;
    s.knotenId = knotenId;
    s.forces = knoten->forces;
    if (m.beams) {
        for (Id stabId : knoten->connections) {
            Stab* stab = m.beams->find(stabId);
            if (!stab)
                continue;
            stab->id = stabId;
            if (!stab->force)
                continue;
            StabEintrag e;
            e.id = stabId;
            e.force = stab->force;
            e.isNullBeam = stab->isNullBeam.value_or(false);
            e.angle = stab->angle;
            e.name = m.HoleStabName(*stab, stabId);
            e.amNode2 = stab->node2 == knotenId && stab->node1 != knotenId;
            s.beams.push_back(e);
        }
    }
    s.supports.push_back(Reaktion{knoten->reactionX, 0.0});
    s.supports.push_back(Reaktion{knoten->reactionZ, 270.0});
    if (m.ZeichenFarben) {
        s.zugStab = m.ZeichenFarben->hole(QStringLiteral("ZugStab"), s.zugStab);
        s.druckStab = m.ZeichenFarben->hole(QStringLiteral("DruckStab"), s.druckStab);
    }

    double größte = 5.0;
    for (const Kraft& f : s.forces)
        größte = std::max(größte, std::abs(f.magnitude));
    for (const StabEintrag& e : s.beams)
        größte = std::max(größte, std::abs(*e.force));
    for (const Reaktion& r : s.supports)
        größte = std::max(größte, std::abs(r.magnitude));
    s.größteKraft = größte;
    s.scale = ((static_cast<double>(canvasBreite) * 0.5) / größte) * zoomFactor;

    // Closing tolerance in the same units as the chain: 1 % of the longest
    // arrow as drawn.
    double längster = 0.0;
    for (const EingabePfeil& p : ErzeugeEingabePfeile(s))
        längster = std::max(längster, std::abs(p.kraft * s.scale));
    s.tol = längster * 0.01;
    return s;
}

// ---------------------------------------------------------------------------
// Input arrows

std::vector<EingabePfeil> ErzeugeEingabePfeile(const KraeftePlanSchnappschuss& s)
{
    std::vector<EingabePfeil> pfeile;
    Id genommen = 0;
    for (const Kraft& f : s.forces) {
        if (!(std::abs(f.magnitude) > 0.0))
            continue;
        EingabePfeil p;
        p.typ = QStringLiteral("kraft");
        p.kraft = -std::abs(f.magnitude);
        p.angle = f.angle;
        if (!f.name.trimmed().isEmpty())
            p.name = f.name;
        else if (f.id)
            p.name = QStringLiteral("F") + Tiefgestellt(*f.id + 1);
        else
            p.name = QStringLiteral("F") + Tiefgestellt(genommen);
        pfeile.push_back(p);
        ++genommen;
    }
    for (std::size_t i = 0; i < s.supports.size(); ++i) {
        const Reaktion& r = s.supports[i];
        if (!(std::abs(r.magnitude) > 0.0))
            continue;
        EingabePfeil p;
        p.typ = QStringLiteral("lager");
        p.kraft = r.magnitude;
        p.angle = r.angle;
        QString achse;
        if (p.angle == 360.0 || p.angle == 0.0 || p.angle == 180.0)
            achse = QStringLiteral("x");
        else if (p.angle == 90.0 || p.angle == 270.0)
            achse = QStringLiteral("z");
        p.name = QStringLiteral("L") + achse + Tiefgestellt(static_cast<std::int64_t>(i) + 1);
        pfeile.push_back(p);
    }
    for (const StabEintrag& e : s.beams) {
        if (!e.force || !(std::abs(*e.force) > 0.0) || e.isNullBeam)
            continue;
        EingabePfeil p;
        p.typ = QStringLiteral("stab");
        p.kraft = *e.force;
        p.angle = e.angle;
        p.name = e.name;
        p.stabId = e.id;
        p.wahrUmgekehrt = e.amNode2;
        pfeile.push_back(p);
    }
    return pfeile;
}

// ---------------------------------------------------------------------------
// The search
//
// In every order the true sense setting is tried first: each member arrow as
// the member's force acts on the node. When its chain closes, it alone
// decides the order: stored, unless it crosses itself (when asked) or its
// cyclic key is taken. Any other setting that closes as well (the mirror of
// a polygon of members only, equal members on one line turned round) shows
// a member arrow against its force. Only when the true chain does not close
// (a node out of balance) are the other settings whose chain closes tried,
// ascending by their mask (bit i: the arrow at position i is laid against
// its direction), and the first that does not cross itself (when asked) and
// has a new key is stored. Either way an order is done once it has stored
// its polygon: every setting of one order has the same key.

namespace {

// The direction and length of one input arrow.
struct Gelegt {
    double dx = 0.0; // c * len
    double dz = 0.0; // s * len
    bool stab = false;
    double betrag = 0.0; // |kraft * scale|
};

// One half of the member arrows of an order: the sum of its arrows under one
// sense setting, and the mask bits of that setting.
struct Teilsumme {
    double x = 0.0;
    double z = 0.0;
    std::uint64_t maske = 0;
};

class Suche {
public:
    Suche(const KraeftePlanSchnappschuss& s, const SuchEinstellungen& e, const SuchRückrufe& r, SuchSignale* sig,
          std::uint64_t lauf, SuchErgebnis& erg)
        : s_(s), e_(e), r_(r), sig_(sig), lauf_(lauf), erg_(erg)
    {
    }

    void Laufe();
    std::vector<Loesung> ergebnisliste;

private:
    enum class Urteil {
        abgelehnt,     // turned down: try the next setting of the order
        reiheErledigt, // stored, or the order's key is taken: next order
        ende           // stored, and the limit or a stop ends the search
    };

    bool Stopp() const { return sig_ && (sig_->stoppen.load(std::memory_order_relaxed) || Abbruch()); }
    bool Abbruch() const { return sig_ && sig_->abbrechen.load(std::memory_order_relaxed); }
    bool GrenzeErreicht() const
    {
        return static_cast<std::int64_t>(ergebnisliste.size()) >= e_.MaxAnzahlSimulationen;
    }
    void Fortschritt(bool permutation)
    {
        if (r_.fortschritt) {
            SuchFortschritt f;
            f.AnzahlGefundeneLösungen = static_cast<std::int64_t>(ergebnisliste.size());
            f.PermutationLäuft = permutation;
            f.AnzahlPermutationen = erg_.AnzahlPermutationen;
            r_.fortschritt(lauf_, f);
        }
    }
    // The mask of the true senses of `reihe`.
    std::uint64_t WahreMaske(const std::vector<int>& reihe) const;
    // Lays the chain of `reihe` under `maske` from the origin: false when the
    // pruning cuts it (its end is farther from the origin than the arrows
    // still to come, plus the tolerance) or its end misses the origin by the
    // tolerance on either axis. `ecken`, when given, receives the corners.
    bool Schliesst(const std::vector<int>& reihe, std::uint64_t maske, std::vector<QPointF>* ecken) const;
    // Ascending, the masks of `reihe` whose chain may close: every mask
    // whose chain closes is among them (Schliesst tells which do).
    void SchliessendeMasken(const std::vector<int>& reihe, std::vector<std::uint64_t>& masken);
    // The records of the chain of `reihe` under `maske`.
    std::vector<Pfeil> Kette(const std::vector<int>& reihe, std::uint64_t maske) const;
    // Judges the closed chain of `reihe` under `maske` with the corners
    // `ecken`.
    Urteil Beurteile(const std::vector<int>& reihe, std::uint64_t maske, const std::vector<QPointF>& ecken);

    const KraeftePlanSchnappschuss& s_;
    const SuchEinstellungen& e_;
    const SuchRückrufe& r_;
    SuchSignale* sig_;
    std::uint64_t lauf_;
    SuchErgebnis& erg_;

    std::vector<EingabePfeil> pfeile_;
    std::vector<Gelegt> gelegt_;
    std::vector<double> rest_; // per position of the current order: length still to come
    std::unordered_set<QString> gesehen_;
    std::vector<Teilsumme> links_, rechts_;
};

std::uint64_t Suche::WahreMaske(const std::vector<int>& reihe) const
{
    std::uint64_t maske = 0;
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        const auto k = static_cast<std::size_t>(reihe[i]);
        if (gelegt_[k].stab && pfeile_[k].wahrUmgekehrt)
            maske |= std::uint64_t{1} << i;
    }
    return maske;
}

bool Suche::Schliesst(const std::vector<int>& reihe, std::uint64_t maske, std::vector<QPointF>* ecken) const
{
    if (ecken) {
        ecken->clear();
        ecken->emplace_back(0.0, 0.0);
    }
    double x = 0.0;
    double z = 0.0;
    const std::size_t n = reihe.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Gelegt& g = gelegt_[static_cast<std::size_t>(reihe[i])];
        if (g.stab && (maske & (std::uint64_t{1} << i))) {
            x = x - g.dx;
            z = z - g.dz;
        } else {
            x = x + g.dx;
            z = z + g.dz;
        }
        if (ecken)
            ecken->emplace_back(x, z);
        // After the last arrow the closure test alone decides.
        if (i + 1 < n) {
            const double abstand = std::hypot(x, z);
            if (abstand > rest_[i] + s_.tol)
                return false;
        }
    }
    return std::abs(x) < s_.tol && std::abs(z) < s_.tol;
}

void Suche::SchliessendeMasken(const std::vector<int>& reihe, std::vector<std::uint64_t>& masken)
{
    // Meet in the middle: the member arrows are split into two halves, the
    // sums of every sense setting of each half are formed, and only pairs
    // whose sums (with the other arrows) come back near the origin are kept,
    // to be laid as a whole chain by Schliesst, which alone decides. The
    // margin covers the rounding of sums added in another order than the
    // chain's.
    masken.clear();
    double festX = 0.0;
    double festZ = 0.0;
    double gesamt = 0.0;
    std::vector<std::size_t> stäbe;
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        const Gelegt& g = gelegt_[static_cast<std::size_t>(reihe[i])];
        if (!std::isfinite(g.dx) || !std::isfinite(g.dz))
            return; // such a chain never comes back
        gesamt += g.betrag;
        if (g.stab) {
            stäbe.push_back(i);
        } else {
            festX += g.dx;
            festZ += g.dz;
        }
    }
    const double grenze = s_.tol + 1e-9 * (gesamt + 1.0);
    if (!(grenze > 0.0))
        return;

    auto bilde = [&](std::size_t von, std::size_t bis, double x0, double z0, std::vector<Teilsumme>& summen) {
        const std::size_t m = bis - von;
        summen.resize(std::size_t{1} << m);
        for (std::size_t wahl = 0; wahl < summen.size(); ++wahl) {
            Teilsumme t{x0, z0, 0};
            for (std::size_t j = 0; j < m; ++j) {
                const std::size_t i = stäbe[von + j];
                const Gelegt& g = gelegt_[static_cast<std::size_t>(reihe[i])];
                if (wahl & (std::size_t{1} << j)) {
                    t.x -= g.dx;
                    t.z -= g.dz;
                    t.maske |= std::uint64_t{1} << i;
                } else {
                    t.x += g.dx;
                    t.z += g.dz;
                }
            }
            summen[wahl] = t;
        }
    };
    const std::size_t mitte = stäbe.size() / 2;
    bilde(0, mitte, festX, festZ, links_);
    bilde(mitte, stäbe.size(), 0.0, 0.0, rechts_);
    std::sort(rechts_.begin(), rechts_.end(), [](const Teilsumme& a, const Teilsumme& b) { return a.x < b.x; });

    for (const Teilsumme& l : links_) {
        auto it = std::lower_bound(rechts_.begin(), rechts_.end(), -l.x - grenze,
                                   [](const Teilsumme& t, double wert) { return t.x < wert; });
        for (; it != rechts_.end() && it->x < -l.x + grenze; ++it) {
            if (!(std::abs(l.x + it->x) < grenze && std::abs(l.z + it->z) < grenze))
                continue;
            masken.push_back(l.maske | it->maske);
        }
    }
    std::sort(masken.begin(), masken.end());
}

std::vector<Pfeil> Suche::Kette(const std::vector<int>& reihe, std::uint64_t maske) const
{
    std::vector<Pfeil> kette;
    kette.reserve(reihe.size());
    double x = 0.0;
    double z = 0.0;
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        const auto k = static_cast<std::size_t>(reihe[i]);
        const EingabePfeil& p = pfeile_[k];
        const Gelegt& g = gelegt_[k];
        const bool um = g.stab && (maske & (std::uint64_t{1} << i));
        Pfeil a;
        a.startX = x;
        a.startZ = z;
        if (um) {
            x = x - g.dx;
            z = z - g.dz;
        } else {
            x = x + g.dx;
            z = z + g.dz;
        }
        a.endX = x;
        a.endZ = z;
        a.kraft = p.kraft;
        a.winkel = p.angle;
        a.farbe = g.stab ? (p.kraft < 0.0 ? s_.druckStab : s_.zugStab) : Grau;
        a.name = p.name;
        a.typ = p.typ;
        a.umgekehrt = um;
        kette.push_back(std::move(a));
    }
    return kette;
}

Suche::Urteil Suche::Beurteile(const std::vector<int>& reihe, std::uint64_t maske, const std::vector<QPointF>& ecken)
{
    if (e_.NurOhneKreuzung && LinienzugHatKreuzung(ecken))
        return Urteil::abgelehnt;
    // The key of the whole order: whatever follows, the order is done.
    QStringList namen;
    namen.reserve(static_cast<qsizetype>(reihe.size()));
    for (int k : reihe)
        namen.push_back(pfeile_[static_cast<std::size_t>(k)].name);
    const QString schlüssel = ErzeugeZyklischenHash(namen);
    if (!gesehen_.insert(schlüssel.toCaseFolded()).second)
        return Urteil::reiheErledigt;

    Loesung l;
    l.id = QStringLiteral("Lösung %1").arg(ergebnisliste.size());
    l.pfeile = Kette(reihe, maske);
    l.rückkehrPunkt = ecken.back();
    l.innenwinkelSumme = BerechneInnenwinkelSumme(l.pfeile, e_.log);
    l.zyklischerSchlüssel = schlüssel;
    ergebnisliste.push_back(std::move(l));

    const auto anzahl = static_cast<std::int64_t>(ergebnisliste.size());
    Fortschritt(false);
    if (r_.lösung)
        r_.lösung(lauf_, ergebnisliste.back(), anzahl);
    if (GrenzeErreicht() || Stopp())
        return Urteil::ende;
    return Urteil::reiheErledigt;
}

void Suche::Laufe()
{
    Schreibe(e_.log, QStringLiteral("SimuliereAllesOptimiert gestartet"));
    pfeile_ = ErzeugeEingabePfeile(s_);
    if (pfeile_.empty()) {
        erg_.keinePfeile = true;
        return;
    }

    const int n = static_cast<int>(pfeile_.size());
    int stäbe = 0;
    for (const EingabePfeil& p : pfeile_)
        if (GleichOhneGroß(p.typ, "stab"))
            ++stäbe;
    // Bounded before any sense mask is formed: each member doubles the work.
    if (n > MaxEingabePfeile || stäbe > MaxStabPfeile) {
        erg_.meldung = QStringLiteral("Zu viele Kräfte am Knoten: %1 Pfeile, davon %2 Stäbe. "
                                      "Die Suche nach Kräftepolygonen ist auf %3 Pfeile und %4 Stäbe beschränkt.")
                           .arg(n)
                           .arg(stäbe)
                           .arg(MaxEingabePfeile)
                           .arg(MaxStabPfeile);
        Schreibe(e_.log, erg_.meldung);
        return;
    }

    gelegt_.resize(pfeile_.size());
    for (std::size_t k = 0; k < pfeile_.size(); ++k) {
        const EingabePfeil& p = pfeile_[k];
        const double rad = (Modell::PI / 180.0) * p.angle;
        const double c = std::cos(rad);
        double sn = std::sin(rad);
        if (GleichOhneGroß(p.typ, "kraft"))
            sn = -sn;
        const double len = p.kraft * s_.scale;
        gelegt_[k].dx = c * len;
        gelegt_[k].dz = sn * len;
        gelegt_[k].stab = GleichOhneGroß(p.typ, "stab");
        gelegt_[k].betrag = std::abs(p.kraft * s_.scale);
    }

    // The orders.
    std::mt19937_64 zufall(e_.seed ? *e_.seed : std::random_device{}());
    std::vector<std::vector<int>> reihenfolgen;
    // While the orders are drawn the progress line shows how many are
    // possible: (n - 1)! cyclic orders of n arrows.
    std::int64_t möglich = 1;
    for (std::int64_t k = 2; k < n && möglich < (std::int64_t{1} << 50); ++k)
        möglich *= k;
    erg_.AnzahlPermutationen = möglich;
    Fortschritt(true);
    if (e_.reihenfolgen) {
        for (const std::vector<int>& r : *e_.reihenfolgen) {
            const bool passt = r.size() == pfeile_.size()
                && std::all_of(r.begin(), r.end(), [n](int k) { return k >= 0 && k < n; });
            if (passt)
                reihenfolgen.push_back(r);
        }
    } else {
        ErzeugeZufälligePermutationen(pfeile_, reihenfolgen, e_.AnzahlZiehungen, zufall, [this] { return Stopp(); });
    }
    erg_.AnzahlPermutationen = static_cast<std::int64_t>(reihenfolgen.size());
    Fortschritt(false);

    std::vector<std::uint64_t> masken;
    std::vector<QPointF> ecken;
    rest_.resize(pfeile_.size());
    for (const std::vector<int>& reihe : reihenfolgen) {
        if (GrenzeErreicht() || Stopp())
            return;
        // Length still to come after each position, summed front to back.
        for (std::size_t i = 0; i < reihe.size(); ++i) {
            double rest = 0.0;
            for (std::size_t j = i + 1; j < reihe.size(); ++j)
                rest += gelegt_[static_cast<std::size_t>(reihe[j])].betrag;
            rest_[i] = rest;
        }
        // The true senses first: at a node in equilibrium their chain closes.
        const std::uint64_t wahr = WahreMaske(reihe);
        if (Schliesst(reihe, wahr, &ecken)) {
            if (Beurteile(reihe, wahr, ecken) == Urteil::ende)
                return;
            continue;
        }
        SchliessendeMasken(reihe, masken);
        for (std::uint64_t maske : masken) {
            if (GrenzeErreicht() || Stopp())
                return;
            if (!Schliesst(reihe, maske, &ecken))
                continue;
            const Urteil urteil = Beurteile(reihe, maske, ecken);
            if (urteil == Urteil::ende)
                return;
            if (urteil == Urteil::reiheErledigt)
                break;
        }
    }
}

} // namespace

SuchErgebnis SimuliereAllesOptimiert(const KraeftePlanSchnappschuss& s, const SuchEinstellungen& e,
                                     const SuchRückrufe& rückrufe, SuchSignale* signale, std::uint64_t lauf)
{
    SuchErgebnis erg;
    Suche suche(s, e, rückrufe, signale, lauf, erg);
    try {
        suche.Laufe();
    } catch (const std::exception& fehler) {
        erg.meldung = QStringLiteral("Fehler: ") + QString::fromUtf8(fehler.what());
        Schreibe(e.log, erg.meldung);
    } catch (...) {
        erg.meldung = QStringLiteral("Fehler: unbekannter Fehler in der Suche nach Kräftepolygonen");
        Schreibe(e.log, erg.meldung);
    }

    erg.abgebrochen = signale && signale->abbrechen.load();
    try {
        erg.AnzahlGefundeneLösungen = static_cast<std::int64_t>(suche.ergebnisliste.size());
        if (!erg.abgebrochen) {
            erg.gestoppt = signale && signale->stoppen.load();
            // Also after an error: what was stored before it is shown as
            // every result is, filtered and sorted.
            if (!erg.keinePfeile && e.NurMaxWinkelLösungen)
                erg.Lösungen = FiltereLösungenMitMaxInnenwinkel(suche.ergebnisliste, e.log);
            else
                erg.Lösungen = std::move(suche.ergebnisliste);
            SortiereLösungenNachInnenwinkel(erg.Lösungen);
            erg.aktuelleLösungsID = erg.Lösungen.empty() ? -1 : 0;
            erg.SimulationBeendet = true;
            Schreibe(e.log, QStringLiteral("beendet"));
        }
    } catch (const std::exception& fehler) {
        erg.Lösungen.clear();
        erg.aktuelleLösungsID = -1;
        erg.SimulationBeendet = !erg.abgebrochen;
        erg.meldung = QStringLiteral("Fehler: ") + QString::fromUtf8(fehler.what());
        Schreibe(e.log, erg.meldung);
    }
    if (rückrufe.fertig) {
        try {
            rückrufe.fertig(lauf, erg);
        } catch (const std::exception& fehler) {
            Schreibe(e.log, QStringLiteral("Fehler: ") + QString::fromUtf8(fehler.what()));
        } catch (...) {
            Schreibe(e.log, QStringLiteral("Fehler: unbekannter Fehler nach der Suche"));
        }
    }
    return erg;
}

} // namespace vantrel

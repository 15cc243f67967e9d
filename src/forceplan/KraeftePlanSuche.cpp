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
        pfeile.push_back(p);
    }
    return pfeile;
}

// ---------------------------------------------------------------------------
// The search

namespace {

// The direction and length of one input arrow, and what its record copies.
struct Gelegt {
    double dx = 0.0; // c * len
    double dz = 0.0; // s * len
    bool stab = false;
    double betrag = 0.0; // |kraft * scale|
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
    bool Stopp() const { return sig_ && (sig_->stoppen.load(std::memory_order_relaxed) || Abbruch()); }
    bool Abbruch() const { return sig_ && sig_->abbrechen.load(std::memory_order_relaxed); }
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
    // Lays the whole chain of `reihe` under `maske` (bit i: the arrow at
    // position i is laid against its direction).
    std::vector<Pfeil> Kette(const std::vector<int>& reihe, std::uint64_t maske) const;
    // Collects the masks whose chain is laid to its end and closes.
    void Tiefensuche(const std::vector<int>& reihe, std::size_t i, double x, double z, std::uint64_t maske,
                     std::vector<std::uint64_t>& geschlossen);
    // Judges a closed chain; true when the search is to end.
    bool Beurteile(const std::vector<int>& reihe, std::uint64_t maske);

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
    std::uint64_t knotenZähler_ = 0;
    bool ende_ = false;
};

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

void Suche::Tiefensuche(const std::vector<int>& reihe, std::size_t i, double x, double z, std::uint64_t maske,
                        std::vector<std::uint64_t>& geschlossen)
{
    if (ende_)
        return;
    if ((++knotenZähler_ & 0x3FF) == 0 && Stopp()) {
        ende_ = true;
        return;
    }
    if (i == reihe.size()) {
        // A chain laid to its end: the closure test, on each axis.
        if (std::abs(x) < s_.tol && std::abs(z) < s_.tol)
            geschlossen.push_back(maske);
        return;
    }
    const Gelegt& g = gelegt_[static_cast<std::size_t>(reihe[i])];
    for (int sinn = 0; sinn < (g.stab ? 2 : 1); ++sinn) {
        double nx, nz;
        if (sinn == 1) {
            nx = x - g.dx;
            nz = z - g.dz;
        } else {
            nx = x + g.dx;
            nz = z + g.dz;
        }
        // Pruning: the arrows still to come cannot bring the chain back. After
        // the last arrow the closure test alone decides.
        if (i + 1 < reihe.size()) {
            const double abstand = std::sqrt(std::pow(nx, 2.0) + std::pow(nz, 2.0));
            if (abstand > rest_[i] + s_.tol)
                continue;
        }
        Tiefensuche(reihe, i + 1, nx, nz, sinn == 1 ? (maske | (std::uint64_t{1} << i)) : maske, geschlossen);
        if (ende_)
            return;
    }
}

bool Suche::Beurteile(const std::vector<int>& reihe, std::uint64_t maske)
{
    std::vector<Pfeil> kette = Kette(reihe, maske);
    if (e_.NurOhneKreuzung && PolygonHatKreuzung(kette))
        return false;
    QStringList namen;
    namen.reserve(static_cast<qsizetype>(kette.size()));
    for (const Pfeil& p : kette)
        namen.push_back(p.name);
    const QString schlüssel = ErzeugeZyklischenHash(namen);
    if (!gesehen_.insert(schlüssel.toCaseFolded()).second)
        return false;

    Loesung l;
    l.id = QStringLiteral("Lösung %1").arg(ergebnisliste.size());
    l.rückkehrPunkt = kette.empty() ? QPointF(0.0, 0.0) : QPointF(kette.back().endX, kette.back().endZ);
    l.innenwinkelSumme = BerechneInnenwinkelSumme(kette, e_.log);
    l.pfeile = std::move(kette);
    l.zyklischerSchlüssel = schlüssel;
    ergebnisliste.push_back(std::move(l));

    const auto anzahl = static_cast<std::int64_t>(ergebnisliste.size());
    Fortschritt(false);
    if (r_.lösung)
        r_.lösung(lauf_, ergebnisliste.back(), anzahl);
    if (anzahl >= e_.MaxAnzahlSimulationen)
        return true;
    if (Stopp())
        return true;
    return false;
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

    std::vector<std::uint64_t> geschlossen;
    rest_.resize(pfeile_.size());
    for (const std::vector<int>& reihe : reihenfolgen) {
        if (static_cast<std::int64_t>(ergebnisliste.size()) >= e_.MaxAnzahlSimulationen || Stopp())
            return;
        // Length still to come after each position, summed front to back.
        for (std::size_t i = 0; i < reihe.size(); ++i) {
            double rest = 0.0;
            for (std::size_t j = i + 1; j < reihe.size(); ++j)
                rest += gelegt_[static_cast<std::size_t>(reihe[j])].betrag;
            rest_[i] = rest;
        }
        // Every member sense setting whose chain is laid to its end and
        // closes, found by laying shared beginnings once; then judged in
        // ascending mask order, as one mask after the other would find them.
        geschlossen.clear();
        Tiefensuche(reihe, 0, 0.0, 0.0, 0, geschlossen);
        if (ende_)
            return;
        std::sort(geschlossen.begin(), geschlossen.end());
        for (std::uint64_t maske : geschlossen) {
            if (static_cast<std::int64_t>(ergebnisliste.size()) >= e_.MaxAnzahlSimulationen || Stopp())
                return;
            if (Beurteile(reihe, maske))
                return;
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
            if (!erg.keinePfeile && erg.meldung.isEmpty() && e.NurMaxWinkelLösungen)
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

// ---------------------------------------------------------------------------
// The search on a thread of its own

KraeftePlanSuche::~KraeftePlanSuche()
{
    Abbrechen();
}

std::uint64_t KraeftePlanSuche::Starte(KraeftePlanSchnappschuss s, SuchEinstellungen e)
{
    Abbrechen();
    signale_ = std::make_shared<SuchSignale>();
    const std::uint64_t lauf = ++lauf_;
    läuft_.store(true);
    thread_ = std::thread([this, s = std::move(s), e = std::move(e), r = rückrufe_, sig = signale_, lauf] {
        try {
            SimuliereAllesOptimiert(s, e, r, sig.get(), lauf);
        } catch (...) {
            // SimuliereAllesOptimiert catches everything itself; nothing
            // may leave the thread even when memory runs out there.
        }
        läuft_.store(false);
    });
    return lauf;
}

void KraeftePlanSuche::Stoppe()
{
    if (signale_)
        signale_->stoppen.store(true);
}

void KraeftePlanSuche::Abbrechen()
{
    if (signale_)
        signale_->abbrechen.store(true);
    if (thread_.joinable())
        thread_.join();
    läuft_.store(false);
}

} // namespace vantrel

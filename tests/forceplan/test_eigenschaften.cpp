// Properties of the force plan search on calculated trusses: every stored
// polygon closes, none crosses itself, no cyclic order is stored twice, the
// member arrows act on the node as the members' forces do; and the search
// finds the same solutions in the same order as laying every sense mask of
// every order one after the other, the true senses first.
#include "forceplan/KraeftePlanSuche.h"
#include "solver/Berechnung.h"

#include "Fachwerke.h"
#include "FakeOberflaeche.h"
#include "Kraefteplanknoten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <map>
#include <optional>
#include <set>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vantrel;

namespace {

struct Gespeichert {
    QString schlüssel;
    std::vector<bool> umgekehrt;
    double summe = 0.0;
    friend bool operator==(const Gespeichert&, const Gespeichert&) = default;
};

void PrintTo(const Gespeichert& g, std::ostream* os)
{
    *os << g.schlüssel.toStdString() << " [";
    for (bool u : g.umgekehrt)
        *os << (u ? '1' : '0');
    *os << "] " << g.summe;
}

// Every stored solution of a search, in the order stored.
struct Mitschnitt {
    std::vector<Loesung> lösungen;
    SuchRückrufe rückrufe()
    {
        SuchRückrufe r;
        r.lösung = [this](std::uint64_t, const Loesung& l, std::int64_t) { lösungen.push_back(l); };
        return r;
    }
};

void PruefeLoesungen(const std::vector<Loesung>& lösungen, const KraeftePlanSchnappschuss& s, bool ohneKreuzung,
                     const QString& wo)
{
    const auto eingabe = ErzeugeEingabePfeile(s);
    std::set<QString> schlüssel;
    for (const Loesung& l : lösungen) {
        SCOPED_TRACE((wo + QLatin1Char(' ') + l.zyklischerSchlüssel).toStdString());
        ASSERT_EQ(l.pfeile.size(), eingabe.size()); // every arrow laid
        double x = 0.0, z = 0.0;
        QStringList namen;
        for (const Pfeil& p : l.pfeile) {
            EXPECT_DOUBLE_EQ(p.startX, x);
            EXPECT_DOUBLE_EQ(p.startZ, z);
            x += p.endX - p.startX;
            z += p.endZ - p.startZ;
            namen.push_back(p.name);
        }
        // the arrows sum to zero within the tolerance
        EXPECT_LT(std::abs(x), s.tol);
        EXPECT_LT(std::abs(z), s.tol);
        EXPECT_DOUBLE_EQ(l.rückkehrPunkt.x(), l.pfeile.back().endX);
        if (ohneKreuzung) {
            EXPECT_FALSE(PolygonHatKreuzung(l.pfeile));
        }
        EXPECT_EQ(l.zyklischerSchlüssel, ErzeugeZyklischenHash(namen));
        EXPECT_TRUE(schlüssel.insert(l.zyklischerSchlüssel.toCaseFolded()).second);
        EXPECT_EQ(l.innenwinkelSumme, BerechneInnenwinkelSumme(l.pfeile, {}));
    }
}

TEST(Eigenschaften, BerechneteFachwerke)
{
    for (int felder : {4, 6}) {
        test::FakeOberflaeche ui;
        Modell m(&ui);
        test::BauePratt(m, felder);
        BerechneAlles(m);
        int knotenMitLösung = 0;
        for (const auto& [id, knoten] : *m.node) {
            const auto s = ErstelleSchnappschuss(m, id, 900, 1.0);
            ASSERT_TRUE(s);
            if (ErzeugeEingabePfeile(*s).empty())
                continue;
            for (bool ohneKreuzung : {true, false}) {
                SuchEinstellungen e;
                e.NurOhneKreuzung = ohneKreuzung;
                e.NurMaxWinkelLösungen = false;
                e.seed = static_cast<std::uint64_t>(id) + 1;
                e.log = {};
                Mitschnitt mit;
                const auto r = SimuliereAllesOptimiert(*s, e, mit.rückrufe());
                const QString wo = QStringLiteral("Pratt %1, Knoten %2").arg(felder).arg(id);
                ASSERT_TRUE(r.meldung.isEmpty()) << r.meldung.toStdString();
                EXPECT_TRUE(r.SimulationBeendet);
                EXPECT_EQ(r.Lösungen.size(), mit.lösungen.size());
                PruefeLoesungen(mit.lösungen, *s, ohneKreuzung, wo);
                // a node in equilibrium closes in every order with its true senses
                if (!ohneKreuzung) {
                    EXPECT_EQ(r.AnzahlGefundeneLösungen, r.AnzahlPermutationen) << wo.toStdString();
                }
                if (!r.Lösungen.empty())
                    ++knotenMitLösung;
            }
        }
        EXPECT_GT(knotenMitLösung, felder);
    }
}

// Lays the chain of `reihe` under `maske` (bit i: the arrow at position i
// is laid against its direction when it is a member), cut as soon as it can
// no longer come back; true when it is laid to its end and closes.
bool Lege(const KraeftePlanSchnappschuss& s, const std::vector<EingabePfeil>& pfeile, const std::vector<int>& reihe,
          std::uint64_t maske, std::vector<Pfeil>& kette, std::vector<bool>& um)
{
    const std::size_t n = reihe.size();
    kette.clear();
    um.assign(n, false);
    double x = 0.0, z = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const EingabePfeil& p = pfeile[static_cast<std::size_t>(reihe[i])];
        um[i] = p.typ == QStringLiteral("stab") && (maske & (std::uint64_t{1} << i));
        const double rad = (Modell::PI / 180.0) * p.angle;
        const double c = std::cos(rad);
        double sn = std::sin(rad);
        if (p.typ == QStringLiteral("kraft"))
            sn = -sn;
        const double len = p.kraft * s.scale;
        Pfeil a;
        a.startX = x;
        a.startZ = z;
        x = um[i] ? x - c * len : x + c * len;
        z = um[i] ? z - sn * len : z + sn * len;
        a.endX = x;
        a.endZ = z;
        a.name = p.name;
        kette.push_back(a);
        double rest = 0.0;
        for (std::size_t j = i + 1; j < n; ++j)
            rest += std::abs(pfeile[static_cast<std::size_t>(reihe[j])].kraft * s.scale);
        if (i + 1 < n && std::hypot(x, z) > rest + s.tol)
            return false;
    }
    return std::abs(x) < s.tol && std::abs(z) < s.tol;
}

// What one order gave.
struct Reihenergebnis {
    std::optional<Gespeichert> gespeichert;
    bool wahrSchliesst = false; // the chain of the true member senses closes
    bool wahrKreuzt = false;    // ... and crosses itself
};

// The search as one mask after the other: every mask of 0 .. 2^n - 1 lays
// its chain; a chain that closes, does not cross itself and has a new
// cyclic key is stored. With `wahrZuerst` the mask of the true member
// senses comes first in every order and alone decides it when its chain
// closes. Masks with a bit at a load or reaction lay the same chain as the
// smaller mask without it and are left out.
std::vector<Reihenergebnis> JedeMaskeJeReihe(const KraeftePlanSchnappschuss& s,
                                             const std::vector<std::vector<int>>& orders, bool ohneKreuzung,
                                             bool wahrZuerst)
{
    const auto pfeile = ErzeugeEingabePfeile(s);
    std::vector<Reihenergebnis> ergebnis;
    std::set<QString> gesehen;
    const std::size_t n = pfeile.size();
    std::vector<Pfeil> kette;
    std::vector<bool> um;
    for (const auto& reihe : orders) {
        Reihenergebnis r;
        std::uint64_t stäbe = 0;
        std::uint64_t wahr = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const EingabePfeil& p = pfeile[static_cast<std::size_t>(reihe[i])];
            if (p.typ == QStringLiteral("stab")) {
                stäbe |= std::uint64_t{1} << i;
                if (p.wahrUmgekehrt)
                    wahr |= std::uint64_t{1} << i;
            }
        }
        r.wahrSchliesst = Lege(s, pfeile, reihe, wahr, kette, um);
        r.wahrKreuzt = r.wahrSchliesst && PolygonHatKreuzung(kette);
        std::vector<std::uint64_t> masken;
        if (wahrZuerst && r.wahrSchliesst) {
            masken.push_back(wahr);
        } else {
            for (std::uint64_t maske = 0; maske < (std::uint64_t{1} << n); ++maske)
                if ((maske & ~stäbe) == 0)
                    masken.push_back(maske);
        }
        for (std::uint64_t maske : masken) {
            if (!Lege(s, pfeile, reihe, maske, kette, um))
                continue;
            if (ohneKreuzung && PolygonHatKreuzung(kette))
                continue;
            QStringList namen;
            for (const Pfeil& a : kette)
                namen.push_back(a.name);
            const QString key = ErzeugeZyklischenHash(namen);
            if (!gesehen.insert(key.toCaseFolded()).second)
                break; // every mask of the order has this key
            r.gespeichert = Gespeichert{key, um, BerechneInnenwinkelSumme(kette, {})};
            break;
        }
        ergebnis.push_back(r);
    }
    return ergebnis;
}

std::vector<Gespeichert> JedeMaske(const KraeftePlanSchnappschuss& s, const std::vector<std::vector<int>>& orders,
                                   bool ohneKreuzung, bool wahrZuerst)
{
    std::vector<Gespeichert> ergebnis;
    for (const Reihenergebnis& r : JedeMaskeJeReihe(s, orders, ohneKreuzung, wahrZuerst))
        if (r.gespeichert)
            ergebnis.push_back(*r.gespeichert);
    return ergebnis;
}

// Settings that keep every solution of the given orders, unfiltered and
// without debug lines.
SuchEinstellungen AlleLoesungen(std::vector<std::vector<int>> orders, bool ohneKreuzung)
{
    SuchEinstellungen e;
    e.NurOhneKreuzung = ohneKreuzung;
    e.NurMaxWinkelLösungen = false;
    e.MaxAnzahlSimulationen = 99999999;
    e.reihenfolgen = std::move(orders);
    e.log = {};
    return e;
}

// A node in equilibrium built by hand: members at scattered angles, one load
// and both reactions, the last member closing the balance.
KraeftePlanSchnappschuss Gleichgewicht(int stäbe, std::uint64_t samen)
{
    KraeftePlanSchnappschuss s = test::KnotenImGleichgewicht(stäbe, samen);
    s.scale = 10.0;
    double längster = 0.0;
    for (const auto& p : ErzeugeEingabePfeile(s))
        längster = std::max(längster, std::abs(p.kraft) * s.scale);
    s.tol = 0.01 * längster;
    return s;
}

TEST(Eigenschaften, GleicheLoesungenWieJedeMaskeEinzeln)
{
    std::vector<KraeftePlanSchnappschuss> knoten;
    {
        test::FakeOberflaeche ui;
        Modell m(&ui);
        test::BauePratt(m, 6);
        BerechneAlles(m);
        for (const auto& [id, k] : *m.node)
            knoten.push_back(*ErstelleSchnappschuss(m, id, 900, 1.0));
    }
    const std::size_t vonHand = knoten.size();
    knoten.push_back(Gleichgewicht(4, 1));
    knoten.push_back(Gleichgewicht(4, 2));
    knoten.push_back(Gleichgewicht(5, 3));
    // Nodes whose members' ends say that their true senses do not close:
    // every other sense setting that closes is found as in mask order.
    auto verdreht = Gleichgewicht(6, 7);
    for (int i : {0, 2, 3})
        verdreht.beams[static_cast<std::size_t>(i)].amNode2 = true;
    knoten.push_back(verdreht);
    auto stern = test::SternKnoten(6, 2); // opposite members close in many senses
    stern.beams[1].amNode2 = true;
    knoten.push_back(stern);
    for (std::size_t k = 0; k < knoten.size(); ++k) {
        const auto& s = knoten[k];
        const auto pfeile = ErzeugeEingabePfeile(s);
        std::vector<std::vector<int>> orders;
        std::mt19937_64 zufall(k);
        ErzeugeZufälligePermutationen(pfeile, orders, 10000, zufall);
        for (bool ohneKreuzung : {true, false}) {
            const SuchEinstellungen e = AlleLoesungen(orders, ohneKreuzung);
            Mitschnitt mit;
            SimuliereAllesOptimiert(s, e, mit.rückrufe());
            std::vector<Gespeichert> gefunden;
            for (const Loesung& l : mit.lösungen) {
                std::vector<bool> um;
                for (const Pfeil& p : l.pfeile)
                    um.push_back(p.umgekehrt);
                gefunden.push_back({l.zyklischerSchlüssel, um, *l.innenwinkelSumme});
            }
            EXPECT_EQ(gefunden, JedeMaske(s, orders, ohneKreuzung, true)) << "Knoten " << k;
            if (k >= vonHand) {
                EXPECT_FALSE(gefunden.empty()) << "Knoten " << k;
            }
        }
    }
}

std::vector<Gespeichert> Mitgeschnitten(const std::vector<Loesung>& lösungen)
{
    std::vector<Gespeichert> g;
    for (const Loesung& l : lösungen) {
        std::vector<bool> um;
        for (const Pfeil& p : l.pfeile)
            um.push_back(p.umgekehrt);
        g.push_back({l.zyklischerSchlüssel, um, *l.innenwinkelSumme});
    }
    return g;
}

// Every node of Pratt trusses of 2 to 6 panels and of twelve random trusses,
// calculated; at each, up to 400 orders. Where the true member senses close
// (at every node in equilibrium) the stored polygon has them: every member
// arrow acts on the node as that member's force does. It is the very
// polygon one mask after the other stores wherever that already had the
// true senses, and has the same key where it had not, unless the true
// polygon crosses itself while crossing polygons are avoided: then the
// order shows none. Where the true senses do not close, the masks decide in
// their order as before.
TEST(Eigenschaften, WahrerStabsinnAnBerechnetenFachwerken)
{
    std::vector<std::pair<QString, KraeftePlanSchnappschuss>> knoten;
    auto nimm = [&](Modell& m, const QString& name) {
        for (const auto& [id, k] : *m.node) {
            auto s = ErstelleSchnappschuss(m, id, 900, 1.0);
            if (s && !ErzeugeEingabePfeile(*s).empty())
                knoten.emplace_back(QStringLiteral("%1, Knoten %2").arg(name).arg(id), *s);
        }
    };
    for (int felder = 2; felder <= 6; ++felder) {
        test::FakeOberflaeche ui;
        Modell m(&ui);
        test::BauePratt(m, felder);
        BerechneAlles(m);
        nimm(m, QStringLiteral("Pratt %1").arg(felder));
    }
    std::mt19937_64 würfel(20260301);
    for (int fall = 0; fall < 12; ++fall) {
        const auto f = test::BaueZufaelligesFachwerk(würfel, test::zufall::Ganz(würfel, 4, 10));
        test::FakeOberflaeche ui;
        Modell m(&ui);
        test::LadeZufaelligesFachwerk(m, f);
        BerechneAlles(m);
        nimm(m, QStringLiteral("Zufall %1").arg(fall));
    }

    int reihen = 0;
    int wahrSchliesst = 0;
    int imTeilGespeichert = 0;
    int imTeilFalsch = 0;
    int wahrKreuzt = 0;
    for (std::size_t k = 0; k < knoten.size(); ++k) {
        const auto& [wo, s] = knoten[k];
        const auto pfeile = ErzeugeEingabePfeile(s);
        std::vector<std::vector<int>> orders;
        std::mt19937_64 zufall(k);
        ErzeugeZufälligePermutationen(pfeile, orders, 400, zufall);
        for (bool ohneKreuzung : {true, false}) {
            SCOPED_TRACE((wo + (ohneKreuzung ? " ohne Kreuzung" : " mit Kreuzung")).toStdString());
            const SuchEinstellungen e = AlleLoesungen(orders, ohneKreuzung);
            Mitschnitt mit;
            SimuliereAllesOptimiert(s, e, mit.rückrufe());
            std::map<QString, Gespeichert> neu;
            for (const Gespeichert& g : Mitgeschnitten(mit.lösungen))
                neu[g.schlüssel] = g;
            const auto teil = JedeMaskeJeReihe(s, orders, ohneKreuzung, false);
            ASSERT_EQ(teil.size(), orders.size());
            std::size_t gefunden = 0;
            for (std::size_t o = 0; o < orders.size(); ++o) {
                const auto& reihe = orders[o];
                QStringList namen;
                std::vector<bool> wahr;
                for (int i : reihe) {
                    const EingabePfeil& p = pfeile[static_cast<std::size_t>(i)];
                    namen.push_back(p.name);
                    wahr.push_back(p.typ == QStringLiteral("stab") && p.wahrUmgekehrt);
                }
                const QString key = ErzeugeZyklischenHash(namen);
                const auto it = neu.find(key);
                const Gespeichert* n = it == neu.end() ? nullptr : &it->second;
                gefunden += n != nullptr;
                const Reihenergebnis& t = teil[o];
                ++reihen;
                imTeilGespeichert += t.gespeichert.has_value();
                if (!t.wahrSchliesst) {
                    // out of balance: as before
                    EXPECT_EQ(n != nullptr, t.gespeichert.has_value()) << key.toStdString();
                    if (n && t.gespeichert) {
                        EXPECT_EQ(*n, *t.gespeichert);
                    }
                    continue;
                }
                ++wahrSchliesst;
                const bool teilWahr = t.gespeichert && t.gespeichert->umgekehrt == wahr;
                imTeilFalsch += t.gespeichert && !teilWahr;
                if (teilWahr) {
                    ASSERT_TRUE(n) << key.toStdString();
                    EXPECT_EQ(*n, *t.gespeichert);
                    continue;
                }
                if (ohneKreuzung && t.wahrKreuzt) {
                    EXPECT_FALSE(n) << key.toStdString();
                    wahrKreuzt += t.gespeichert.has_value();
                    continue;
                }
                ASSERT_TRUE(n) << key.toStdString();
                EXPECT_EQ(n->umgekehrt, wahr) << key.toStdString();
                EXPECT_TRUE(t.gespeichert.has_value()) << key.toStdString();
            }
            EXPECT_EQ(gefunden, neu.size());
        }
    }
    // Nodes of calculated trusses are in equilibrium, and the trusses show
    // the fault guarded against: polygons of the mask order with a member
    // arrow against its force.
    EXPECT_EQ(wahrSchliesst, reihen);
    EXPECT_GT(imTeilFalsch, 0);
    EXPECT_GT(imTeilGespeichert, 1000);
    RecordProperty("reihen", reihen);
    RecordProperty("imTeilGespeichert", imTeilGespeichert);
    RecordProperty("imTeilFalsch", imTeilFalsch);
    RecordProperty("wahrKreuzt", wahrKreuzt);
}

// Orders of n arrows from a fixed xorshift sequence, the same on every
// platform.
std::vector<std::vector<int>> FesteReihen(int n, int anzahl)
{
    std::uint64_t x = 88172645463325252ull;
    std::vector<std::vector<int>> reihen;
    for (int k = 0; k < anzahl; ++k) {
        std::vector<int> r(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            r[static_cast<std::size_t>(i)] = i;
        for (int i = n - 1; i > 0; --i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            std::swap(r[static_cast<std::size_t>(i)], r[static_cast<std::size_t>(x % static_cast<std::uint64_t>(i + 1))]);
        }
        reihen.push_back(r);
    }
    return reihen;
}

// FNV-1a over "key|senses|sum" of every stored solution, in storing order.
struct Pruefsumme {
    std::uint64_t fnv = 14695981039346656037ull;
    std::int64_t anzahl = 0;
    void nimm(const Loesung& l)
    {
        QString zeile = l.zyklischerSchlüssel + QLatin1Char('|');
        for (const Pfeil& p : l.pfeile)
            zeile += p.umgekehrt ? QLatin1Char('1') : QLatin1Char('0');
        zeile += QLatin1Char('|') + QString::number(*l.innenwinkelSumme) + QLatin1Char('\n');
        for (char c : zeile.toUtf8()) {
            fnv ^= static_cast<unsigned char>(c);
            fnv *= 1099511628211ull;
        }
        ++anzahl;
    }
};

// The star of fourteen equal members and ten loads, every solution of 300
// fixed orders: the same solutions in the same order as the search that
// judged every closing sense setting of an order (digests recorded from
// it). With one member's ends swapped its true senses do not close and the
// settings are tried in mask order, with and without crossing polygons.
TEST(Eigenschaften, SternGleicheLoesungenWieAufgezeichnet)
{
    struct Fall {
        bool verdreht;
        bool ohneKreuzung;
        std::int64_t anzahl;
        std::uint64_t fnv;
    };
    for (const Fall& f : {Fall{false, false, 300, 0xf752524e33418d80ull}, Fall{true, false, 300, 0xf752524e33418d80ull},
                          Fall{true, true, 70, 0x3a37db322d26aa18ull}}) {
        auto s = test::SternKnoten(14, 10);
        if (f.verdreht)
            s.beams[3].amNode2 = true;
        const SuchEinstellungen e = AlleLoesungen(FesteReihen(24, 300), f.ohneKreuzung);
        Pruefsumme p;
        SuchRückrufe r;
        r.lösung = [&](std::uint64_t, const Loesung& l, std::int64_t) { p.nimm(l); };
        SimuliereAllesOptimiert(s, e, r);
        EXPECT_EQ(p.anzahl, f.anzahl) << f.verdreht << f.ohneKreuzung;
        EXPECT_EQ(p.fnv, f.fnv) << f.verdreht << f.ohneKreuzung;
    }
}

} // namespace

// Properties of the force plan search on calculated trusses: every stored
// polygon closes, none crosses itself, no cyclic order is stored twice; and
// the search finds the same solutions in the same order as laying every
// sense mask of every order one after the other.
#include "forceplan/KraeftePlanSuche.h"
#include "solver/Berechnung.h"

#include "Fachwerke.h"
#include "FakeOberflaeche.h"
#include "Kraefteplanknoten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

// The search as one mask after the other: every mask of 0 .. 2^n - 1 lays
// its chain, cut when it can no longer come back; a chain laid to its end
// that closes, does not cross itself and has a new cyclic key is stored.
std::vector<Gespeichert> JedeMaske(const KraeftePlanSchnappschuss& s, const std::vector<std::vector<int>>& orders,
                                   bool ohneKreuzung)
{
    const auto pfeile = ErzeugeEingabePfeile(s);
    std::vector<Gespeichert> ergebnis;
    std::set<QString> gesehen;
    const std::size_t n = pfeile.size();
    for (const auto& reihe : orders) {
        for (std::uint64_t maske = 0; maske < (std::uint64_t{1} << n); ++maske) {
            std::vector<Pfeil> kette;
            std::vector<bool> um(n);
            double x = 0.0, z = 0.0;
            bool abgeschnitten = false;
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
                if (std::sqrt(std::pow(x, 2.0) + std::pow(z, 2.0)) > rest + s.tol) {
                    abgeschnitten = i + 1 < n;
                    break;
                }
            }
            if (abgeschnitten || !(std::abs(x) < s.tol && std::abs(z) < s.tol))
                continue;
            if (ohneKreuzung && PolygonHatKreuzung(kette))
                continue;
            QStringList namen;
            for (const Pfeil& a : kette)
                namen.push_back(a.name);
            const QString key = ErzeugeZyklischenHash(namen);
            if (!gesehen.insert(key.toCaseFolded()).second)
                continue;
            ergebnis.push_back({key, um, BerechneInnenwinkelSumme(kette, {})});
        }
    }
    return ergebnis;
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
    knoten.push_back(Gleichgewicht(4, 1));
    knoten.push_back(Gleichgewicht(4, 2));
    knoten.push_back(Gleichgewicht(5, 3));
    for (std::size_t k = 0; k < knoten.size(); ++k) {
        const auto& s = knoten[k];
        const auto pfeile = ErzeugeEingabePfeile(s);
        std::vector<std::vector<int>> orders;
        std::mt19937_64 zufall(k);
        ErzeugeZufälligePermutationen(pfeile, orders, 10000, zufall);
        for (bool ohneKreuzung : {true, false}) {
            SuchEinstellungen e;
            e.NurOhneKreuzung = ohneKreuzung;
            e.NurMaxWinkelLösungen = false;
            e.MaxAnzahlSimulationen = 99999999;
            e.reihenfolgen = orders;
            e.log = {};
            Mitschnitt mit;
            SimuliereAllesOptimiert(s, e, mit.rückrufe());
            std::vector<Gespeichert> gefunden;
            for (const Loesung& l : mit.lösungen) {
                std::vector<bool> um;
                for (const Pfeil& p : l.pfeile)
                    um.push_back(p.umgekehrt);
                gefunden.push_back({l.zyklischerSchlüssel, um, *l.innenwinkelSumme});
            }
            EXPECT_EQ(gefunden, JedeMaske(s, orders, ohneKreuzung)) << "Knoten " << k;
            if (k >= knoten.size() - 3) {
                EXPECT_FALSE(gefunden.empty());
            }
        }
    }
}

} // namespace

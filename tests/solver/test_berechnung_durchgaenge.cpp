// Step 5 keeps its node classification up to date instead of walking every
// node in every pass. This test runs the plain pass-by-pass procedure next to
// it and requires the same report text, the same member forces and the same
// reactions.
#include "solver/BerechnungSchritte.h"
#include "solver/Bestimmtheit.h"
#include "solver/Gleichungsloeser.h"
#include "solver/Knotenloeser.h"

#include "FakeOberflaeche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace vantrel;

namespace {

// Every pass classifies all nodes afresh, in table order, and hands the nodes
// with two open members to the node solver before those with one. A normal
// pass that solves nothing is followed by a widened pass (every node with one
// or two open members, but no support without reactions from step 4); the run
// ends when that solves nothing either. A node whose system was singular is
// not handed over again until its open count changes.
void StabkraefteSchlicht(Modell& m, bool lagerBerechnet)
{
    BerechneteMenge knotenMenge;
    BerechneteMenge stabMenge;
    std::vector<Id> offen;
    for (const auto& [id, s] : *m.beams)
        if (!s.isNullBeam.value_or(false))
            offen.push_back(id);
    const std::int64_t grenze = std::max<std::int64_t>(10, 2 * static_cast<std::int64_t>(m.beams->size()));
    auto istOffen = [&](Id id) { return std::find(offen.begin(), offen.end(), id) != offen.end(); };
    auto offeneZahl = [&](const Knoten& k) {
        int zahl = 0;
        for (Id sid : k.connections) {
            const Stab* s = m.beams->find(sid);
            if (!stabMenge.count(sid) && (!s || !s->isNullBeam.value_or(false)))
                ++zahl;
        }
        return zahl;
    };
    std::map<Id, int> stillstand;

    bool erweitert = false;
    for (std::int64_t zaehler = 0; !offen.empty() && zaehler < grenze;) {
        std::vector<Id> zwei, eins;
        for (const auto& [id, k] : *m.node) {
            const int zahl = offeneZahl(k);
            bool bekannt = false;
            for (Id sid : k.connections)
                if (stabMenge.count(sid))
                    bekannt = true;
            if (erweitert) {
                if (!k.support.isEmpty() && !lagerBerechnet)
                    continue;
                if (zahl == 1)
                    eins.push_back(id);
                else if (zahl == 2)
                    zwei.push_back(id);
                continue;
            }
            const bool reaktion = !k.support.isEmpty() && (std::fabs(k.reactionX) > 0.001 || std::fabs(k.reactionZ) > 0.001);
            if (!(!k.forces.empty() || reaktion || bekannt))
                continue;
            if (zahl == 0)
                knotenMenge.insert(id);
            else if (zahl == 1)
                eins.push_back(id);
            else if (zahl == 2)
                zwei.push_back(id);
        }
        auto verarbeite = [&](Id id) {
            const int vorher = offeneZahl(m.node->at(id));
            if (stillstand.count(id) && stillstand[id] == vorher)
                return;
            if (!erweitert && !PrüfeObFestlagerReaktionVorhanden(m.node->at(id)))
                return;
            const QString bericht = m.Ausgabestring;
            const StabTabelle staebe = *m.beams;
            BerechneKnoten(m, id, knotenMenge, stabMenge);
            for (Id sid : m.node->at(id).connections)
                if (stabMenge.count(sid) && istOffen(sid))
                    offen.erase(std::find(offen.begin(), offen.end(), sid));
            const int nachher = offeneZahl(m.node->at(id));
            if (vorher == 2 && nachher == 2)
                stillstand[id] = 2;
            if (erweitert && nachher == vorher) {
                // A fruitless widened attempt leaves no trace.
                m.Ausgabestring = bericht;
                m.beams = staebe;
            }
        };
        const std::size_t geloest = stabMenge.size();
        const std::size_t offenVorher = offen.size();
        for (Id id : zwei)
            verarbeite(id);
        for (Id id : eins)
            verarbeite(id);
        if (!erweitert)
            ++zaehler;
        if (offen.empty())
            for (const auto& [id, k] : *m.node)
                if (IstFestlager(k.support) && !PrüfeObFestlagerReaktionVorhanden(k))
                    BerechneKnoten(m, id, knotenMenge, stabMenge);
        const bool fortschritt = stabMenge.size() != geloest || offen.size() != offenVorher;
        if (fortschritt)
            erweitert = false;
        else if (erweitert)
            break;
        else
            erweitert = true;
    }
}

struct Knotendaten {
    double x, z;
    const char* lager;
    double last; // downward load in kN, 0 for none
};

// Builds the truss with the node ids in the order of `reihenfolge`, so that
// the table order differs from the geometric order.
void Lade(Modell& m, const std::vector<Knotendaten>& knoten, const std::vector<std::pair<int, int>>& staebe,
          const std::vector<int>& reihenfolge)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    Id kraft = 0;
    for (int i : reihenfolge) {
        Knoten k;
        k.x = knoten[static_cast<std::size_t>(i)].x * 40.0;
        k.z = knoten[static_cast<std::size_t>(i)].z * 40.0;
        k.support = QString::fromUtf8(knoten[static_cast<std::size_t>(i)].lager);
        if (knoten[static_cast<std::size_t>(i)].last != 0.0)
            k.forces.push_back(Kraft{kraft++, knoten[static_cast<std::size_t>(i)].last, 90.0 + 10.0 * i, {}});
        m.node->insert(i, k);
    }
    for (std::size_t j = 0; j < staebe.size(); ++j) {
        Stab s;
        s.node1 = staebe[j].first;
        s.node2 = staebe[j].second;
        m.beams->insert(static_cast<Id>(j), s);
    }
    m.AktualisierenAlleElemente();
}

// Steps 2 to 4 as the run makes them, without its pivot choice; true when
// step 4 computed the reactions.
bool Vorbereiten(Modell& m)
{
    m.Ausgabestring.clear();
    LagerKarte lager;
    for (const auto& [id, k] : *m.node)
        if (!k.support.isEmpty())
            lager.emplace_back(id, k.support);
    const Id drehpunkt = lager.size() == 2 ? lager[1].first : -1;
    PrüfeNullstäbeAlle(m);
    const Lastsummen summen = SchreibeKraftzerlegung(m);
    return BerechneLagerreaktionen(m, lager, drehpunkt, summen);
}

// A strip of triangles with uneven heights: bottom nodes 0..n, top nodes
// n+1..2n between them.
void Dreiecksband(int n, std::mt19937& zufall, const char* lagerLinks, const char* lagerRechts,
                  std::vector<Knotendaten>& knoten, std::vector<std::pair<int, int>>& staebe)
{
    std::uniform_real_distribution<double> hoehe(1.0, 3.0);
    std::uniform_int_distribution<int> lastJaNein(0, 2);
    for (int i = 0; i <= n; ++i)
        knoten.push_back({2.0 * i, 0.0, i == 0 ? lagerLinks : (i == n ? lagerRechts : ""),
                          lastJaNein(zufall) == 0 ? 0.0 : 5.0 + i});
    for (int i = 0; i < n; ++i)
        knoten.push_back({2.0 * i + 1.0, -hoehe(zufall), "", lastJaNein(zufall) == 0 ? 7.0 : 0.0});
    for (int i = 0; i < n; ++i) {
        staebe.emplace_back(i, i + 1);
        staebe.emplace_back(i, n + 1 + i);
        staebe.emplace_back(n + 1 + i, i + 1);
        if (i + 1 < n)
            staebe.emplace_back(n + 1 + i, n + 2 + i);
    }
}

void Vergleiche(const std::vector<Knotendaten>& knoten, const std::vector<std::pair<int, int>>& staebe,
                const std::vector<int>& reihenfolge)
{
    test::FakeOberflaeche uiA, uiB;
    Modell a(&uiA), b(&uiB);
    Lade(a, knoten, staebe, reihenfolge);
    Lade(b, knoten, staebe, reihenfolge);
    const bool lagerBerechnet = Vorbereiten(a);
    Vorbereiten(b);
    ASSERT_EQ(a.Ausgabestring, b.Ausgabestring);

    const StabkraftErgebnis e = BerechneStabkraefte(a, lagerBerechnet);
    b.Ausgabestring += QStringLiteral("\n┌── [TITEL_1]Schritt 5: Berechnung der Stabkräfte:[/TITEL_1]\n");
    StabkraefteSchlicht(b, lagerBerechnet);

    EXPECT_EQ(a.Ausgabestring, b.Ausgabestring);
    for (const auto& [id, s] : *a.beams) {
        const Stab& t = b.beams->at(id);
        EXPECT_EQ(s.force.has_value(), t.force.has_value()) << id;
        if (s.force && t.force) {
            EXPECT_EQ(*s.force, *t.force) << id;
        }
        EXPECT_EQ(s.isNullBeam, t.isNullBeam) << id;
    }
    for (const auto& [id, k] : *a.node) {
        EXPECT_EQ(k.reactionX, b.node->at(id).reactionX) << id;
        EXPECT_EQ(k.reactionZ, b.node->at(id).reactionZ) << id;
    }
    for (Id id : e.offeneStaebe)
        EXPECT_FALSE(b.beams->at(id).force.has_value()) << id;
}

TEST(Durchgaenge, GleicheReihenfolgeWieJederDurchgangAlleKnoten)
{
    std::mt19937 zufall(4711);
    const std::pair<const char*, const char*> lagerpaare[] = {
        {"festlager_unten", "loslager_unten"},
        {"loslager_unten", "festlager_unten"},
        {"festlager_unten", "festlager_unten"}, // no step 4: fixed supports solved last
    };
    for (int n : {3, 6, 11}) {
        for (const auto& [links, rechts] : lagerpaare) {
            std::vector<Knotendaten> knoten;
            std::vector<std::pair<int, int>> staebe;
            Dreiecksband(n, zufall, links, rechts, knoten, staebe);
            std::vector<int> reihenfolge(knoten.size());
            for (std::size_t i = 0; i < reihenfolge.size(); ++i)
                reihenfolge[i] = static_cast<int>(i);
            for (int versuch = 0; versuch < 4; ++versuch) {
                SCOPED_TRACE(testing::Message() << "n=" << n << " " << links << "/" << rechts << " Versuch " << versuch);
                Vergleiche(knoten, staebe, reihenfolge);
                std::shuffle(reihenfolge.begin(), reihenfolge.end(), zufall);
            }
        }
    }
}

TEST(Durchgaenge, UnloesbarerTeilGleicherBericht)
{
    // A loaded node with three open members next to a solvable triangle.
    std::vector<Knotendaten> knoten = {
        {0, 0, "festlager_unten", 0}, {4, 0, "loslager_unten", 0}, {2, -2, "", 10},
        {6, -2, "", 5},               {8, 0, "", 0},               {7, 1, "", 0},
    };
    std::vector<std::pair<int, int>> staebe = {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 4}, {3, 5}};
    Vergleiche(knoten, staebe, {0, 1, 2, 3, 4, 5});
    Vergleiche(knoten, staebe, {5, 3, 1, 4, 0, 2});
}

TEST(Durchgaenge, ZweiOffeneVorEinemOffenenImSelbenDurchgang)
{
    // Node 3 hangs from the top node on one member and comes first in the
    // table; the support nodes with two open members are still solved first.
    std::vector<Knotendaten> knoten = {
        {0, 0, "festlager_unten", 0}, {4, 0, "loslager_unten", 0}, {2, -2, "", 0}, {2, -4, "", 10},
    };
    std::vector<std::pair<int, int>> staebe = {{0, 1}, {1, 2}, {2, 0}, {2, 3}};
    Vergleiche(knoten, staebe, {3, 0, 1, 2});
    Vergleiche(knoten, staebe, {0, 3, 2, 1});
}

} // namespace

// Independent check of the whole calculation: for statically determinate
// trusses the equilibrium equations of every node are set up here, solved by
// Gaussian elimination, and compared with the member forces and support
// reactions that BerechneAlles leaves in the records.
#include "solver/Berechnung.h"

#include "Fachwerke.h"
#include "FakeOberflaeche.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace vantrel;

namespace {

// A truss in metres, z downward, in the form of the shared builder; the
// tests draw it with k, s and last.
struct Fachwerk : test::ZufaelligesFachwerk {
    int k(double x, double z, const char* lager = "")
    {
        knoten.push_back({x, z, QString::fromUtf8(lager)});
        return static_cast<int>(knoten.size()) - 1;
    }
    void s(int a, int b) { staebe.emplace_back(a, b); }
    void last(int kn, double betrag, double winkel) { lasten.push_back({kn, betrag, winkel}); }
};

// Loads the truss; `reihenfolge` (node indices) gives the order of the node
// table, by default the order of the nodes.
void Lade(Modell& m, Fachwerk f, std::vector<int> reihenfolge = {})
{
    if (reihenfolge.empty()) {
        reihenfolge.resize(f.knoten.size());
        std::iota(reihenfolge.begin(), reihenfolge.end(), 0);
    }
    f.reihenfolge = std::move(reihenfolge);
    test::LadeZufaelligesFachwerk(m, f);
}

// Reaction components of a support kind: (has X, has Z).
std::pair<bool, bool> Reaktionen(const QString& lager)
{
    if (lager.startsWith(QLatin1String("festlager")))
        return {true, true};
    if (lager == QLatin1String("loslager_links") || lager == QLatin1String("loslager_rechts"))
        return {true, false};
    if (lager == QLatin1String("loslager_oben") || lager == QLatin1String("loslager_unten"))
        return {false, true};
    return {false, false};
}

struct Loesung {
    std::vector<double> stabkraft;
    std::vector<double> rx, rz;
};

// Solves A x = b by Gaussian elimination with partial pivoting.
std::vector<double> Gauss(std::vector<std::vector<double>> a, std::vector<double> b)
{
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        if (std::fabs(a[p][c]) < 1e-12)
            throw std::runtime_error("singular system");
        std::swap(a[p], a[c]);
        std::swap(b[p], b[c]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c] / a[c][c];
            if (f == 0.0)
                continue;
            for (std::size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = b[i] / a[i][i];
    return x;
}

// The equilibrium of every node: sum of member forces (tension pulls the node
// toward the far end), reactions and loads is zero in x and z (z upward).
Loesung LoeseUnabhaengig(const Fachwerk& f)
{
    const std::size_t nk = f.knoten.size();
    const std::size_t ns = f.staebe.size();
    std::vector<std::pair<int, char>> reaktionen; // node, 'x' or 'z'
    for (std::size_t i = 0; i < nk; ++i) {
        const auto [hx, hz] = Reaktionen(f.knoten[i].lager);
        if (hx)
            reaktionen.emplace_back(static_cast<int>(i), 'x');
        if (hz)
            reaktionen.emplace_back(static_cast<int>(i), 'z');
    }
    const std::size_t n = ns + reaktionen.size();
    if (n != 2 * nk)
        throw std::runtime_error("truss not determinate");
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 0.0);
    for (std::size_t j = 0; j < ns; ++j) {
        const auto [p, q] = f.staebe[j];
        const double dx = f.knoten[q].x - f.knoten[p].x;
        const double dzOben = -(f.knoten[q].z - f.knoten[p].z);
        const double l = std::hypot(dx, dzOben);
        a[2 * p][j] += dx / l;
        a[2 * p + 1][j] += dzOben / l;
        a[2 * q][j] -= dx / l;
        a[2 * q + 1][j] -= dzOben / l;
    }
    for (std::size_t r = 0; r < reaktionen.size(); ++r) {
        const auto [kn, achse] = reaktionen[r];
        a[2 * kn + (achse == 'x' ? 0 : 1)][ns + r] = 1.0;
    }
    for (const auto& l : f.lasten) {
        const double rho = (l.winkel + 180.0) * M_PI / 180.0;
        b[2 * l.knoten] -= l.betrag * std::cos(rho);
        b[2 * l.knoten + 1] -= l.betrag * std::sin(rho);
    }
    const std::vector<double> x = Gauss(a, b);
    Loesung e;
    e.stabkraft.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(ns));
    e.rx.assign(nk, 0.0);
    e.rz.assign(nk, 0.0);
    for (std::size_t r = 0; r < reaktionen.size(); ++r)
        (reaktionen[r].second == 'x' ? e.rx : e.rz)[static_cast<std::size_t>(reaktionen[r].first)] = x[ns + r];
    return e;
}

// ---------------------------------------------------------------------------
// The trusses

Fachwerk Pratt(int n, double h)
{
    Fachwerk f;
    std::vector<int> b, t(n + 1, -1);
    for (int i = 0; i <= n; ++i)
        b.push_back(f.k(i * 2.0, 0.0, i == 0 ? "festlager_unten" : (i == n ? "loslager_unten" : "")));
    for (int i = 1; i < n; ++i)
        t[i] = f.k(i * 2.0, -h);
    for (int i = 0; i < n; ++i)
        f.s(b[i], b[i + 1]);
    for (int i = 1; i + 1 < n; ++i)
        f.s(t[i], t[i + 1]);
    f.s(b[0], t[1]);
    f.s(t[n - 1], b[n]);
    for (int i = 1; i < n; ++i)
        f.s(t[i], b[i]);
    for (int i = 1; i < n / 2; ++i)
        f.s(t[i], b[i + 1]);
    for (int i = n / 2 + 1; i < n; ++i)
        f.s(t[i], b[i - 1]);
    for (int i = 1; i < n; ++i)
        f.last(b[i], 10.0 + i, 90.0);
    return f;
}

Fachwerk Howe(int n, double h)
{
    Fachwerk f;
    std::vector<int> b, t(n + 1, -1);
    for (int i = 0; i <= n; ++i)
        b.push_back(f.k(i * 3.0, 0.0, i == 0 ? "festlager_unten" : (i == n ? "loslager_unten" : "")));
    for (int i = 1; i < n; ++i)
        t[i] = f.k(i * 3.0, -h);
    for (int i = 0; i < n; ++i)
        f.s(b[i], b[i + 1]);
    for (int i = 1; i + 1 < n; ++i)
        f.s(t[i], t[i + 1]);
    f.s(b[0], t[1]);
    f.s(t[n - 1], b[n]);
    for (int i = 1; i < n; ++i)
        f.s(t[i], b[i]);
    for (int i = 1; i < n / 2; ++i)
        f.s(b[i], t[i + 1]);
    for (int i = n / 2 + 1; i < n; ++i)
        f.s(b[i], t[i - 1]);
    for (int i = 1; i < n; ++i)
        f.last(t[i], 5.0, 90.0);
    f.last(b[2], 7.5, 135.0);
    return f;
}

Fachwerk Warren(int n)
{
    Fachwerk f;
    std::vector<int> b, t;
    for (int i = 0; i <= n; ++i)
        b.push_back(f.k(i * 4.0, 0.0, i == 0 ? "loslager_unten" : (i == n ? "festlager_unten" : "")));
    for (int i = 0; i < n; ++i)
        t.push_back(f.k(i * 4.0 + 2.0, -3.0));
    for (int i = 0; i < n; ++i)
        f.s(b[i], b[i + 1]);
    for (int i = 0; i + 1 < n; ++i)
        f.s(t[i], t[i + 1]);
    for (int i = 0; i < n; ++i) {
        f.s(b[i], t[i]);
        f.s(t[i], b[i + 1]);
    }
    f.last(t[1], 20.0, 90.0);
    f.last(b[2], 12.0, 60.0);
    f.last(t[n - 1], 8.0, 0.0);
    return f;
}

// Fixed to a wall at two nodes above each other: a fixed support and a roller
// that pushes horizontally.
Fachwerk Kragarm()
{
    Fachwerk f;
    const int n = 3;
    std::vector<int> t, b;
    for (int i = 0; i <= n; ++i) {
        t.push_back(f.k(i * 2.0, 0.0, i == 0 ? "festlager_links" : ""));
        b.push_back(f.k(i * 2.0, 2.0, i == 0 ? "loslager_links" : ""));
    }
    for (int i = 0; i < n; ++i) {
        f.s(t[i], t[i + 1]);
        f.s(b[i], b[i + 1]);
        f.s(t[i], b[i + 1]);
    }
    for (int i = 0; i <= n; ++i)
        f.s(t[i], b[i]);
    f.last(t[n], 15.0, 90.0);
    f.last(b[n], 4.0, 180.0);
    f.last(t[2], 6.0, 45.0);
    return f;
}

// Roof truss with a rising top chord, verticals and diagonals toward the ridge.
Fachwerk Dachbinder()
{
    Fachwerk f;
    const int n = 6;
    std::vector<int> b, t(n + 1, -1);
    for (int i = 0; i <= n; ++i)
        b.push_back(f.k(i * 2.0, 0.0, i == 0 ? "festlager_unten" : (i == n ? "loslager_unten" : "")));
    auto hoehe = [](int i) { return (i <= 3 ? i : 6 - i) * 1.0; };
    for (int i = 1; i < n; ++i)
        t[i] = f.k(i * 2.0, -hoehe(i));
    for (int i = 0; i < n; ++i)
        f.s(b[i], b[i + 1]);
    f.s(b[0], t[1]);
    for (int i = 1; i + 1 < n; ++i)
        f.s(t[i], t[i + 1]);
    f.s(t[n - 1], b[n]);
    for (int i = 1; i < n; ++i)
        f.s(t[i], b[i]);
    f.s(t[1], b[2]);
    f.s(t[2], b[3]);
    f.s(t[4], b[3]);
    f.s(t[5], b[4]);
    for (int i = 1; i < n; ++i)
        f.last(t[i], 6.0, 90.0);
    f.last(t[2], 3.0, 180.0); // wind from the left
    return f;
}

// The fixed support lower than the roller: the roller is the pivot, so the
// fixed support's horizontal reaction has a lever arm about it.
Fachwerk LagerVerschiedenHoch()
{
    Fachwerk f;
    const int a = f.k(0.0, 0.0, "festlager_unten");
    const int c = f.k(2.0, -2.0);
    const int d = f.k(4.0, -2.5);
    const int e = f.k(3.0, 0.0);
    const int b = f.k(6.0, -1.5, "loslager_unten");
    f.s(a, c);
    f.s(c, d);
    f.s(d, b);
    f.s(a, e);
    f.s(e, b);
    f.s(c, e);
    f.s(d, e);
    f.last(c, 10.0, 90.0);
    f.last(d, 6.0, 180.0);
    f.last(e, 4.0, 315.0);
    return f;
}

// A roller that carries only a horizontal force, at another height and
// another x than the fixed support.
Fachwerk SchraegeRolle()
{
    Fachwerk f;
    const int fest = f.k(4.0, 2.0, "festlager_unten");
    const int top = f.k(2.0, -2.0);
    const int mitte = f.k(1.0, 1.0);
    const int rolle = f.k(0.0, 0.0, "loslager_links");
    f.s(fest, rolle);
    f.s(rolle, top);
    f.s(top, fest);
    f.s(mitte, rolle);
    f.s(mitte, fest);
    f.last(top, 12.0, 120.0);
    f.last(mitte, 5.0, 270.0);
    return f;
}

// Loads in every direction on a small Pratt truss.
Fachwerk AlleRichtungen()
{
    Fachwerk f = Pratt(6, 2.5);
    f.lasten.clear();
    const double winkel[] = {0, 30, 45, 90, 135, 180, 225, 270, 315, -60, 400};
    int kn = 1;
    for (double w : winkel) {
        f.last(kn % static_cast<int>(f.knoten.size()), 3.0 + kn, w);
        kn += 1;
    }
    return f;
}

// The loads at the fixed support and at node 3 balance about the roller, so
// the fixed support's reactions are zero although it carries a load; node 4
// is unloaded with two members, so without the zero-force check the only
// nodes that can start are that fixed support and node 4.
Fachwerk FestlagerOhneReaktion()
{
    Fachwerk f;
    const int a = f.k(0.0, 0.0, "festlager_unten");
    const int b = f.k(4.0, 0.0, "loslager_unten");
    const int d = f.k(2.0, -2.0);
    const int e = f.k(6.0, -2.0);
    const int g = f.k(8.0, 0.0);
    f.s(a, b);
    f.s(a, d);
    f.s(b, d);
    f.s(d, e);
    f.s(b, e);
    f.s(e, g);
    f.s(b, g);
    f.last(a, 10.0, 90.0);
    f.last(e, 20.0, 90.0);
    return f;
}

struct Fall {
    std::string name;
    std::function<Fachwerk()> bau;
};

void PrintTo(const Fall& fall, std::ostream* os)
{
    *os << fall.name;
}

class Unabhaengig : public ::testing::TestWithParam<Fall> {};

TEST_P(Unabhaengig, GleicheKraefteWieGauss)
{
    const Fachwerk f = GetParam().bau();
    const Loesung soll = LoeseUnabhaengig(f);

    test::FakeOberflaeche ui;
    Modell m(&ui);
    Lade(m, f);
    BerechneAlles(m);

    EXPECT_TRUE(ui.meldungen.empty()) << ui.meldungen.front().toStdString();
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_EQ(ui.berichtUebergaben, 1);
    EXPECT_FALSE(m.Ausgabestring.contains(QStringLiteral("Warnung:")));

    for (std::size_t j = 0; j < f.staebe.size(); ++j) {
        const Stab* s = m.beams->find(static_cast<Id>(j));
        ASSERT_NE(s, nullptr);
        const bool null = std::fabs(soll.stabkraft[j]) < 1e-9;
        if (null && s->isNullBeam.value_or(false) && !s->force)
            continue; // marked in advance, never computed
        ASSERT_TRUE(s->force.has_value()) << "member " << j;
        EXPECT_NEAR(*s->force, soll.stabkraft[j], 1e-6) << "member " << j;
    }
    for (std::size_t i = 0; i < f.knoten.size(); ++i) {
        const Knoten& k = m.node->at(static_cast<Id>(i));
        EXPECT_NEAR(k.reactionX, soll.rx[i], 1e-6) << "node " << i;
        EXPECT_NEAR(k.reactionZ, soll.rz[i], 1e-6) << "node " << i;
    }

    // Every node in equilibrium with the stored values, and coloured so.
    for (std::size_t i = 0; i < f.knoten.size(); ++i) {
        const Knoten& k = m.node->at(static_cast<Id>(i));
        double sx = k.reactionX;
        double sz = k.reactionZ;
        for (const Kraft& kr : k.forces) {
            const double rho = (kr.angle + 180.0) * M_PI / 180.0;
            sx += kr.magnitude * std::cos(rho);
            sz += kr.magnitude * std::sin(rho);
        }
        for (Id sid : k.connections) {
            const Stab& s = m.beams->at(sid);
            const Knoten& fern = m.node->at(s.node1 == static_cast<Id>(i) ? s.node2 : s.node1);
            const double dx = fern.x - k.x;
            const double dz = -(fern.z - k.z);
            const double l = std::hypot(dx, dz);
            sx += s.force.value_or(0.0) * dx / l;
            sz += s.force.value_or(0.0) * dz / l;
        }
        EXPECT_NEAR(sx, 0.0, 1e-6) << "node " << i;
        EXPECT_NEAR(sz, 0.0, 1e-6) << "node " << i;
        ASSERT_TRUE(k.color.has_value()) << "node " << i;
        EXPECT_EQ(*k.color, (Farbe{214, 239, 152, 255})) << "node " << i;
    }
}

TEST_P(Unabhaengig, OhneNullstabpruefungGleichesErgebnis)
{
    const Fachwerk f = GetParam().bau();
    const Loesung soll = LoeseUnabhaengig(f);

    test::FakeOberflaeche ui;
    Modell m(&ui);
    m.NullStabPrüfung = false;
    Lade(m, f);
    BerechneAlles(m);

    EXPECT_TRUE(ui.meldungen.empty());
    for (std::size_t j = 0; j < f.staebe.size(); ++j) {
        const Stab& s = m.beams->at(static_cast<Id>(j));
        ASSERT_TRUE(s.force.has_value()) << "member " << j;
        EXPECT_NEAR(*s.force, soll.stabkraft[j], 1e-6) << "member " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Fachwerke, Unabhaengig,
                         ::testing::Values(Fall{"Pratt8", [] { return Pratt(8, 2.0); }},
                                           Fall{"Pratt12", [] { return Pratt(12, 3.0); }},
                                           Fall{"Howe6", [] { return Howe(6, 3.0); }},
                                           Fall{"Warren5", [] { return Warren(5); }},
                                           Fall{"Kragarm", [] { return Kragarm(); }},
                                           Fall{"Dachbinder", [] { return Dachbinder(); }},
                                           Fall{"LagerVerschiedenHoch", [] { return LagerVerschiedenHoch(); }},
                                           Fall{"SchraegeRolle", [] { return SchraegeRolle(); }},
                                           Fall{"AlleRichtungen", [] { return AlleRichtungen(); }},
                                           Fall{"FestlagerOhneReaktion", [] { return FestlagerOhneReaktion(); }}),
                         [](const ::testing::TestParamInfo<Fall>& info) { return info.param.name; });


// ---------------------------------------------------------------------------
// Random simple trusses: a triangle, then every new node joined to two
// existing nodes that do not lie on one line with it, and no member leaving a
// node in the direction of another. A fixed support and a roller whose line
// of action misses the fixed support make the reactions unique.

struct ZufallsFachwerk {
    Fachwerk f;    // with the node-table order the builder chose
    int fest = -1; // node of the fixed support
};

class Wuerfel {
public:
    explicit Wuerfel(std::uint64_t saat)
        : g_(saat)
    {
    }
    int ganz(int von, int bis) { return von + static_cast<int>(g_() % static_cast<std::uint64_t>(bis - von + 1)); }
    bool jaMit(int prozent) { return ganz(1, 100) <= prozent; }
    std::mt19937_64& motor() { return g_; }

private:
    std::mt19937_64 g_;
};

// A random truss of the shared builder (same dice), in this test's form. With
// `festlagerOhneReaktion` the fixed support gets a load equal to its
// reaction, so it carries nothing and nothing else changes.
ZufallsFachwerk BaueZufallsFachwerk(Wuerfel& w, int knotenZahl, bool festlagerOhneReaktion)
{
    for (;;) {
        ZufallsFachwerk z;
        Fachwerk& f = z.f;
        static_cast<test::ZufaelligesFachwerk&>(f) = test::BaueZufaelligesFachwerk(w.motor(), knotenZahl);
        for (std::size_t i = 0; i < f.knoten.size(); ++i)
            if (f.knoten[i].lager.startsWith(QStringLiteral("festlager")))
                z.fest = static_cast<int>(i);

        if (festlagerOhneReaktion) {
            const Loesung vorher = LoeseUnabhaengig(f);
            const double rx = vorher.rx[static_cast<std::size_t>(z.fest)];
            const double rz = vorher.rz[static_cast<std::size_t>(z.fest)];
            if (std::hypot(rx, rz) < 0.01)
                continue;
            f.last(z.fest, std::hypot(rx, rz), std::atan2(rz, rx) * 180.0 / M_PI + 180.0);
        }
        return z;
    }
}

// Runs the calculation on the truss and compares every member force and
// reaction with the independent solve.
void PruefeZufallsFachwerk(const ZufallsFachwerk& z, bool nullstabPruefung)
{
    const Loesung soll = LoeseUnabhaengig(z.f);
    test::FakeOberflaeche ui;
    Modell m(&ui);
    m.NullStabPrüfung = nullstabPruefung;
    Lade(m, z.f, z.f.reihenfolge);
    BerechneAlles(m);

    ASSERT_TRUE(ui.meldungen.empty()) << ui.meldungen.front().toStdString();
    ASSERT_TRUE(ui.fragen.empty()) << ui.fragen.front().message.toStdString();
    EXPECT_EQ(ui.berichtUebergaben, 1);
    EXPECT_FALSE(m.Ausgabestring.contains(QStringLiteral("Warnung:")));
    for (std::size_t j = 0; j < z.f.staebe.size(); ++j) {
        const Stab& s = m.beams->at(static_cast<Id>(j));
        if (!s.force) {
            EXPECT_TRUE(s.isNullBeam.value_or(false)) << "member " << j;
            EXPECT_NEAR(soll.stabkraft[j], 0.0, 0.001) << "member " << j;
            continue;
        }
        EXPECT_NEAR(*s.force, soll.stabkraft[j], 0.001) << "member " << j;
    }
    for (std::size_t i = 0; i < z.f.knoten.size(); ++i) {
        const Knoten& k = m.node->at(static_cast<Id>(i));
        EXPECT_NEAR(k.reactionX, soll.rx[i], 0.001) << "node " << i;
        EXPECT_NEAR(k.reactionZ, soll.rz[i], 0.001) << "node " << i;
    }
}

std::string Beschreibe(const ZufallsFachwerk& z)
{
    std::string t;
    for (std::size_t i = 0; i < z.f.knoten.size(); ++i)
        t += "k" + std::to_string(i) + "(" + std::to_string(z.f.knoten[i].x) + "," + std::to_string(z.f.knoten[i].z) + ","
             + z.f.knoten[i].lager.toStdString() + ") ";
    for (const auto& [p, q] : z.f.staebe)
        t += "s" + std::to_string(p) + "-" + std::to_string(q) + " ";
    for (const auto& l : z.f.lasten)
        t += "F@" + std::to_string(l.knoten) + ":" + std::to_string(l.betrag) + "/" + std::to_string(l.winkel) + " ";
    t += "order";
    for (int i : z.f.reihenfolge)
        t += " " + std::to_string(i);
    return t;
}

TEST(ZufallsFachwerke, JederLaufVollstaendigUndGleichWieGauss)
{
    Wuerfel w(20261217);
    for (int fall = 0; fall < 400; ++fall) {
        const int knoten = w.ganz(3, 10);
        const bool festlagerOhneReaktion = fall % 4 == 3;
        const ZufallsFachwerk z = BaueZufallsFachwerk(w, knoten, festlagerOhneReaktion);
        for (bool nullstab : {true, false}) {
            SCOPED_TRACE(testing::Message() << "case " << fall << (nullstab ? " with" : " without")
                                            << " zero-force check: " << Beschreibe(z));
            PruefeZufallsFachwerk(z, nullstab);
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
                return;
        }
    }
}

} // namespace

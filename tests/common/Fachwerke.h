// Trusses built in code for tests and benchmarks.
#pragma once

#include "model/Modell.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace vantrel::test {

// A Pratt truss of `n` panels, 2 m wide and 2 m high, on a fixed support at
// the left and a roller at the right end, with a load of 10 kN downward at
// every inner bottom node. Bottom nodes come first (ids 0..n), then the top
// nodes; members: bottom chord, top chord, end diagonals, verticals,
// diagonals falling towards the middle.
inline void BauePratt(Modell& m, int n)
{
    const double feld = 80.0; // 2 m at 40 world units per metre
    const double hoehe = 80.0;
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    m.node->reserve(static_cast<std::size_t>(2 * n));
    Id knoten = 0;
    std::vector<Id> unten, oben(static_cast<std::size_t>(n + 1), -1);
    for (int i = 0; i <= n; ++i) {
        Knoten k;
        k.x = i * feld;
        if (i == 0)
            k.support = QStringLiteral("festlager_unten");
        if (i == n)
            k.support = QStringLiteral("loslager_unten");
        if (i > 0 && i < n) {
            Kraft f;
            f.id = i;
            f.magnitude = 10.0;
            f.angle = 90.0;
            k.forces.push_back(f);
        }
        m.node->insert(knoten, k);
        unten.push_back(knoten++);
    }
    for (int i = 1; i < n; ++i) {
        Knoten k;
        k.x = i * feld;
        k.z = -hoehe;
        m.node->insert(knoten, k);
        oben[static_cast<std::size_t>(i)] = knoten++;
    }
    m.GlobaleKraftNummer = n;
    Id stab = 0;
    auto s = [&](Id a, Id c) {
        Stab st;
        st.node1 = a;
        st.node2 = c;
        m.beams->insert(stab++, st);
    };
    auto U = [&](int i) { return unten[static_cast<std::size_t>(i)]; };
    auto O = [&](int i) { return oben[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < n; ++i)
        s(U(i), U(i + 1));
    for (int i = 1; i + 1 < n; ++i)
        s(O(i), O(i + 1));
    s(U(0), O(1));
    s(O(n - 1), U(n));
    for (int i = 1; i < n; ++i)
        s(O(i), U(i));
    for (int i = 1; i < n / 2; ++i)
        s(O(i), U(i + 1));
    for (int i = n / 2 + 1; i < n; ++i)
        s(O(i), U(i - 1));
}

// ---------------------------------------------------------------------------
// Random simple trusses, built as the calculation's property test builds
// them: a triangle, then every new node joined to two existing nodes that do
// not lie on one line with it, and no member leaving a node in the direction
// of another; a fixed support and a roller whose line of action misses the
// fixed support make the reactions unique; one to three loads. Coordinates
// in metres (z downward), members with a random end first.

struct ZufaelligesFachwerk {
    struct K {
        double x = 0.0;
        double z = 0.0;
        QString lager;
    };
    struct L {
        int knoten = 0;
        double betrag = 0.0;
        double winkel = 0.0;
    };
    std::vector<K> knoten;
    std::vector<std::pair<int, int>> staebe; // node1, node2
    std::vector<L> lasten;
    std::vector<int> reihenfolge; // order of the node table
};

namespace zufall {

inline int Ganz(std::mt19937_64& g, int von, int bis)
{
    return von + static_cast<int>(g() % static_cast<std::uint64_t>(bis - von + 1));
}

inline bool RichtungFrei(const ZufaelligesFachwerk& f, int a, double x, double z)
{
    const double neu = std::atan2(z - f.knoten[static_cast<std::size_t>(a)].z, x - f.knoten[static_cast<std::size_t>(a)].x);
    for (const auto& [p, q] : f.staebe) {
        if (p != a && q != a)
            continue;
        const auto& b = f.knoten[static_cast<std::size_t>(p == a ? q : p)];
        const auto& ka = f.knoten[static_cast<std::size_t>(a)];
        const double alt = std::atan2(b.z - ka.z, b.x - ka.x);
        double d = std::fabs(neu - alt);
        d = std::min(d, 2.0 * M_PI - d);
        if (d < 0.05)
            return false;
    }
    return true;
}

} // namespace zufall

inline ZufaelligesFachwerk BaueZufaelligesFachwerk(std::mt19937_64& g, int knotenZahl)
{
    using zufall::Ganz;
    for (;;) {
        ZufaelligesFachwerk f;
        std::set<std::pair<int, int>> belegt;
        auto frei = [&](int x, int y) { return belegt.count({x, y}) == 0; };
        auto setze = [&](int x, int y) {
            belegt.insert({x, y});
            f.knoten.push_back({static_cast<double>(x), static_cast<double>(y), QString()});
            return static_cast<int>(f.knoten.size()) - 1;
        };
        auto stab = [&](int a, int b) {
            if (Ganz(g, 1, 100) <= 50)
                f.staebe.emplace_back(a, b);
            else
                f.staebe.emplace_back(b, a);
        };
        setze(0, 0);
        const int x1 = Ganz(g, 2, 5);
        const int z1 = Ganz(g, -2, 2);
        setze(x1, z1);
        int x2 = 0;
        int z2 = 0;
        do {
            x2 = Ganz(g, -1, 6);
            z2 = Ganz(g, -4, 3);
        } while (!frei(x2, z2) || x1 * z2 - z1 * x2 == 0);
        setze(x2, z2);
        stab(0, 1);
        stab(1, 2);
        stab(2, 0);

        bool gut = true;
        while (gut && static_cast<int>(f.knoten.size()) < knotenZahl) {
            gut = false;
            for (int versuch = 0; versuch < 400 && !gut; ++versuch) {
                const int x = Ganz(g, -3, 12);
                const int y = Ganz(g, -6, 4);
                if (!frei(x, y))
                    continue;
                const int n = static_cast<int>(f.knoten.size());
                const int a = Ganz(g, 0, n - 1);
                const int b = Ganz(g, 0, n - 1);
                if (a == b)
                    continue;
                const auto& ka = f.knoten[static_cast<std::size_t>(a)];
                const auto& kb = f.knoten[static_cast<std::size_t>(b)];
                const double ax = ka.x - x, az = ka.z - y;
                const double bx = kb.x - x, bz = kb.z - y;
                if (std::fabs(ax * bz - az * bx) < 1.0)
                    continue; // on one line with a and b: the node would not be held
                if (!zufall::RichtungFrei(f, a, x, y) || !zufall::RichtungFrei(f, b, x, y))
                    continue;
                double zwischen = std::fabs(std::atan2(az, ax) - std::atan2(bz, bx));
                zwischen = std::min(zwischen, 2.0 * M_PI - zwischen);
                if (zwischen < 0.05)
                    continue; // both members would leave the new node in one direction
                const int neu = setze(x, y);
                stab(neu, a);
                stab(b, neu);
                gut = true;
            }
        }
        if (!gut)
            continue;

        const int n = static_cast<int>(f.knoten.size());
        const char* festArten[] = {"festlager_unten", "festlager_oben", "festlager_links", "festlager_rechts"};
        const char* rollenArten[] = {"loslager_unten", "loslager_oben", "loslager_links", "loslager_rechts"};
        const int fest = Ganz(g, 0, n - 1);
        const int rolle = Ganz(g, 0, n - 1);
        if (rolle == fest)
            continue;
        const int rollenArt = Ganz(g, 0, 3);
        const bool senkrecht = rollenArt < 2;
        const auto& kf = f.knoten[static_cast<std::size_t>(fest)];
        const auto& kr = f.knoten[static_cast<std::size_t>(rolle)];
        // The roller's line of action must miss the fixed support.
        if (senkrecht ? kr.x == kf.x : kr.z == kf.z)
            continue;
        f.knoten[static_cast<std::size_t>(fest)].lager = QString::fromUtf8(festArten[Ganz(g, 0, 3)]);
        f.knoten[static_cast<std::size_t>(rolle)].lager = QString::fromUtf8(rollenArten[rollenArt]);

        const int lasten = Ganz(g, 1, 3);
        for (int i = 0; i < lasten; ++i) {
            const int knoten = Ganz(g, 0, n - 1);
            const double betrag = Ganz(g, 1, 40) * 0.5;
            const double winkel = Ganz(g, 1, 100) <= 70 ? Ganz(g, 0, 23) * 15.0 : Ganz(g, 0, 3599) * 0.1;
            f.lasten.push_back({knoten, betrag, winkel});
        }

        f.reihenfolge.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            f.reihenfolge[static_cast<std::size_t>(i)] = i;
        if (Ganz(g, 1, 100) <= 50)
            std::shuffle(f.reihenfolge.begin(), f.reihenfolge.end(), g);
        return f;
    }
}

// Puts the truss into the model's tables (40 world units per metre); node
// and member ids are their indices.
inline void LadeZufaelligesFachwerk(Modell& m, const ZufaelligesFachwerk& f)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    for (int ii : f.reihenfolge) {
        const auto i = static_cast<std::size_t>(ii);
        Knoten k;
        k.x = f.knoten[i].x * 40.0;
        k.z = f.knoten[i].z * 40.0;
        k.support = f.knoten[i].lager;
        m.node->insert(static_cast<Id>(i), k);
    }
    Id kraftId = 0;
    for (const auto& l : f.lasten) {
        Kraft kr;
        kr.id = kraftId++;
        kr.magnitude = l.betrag;
        kr.angle = l.winkel;
        m.node->at(l.knoten).forces.push_back(kr);
    }
    m.GlobaleKraftNummer = kraftId;
    for (std::size_t i = 0; i < f.staebe.size(); ++i) {
        Stab s;
        s.node1 = f.staebe[i].first;
        s.node2 = f.staebe[i].second;
        m.beams->insert(static_cast<Id>(i), s);
    }
}

} // namespace vantrel::test

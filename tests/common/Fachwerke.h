// Trusses built in code for tests and benchmarks.
#pragma once

#include "model/Modell.h"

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

} // namespace vantrel::test

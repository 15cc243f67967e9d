// A node in equilibrium built by hand for the force plan search.
#pragma once

#include "forceplan/KraeftePlanSuche.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace vantrel::test {

// One load of 10 kN at 90°, both reactions and `stäbe` members at scattered
// angles; the last member balances the node, times `schluss` (1 closes, any
// other factor leaves a node at which nothing can close). Scale and
// tolerance are left to the caller.
inline KraeftePlanSchnappschuss KnotenImGleichgewicht(int stäbe, std::uint64_t samen, double schluss = 1.0)
{
    std::mt19937_64 zufall(samen);
    std::uniform_real_distribution<double> winkel(-179.0, 180.0), betrag(2.0, 30.0);
    KraeftePlanSchnappschuss s;
    Kraft f;
    f.id = 0;
    f.magnitude = 10.0;
    f.angle = 90.0;
    s.forces = {f};
    s.supports = {Reaktion{4.0, 0.0}, Reaktion{6.0, 270.0}};
    // sum of the load and reactions in the plane (x right, z down)
    double x = 4.0, z = 10.0 - 6.0;
    for (int i = 0; i + 1 < stäbe; ++i) {
        StabEintrag st;
        st.id = i;
        st.angle = winkel(zufall);
        st.force = betrag(zufall) * (i % 2 ? -1.0 : 1.0);
        st.name = QStringLiteral("S") + Tiefgestellt(i + 1);
        const double rad = st.angle * Modell::PI / 180.0;
        x += std::cos(rad) * *st.force;
        z += std::sin(rad) * *st.force;
        s.beams.push_back(st);
    }
    StabEintrag letzter;
    letzter.id = stäbe - 1;
    letzter.force = std::hypot(x, z) * schluss;
    letzter.angle = std::atan2(-z, -x) * 180.0 / Modell::PI;
    letzter.name = QStringLiteral("S") + Tiefgestellt(stäbe);
    s.beams.push_back(letzter);
    return s;
}

// `stäbe` members of 10 kN tension spread evenly around the node (the first
// at 0 degrees) and `lasten` loads of 8 kN spread evenly (the first at 5
// degrees): both fans sum to zero, so the node is in equilibrium with every
// member in its own direction, and equal opposite members close in many
// other senses too. The node is every member's node1. Scale and tolerance as
// the window computes them on a canvas 900 wide.
inline KraeftePlanSchnappschuss SternKnoten(int stäbe, int lasten)
{
    KraeftePlanSchnappschuss s;
    for (int i = 0; i < lasten; ++i) {
        Kraft f;
        f.id = i;
        f.magnitude = 8.0;
        f.angle = 5.0 + 360.0 * i / lasten;
        s.forces.push_back(f);
    }
    s.supports = {Reaktion{0.0, 0.0}, Reaktion{0.0, 270.0}};
    for (int i = 0; i < stäbe; ++i) {
        StabEintrag st;
        st.id = i;
        st.force = 10.0;
        double winkel = -360.0 * i / stäbe; // z downward: counter-clockwise on screen
        if (winkel <= -180.0)
            winkel += 360.0;
        st.angle = winkel;
        st.name = QStringLiteral("S") + Tiefgestellt(i + 1);
        s.beams.push_back(st);
    }
    s.größteKraft = 10.0;
    s.scale = 900.0 * 0.5 / s.größteKraft;
    s.tol = 0.01 * s.größteKraft * s.scale;
    return s;
}

} // namespace vantrel::test

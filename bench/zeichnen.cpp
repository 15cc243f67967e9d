// Painting the main canvas: a solved bridge truss of 5000 members into an
// image of the canvas's size (1100 x 416), with the window's frame of
// 1100 x 700, the overlay picture, grid, labels and dimension chains.
#include "Hauptprogramm.h"
#include "drawing/Overlay.h"
#include "drawing/Szene.h"
#include "drawing/TextSpeicher.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

// A Pratt bridge of `felder` panels, 80 x 80 world units each: four members
// per panel, supports at both ends, a load at every bottom node, member
// forces set as after a calculation (chords and diagonals alternating).
void BaueBruecke(Modell& m, int felder)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    m.node->reserve(static_cast<std::size_t>(2 * felder + 2));
    m.beams->reserve(static_cast<std::size_t>(4 * felder + 1));
    Id k = 0;
    for (int i = 0; i <= felder; ++i) {
        Knoten unten;
        unten.x = i * 80.0;
        unten.z = 0;
        if (i == 0)
            unten.support = QStringLiteral("festlager_unten");
        else if (i == felder)
            unten.support = QStringLiteral("loslager_unten");
        else {
            Kraft f;
            f.id = i - 1;
            f.magnitude = 10;
            f.angle = 90;
            unten.forces.push_back(f);
        }
        unten.reactionZ = (i == 0 || i == felder) ? felder * 5.0 : 0.0;
        m.node->insert(k++, unten);
        Knoten oben;
        oben.x = i * 80.0;
        oben.z = -80;
        m.node->insert(k++, oben);
    }
    Id s = 0;
    auto stab = [&](Id a, Id b, double kraft) {
        Stab st;
        st.node1 = a;
        st.node2 = b;
        st.force = kraft;
        m.beams->insert(s++, st);
    };
    for (int i = 0; i < felder; ++i) {
        const Id u = 2 * i, o = 2 * i + 1, u2 = 2 * i + 2, o2 = 2 * i + 3;
        stab(u, u2, 12.5 + i % 7);
        stab(o, o2, -(12.5 + i % 5));
        stab(u, o, i % 3 == 0 ? 0.0 : -3.25);
        stab(o, u2, 7.75);
    }
    stab(2 * felder, 2 * felder + 1, -1.0);
    m.ZeichneZoomZurücksetzenUndZentrieren();
}

// Repaints as a pan makes them: the canvas's label store and overlay are
// filled by one paint before the timing.
void Male(benchmark::State& state, Modell& m)
{
    QImage bild(1100, 416, QImage::Format_ARGB32_Premultiplied);
    OverlayBild overlay;
    TextSpeicher texte;
    {
        QPainter g(&bild);
        ZeichneAllesGrafisch(g, m, 1100, 700, false, &overlay, &texte);
    }
    for (auto _ : state) {
        QPainter g(&bild);
        ZeichneAllesGrafisch(g, m, 1100, 700, false, &overlay, &texte);
        g.end();
        benchmark::DoNotOptimize(bild.constBits());
    }
    state.counters["Staebe"] = static_cast<double>(m.beams->size());
}

// The bridge at zoom 1, the view reset to the middle: what a pan repaints.
void BM_Bruecke5000_Zoom1(benchmark::State& state)
{
    Modell m;
    BaueBruecke(m, 1250);
    Male(state, m);
}
BENCHMARK(BM_Bruecke5000_Zoom1)->Unit(benchmark::kMillisecond);

// The same bridge panned to its left end (support, dimension chains).
void BM_Bruecke5000_LinkesEnde(benchmark::State& state)
{
    Modell m;
    BaueBruecke(m, 1250);
    m.OffsetX = 150;
    m.OffsetY = 150;
    Male(state, m);
}
BENCHMARK(BM_Bruecke5000_LinkesEnde)->Unit(benchmark::kMillisecond);

// Worst case: a lattice of 5000 members, 36 units apart, all on the canvas
// at the smallest zoom.
void BaueGitter(Modell& m)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    const int spalten = 62;
    const int zeilen = 24;
    for (int r = 0; r < zeilen; ++r)
        for (int c = 0; c < spalten; ++c) {
            Knoten k;
            k.x = c * 36.0;
            k.z = r * 36.0;
            m.node->insert(r * spalten + c, k);
        }
    Id s = 0;
    auto stab = [&](Id a, Id b) {
        if (s >= 5000)
            return;
        Stab st;
        st.node1 = a;
        st.node2 = b;
        st.force = (s % 3 == 0) ? -4.5 : 6.25;
        m.beams->insert(s++, st);
    };
    for (int r = 0; r < zeilen; ++r)
        for (int c = 0; c < spalten; ++c) {
            const Id i = r * spalten + c;
            if (c + 1 < spalten)
                stab(i, i + 1);
            if (r + 1 < zeilen)
                stab(i, i + spalten);
            if (c + 1 < spalten && r + 1 < zeilen) {
                stab(i, i + spalten + 1);
                stab(i + 1, i + spalten);
            }
        }
    m.ZoomFactor = 0.5;
    m.OffsetX = 2;
    m.OffsetY = 2;
}

void BM_Gitter5000_AllesSichtbar(benchmark::State& state)
{
    Modell m;
    BaueGitter(m);
    Male(state, m);
}
BENCHMARK(BM_Gitter5000_AllesSichtbar)->Unit(benchmark::kMillisecond);

// The first paint of the lattice: labels laid out, small shapes and the
// overlay pattern made, all from empty stores.
void BM_Gitter5000_ErstesBild(benchmark::State& state)
{
    Modell m;
    BaueGitter(m);
    QImage bild(1100, 416, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        OverlayBild overlay;
        TextSpeicher texte;
        QPainter g(&bild);
        ZeichneAllesGrafisch(g, m, 1100, 700, false, &overlay, &texte);
        g.end();
        benchmark::DoNotOptimize(bild.constBits());
    }
}
BENCHMARK(BM_Gitter5000_ErstesBild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vantrel::bench::Hauptprogramm<QGuiApplication>(argc, argv);
}

// One paint of the force plan canvas: a closed polygon of n arrows (loads
// and members in turn) with labels and corner angles, into a 900 x 380
// picture, as every repaint, drag step and wheel step of the window draws it.
#include "Hauptprogramm.h"
#include "drawing/KraeftePlanZeichnung.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

using namespace vantrel;

namespace {

PlanLoesung Vieleck(int n)
{
    PlanLoesung l;
    double x = 0, z = 0;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * Modell::PI * (i + 1) / n;
        PlanPfeil p;
        p.startX = x;
        p.startZ = z;
        x = i + 1 == n ? 0.0 : 150 * std::cos(a) - 150;
        z = i + 1 == n ? 0.0 : 150 * std::sin(a);
        p.endX = x;
        p.endZ = z;
        p.kraft = i % 2 == 0 ? 10.0 + i : -(5.0 + i);
        p.name = QStringLiteral("S%1").arg(i + 1);
        p.typ = i % 3 == 0 ? QStringLiteral("kraft") : QStringLiteral("stab");
        p.farbe = p.kraft < 0 ? Farbe{255, 106, 97, 255} : Farbe{107, 188, 200, 255};
        l.pfeile.push_back(p);
    }
    l.innenwinkelSumme = (n - 2) * 180.0;
    return l;
}

void BM_KraeftePlanBild(benchmark::State& state)
{
    const PlanLoesung l = Vieleck(static_cast<int>(state.range(0)));
    QImage bild(900, 380, QImage::Format_ARGB32_Premultiplied);
    PlanBild b;
    b.loesung = &l;
    for (auto _ : state) {
        QPainter g(&bild);
        ZeichneKräftePlanBild(g, 900, 380, b);
        g.end();
        benchmark::DoNotOptimize(bild.constBits());
    }
}

BENCHMARK(BM_KraeftePlanBild)->Arg(4)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vantrel::bench::Hauptprogramm<QGuiApplication>(argc, argv);
}

// The canvas gestures on a large truss: the hit test that every press and
// every Alt move walks, a pointer move with and without Alt, a node drag
// with its release (the rebuild plus the copy that puts the model back on
// an error), and building the node context menu.
#include "Fachwerke.h"
#include "editor/Ansicht.h"
#include "editor/Gesten.h"
#include "editor/Kontextmenue.h"

#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

void BM_TrefferpruefungVerfehlt(benchmark::State& state)
{
    Modell m;
    test::BauePratt(m, static_cast<int>(state.range(0)));
    m.OffsetX = m.OffsetY = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(KnotenUnter(m, -500, -500));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(m.node->size()));
}

void BM_Mausbewegung(benchmark::State& state)
{
    Modell m;
    test::BauePratt(m, static_cast<int>(state.range(0)));
    Leinwandeditor editor(m, nullptr);
    const Tasten tasten{false, false, state.range(1) != 0};
    for (auto _ : state)
        editor.Canvas1_MouseMove(-500, -500, tasten);
}

void BM_ZiehenUndLoslassen(benchmark::State& state)
{
    Modell m;
    test::BauePratt(m, static_cast<int>(state.range(0)));
    m.OffsetX = m.OffsetY = 0.0;
    Leinwandeditor editor(m, nullptr);
    int schritt = 0;
    for (auto _ : state) {
        m.selectedNodeID = 1;
        const Knoten& k = m.node->at(1);
        const int x = static_cast<int>(k.x);
        const int z = static_cast<int>(k.z);
        editor.Canvas1_MouseDown(x, z, false);
        editor.Canvas1_MouseDrag(x, z + ((++schritt % 2) ? 40 : -40), Tasten{});
        editor.Canvas1_MouseUp(x, z);
    }
}

void BM_NurNeuaufbau(benchmark::State& state)
{
    Modell m;
    test::BauePratt(m, static_cast<int>(state.range(0)));
    for (auto _ : state)
        m.AktualisierenAlleElemente();
}

void BM_KontextmenueBauen(benchmark::State& state)
{
    Modell m;
    test::BauePratt(m, static_cast<int>(state.range(0)));
    m.selectedNodeID = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(BaueKnotenKontextmenue(m));
}

} // namespace

BENCHMARK(BM_TrefferpruefungVerfehlt)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mausbewegung)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZiehenUndLoslassen)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NurNeuaufbau)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KontextmenueBauen)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

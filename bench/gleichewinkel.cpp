// The equal-direction check on a square grid truss of n x n nodes with
// horizontal, vertical and diagonal members (no conflicts, so every member is
// compared at both ends). The time per member should stay flat as n grows.
#include "solver/Gleichungsloeser.h"

#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

void BaueGitter(Modell& m, int n)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    auto id = [n](int i, int j) { return static_cast<Id>(i) * n + j; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Knoten k;
            k.x = 40.0 * j;
            k.z = 40.0 * i;
            m.node->insert(id(i, j), k);
        }
    Id s = 0;
    auto stab = [&](Id a, Id b) {
        Stab st;
        st.node1 = a;
        st.node2 = b;
        m.beams->insert(s++, st);
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (j + 1 < n)
                stab(id(i, j), id(i, j + 1));
            if (i + 1 < n)
                stab(id(i, j), id(i + 1, j));
            if (i + 1 < n && j + 1 < n)
                stab(id(i, j), id(i + 1, j + 1));
        }
    m.AktualisierenAlleElemente();
}

void BM_PruefeGleicheWinkelGlobal(benchmark::State& state)
{
    Modell m;
    BaueGitter(m, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PrüfeGleicheWinkelGlobal(m));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(m.beams->size()));
}

} // namespace

BENCHMARK(BM_PruefeGleicheWinkelGlobal)->Arg(10)->Arg(30)->Arg(100)->Arg(200);

BENCHMARK_MAIN();

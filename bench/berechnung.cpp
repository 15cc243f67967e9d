// The whole calculation run (steps 1 to 5, final check, report text) on an
// n-panel Pratt truss with a load at every bottom node, and on the same truss
// on two fixed supports, where step 5 gets stuck and ends after a widened pass.
#include "Hauptprogramm.h"
#include "solver/Berechnung.h"

#include "Fachwerke.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <vector>

using namespace vantrel;

namespace {

void BM_BerechneAllesPratt(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Modell m;
    test::BauePratt(m, n);
    for (auto _ : state) {
        BerechneAlles(m);
        benchmark::DoNotOptimize(m.Ausgabestring.size());
    }
    state.counters["Knoten"] = static_cast<double>(m.node->size());
    state.counters["Berichtzeichen"] = static_cast<double>(m.Ausgabestring.size());
    state.SetComplexityN(n);
}

BENCHMARK(BM_BerechneAllesPratt)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// Two fixed supports: step 4 computes nothing, and step 5 ends after a
// widened pass that solves what it can.
void BM_BerechneAllesPrattZweiFestlager(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Modell m;
    test::BauePratt(m, n);
    m.node->at(n).support = QStringLiteral("festlager_unten");
    for (auto _ : state) {
        BerechneAlles(m);
        benchmark::DoNotOptimize(m.Ausgabestring.size());
    }
    state.counters["Knoten"] = static_cast<double>(m.node->size());
    state.counters["Berichtzeichen"] = static_cast<double>(m.Ausgabestring.size());
    state.SetComplexityN(n);
}

BENCHMARK(BM_BerechneAllesPrattZweiFestlager)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv)
{
    return vantrel::bench::Hauptprogramm<QCoreApplication>(argc, argv);
}

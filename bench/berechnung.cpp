// The whole calculation run (steps 1 to 5, final check, report text) on an
// n-panel Pratt truss with a load at every bottom node.
#include "solver/Berechnung.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <vector>

using namespace vantrel;

namespace {

void BauePratt(Modell& m, int n)
{
    const double feld = 80.0; // 2 m at 40 world units per metre
    const double hoehe = 80.0;
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    m.node->reserve(static_cast<std::size_t>(2 * n));
    Id knoten = 0;
    std::vector<Id> b, t(static_cast<std::size_t>(n + 1), -1);
    for (int i = 0; i <= n; ++i) {
        Knoten k;
        k.x = i * feld;
        k.z = 0.0;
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
        b.push_back(knoten++);
    }
    for (int i = 1; i < n; ++i) {
        Knoten k;
        k.x = i * feld;
        k.z = -hoehe;
        m.node->insert(knoten, k);
        t[static_cast<std::size_t>(i)] = knoten++;
    }
    Id stab = 0;
    auto s = [&](Id a, Id c) {
        Stab st;
        st.node1 = a;
        st.node2 = c;
        m.beams->insert(stab++, st);
    };
    auto B = [&](int i) { return b[static_cast<std::size_t>(i)]; };
    auto T = [&](int i) { return t[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < n; ++i)
        s(B(i), B(i + 1));
    for (int i = 1; i + 1 < n; ++i)
        s(T(i), T(i + 1));
    s(B(0), T(1));
    s(T(n - 1), B(n));
    for (int i = 1; i < n; ++i)
        s(T(i), B(i));
    for (int i = 1; i < n / 2; ++i)
        s(T(i), B(i + 1));
    for (int i = n / 2 + 1; i < n; ++i)
        s(T(i), B(i - 1));
}

void BM_BerechneAllesPratt(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Modell m;
    BauePratt(m, n);
    for (auto _ : state) {
        BerechneAlles(m);
        benchmark::DoNotOptimize(m.Ausgabestring.size());
    }
    state.counters["Knoten"] = static_cast<double>(m.node->size());
    state.counters["Berichtzeichen"] = static_cast<double>(m.Ausgabestring.size());
    state.SetComplexityN(n);
}

BENCHMARK(BM_BerechneAllesPratt)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

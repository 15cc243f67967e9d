// The force plan search at one node: to completion with 4, 8 and 12 input
// arrows, the worst nodes the search still takes on, a node whose members
// close in many senses, and the time from Stop to the completion of a long
// search.
#include "Hauptprogramm.h"
#include "forceplan/KraeftePlanSuche.h"
#include "ui/KraeftePlanThread.h"

#include "Kraefteplanknoten.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cmath>
#include <thread>

using namespace vantrel;

namespace {

// A node with one load, two reactions and `pfeile - 3` members at scattered
// angles; the last member balances the node unless `schief` is set, in which
// case it is 20 % too strong and nothing can close.
KraeftePlanSchnappschuss Knoten(int pfeile, bool schief = false, std::uint64_t samen = 5)
{
    KraeftePlanSchnappschuss s = test::KnotenImGleichgewicht(pfeile - 3, samen, schief ? 1.2 : 1.0);
    double größte = 5.0;
    for (const auto& p : ErzeugeEingabePfeile(s))
        größte = std::max(größte, std::abs(p.kraft));
    s.größteKraft = größte;
    s.scale = 900.0 * 0.5 / größte;
    s.tol = 0.01 * größte * s.scale;
    return s;
}

SuchEinstellungen Einstellungen(std::int64_t grenze)
{
    SuchEinstellungen e;
    e.MaxAnzahlSimulationen = grenze;
    e.seed = 99;
    e.log = {};
    return e;
}

// Runs the search once per iteration; the last result.
SuchErgebnis Suchen(benchmark::State& state, const KraeftePlanSchnappschuss& s, const SuchEinstellungen& e)
{
    SuchErgebnis r;
    for (auto _ : state) {
        r = SimuliereAllesOptimiert(s, e);
        benchmark::DoNotOptimize(r.Lösungen.data());
    }
    return r;
}

// Args: input arrows, limit of solutions (500 as the window starts; 0 for "Alle").
void BM_SucheBisZumEnde(benchmark::State& state)
{
    const auto s = Knoten(static_cast<int>(state.range(0)));
    const auto e = Einstellungen(state.range(1) > 0 ? state.range(1) : 99999999);
    const SuchErgebnis r = Suchen(state, s, e);
    state.counters["Reihenfolgen"] = static_cast<double>(r.AnzahlPermutationen);
    state.counters["gefunden"] = static_cast<double>(r.AnzahlGefundeneLösungen);
    state.counters["gezeigt"] = static_cast<double>(r.Lösungen.size());
}
BENCHMARK(BM_SucheBisZumEnde)
    ->Args({4, 500})
    ->Args({8, 500})
    ->Args({12, 500})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Args({12, 0})
    ->Unit(benchmark::kMillisecond);

// Nothing closes: every order and sense is tried. Arg: input arrows.
void BM_SucheOhneLoesung(benchmark::State& state)
{
    const auto s = Knoten(static_cast<int>(state.range(0)), true);
    const auto e = Einstellungen(500);
    const SuchErgebnis r = Suchen(state, s, e);
    state.counters["Reihenfolgen"] = static_cast<double>(r.AnzahlPermutationen);
    state.counters["abgelehnt"] = r.meldung.isEmpty() ? 0.0 : 1.0;
}
BENCHMARK(BM_SucheOhneLoesung)->Arg(8)->Arg(12)->Arg(14)->Arg(18)->Unit(benchmark::kMillisecond);

// Members of equal force in nearly one direction and a small load: the
// pruning cuts late and nothing closes, the worst node for its size. Arg:
// member arrows (one load beside them).
KraeftePlanSchnappschuss Buendel(int stäbe, int lasten = 1)
{
    KraeftePlanSchnappschuss s;
    for (int i = 0; i < lasten; ++i) {
        Kraft f;
        f.id = i;
        f.magnitude = 1.0 / lasten;
        f.angle = 0.0 + i;
        s.forces.push_back(f);
    }
    for (int i = 0; i < stäbe; ++i) {
        StabEintrag st;
        st.id = i;
        st.angle = 0.5 * i;
        st.force = 10.0;
        st.name = QStringLiteral("S") + Tiefgestellt(i + 1);
        s.beams.push_back(st);
    }
    s.größteKraft = 10.0;
    s.scale = 45.0;
    s.tol = 0.01 * 10.0 * s.scale;
    return s;
}

void BM_SucheSchlimmsterFall(benchmark::State& state)
{
    const auto s = Buendel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto e = Einstellungen(500);
    const SuchErgebnis r = Suchen(state, s, e);
    state.counters["Reihenfolgen"] = static_cast<double>(r.AnzahlPermutationen);
    state.counters["gefunden"] = static_cast<double>(r.AnzahlGefundeneLösungen);
    state.counters["abgelehnt"] = r.meldung.isEmpty() ? 0.0 : 1.0;
}
BENCHMARK(BM_SucheSchlimmsterFall)
    ->Args({10, 1})
    ->Args({12, 1})
    ->Args({14, 1})
    ->Args({14, 10})
    ->Unit(benchmark::kMillisecond);

// Fourteen equal members spread evenly and ten equal loads spread evenly,
// every solution searched ("Alle"): equal opposite members close in many
// senses of every order, the true senses among them. Arg: 1 with "Vermeide
// kreuzenden Pfeile", 0 without. The same node with one member's ends
// swapped, so that its true senses do not close: Arg 2 and 3.
void BM_SucheSternAlle(benchmark::State& state)
{
    auto s = test::SternKnoten(14, 10);
    if (state.range(0) >= 2)
        s.beams[3].amNode2 = true;
    auto e = Einstellungen(99999999);
    e.NurOhneKreuzung = state.range(0) % 2 != 0;
    const SuchErgebnis r = Suchen(state, s, e);
    state.counters["Reihenfolgen"] = static_cast<double>(r.AnzahlPermutationen);
    state.counters["gefunden"] = static_cast<double>(r.AnzahlGefundeneLösungen);
    state.counters["gezeigt"] = static_cast<double>(r.Lösungen.size());
}
BENCHMARK(BM_SucheSternAlle)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

// Stop pressed 50 ms into a long search, on the window's search thread: the
// time until its completion has been handed over on this (the user
// interface) thread. The node: the star above with one member's ends
// swapped, so its true senses do not close and every order tries the other
// settings that close (about 130 of 2^14), nearly all of which cross
// themselves.
void BM_StoppBisAbschluss(benchmark::State& state)
{
    auto s = test::SternKnoten(14, 10);
    s.beams[3].amNode2 = true;
    KraeftePlanThread thread;
    QEventLoop schleife;
    bool fertig = false;
    bool gestoppt = false;
    thread.Fertig = [&](std::uint64_t, const SuchErgebnis& e) {
        fertig = true;
        gestoppt = e.gestoppt;
        schleife.quit();
    };
    int nichtGestoppt = 0;
    for (auto _ : state) {
        fertig = false;
        thread.Starte(s, Einstellungen(500));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto start = std::chrono::steady_clock::now();
        thread.Stoppe();
        if (!fertig)
            schleife.exec();
        const auto ende = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ende - start).count());
        if (!gestoppt)
            ++nichtGestoppt;
    }
    state.counters["vorStoppFertig"] = nichtGestoppt;
}
BENCHMARK(BM_StoppBisAbschluss)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return vantrel::bench::Hauptprogramm<QCoreApplication>(argc, argv);
}

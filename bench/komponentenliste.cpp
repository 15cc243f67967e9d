// The component list on a large truss: the refresh that every add, delete,
// undo and redo runs, and one undo and redo of an added node through the
// Edit menu's commands with the list attached.
#include "Hauptprogramm.h"
#include "Fachwerke.h"
#include "ui/Komponentenliste.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

// Forwards the model's list refresh to the list.
class MitListe : public Oberflaeche {
public:
    Komponentenliste* liste = nullptr;
    void ZeigeMeldung(const QString&) override {}
    bool ZeigeBestaetigung(const Bestaetigung&) override { return false; }
    void AktualisiereKomponentenListe() override
    {
        if (liste)
            liste->AktualisiereKomponentenListe();
    }
};

void BM_ListeAktualisieren(benchmark::State& state)
{
    Modell m;
    test::BauePratt(m, static_cast<int>(state.range(0)));
    Komponentenliste liste(m);
    liste.resize(299, 272);
    liste.Komponenten_Opening();
    liste.AktualisiereKomponentenListe();
    for (auto _ : state)
        liste.AktualisiereKomponentenListe();
    state.counters["Zeilen"] = liste.rowCount();
}

void BM_KnotenRueckgaengigUndWiederholen(benchmark::State& state)
{
    MitListe ui;
    Modell m(&ui);
    test::BauePratt(m, static_cast<int>(state.range(0)));
    Komponentenliste liste(m);
    ui.liste = &liste;
    liste.Komponenten_Opening();
    m.cursorX = -4000.0;
    m.FügehinzuKnoten(true);
    for (auto _ : state) {
        EditUndo_Action(m);
        EditRedo_Action(m);
    }
}

} // namespace

BENCHMARK(BM_ListeAktualisieren)->Arg(50)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnotenRueckgaengigUndWiederholen)->Arg(50)->Arg(2500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vantrel::bench::Hauptprogramm<QApplication>(argc, argv);
}

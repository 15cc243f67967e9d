// Parsing the report markup and building the report page for the report of
// the calculation run on a long Pratt truss (up to 5000 panels), what loading
// that page into a text document costs on the user-interface thread, and, for
// large pages, building the prepared document in the report pass and showing
// it.
#include "Hauptprogramm.h"
#include "Fachwerke.h"
#include "report/Berichtsdokument.h"
#include "report/Berichtsseite.h"
#include "report/Textformatierung.h"
#include "solver/Berechnung.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

using namespace vantrel;

namespace {

// The report of the calculation run on that truss.
QString PrattBericht(int felder)
{
    Modell m;
    test::BauePratt(m, felder);
    BerechneAlles(m);
    return m.Ausgabestring;
}

const QString& Bericht(int felder)
{
    static std::map<int, QString> cache;
    auto it = cache.find(felder);
    if (it == cache.end())
        it = cache.emplace(felder, NormalisiereBericht(PrattBericht(felder))).first;
    return it->second;
}

void BM_Parsen(benchmark::State& state)
{
    const QString& text = Bericht(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(VerarbeiteTextformatierung(text));
    state.SetComplexityN(text.size());
    state.counters["Zeichen"] = static_cast<double>(text.size());
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_SeiteBauen(benchmark::State& state)
{
    const GeparsterText g = VerarbeiteTextformatierung(Bericht(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatStilZuHTML(g));
    state.SetComplexityN(g.plainText.size());
    state.counters["Bereiche"] = static_cast<double>(g.styles.size());
}

void BM_BerichtsDurchgang(benchmark::State& state)
{
    const QString& text = Bericht(static_cast<int>(state.range(0)));
    QString seite;
    for (auto _ : state) {
        seite = ErzeugeBerichtsseite(text);
        benchmark::DoNotOptimize(seite);
    }
    state.SetComplexityN(text.size());
    state.counters["Seite_MB"] = seite.toUtf8().size() / 1.0e6;
    state.counters["Text_MB"] = text.toUtf8().size() / 1.0e6;
}

// What the user-interface thread pays when the report view loads the page.
void BM_SeiteLaden(benchmark::State& state)
{
    const QString seite = ErzeugeBerichtsseite(Bericht(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(seite);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetComplexityN(seite.size());
}

// The report pass's extra work for a large page: the prepared document.
void BM_DokumentBauen(benchmark::State& state)
{
    const GeparsterText g = VerarbeiteTextformatierung(Bericht(static_cast<int>(state.range(0))));
    int absaetze = 0;
    for (auto _ : state) {
        auto dokument = ErzeugeBerichtsdokument(g);
        absaetze = dokument->blockCount();
        state.PauseTiming(); // deleting it is not part of building it
        dokument.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(g.plainText.size());
    state.counters["Zeichen"] = static_cast<double>(g.plainText.size());
    state.counters["Absaetze"] = absaetze;
}

// What the user-interface thread pays to show the prepared document, as the
// report view does it: the document gets its layout and the view's width,
// the first round of events runs (the layout starts in steps) and the first
// screen is painted. The rest is laid out later in small timer steps.
void BM_DokumentZeigen(benchmark::State& state)
{
    const GeparsterText g = VerarbeiteTextformatierung(Bericht(static_cast<int>(state.range(0))));
    const auto dokument = ErzeugeBerichtsdokument(g);
    QImage bild(900, 700, QImage::Format_ARGB32_Premultiplied);
    double laengsterSchritt = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        dokument->setDocumentLayout(nullptr); // as never shown
        state.ResumeTiming();
        QAbstractTextDocumentLayout* layout = dokument->documentLayout();
        dokument->setTextWidth(bild.width());
        QCoreApplication::processEvents();
        QPainter p(&bild);
        QAbstractTextDocumentLayout::PaintContext kontext;
        kontext.clip = QRectF(0, 0, bild.width(), bild.height());
        layout->draw(&p, kontext);
        p.end();
        benchmark::DoNotOptimize(bild.bits());

        // The longest single round of events while the layout goes on.
        state.PauseTiming();
        QElapsedTimer uhr;
        uhr.start();
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer schritt;
            schritt.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            laengsterSchritt = std::max(laengsterSchritt, schritt.nsecsElapsed() / 1.0e6);
        }
        state.ResumeTiming();
    }
    state.counters["Absaetze"] = dokument->blockCount();
    state.counters["laengster_Schritt_ms"] = laengsterSchritt;
}

BENCHMARK(BM_Parsen)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SeiteBauen)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_BerichtsDurchgang)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SeiteLaden)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DokumentBauen)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DokumentZeigen)->Arg(625)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vantrel::bench::Hauptprogramm<QGuiApplication>(argc, argv);
}

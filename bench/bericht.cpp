// Parsing the report markup and building the report page for the report of
// a long Pratt truss (up to 5000 panels), and what loading that page into a
// text document costs on the user-interface thread.
#include "report/Berichtsseite.h"
#include "report/Textformatierung.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <map>

using namespace vantrel;

namespace {

QString Tief(qint64 n)
{
    QString s = QString::number(n);
    for (QChar& c : s)
        c = QChar(0x2080 + (c.unicode() - '0'));
    return s;
}

// The report of a Pratt truss with `felder` panels, written as the
// calculation run writes it: steps 1 to 4 in short, then one block per node
// with the two-member derivation, its colour tags and its frames.
QString PrattBericht(int felder)
{
    QString b;
    const QString zeile = QStringLiteral("\r\n");
    b += QStringLiteral("┌── [TITEL_1]Schritt 1: Überprüfung der statischen Bestimmtheit[/TITEL_1]") + zeile;
    b += QStringLiteral("│   [TITEL_3]Ergebnis: [COLOR_START:25, 111, 61]Statisch bestimmt[/COLOR_END][/TITEL_3]") + zeile;
    b += QStringLiteral("└───────────────────────────────") + zeile + zeile;
    b += QStringLiteral("┌── [TITEL_1]Schritt 3: Kraftzerlegung an den Knoten[/TITEL_1]") + zeile;
    for (int k = 1; k < felder; ++k)
        b += QStringLiteral("          [TITEL_3]Summen am Knoten %1:[/TITEL_3] Fx = 0.0 kN, Fz = -10.0 kN ↓").arg(k + 1) + zeile;
    b += QStringLiteral("└───────────────────────────────") + zeile + zeile;
    b += QStringLiteral("┌── [TITEL_1]Schritt 4: Berechnung der Lagerreaktionen:[/TITEL_1]") + zeile;
    b += QStringLiteral(" [TITEL_2]∑M:[/TITEL_2] (Drehpunkt: Lager von Knoten %1)").arg(felder + 1) + zeile;
    b += QStringLiteral(" [TITEL_2]∑V:[/TITEL_2] Berechnung der vertikalen (↑/↓) Lagerkräfte:") + zeile;
    b += QStringLiteral("└───────────────────────────────") + zeile + zeile;
    b += QStringLiteral("┌── [TITEL_1]Schritt 5: Berechnung der Stabkräfte:[/TITEL_1]") + zeile;
    const int knoten = 2 * (felder + 1);
    const QString s1 = QStringLiteral("[COLOR_START:134, 62, 0][TITEL_3]");
    const QString s2 = QStringLiteral("[COLOR_START:153,51,255][TITEL_3]");
    const QString zu = QStringLiteral("[/TITEL_3][/COLOR_END]");
    for (int k = 0; k < knoten; ++k) {
        const QString a = Tief(2 * k + 1), c = Tief(2 * k + 2);
        b += QStringLiteral("    ┌─ [TITEL_2]Knoten %1[/TITEL_2]").arg(k + 1) + zeile;
        b += QStringLiteral("          Es sind zwei unbekannte Stäbe: [TITEL_3]S%1[/TITEL_3], [TITEL_3]S%2[/TITEL_3].").arg(a, c) + zeile;
        b += QStringLiteral("          Ein Gleichungssystem wird aufgestellt für (∑Fx) und (∑Fz) und mit der Cramerschen Regel für eine 2x2-Matrix gelöst.") + zeile;
        b += QStringLiteral("          ┌─ [TITEL_3]Winkelberechnung von den 2 Unbekannten Stäben:[/TITEL_3]") + zeile;
        b += QStringLiteral("                ") + s1 + QStringLiteral("Stab S") + a + QStringLiteral(":") + zu + zeile;
        b += QStringLiteral("                ▪ Distanz zwischen Knoten %1 und Knoten %2: X = 4.0, Z = -3.0").arg(k + 1).arg(k + 2) + zeile;
        b += QStringLiteral("                ▪ Winkel = atan2(-3.0, 4.0) * 180 / π = ") + s1 + QStringLiteral("36.87°") + zu + zeile;
        b += QStringLiteral("                ") + s2 + QStringLiteral("Stab S") + c + QStringLiteral(":") + zu + zeile;
        b += QStringLiteral("                ▪ Winkel = atan2(0.0, 4.0) * 180 / π = ") + s2 + QStringLiteral("0.0°") + zu + zeile;
        b += QStringLiteral("          └──────────") + zeile;
        b += QStringLiteral("          ┌─ [TITEL_3]Berechnung der Richtungskoeffizienten:[/TITEL_3]") + zeile;
        b += QStringLiteral("                  ▪ cos(") + s1 + QStringLiteral("36.87°") + zu + QStringLiteral(") horizontal = [COLOR_START:255, 0, 0][TITEL_3]0.8") + zu + zeile;
        b += QStringLiteral("                  ▪ sin(") + s1 + QStringLiteral("36.87°") + zu + QStringLiteral(") vertikal = [COLOR_START:255, 215, 0][TITEL_3]0.6") + zu + zeile;
        b += QStringLiteral("          └──────────") + zeile;
        b += QStringLiteral("          ┌─ [TITEL_3]Determinante der Matrix:[/TITEL_3]") + zeile;
        b += QStringLiteral("                 ▪ ([COLOR_START:255, 0, 0][TITEL_3]0.8") + zu + QStringLiteral(" * [COLOR_START:70, 130, 180][TITEL_3]0.0") + zu
            + QStringLiteral(") - ([COLOR_START:50, 205, 50][TITEL_3]1.0") + zu + QStringLiteral(" * [COLOR_START:255, 215, 0][TITEL_3]0.6") + zu
            + QStringLiteral(") = [COLOR_START:32, 178, 170][TITEL_3]-0.6") + zu + zeile;
        b += QStringLiteral("          └──────────") + zeile;
        b += QStringLiteral("          [TITEL_3]Ergebnis:[/TITEL_3] S") + a + QStringLiteral(" = [COLOR_START:255, 0, 0]-16.67 kN (Druck)[/COLOR_END], S") + c
            + QStringLiteral(" = [COLOR_START:0, 0, 255]13.33 kN (Zug)[/COLOR_END]") + zeile;
        b += QStringLiteral("    └──────────") + zeile;
    }
    b += QStringLiteral("└───────────────────────────────") + zeile;
    return b;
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

BENCHMARK(BM_Parsen)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SeiteBauen)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_BerichtsDurchgang)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SeiteLaden)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.bericht.debug=false"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

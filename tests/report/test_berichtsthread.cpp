// The report thread: run numbers, cancelling, stale results, failures.
#include "report/Berichtsthread.h"

#include "report/Berichtsseite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace vantrel;

namespace {

// One delivered result: its run number, whether it came through SeiteFertig or
// SeiteFehlgeschlagen, and the page or error text.
struct Ergebnis {
    quint64 lauf;
    bool erfolg;
    QString inhalt;
};

struct Empfaenger {
    std::vector<Ergebnis> ergebnisse;
    explicit Empfaenger(Berichtsthread& t)
    {
        // With t as context object the lambdas run on t's thread and are disconnected when t is
        // destroyed; results reach them only while that thread processes events, which the tests
        // do through WarteBis and LasseEreignisseLaufen.
        QObject::connect(&t, &Berichtsthread::SeiteFertig, &t,
                         [this](quint64 l, const QString& s) { ergebnisse.push_back({l, true, s}); });
        QObject::connect(&t, &Berichtsthread::SeiteFehlgeschlagen, &t,
                         [this](quint64 l, const QString& s) { ergebnisse.push_back({l, false, s}); });
    }
};

// Lets queued deliveries arrive until `fertig` holds or the time is up.
template <typename F>
bool WarteBis(F fertig, int ms = 10000)
{
    QElapsedTimer uhr;
    uhr.start();
    // Polls the condition, processing events for up to 5 ms and pausing 1 ms between tries; gives
    // up with false after ms (10 s by default) so a missing result fails instead of hanging.
    while (!fertig()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Processes events for a fixed time, so any late, unwanted delivery has a chance to arrive before
// a count is asserted.
void LasseEreignisseLaufen(int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A pass that runs until it is cancelled (or 20 s pass).
QString Langsam(const QString& text, const std::atomic<bool>& abbruch)
{
    QElapsedTimer uhr;
    uhr.start();
    // Checks the flag every millisecond and throws BerichtAbgebrochen once it is set; no test
    // expects the text returned after 20 s.
    while (uhr.elapsed() < 20000) {
        if (abbruch.load())
            throw BerichtAbgebrochen();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return QStringLiteral("zu spät: ") + text;
}

TEST(Berichtsthread, LiefertDieSeiteMitLaufnummer)
{
    Berichtsthread t;
    Empfaenger e(t);
    EXPECT_FALSE(t.LaeuftGerade());
    // No SetzeAuftrag here, so the pass builds the real page and the CR LF becomes <br>.
    const quint64 lauf = t.Starte(QStringLiteral("[TITEL_1]Schritt 1[/TITEL_1]\r\nx"));
    // LaeuftGerade is already true when Starte returns and false again once the result has been
    // delivered.
    EXPECT_TRUE(t.LaeuftGerade());
    ASSERT_TRUE(WarteBis([&] { return !e.ergebnisse.empty(); }));
    ASSERT_EQ(e.ergebnisse.size(), 1u);
    EXPECT_EQ(e.ergebnisse[0].lauf, lauf);
    EXPECT_TRUE(e.ergebnisse[0].erfolg);
    EXPECT_EQ(e.ergebnisse[0].inhalt,
              BerichtKopf() + QStringLiteral("<span style=\"font-weight:bold;font-size:16px;\">Schritt 1</span><br>x")
                  + BerichtFuss());
    EXPECT_FALSE(t.LaeuftGerade());
}

TEST(Berichtsthread, NeuerStartBrichtLaufendenLaufAb)
{
    Berichtsthread t;
    Empfaenger e(t);
    std::atomic<int> abgebrochen{0};
    t.SetzeAuftrag([&](const QString& text, const std::atomic<bool>& abbruch) {
        if (text == QStringLiteral("erster")) {
            try {
                return Langsam(text, abbruch);
            } catch (const BerichtAbgebrochen&) {
                ++abgebrochen;
                throw;
            }
        }
        return QStringLiteral("Seite ") + text;
    });
    const quint64 erster = t.Starte(QStringLiteral("erster"));
    // Gives the first pass time to enter Langsam before it is cancelled.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const quint64 zweiter = t.Starte(QStringLiteral("zweiter"));
    EXPECT_GT(zweiter, erster);
    EXPECT_EQ(abgebrochen.load(), 1); // the first pass has ended before the second starts
    ASSERT_TRUE(WarteBis([&] { return !e.ergebnisse.empty(); }));
    // Waits a little longer so a stray result of the first run would show up.
    LasseEreignisseLaufen(50);
    ASSERT_EQ(e.ergebnisse.size(), 1u);
    EXPECT_EQ(e.ergebnisse[0].lauf, zweiter);
    EXPECT_EQ(e.ergebnisse[0].inhalt, QStringLiteral("Seite zweiter"));
}

TEST(Berichtsthread, AeltereErgebnisseWerdenVerworfen)
{
    Berichtsthread t;
    Empfaenger e(t);
    t.SetzeAuftrag([](const QString& text, const std::atomic<bool>&) { return text; });
    // Each pass finishes and posts its page before the next start, without
    // the event loop running in between: only the last may show.
    for (int i = 1; i <= 5; ++i) {
        t.Starte(QStringLiteral("Seite %1").arg(i));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    LasseEreignisseLaufen(100);
    ASSERT_EQ(e.ergebnisse.size(), 1u);
    // The only result carries the latest run number.
    EXPECT_EQ(e.ergebnisse[0].lauf, t.Laufnummer());
    EXPECT_EQ(e.ergebnisse[0].inhalt, QStringLiteral("Seite 5"));
}

TEST(Berichtsthread, GestoppterLaufLiefertNichts)
{
    Berichtsthread t;
    Empfaenger e(t);
    t.SetzeAuftrag(Langsam);
    t.Starte(QStringLiteral("x"));
    // After Stoppe returns the run is no longer reported as running, and nothing is delivered
    // afterwards.
    t.Stoppe();
    EXPECT_FALSE(t.LaeuftGerade());
    LasseEreignisseLaufen(50);
    EXPECT_TRUE(e.ergebnisse.empty());
}

TEST(Berichtsthread, FehlerWirdGemeldet)
{
    Berichtsthread t;
    Empfaenger e(t);
    t.SetzeAuftrag([](const QString&, const std::atomic<bool>&) -> QString {
        // The exception's message becomes the text of SeiteFehlgeschlagen.
        throw std::runtime_error("Seite kaputt");
    });
    const quint64 lauf = t.Starte(QStringLiteral("x"));
    ASSERT_TRUE(WarteBis([&] { return !e.ergebnisse.empty(); }));
    EXPECT_EQ(e.ergebnisse[0].lauf, lauf);
    EXPECT_FALSE(e.ergebnisse[0].erfolg);
    EXPECT_EQ(e.ergebnisse[0].inhalt, QStringLiteral("Seite kaputt"));
    EXPECT_FALSE(t.LaeuftGerade());
}

TEST(Berichtsthread, ZerstoerenWaehrendEinesLaufsBrichtAbUndWartet)
{
    std::atomic<bool> beendet{false};
    {
        Berichtsthread t;
        t.SetzeAuftrag([&](const QString& text, const std::atomic<bool>& abbruch) {
            try {
                return Langsam(text, abbruch);
            } catch (...) {
                beendet = true;
                throw;
            }
        });
        t.Starte(QStringLiteral("x"));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Destroying the object cancelled the pass and waited for it: the pass had already thrown when
    // the block ended.
    EXPECT_TRUE(beendet.load());
    // Handles any events posted before destruction, now with the object gone.
    LasseEreignisseLaufen(20);
}

TEST(Berichtsthread, EchterLaufUeberLangenTextLaesstSichAbbrechen)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("[TITEL_3]Knoten %1:[/TITEL_3] [COLOR_START:255, 0, 0]S = -1.0 kN[/COLOR_END]\r\n").arg(i);
    Berichtsthread t;
    Empfaenger e(t);
    // Each long run is cancelled by the next Starte; only the short last one may deliver, and with
    // no markup its body is the bare text.
    t.Starte(text);
    t.Starte(text);
    const quint64 letzter = t.Starte(QStringLiteral("kurz"));
    ASSERT_TRUE(WarteBis([&] { return !e.ergebnisse.empty(); }));
    LasseEreignisseLaufen(50);
    ASSERT_EQ(e.ergebnisse.size(), 1u);
    EXPECT_EQ(e.ergebnisse[0].lauf, letzter);
    EXPECT_EQ(e.ergebnisse[0].inhalt, BerichtKopf() + QStringLiteral("kurz") + BerichtFuss());
}

// ---- Prepared documents handed over with the page ----

// An object that counts how many of its kind live.
struct Beilage : QObject {
    // Counts live instances; construction and destruction may happen on different threads, hence
    // the atomic.
    static inline std::atomic<int> lebend{0};
    Beilage() { ++lebend; }
    ~Beilage() override { --lebend; }
};

// A pass that makes a prepared object on its own thread, next to the page.
Berichtsergebnis MitBeilage(const QString& text, const std::atomic<bool>&)
{
    // Made on the worker thread; Berichtsergebnis takes the page and ownership of the object.
    auto b = std::make_unique<Beilage>();
    b->setObjectName(text);
    return Berichtsergebnis(QStringLiteral("Seite ") + text, std::move(b));
}

TEST(BerichtsthreadBeilage, KommtImEmpfaengerthreadAnUndGehoertDemNehmer)
{
    Berichtsthread t;
    t.SetzeAuftrag(MitBeilage);
    std::unique_ptr<QObject> genommen;
    QThread* ortBeimEmpfang = nullptr;
    int seiten = 0;
    QObject::connect(&t, &Berichtsthread::SeiteFertig, &t, [&](quint64, const QString& seite) {
        ++seiten;
        EXPECT_EQ(seite, QStringLiteral("Seite a"));
        // NimmDokument hands over ownership inside the SeiteFertig handler, and the object then
        // belongs to the receiving thread, as checked below.
        genommen = t.NimmDokument();
        ASSERT_TRUE(genommen);
        ortBeimEmpfang = genommen->thread();
        EXPECT_FALSE(t.NimmDokument()); // taken once
    });
    t.Starte(QStringLiteral("a"));
    ASSERT_TRUE(WarteBis([&] { return seiten == 1; }));
    EXPECT_EQ(ortBeimEmpfang, QThread::currentThread());
    EXPECT_EQ(genommen->objectName(), QStringLiteral("a"));
    // Exactly one object lives until the taker releases it.
    EXPECT_EQ(Beilage::lebend.load(), 1);
    genommen.reset();
    EXPECT_EQ(Beilage::lebend.load(), 0);
}

TEST(BerichtsthreadBeilage, NichtGenommeneUndVeralteteBeilagenWerdenGeloescht)
{
    {
        Berichtsthread t;
        Empfaenger e(t); // takes nothing
        t.SetzeAuftrag(MitBeilage);
        t.Starte(QStringLiteral("a"));
        ASSERT_TRUE(WarteBis([&] { return !e.ergebnisse.empty(); }));
        // A document nobody takes is deleted once its page is delivered.
        EXPECT_EQ(Beilage::lebend.load(), 0);

        // Older runs that posted their result before the next start.
        for (int i = 0; i < 4; ++i) {
            t.Starte(QStringLiteral("b"));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        LasseEreignisseLaufen(50);
        // Of the four "b" runs only the last is delivered, so two results in all, and the stale
        // objects are deleted too.
        EXPECT_EQ(e.ergebnisse.size(), 2u);
        EXPECT_EQ(Beilage::lebend.load(), 0);

        // Stopped after posting.
        t.Starte(QStringLiteral("c"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Stopping after the pass posted drops both page and object.
        t.Stoppe();
        LasseEreignisseLaufen(20);
        EXPECT_EQ(e.ergebnisse.size(), 2u);
        EXPECT_EQ(Beilage::lebend.load(), 0);

        // Posted, and the thread object goes before it arrives.
        t.Starte(QStringLiteral("d"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Destroying the thread object before delivery deletes the object by the end of the block, and
    // processing events afterwards neither delivers nor leaves one.
    EXPECT_EQ(Beilage::lebend.load(), 0);
    LasseEreignisseLaufen(20);
    EXPECT_EQ(Beilage::lebend.load(), 0);
}

TEST(BerichtsthreadBeilage, AbgebrochenerLaufLoeschtSeineBeilageSelbst)
{
    std::atomic<bool> gemacht{false};
    {
        Berichtsthread t;
        Empfaenger e(t);
        t.SetzeAuftrag([&](const QString& text, const std::atomic<bool>& abbruch) {
            Berichtsergebnis r = MitBeilage(text, abbruch);
            gemacht = true;
            while (!abbruch.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return r; // made, but the pass was cancelled meanwhile
        });
        t.Starte(QStringLiteral("x"));
        ASSERT_TRUE(WarteBis([&] { return gemacht.load(); }));
        // The pass made its object but returns only after the cancel; once Stoppe returns that
        // object is gone and no result follows.
        t.Stoppe();
        EXPECT_EQ(Beilage::lebend.load(), 0);
        LasseEreignisseLaufen(20);
        EXPECT_TRUE(e.ergebnisse.empty());
    }
    EXPECT_EQ(Beilage::lebend.load(), 0);
}

} // namespace

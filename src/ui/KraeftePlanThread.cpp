/*
 * Runs the force plan search on a QThread and numbers each run, so that results and progress
 * queued back to the user-interface thread can be dropped once a later start or a cancel has moved
 * the counter on. Starte joins any earlier run, then copies the snapshot, settings and search
 * function before start(); run() works only on those copies. Progress goes through a mutex-guarded
 * slot that is drained by at most one queued hand-over at a time. The result goes through its own
 * queued call.
 */
#include "ui/KraeftePlanThread.h"

#include "model/Protokollkategorien.h"

#include <QDebug>

#include <exception>

namespace vantrel {

KraeftePlanThread::KraeftePlanThread(QObject* parent)
    : QThread(parent)
    , Suche(&SimuliereAllesOptimiert)
{
    setObjectName(QStringLiteral("SimulationsThread"));
}

KraeftePlanThread::~KraeftePlanThread()
{
    Abbrechen();
}

std::uint64_t KraeftePlanThread::Starte(KraeftePlanSchnappschuss s, SuchEinstellungen e)
{
    Abbrechen();
    schnappschuss_ = std::move(s);
    einstellungen_ = std::move(e);
    sucheImLauf_ = Suche;
    signale_ = std::make_shared<SuchSignale>();
    // laufImThread_ is set before start(), so run() reads the number of its own run even if lauf_
    // later moves on through Abbrechen.
    laufImThread_ = ++lauf_;
    läuft_ = true;
    start(QThread::NormalPriority);
    return lauf_;
}

void KraeftePlanThread::Stoppe()
{
    if (signale_ && isRunning())
        signale_->stoppen.store(true);
}

void KraeftePlanThread::Abbrechen()
{
    if (signale_)
        signale_->abbrechen.store(true);
    // wait() joins the thread; with no thread running it returns at once, so cancelling an idle
    // object only sets a flag on signals no run still reads.
    wait();
    if (läuft_) {
        // Whatever the cancelled run still has queued is dropped by its number.
        ++lauf_;
        läuft_ = false;
    }
}

void KraeftePlanThread::run()
{
    qCDebug(lcKraefteplan) << "Thread.Run";
    const std::uint64_t lauf = laufImThread_;
    // This local shared_ptr holds the run's flags for the whole run, independent of the member.
    const std::shared_ptr<SuchSignale> signale = signale_;
    SuchRückrufe r;
    r.fortschritt = [this](std::uint64_t l, const SuchFortschritt& f) { PosteFortschritt(l, f); };
    r.fertig = [this](std::uint64_t l, const SuchErgebnis& ergebnis) {
        // A cancelled run posts nothing, so Fertig is never called for it.
        if (ergebnis.abgebrochen)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, l, ergebnis] {
                // This check runs on the user-interface thread. A result whose run number is no
                // longer lauf_ (a newer start or a cancel came between), or that arrives after
                // läuft_ was cleared, is dropped.
                if (l != lauf_ || !läuft_)
                    return;
                läuft_ = false;
                if (Fertig)
                    Fertig(l, ergebnis);
            },
            Qt::QueuedConnection);
    };
    qCDebug(lcKraefteplan) << "StarteKraftsimulationVomAktivenKnoten";
    try {
        sucheImLauf_(schnappschuss_, einstellungen_, r, signale.get(), lauf);
    } catch (const std::exception& e) {
        // Nothing may leave the thread: the run ends with the message.
        SuchErgebnis fehler;
        fehler.SimulationBeendet = true;
        fehler.meldung = QStringLiteral("Fehler: ") + QString::fromUtf8(e.what());
        fehler.abgebrochen = signale->abbrechen.load();
        r.fertig(lauf, fehler);
    }
}

void KraeftePlanThread::PosteFortschritt(std::uint64_t lauf, const SuchFortschritt& f)
{
    std::lock_guard<std::mutex> sperre(fortschrittMutex_);
    fortschrittLauf_ = lauf;
    fortschritt_ = f;
    // When a hand-over is already queued, only the values are replaced; that hand-over reads the
    // newest ones. For example, three posts before the user-interface thread gets to it give one
    // Fortschritt call with the third post's counters.
    if (fortschrittGepostet_)
        return;
    fortschrittGepostet_ = true;
    QMetaObject::invokeMethod(this, [this] { UebergibFortschritt(); }, Qt::QueuedConnection);
}

void KraeftePlanThread::UebergibFortschritt()
{
    std::uint64_t lauf = 0;
    SuchFortschritt f;
    {
        std::lock_guard<std::mutex> sperre(fortschrittMutex_);
        lauf = fortschrittLauf_;
        f = fortschritt_;
        // The flag is cleared under the lock, in the same step as the read, so any post after this
        // read queues a new hand-over.
        fortschrittGepostet_ = false;
    }
    if (lauf != lauf_ || !läuft_)
        return;
    if (Fortschritt)
        Fortschritt(lauf, f);
}

} // namespace vantrel

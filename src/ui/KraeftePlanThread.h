// The search thread of the force plan window: runs one force polygon search
// at a time on a copy of the node's data and hands its progress and result
// back to the user-interface thread.
#pragma once

#include "forceplan/KraeftePlanSuche.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace vantrel {

class KraeftePlanThread : public QThread {
    Q_OBJECT
public:
    explicit KraeftePlanThread(QObject* parent = nullptr);
    ~KraeftePlanThread() override;

    // Called on the user-interface thread with the counters of the run
    // `lauf`; several posts between two calls arrive as one.
    std::function<void(std::uint64_t lauf, const SuchFortschritt&)> Fortschritt;
    // Called on the user-interface thread once per run that was not
    // cancelled, with its result.
    std::function<void(std::uint64_t lauf, const SuchErgebnis&)> Fertig;

    // The search a run performs; the force polygon search unless replaced
    // (tests put in searches of their own). Each start takes a copy for its
    // run, so replacing it while a run goes on touches nothing the run uses.
    using SuchFunktion = std::function<SuchErgebnis(const KraeftePlanSchnappschuss&, const SuchEinstellungen&,
                                                    const SuchRückrufe&, SuchSignale*, std::uint64_t)>;
    SuchFunktion Suche;

    // Cancels and joins a running search, then runs one on `s`. Returns the
    // new run's number.
    std::uint64_t Starte(KraeftePlanSchnappschuss s, SuchEinstellungen e);
    // Asks the running search to end soon and deliver what it found.
    void Stoppe();
    // Cancels the running search and waits until its thread has ended; its
    // result is dropped. Does nothing when none runs.
    void Abbrechen();

    // The number of the latest run; results of older runs are dropped.
    std::uint64_t Laufnummer() const { return lauf_; }
    // True from a start until the run's result has been handed over (or the
    // run was cancelled).
    bool Läuft() const { return läuft_; }

protected:
    void run() override;

private:
    void PosteFortschritt(std::uint64_t lauf, const SuchFortschritt& f);
    void UebergibFortschritt();

    KraeftePlanSchnappschuss schnappschuss_;
    SuchEinstellungen einstellungen_;
    SuchFunktion sucheImLauf_;
    std::shared_ptr<SuchSignale> signale_;
    std::uint64_t lauf_ = 0;
    std::uint64_t laufImThread_ = 0;
    bool läuft_ = false; // user-interface thread only

    // The latest counters, written by the search, read by the hand-over.
    std::mutex fortschrittMutex_;
    std::uint64_t fortschrittLauf_ = 0;
    SuchFortschritt fortschritt_;
    bool fortschrittGepostet_ = false;
};

} // namespace vantrel

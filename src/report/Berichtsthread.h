// The report thread: builds the report page from a report text in the
// background and delivers it to the user-interface thread.
//
// Every pass works on its own copy of the text and carries a run number. A
// new start cancels the running pass (it stops at its next check of the cancel
// flag and delivers nothing); a result that arrives for an older run is
// dropped, so an older page never shows over a newer one. A pass that fails
// delivers its error message instead of a page. Destroying the object cancels
// and joins the running pass.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vantrel {

class Berichtsthread : public QObject {
    Q_OBJECT
public:
    // The work of one pass: text in, page out; it looks at the flag now and
    // then and throws BerichtAbgebrochen when the flag is set.
    using Auftrag = std::function<QString(const QString& text, const std::atomic<bool>& abbruch)>;

    explicit Berichtsthread(QObject* parent = nullptr);
    ~Berichtsthread() override;

    // Starts a pass over `text` and returns its run number. A pass still
    // running is cancelled and joined first.
    quint64 Starte(const QString& text);
    // Cancels the running pass; its result never arrives.
    void Stoppe();
    // True from a start until its result (page or error) has been delivered
    // or the pass was stopped.
    bool LaeuftGerade() const { return laeuft_; }
    // Run number of the latest start (0 before the first).
    quint64 Laufnummer() const { return laufnummer_; }

    // Replaces the work of the following passes (the report page by default).
    void SetzeAuftrag(Auftrag auftrag);

signals:
    // The page of run `lauf`, on the thread that owns this object.
    void SeiteFertig(quint64 lauf, const QString& seite);
    // Run `lauf` failed with `meldung`.
    void SeiteFehlgeschlagen(quint64 lauf, const QString& meldung);

private:
    void Liefere(quint64 lauf, bool erfolg, const QString& inhalt);

    Auftrag auftrag_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> abbruch_;
    quint64 laufnummer_ = 0;
    bool laeuft_ = false;
};

} // namespace vantrel

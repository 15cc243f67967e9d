// The report thread: builds the report page from a report text in the
// background and delivers it to the user-interface thread.
//
// Every pass works on its own copy of the text and carries a run number. A
// new start cancels the running pass (it stops at its next check of the cancel
// flag and delivers nothing); a result that arrives for an older run is
// dropped, so an older page never shows over a newer one. A pass that fails
// delivers its error message instead of a page. Destroying the object cancels
// and joins the running pass.
//
// A pass may deliver, with its page, an object it has prepared for showing
// the page (the report view makes a text document of a very large page). The
// pass makes it on its own thread; the object is moved to this object's
// thread before it is handed over, and whoever receives the page takes it
// with NimmDokument(). An object that is not taken, or that belongs to a
// stopped or older run, is deleted.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vantrel {

// What one pass delivers: the page and, if the pass made one, the object
// prepared for showing it (made on the pass's thread, without parent).
struct Berichtsergebnis {
    Berichtsergebnis() = default;
    Berichtsergebnis(QString s) : seite(std::move(s)) {}
    Berichtsergebnis(QString s, std::unique_ptr<QObject> d) : seite(std::move(s)), dokument(std::move(d)) {}

    QString seite;
    std::unique_ptr<QObject> dokument;
};

class Berichtsthread : public QObject {
    Q_OBJECT
public:
    // The work of one pass: text in, page (and perhaps a prepared document)
    // out; it looks at the flag now and then and throws BerichtAbgebrochen
    // when the flag is set.
    using Auftrag = std::function<Berichtsergebnis(const QString& text, const std::atomic<bool>& abbruch)>;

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

    // While SeiteFertig is being emitted: the document the pass prepared for
    // the page, now living on this object's thread; the caller owns it. Null
    // when the pass made none or it has been taken already.
    std::unique_ptr<QObject> NimmDokument() { return std::move(dokument_); }

signals:
    // The page of run `lauf`, on the thread that owns this object.
    void SeiteFertig(quint64 lauf, const QString& seite);
    // Run `lauf` failed with `meldung`.
    void SeiteFehlgeschlagen(quint64 lauf, const QString& meldung);

private:
    void Liefere(quint64 lauf, bool erfolg, const QString& inhalt, std::unique_ptr<QObject> dokument);

    Auftrag auftrag_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> abbruch_;
    std::unique_ptr<QObject> dokument_; // only while SeiteFertig is emitted
    quint64 laufnummer_ = 0;
    bool laeuft_ = false;
};

} // namespace vantrel

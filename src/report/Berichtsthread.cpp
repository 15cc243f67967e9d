#include "report/Berichtsthread.h"

#include "report/Berichtsseite.h"

#include <QMetaObject>
#include <QThread>

#include <exception>
#include <utility>

namespace vantrel {

namespace {

// Carries a prepared document to the receiving thread. The queued call that
// holds it may be dropped unrun (its receiver is gone); the document then
// goes with it, on the receiving thread, where it lives by then.
struct Fracht {
    QObject* dokument = nullptr;
    Fracht() = default;
    Fracht(const Fracht&) = delete;
    Fracht& operator=(const Fracht&) = delete;
    ~Fracht() { delete dokument; }
    std::unique_ptr<QObject> Nimm() { return std::unique_ptr<QObject>(std::exchange(dokument, nullptr)); }
};

} // namespace

Berichtsthread::Berichtsthread(QObject* parent)
    : QObject(parent)
    , auftrag_([](const QString& text, const std::atomic<bool>& abbruch) {
        return ErzeugeBerichtsseite(text, &abbruch);
    })
{
}

Berichtsthread::~Berichtsthread()
{
    Stoppe();
}

void Berichtsthread::SetzeAuftrag(Auftrag auftrag)
{
    auftrag_ = std::move(auftrag);
}

void Berichtsthread::Stoppe()
{
    if (abbruch_)
        abbruch_->store(true);
    if (thread_.joinable())
        thread_.join();
    abbruch_.reset();
    laeuft_ = false;
}

quint64 Berichtsthread::Starte(const QString& text)
{
    Stoppe();
    const quint64 lauf = ++laufnummer_;
    auto abbruch = std::make_shared<std::atomic<bool>>(false);
    abbruch_ = abbruch;
    laeuft_ = true;
    QThread* ziel = thread();
    thread_ = std::thread([this, lauf, abbruch, text, auftrag = auftrag_, ziel]() {
        bool erfolg = false;
        QString inhalt;
        std::unique_ptr<QObject> dokument;
        try {
            Berichtsergebnis ergebnis = auftrag(text, *abbruch);
            inhalt = std::move(ergebnis.seite);
            dokument = std::move(ergebnis.dokument);
            erfolg = true;
        } catch (const BerichtAbgebrochen&) {
            return;
        } catch (const std::bad_alloc&) {
            inhalt = QStringLiteral("Nicht genügend Speicher für den Lösungsweg.");
        } catch (const std::exception& e) {
            inhalt = QString::fromLocal8Bit(e.what());
        } catch (...) {
            inhalt = QStringLiteral("Unbekannter Fehler.");
        }
        if (abbruch->load())
            return; // a document made here is deleted here
        // From here on the document belongs to the receiving thread; this
        // thread no longer touches it.
        auto fracht = std::make_shared<Fracht>();
        if (dokument) {
            if (dokument->thread() != ziel)
                dokument->moveToThread(ziel);
            fracht->dokument = dokument.release();
        }
        // Runs on this object's thread; dropped with this object.
        QMetaObject::invokeMethod(
            this, [this, lauf, erfolg, inhalt, fracht]() { Liefere(lauf, erfolg, inhalt, fracht->Nimm()); },
            Qt::QueuedConnection);
    });
    return lauf;
}

void Berichtsthread::Liefere(quint64 lauf, bool erfolg, const QString& inhalt,
                             std::unique_ptr<QObject> dokument)
{
    if (lauf != laufnummer_ || !laeuft_)
        return; // an older or stopped run; its document goes with it
    if (thread_.joinable())
        thread_.join(); // the pass has posted its result and is ending
    abbruch_.reset();
    laeuft_ = false;
    if (erfolg) {
        dokument_ = std::move(dokument);
        emit SeiteFertig(lauf, inhalt);
        dokument_.reset(); // not taken
    } else
        emit SeiteFehlgeschlagen(lauf, inhalt);
}

} // namespace vantrel

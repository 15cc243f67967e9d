#include "report/Berichtsthread.h"

#include "report/Berichtsseite.h"

#include <QMetaObject>

#include <exception>

namespace vantrel {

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
    thread_ = std::thread([this, lauf, abbruch, text, auftrag = auftrag_]() {
        bool erfolg = false;
        QString inhalt;
        try {
            inhalt = auftrag(text, *abbruch);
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
            return;
        // Runs on this object's thread; dropped with this object.
        QMetaObject::invokeMethod(
            this, [this, lauf, erfolg, inhalt]() { Liefere(lauf, erfolg, inhalt); }, Qt::QueuedConnection);
    });
    return lauf;
}

void Berichtsthread::Liefere(quint64 lauf, bool erfolg, const QString& inhalt)
{
    if (lauf != laufnummer_ || !laeuft_)
        return; // an older or stopped run
    if (thread_.joinable())
        thread_.join(); // the pass has posted its result and is ending
    abbruch_.reset();
    laeuft_ = false;
    if (erfolg)
        emit SeiteFertig(lauf, inhalt);
    else
        emit SeiteFehlgeschlagen(lauf, inhalt);
}

} // namespace vantrel

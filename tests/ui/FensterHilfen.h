// A main window whose message boxes and file dialogs are scripted, for the
// window tests.
#pragma once

#include "ui/VantrelFenster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vantrel::test {

struct SkriptDateiauswahl : Dateiauswahl {
    std::deque<QString> antworten; // runs dry: cancelled
    std::vector<QString> filter;
    std::vector<QString> vorschlaege;
    int oeffnen = 0;
    int speichern = 0;
    bool werfen = false;

    QString naechste()
    {
        if (werfen)
            throw std::runtime_error("Dateiauswahl nicht verfügbar");
        if (antworten.empty())
            return {};
        QString a = antworten.front();
        antworten.pop_front();
        return a;
    }
    QString Oeffnen(QWidget*, const QString& f) override
    {
        ++oeffnen;
        filter.push_back(f);
        return naechste();
    }
    QString Speichern(QWidget*, const QString& f, const QString& vorschlag) override
    {
        ++speichern;
        filter.push_back(f);
        vorschlaege.push_back(vorschlag);
        return naechste();
    }
};

class TestFenster : public VantrelFenster {
public:
    std::vector<QString> meldungen;
    std::vector<Bestaetigung> fragen;
    std::deque<bool> antworten; // runs dry: declined
    std::deque<Bestaetigung::Antwort> auswahlen; // three buttons; runs dry: cancelled
    SkriptDateiauswahl* auswahl = nullptr;

    TestFenster()
    {
        auto a = std::make_unique<SkriptDateiauswahl>();
        auswahl = a.get();
        setzeDateiauswahl(std::move(a));
    }
    ~TestFenster() override { SchliessenErlaubt = true; }

    void ZeigeMeldung(const QString& text) override { meldungen.push_back(text); }
    bool ZeigeBestaetigung(const Bestaetigung& frage) override
    {
        fragen.push_back(frage);
        if (antworten.empty())
            return false;
        const bool a = antworten.front();
        antworten.pop_front();
        return a;
    }
    Bestaetigung::Antwort ZeigeFrage(const Bestaetigung& frage) override
    {
        fragen.push_back(frage);
        if (auswahlen.empty())
            return Bestaetigung::Antwort::Abbrechen;
        const Bestaetigung::Antwort a = auswahlen.front();
        auswahlen.pop_front();
        return a;
    }
};

// Lets queued events run until the condition holds or the time is up.
inline bool warteBis(const std::function<bool()>& bedingung, int ms = 10000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

inline void ereignisse()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace vantrel::test

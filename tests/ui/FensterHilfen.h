// A main window whose message boxes and file dialogs are scripted, for the
// window tests.
#pragma once

#include "FakeOberflaeche.h"
#include "ui/VantrelFenster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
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

class TestFenster : public VantrelFenster, public SkriptFragen {
public:
    SkriptDateiauswahl* auswahl = nullptr;

    TestFenster()
    {
        auto a = std::make_unique<SkriptDateiauswahl>();
        auswahl = a.get();
        setzeDateiauswahl(std::move(a));
    }
    ~TestFenster() override { SchliessenErlaubt = true; }

    void ZeigeMeldung(const QString& text) override { meldungen.push_back(text); }
    bool ZeigeBestaetigung(const Bestaetigung& frage) override { return Bestaetige(frage); }
    Bestaetigung::Antwort ZeigeFrage(const Bestaetigung& frage) override { return Waehle(frage); }
};

// A main window that notes over which window each message box stands.
class MeldungsFenster : public TestFenster {
public:
    std::vector<QWidget*> eltern;
    void ZeigeMeldung(const QString& text) override
    {
        eltern.push_back(MeldungsElternFenster());
        TestFenster::ZeigeMeldung(text);
    }
};

// A triangle on a fixed and a roller support with 10 kN downward at its top:
// the two sloped members are in compression, the bottom chord in tension.
inline const char* DreieckText()
{
    return "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
           "0,0,0,festlager_unten,,\n"
           "1,160,0,loslager_unten,,\n"
           "2,80,-80,,0|10|90|,\n"
           "\n"
           "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
           "0,0,1,160,0,\n"
           "1,0,2,113.137,-45,\n"
           "2,1,2,113.137,-135,\n"
           "\n"
           "Einstellungen\n"
           "Raster,100\n";
}

// Writes the triangle as a document into the folder; its path, or empty.
inline QString SchreibeDreieck(const QTemporaryDir& ordner)
{
    const QString pfad = ordner.filePath(QStringLiteral("dreieck.vtrl"));
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return {};
    datei.write(QByteArray(DreieckText()).toBase64() + "\n");
    return pfad;
}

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

// A scripted stand-in for the windows: records every message and question
// shown and answers confirmations from a queue (declines when it runs dry).
#pragma once

#include "model/Modell.h"

#include <deque>
#include <vector>

namespace vantrel::test {

// The scripted messages and answers, shared by the stand-in and the test
// main window.
struct SkriptFragen {
    std::vector<QString> meldungen;
    std::vector<Bestaetigung> fragen;
    std::deque<bool> antworten; // runs dry: declined
    // Answers to questions with three buttons (runs dry: cancelled).
    std::deque<Bestaetigung::Antwort> auswahlen;

    bool Bestaetige(const Bestaetigung& frage)
    {
        fragen.push_back(frage);
        if (antworten.empty())
            return false;
        const bool a = antworten.front();
        antworten.pop_front();
        return a;
    }
    Bestaetigung::Antwort Waehle(const Bestaetigung& frage)
    {
        fragen.push_back(frage);
        if (auswahlen.empty())
            return Bestaetigung::Antwort::Abbrechen;
        const Bestaetigung::Antwort a = auswahlen.front();
        auswahlen.pop_front();
        return a;
    }
};

class FakeOberflaeche : public Oberflaeche, public SkriptFragen {
public:
    int canvasRefreshes = 0;
    int listRefreshes = 0;
    int berichtUebergaben = 0;
    int breite = 1100;
    int hoehe = 416;

    void ZeigeMeldung(const QString& text) override { meldungen.push_back(text); }
    bool ZeigeBestaetigung(const Bestaetigung& frage) override { return Bestaetige(frage); }
    Bestaetigung::Antwort ZeigeFrage(const Bestaetigung& frage) override { return Waehle(frage); }
    void CanvasNeuZeichnen() override { ++canvasRefreshes; }
    void AktualisiereKomponentenListe() override { ++listRefreshes; }
    int CanvasBreite() const override { return breite; }
    int CanvasHoehe() const override { return hoehe; }
    void BerichtUebergeben() override { ++berichtUebergaben; }
};

} // namespace vantrel::test

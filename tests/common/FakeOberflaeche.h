// A scripted stand-in for the windows: records every message and question
// shown and answers confirmations from a queue (declines when it runs dry).
#pragma once

#include "model/Modell.h"

#include <deque>
#include <vector>

namespace vantrel::test {

class FakeOberflaeche : public Oberflaeche {
public:
    std::vector<QString> meldungen;
    std::vector<Bestaetigung> fragen;
    std::deque<bool> antworten;
    // Answers to questions with three buttons (runs dry: cancelled).
    std::deque<Bestaetigung::Antwort> auswahlen;
    int canvasRefreshes = 0;
    int listRefreshes = 0;
    int berichtUebergaben = 0;
    int breite = 1100;
    int hoehe = 416;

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
    void CanvasNeuZeichnen() override { ++canvasRefreshes; }
    void AktualisiereKomponentenListe() override { ++listRefreshes; }
    int CanvasBreite() const override { return breite; }
    int CanvasHoehe() const override { return hoehe; }
    void BerichtUebergeben() override { ++berichtUebergaben; }
};

} // namespace vantrel::test

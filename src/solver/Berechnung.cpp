#include "solver/Berechnung.h"

#include "solver/BerechnungSchritte.h"
#include "solver/Berichtspuffer.h"
#include "solver/Bestimmtheit.h"
#include "solver/Gleichungsloeser.h"
#include "solver/Zahlenbereich.h"

#include <cstdint>
#include <exception>

namespace vantrel {

namespace {

thread_local std::uint64_t laufZaehler = 0;

constexpr QChar Zeilenende{u'\n'};

// Validation: the first failed test's message, or an empty text.
QString PrüfeVoraussetzungen(const Modell& m)
{
    if (!m.node || m.node->size() < 2)
        return QStringLiteral("Es müssen mindestens zwei Knoten vorhanden sein.");
    if (!m.beams || m.beams->empty())
        return QStringLiteral("Es muss mindestens ein Stab vorhanden sein.");
    std::size_t lager = 0;
    std::size_t lasten = 0;
    for (const auto& [id, k] : *m.node) {
        if (!k.support.isEmpty())
            ++lager;
        lasten += k.forces.size();
    }
    if (lager == 0)
        return QStringLiteral("Es muss mindestens ein Lager vorhanden sein.");
    if (lasten == 0)
        return QStringLiteral("Es muss mindestens eine Kraft vorhanden sein.");
    // Documents and the dialogs only bring finite loads; a record made
    // otherwise is refused here rather than solved.
    for (const auto& [id, k] : *m.node) {
        Id p = 1;
        for (const Kraft& f : k.forces) {
            if (!AlleEndlich({f.magnitude, f.angle}))
                return QStringLiteral("Die Kraft ") + m.HoleKraftName(f, p) + QStringLiteral(" am Knoten ")
                       + m.HoleKnotenName(&k, id) + QStringLiteral(" hat keinen gültigen Betrag oder Winkel.");
            ++p;
        }
    }
    return QString();
}

void Berechne(Modell& m)
{
    // Reset and rebuild.
    m.Ausgabestring = QString();
    m.AktualisierenAlleElemente();

    // Validation: a failure is shown as a one-line report.
    const QString fehler = PrüfeVoraussetzungen(m);
    if (!fehler.isEmpty()) {
        m.Ausgabestring += fehler;
        m.Ausgabestring += Zeilenende;
        ÜbergebeBericht(m);
        return;
    }

    // The report runs to some thousand characters per node; growing a text
    // of many megabytes step by step costs more than the solving itself.
    // Reserved only for a truss that gets a report.
    BereiteBerichtVor(m.Ausgabestring, static_cast<qsizetype>(m.node->size()) * 6000 + 4000);

    // Members leaving a node in one direction: the check has shown its box.
    if (PrüfeGleicheWinkelGlobal(m))
        return;

    // Step 1.
    m.Ausgabestring += Zeilenende;
    m.Ausgabestring += PrüfeFachwerkBestimmtheit(m);
    m.Ausgabestring += Zeilenende;

    // Reaction reset.
    for (auto& [id, k] : *m.node) {
        k.reactionX = 0.0;
        k.reactionZ = 0.0;
    }

    // Support map and pivot.
    LagerKarte lager;
    Id drehpunkt = -1;
    for (const auto& [id, k] : *m.node) {
        if (k.support.isEmpty())
            continue;
        lager.emplace_back(id, k.support);
        if (k.istDrehpunkt.value_or(false))
            drehpunkt = id;
    }
    if (drehpunkt == -1 && lager.size() == 2) {
        drehpunkt = lager[1].first;
        m.FügehinzuDrehpunktZuLager(drehpunkt);
    }

    // Step 2.
    if (m.NullStabPrüfung)
        PrüfeNullstäbeAlle(m);

    // From here on a sum, a reaction or a member force beyond the range of a
    // double ends the run with its sentence.
    try {
        // Steps 3 and 4.
        const Lastsummen summen = SchreibeKraftzerlegung(m);
        const bool reaktionenBerechnet = BerechneLagerreaktionen(m, lager, drehpunkt, summen);

        // Step 5.
        const StabkraftErgebnis ergebnis = BerechneStabkraefte(m, reaktionenBerechnet);
        if (ergebnis.abgebrochen)
            return;

        // Final check; an accepted pivot change has made its own report.
        if (PrüfeEndgleichgewicht(m, ergebnis))
            return;

        // Nothing that is no finite number reaches the records the drawing
        // and the force plan read.
        if (EntferneNichtEndlicheErgebnisse(m)) {
            BeendeNachUeberlauf(m, SatzErgebnisse());
            return;
        }

        SchliesseBerechnungAb(m, ergebnis);
    } catch (const Zahlenbereichsueberlauf& u) {
        BeendeNachUeberlauf(m, u.zeile());
    }
}

} // namespace

std::uint64_t BerechnungslaufZaehler()
{
    return laufZaehler;
}

void BerechneAlles(Modell& m)
{
    ++laufZaehler;
    try {
        Berechne(m);
    } catch (const std::exception& e) {
        m.ui().ZeigeMeldung(QStringLiteral("Fehler: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        m.ui().ZeigeMeldung(QStringLiteral("Fehler: Unbekannter Fehler bei der Berechnung."));
    }
    // Whatever way the run ended, it leaves no result that is no number.
    EntferneNichtEndlicheErgebnisse(m);
}

} // namespace vantrel

// Report step 5 (member forces node by node), the final equilibrium check
// with the pivot-change offer, and the completion of the run.
#include "solver/BerechnungSchritte.h"

#include "solver/Berichtspuffer.h"
#include "solver/Berichtzeile.h"
#include "solver/Gleichungsloeser.h"
#include "solver/Knotenloeser.h"
#include "solver/Knotensummen.h"
#include "solver/Zahlenbereich.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace vantrel {

namespace {

QString Fehlertext(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The bookkeeping of step 5. The passes work as follows: at the start of each
// pass every node is classified by its open members; the nodes with two open
// members are handed to the node solver first, then those with one, each in
// table order. Rather than walking every node in every pass, the open counts
// and the "takes part" conditions are kept up to date as members get solved,
// and the nodes that would be listed are kept in a sorted set, so a pass
// costs only the nodes it lists. The order and the calls are the same.
//
// A normal pass lists a node only when something acting on it is known (a
// load, a reaction above 0.001 kN or a solved member), and keeps back a fixed
// support whose reactions are both below that. On a solvable truss this can
// leave every remaining node unlisted: an unloaded node whose other members
// are zero-force members, or a fixed support whose reactions came out as zero.
// So when a normal pass solves nothing while members are open, a widened pass
// follows, in which every node with one or two open members is listed, except
// a support whose reactions step 4 did not compute (they are unknowns the node
// solver does not see), and a fixed support with computed reactions passes
// even when they are zero. Normal passes go on after it; the run ends when a
// widened pass solves nothing too. The widened pass belongs to the pass before
// it and is not counted on its own, so a solvable truss never reaches the
// iteration cap.
//
// A node whose two open members the node solver cannot solve (a singular
// system) has written its block with the error once; it is handed to the
// solver again only after one of its members has been solved elsewhere.
class Stabkraftlauf {
public:
    Stabkraftlauf(Modell& m, bool lagerreaktionenBerechnet)
        : m_(m)
        , lagerreaktionenBerechnet_(lagerreaktionenBerechnet)
    {
        const KnotenTabelle& knoten = *m.node;
        const StabTabelle& staebe = *m.beams;

        stabIds_.reserve(staebe.size());
        stabIndex_.reserve(staebe.size());
        for (const auto& [id, s] : staebe) {
            stabIndex_.emplace(id, stabIds_.size());
            stabIds_.push_back(id);
        }
        knotenIds_.reserve(knoten.size());
        knotenIndex_.reserve(knoten.size());
        for (const auto& [id, k] : knoten) {
            knotenIndex_.emplace(id, knotenIds_.size());
            knotenIds_.push_back(id);
        }

        const std::size_t ns = stabIds_.size();
        offen_.assign(ns, false);
        geschlossen_.assign(ns, false);
        bekannt_.assign(ns, false);
        enden_.assign(ns, {-1, -1});
        for (std::size_t i = 0; i < ns; ++i) {
            const Stab& s = staebe.at(stabIds_[i]);
            enden_[i] = {IndexVonKnoten(s.node1), s.node2 == s.node1 ? -1 : IndexVonKnoten(s.node2)};
            geschlossen_[i] = s.isNullBeam.value_or(false);
            if (!geschlossen_[i]) {
                offen_[i] = true;
                ++offenAnzahl_;
            }
        }

        const std::size_t nk = knotenIds_.size();
        offeneZahl_.assign(nk, 0);
        bekannteZahl_.assign(nk, 0);
        hatLast_.assign(nk, false);
        hatReaktion_.assign(nk, false);
        lagerUnbekannt_.assign(nk, false);
        stillstand_.assign(nk, -1);
        verbindungen_.assign(nk, {});
        for (std::size_t i = 0; i < nk; ++i) {
            const Knoten& k = knoten.at(knotenIds_[i]);
            hatLast_[i] = !k.forces.empty();
            verbindungen_[i].reserve(k.connections.size());
            for (Id sid : k.connections) {
                auto it = stabIndex_.find(sid);
                const std::ptrdiff_t si = it == stabIndex_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
                verbindungen_[i].push_back(si);
                // A key that the member table does not hold counts as open.
                if (si < 0 || !geschlossen_[static_cast<std::size_t>(si)])
                    ++offeneZahl_[i];
            }
            hatReaktion_[i] = HatReaktion(k);
            lagerUnbekannt_[i] = !k.support.isEmpty() && !lagerreaktionenBerechnet_;
            Einordnen(i);
        }
    }

    StabkraftErgebnis Laufe()
    {
        StabkraftErgebnis e;
        e.grenze = std::max<std::int64_t>(10, 2 * static_cast<std::int64_t>(stabIds_.size()));
        bool festlagerGelaufen = false;
        bool erweitert = false;
        while (offenAnzahl_ > 0 && e.iterationen < e.grenze) {
            std::vector<std::size_t> zwei;
            std::vector<std::size_t> eins;
            if (erweitert) {
                for (std::size_t i = 0; i < knotenIds_.size(); ++i)
                    if (!lagerUnbekannt_[i] && (offeneZahl_[i] == 1 || offeneZahl_[i] == 2))
                        (offeneZahl_[i] == 2 ? zwei : eins).push_back(i);
            } else {
                for (std::size_t i : kandidaten_)
                    (offeneZahl_[i] == 2 ? zwei : eins).push_back(i);
            }

            const std::size_t geloestVorher = berechneteStäbe_.size();
            const std::size_t offenVorher = offenAnzahl_;
            for (std::size_t i : zwei)
                Verarbeite(i, erweitert);
            for (std::size_t i : eins)
                Verarbeite(i, erweitert);
            if (!erweitert)
                ++e.iterationen;

            if (offenAnzahl_ == 0) {
                Festlagerschritt();
                festlagerGelaufen = true;
            }
            const bool fortschritt = berechneteStäbe_.size() != geloestVorher || offenAnzahl_ != offenVorher;
            if (fortschritt)
                erweitert = false;
            else if (erweitert)
                break; // not even a widened pass solves anything
            else
                erweitert = true;
        }
        // Every member was a zero-force member from the start: a loaded fixed
        // support still gets its reactions.
        if (offenAnzahl_ == 0 && !festlagerGelaufen)
            Festlagerschritt();

        for (std::size_t i = 0; i < stabIds_.size(); ++i)
            if (offen_[i])
                e.offeneStaebe.push_back(stabIds_[i]);
        return e;
    }

private:
    std::ptrdiff_t IndexVonKnoten(Id id) const
    {
        auto it = knotenIndex_.find(id);
        return it == knotenIndex_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }

    static bool HatReaktion(const Knoten& k)
    {
        return !k.support.isEmpty() && (std::fabs(k.reactionX) > 0.001 || std::fabs(k.reactionZ) > 0.001);
    }

    // Puts node i into the listed set or takes it out, after its counts or
    // conditions changed.
    void Einordnen(std::size_t i)
    {
        const bool nimmtTeil = hatLast_[i] || hatReaktion_[i] || bekannteZahl_[i] > 0;
        const int zahl = offeneZahl_[i];
        if (nimmtTeil && zahl == 0)
            berechneteKnoten_.insert(knotenIds_[i]);
        if (nimmtTeil && (zahl == 1 || zahl == 2))
            kandidaten_.insert(i);
        else
            kandidaten_.erase(i);
    }

    // After the node solver has worked at node i: takes over every member of
    // the node that is now solved or marked as zero-force member.
    void Nachfuehren(std::size_t i)
    {
        const StabTabelle& staebe = *m_.beams;
        std::vector<std::size_t> betroffen{i};
        for (std::ptrdiff_t si : verbindungen_[i]) {
            if (si < 0)
                continue;
            const std::size_t s = static_cast<std::size_t>(si);
            const Id sid = stabIds_[s];
            const bool imSatz = berechneteStäbe_.count(sid) != 0;
            const Stab* st = staebe.find(sid);
            const bool zu = imSatz || (st && st->isNullBeam.value_or(false));
            if (imSatz && !bekannt_[s]) {
                bekannt_[s] = true;
                for (std::ptrdiff_t e : {enden_[s].first, enden_[s].second})
                    if (e >= 0) {
                        ++bekannteZahl_[static_cast<std::size_t>(e)];
                        betroffen.push_back(static_cast<std::size_t>(e));
                    }
            }
            if (zu && !geschlossen_[s]) {
                geschlossen_[s] = true;
                for (std::ptrdiff_t e : {enden_[s].first, enden_[s].second})
                    if (e >= 0) {
                        --offeneZahl_[static_cast<std::size_t>(e)];
                        betroffen.push_back(static_cast<std::size_t>(e));
                    }
            }
        }
        if (const Knoten* k = m_.node->find(knotenIds_[i]))
            hatReaktion_[i] = HatReaktion(*k);
        for (std::size_t b : betroffen)
            Einordnen(b);
    }

    // Hands node i to the node solver. In a normal pass a fixed support
    // without reactions above 0.001 kN is kept back; in a widened pass only
    // supports without reactions from step 4 are kept back, and those are
    // never listed there.
    void Verarbeite(std::size_t i, bool erweitert)
    {
        const Id id = knotenIds_[i];
        // Nothing has changed at a node whose system was singular last time.
        if (stillstand_[i] >= 0 && stillstand_[i] == offeneZahl_[i])
            return;
        const int offenVorher = offeneZahl_[i];
        try {
            const Knoten* k = m_.node->find(id);
            if (!k)
                throw std::runtime_error("Knoten " + std::to_string(id + 1) + " ist nicht in der Knotentabelle.");
            const bool durchlassen = erweitert ? !lagerUnbekannt_[i] : PrüfeObFestlagerReaktionVorhanden(*k);
            if (durchlassen) {
                // A widened attempt that solves nothing leaves no trace: its
                // block and the member directions it filled in are taken back.
                const qsizetype berichtVorher = m_.Ausgabestring.size();
                std::vector<std::pair<std::size_t, std::pair<std::optional<double>, std::optional<double>>>> winkel;
                if (erweitert)
                    for (std::ptrdiff_t si : verbindungen_[i])
                        if (si >= 0) {
                            const Stab& st = m_.beams->at(stabIds_[static_cast<std::size_t>(si)]);
                            winkel.push_back({static_cast<std::size_t>(si), {st.angle1, st.angle2}});
                        }
                BerechneKnoten(m_, id, berechneteKnoten_, berechneteStäbe_);
                // Removal of the solved members from the open set.
                const Knoten* nachher = m_.node->find(id);
                if (!nachher)
                    throw std::runtime_error("Knoten " + std::to_string(id + 1) + " ist nicht in der Knotentabelle.");
                for (Id sid : nachher->connections) {
                    if (berechneteStäbe_.count(sid) == 0)
                        continue;
                    auto it = stabIndex_.find(sid);
                    if (it != stabIndex_.end() && offen_[it->second]) {
                        offen_[it->second] = false;
                        --offenAnzahl_;
                    }
                }
                Nachfuehren(i);
                if (offenVorher == 2 && offeneZahl_[i] == 2)
                    stillstand_[i] = 2;
                if (erweitert && offeneZahl_[i] == offenVorher) {
                    m_.Ausgabestring.truncate(berichtVorher);
                    for (const auto& [si, w] : winkel)
                        if (Stab* st = m_.beams->find(stabIds_[si])) {
                            st->angle1 = w.first;
                            st->angle2 = w.second;
                        }
                }
                return;
            }
        } catch (const Zahlenbereichsueberlauf&) {
            throw; // ends the run
        } catch (const std::exception& e) {
            m_.ui().ZeigeMeldung(QStringLiteral("Fehler bei der Verarbeitung von Knoten ")
                                 + m_.HoleKnotenName(m_.node->find(id), id) + QStringLiteral(": ") + Fehlertext(e));
        }
        Nachfuehren(i);
    }

    // Fixed supports still without reactions get them from the equilibrium
    // at their node once every member is solved.
    void Festlagerschritt()
    {
        for (std::size_t i = 0; i < knotenIds_.size(); ++i) {
            const Id id = knotenIds_[i];
            const Knoten* k = m_.node->find(id);
            if (!k || !IstFestlager(k->support) || PrüfeObFestlagerReaktionVorhanden(*k))
                continue;
            try {
                BerechneKnoten(m_, id, berechneteKnoten_, berechneteStäbe_);
            } catch (const Zahlenbereichsueberlauf&) {
                throw; // ends the run
            } catch (const std::exception& e) {
                m_.ui().ZeigeMeldung(QStringLiteral("Letzter Festlager-Knoten ohne Reaktionen konnte nicht berechnet werden: ")
                                     + m_.HoleKnotenName(m_.node->find(id), id) + Zeilenende + Fehlertext(e));
            }
        }
    }

    Modell& m_;
    const bool lagerreaktionenBerechnet_;
    BerechneteMenge berechneteKnoten_;
    BerechneteMenge berechneteStäbe_;

    std::vector<Id> stabIds_;
    std::unordered_map<Id, std::size_t> stabIndex_;
    std::vector<bool> offen_;       // in the open-member set
    std::vector<bool> geschlossen_; // solved or zero-force: not counted as open
    std::vector<bool> bekannt_;     // solved: counted as known at its ends
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> enden_;
    std::size_t offenAnzahl_ = 0;

    std::vector<Id> knotenIds_;
    std::unordered_map<Id, std::size_t> knotenIndex_;
    std::vector<int> offeneZahl_;
    std::vector<int> bekannteZahl_;
    std::vector<bool> hatLast_;
    std::vector<bool> hatReaktion_;
    std::vector<bool> lagerUnbekannt_; // a support without reactions from step 4
    std::vector<int> stillstand_;      // open count at a singular system, else -1
    std::vector<std::vector<std::ptrdiff_t>> verbindungen_;
    std::set<std::size_t> kandidaten_;
};

} // namespace

// ---------------------------------------------------------------------------
// Step 5

StabkraftErgebnis BerechneStabkraefte(Modell& m, bool lagerreaktionenBerechnet)
{
    m.Ausgabestring += Zeilenende;
    m.Ausgabestring += QStringLiteral("┌── [TITEL_1]Schritt 5: Berechnung der Stabkräfte:[/TITEL_1]");
    m.Ausgabestring += Zeilenende;
    if (!m.node || !m.beams) {
        m.ui().ZeigeMeldung(QStringLiteral("Fehler: node oder beams ist Nil"));
        StabkraftErgebnis e;
        e.abgebrochen = true;
        return e;
    }
    Stabkraftlauf lauf(m, lagerreaktionenBerechnet);
    return lauf.Laufe();
}

// ---------------------------------------------------------------------------
// Final equilibrium check

namespace {

// The largest force meeting at a node: loads, solved members and stored
// reactions, in kN.
double GrößteKraftAmKnoten(const Modell& m, const Knoten& k)
{
    double größte = std::max(std::fabs(k.reactionX), std::fabs(k.reactionZ));
    for (const Kraft& f : k.forces)
        größte = std::max(größte, std::fabs(f.magnitude));
    if (m.beams) {
        for (Id stabId : k.connections) {
            const Stab* s = m.beams->find(stabId);
            if (s && s->force)
                größte = std::max(größte, std::fabs(*s->force));
        }
    }
    return größte;
}

} // namespace

bool PrüfeEndgleichgewicht(Modell& m, const StabkraftErgebnis& ergebnis)
{
    if (!ergebnis.offeneStaebe.empty() || !m.node)
        return false;

    const Farbe standardUngleich{247, 220, 111, 255};
    const Farbe standardGleich{214, 239, 152, 255};
    auto farbe = [&m](const char* name, Farbe standard) {
        return m.ZeichenFarben ? m.ZeichenFarben->hole(QString::fromUtf8(name), standard) : standard;
    };

    std::vector<Id> schluessel;
    schluessel.reserve(m.node->size());
    for (const auto& [id, k] : *m.node)
        schluessel.push_back(id);

    bool melden = true;
    for (Id id : schluessel) {
        const auto unbekannt = SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(m, id);
        if (unbekannt && !unbekannt->empty())
            continue;
        const auto summen = KräftesummenAmKnoten(m, id);
        if (!summen)
            continue;
        if (!AlleEndlich({summen->sumFx, summen->sumFz}))
            throw Zahlenbereichsueberlauf(SatzKraftsummeAmKnoten(m.HoleKnotenName(m.node->find(id), id)));
        // 0.001 kN, or the rounding rest of sums of very large forces
        // (a billionth of the largest), whichever is larger.
        double toleranz = 0.001;
        if (const Knoten* k = m.node->find(id)) {
            const double größte = GrößteKraftAmKnoten(m, *k);
            if (std::isfinite(größte))
                toleranz = std::max(toleranz, 1e-9 * größte);
        }
        const bool ungleich = std::fabs(summen->sumFx) > toleranz || std::fabs(summen->sumFz) > toleranz;
        if (!ungleich) {
            if (Knoten* k = m.node->find(id))
                k->color = farbe("KnotenGleichgewicht", standardGleich);
            continue;
        }
        if (melden) {
            const QString name = m.HoleKnotenName(m.node->find(id), id);
            if (m.DrehpunktWechselVersuche == 1) {
                Bestaetigung hinweis;
                hinweis.message = QStringLiteral("Gleichgewicht nicht erreichbar!");
                hinweis.explanation = QStringLiteral("Trotz Wechsel des Drehpunkts konnte das Gleichgewicht für Knoten ") + name
                                      + QStringLiteral(" nicht hergestellt werden.") + Zeilenende
                                      + QStringLiteral("Bitte überprüfe deine Struktur (z.B. fehlende Lager oder fehlerhafte Stäbe).")
                                      + Zeilenende
                                      + QStringLiteral("Die Berechnung wird fortgesetzt, aber Ungleichgewichte werden nicht mehr gemeldet.");
                hinweis.actionCaption = QStringLiteral("Ok");
                hinweis.cancelVisible = false;
                m.ui().ZeigeBestaetigung(hinweis);
                m.DrehpunktWechselVersuche = 0;
                melden = false;
            } else {
                Bestaetigung angebot;
                angebot.message = QStringLiteral("Knoten ") + name + QStringLiteral(" ist nicht im Gleichgewicht!");
                angebot.explanation = QStringLiteral("Fx = ") + FormatiereMitDezimalstellen(summen->sumFx, m.Dezimalstellen)
                                      + QStringLiteral(", Fz = ") + FormatiereMitDezimalstellen(summen->sumFz, m.Dezimalstellen)
                                      + Zeilenende
                                      + QStringLiteral("Möchtest du versuchen, den Drehpunkt auf das andere Lager umzuschalten?")
                                      + Zeilenende + QStringLiteral("Das kann manchmal das Gleichgewicht herstellen.");
                angebot.actionCaption = QStringLiteral("Ja (Drehpunkt wechseln)");
                angebot.cancelCaption = QStringLiteral("Abbrechen");
                angebot.cancelVisible = true;
                if (m.ui().ZeigeBestaetigung(angebot)) {
                    m.DrehpunktWechselVersuche = 1;
                    const std::uint64_t vorher = BerechnungslaufZaehler();
                    WechsleDrehpunktUndBerechneNeu(m);
                    m.DrehpunktWechselVersuche = 0;
                    if (BerechnungslaufZaehler() != vorher)
                        return true; // the new run has made its own report
                    // No other support to change to: this run completes.
                    if (!m.node)
                        return false;
                }
                melden = false;
            }
        }
        if (Knoten* k = m.node->find(id))
            k->color = farbe("KnotenUngleichgewicht", standardUngleich);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Completion

namespace {

// True when the text holds a tab or a carriage return. One pass over the text
// in blocks of fixed length, each without an early exit and with an integer
// accumulator, so that it compiles to wide compares.
bool HatTabOderWagenruecklauf(const QString& text)
{
    const char16_t* z = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    constexpr qsizetype block = 4096;
    qsizetype i = 0;
    for (; i + block <= n; i += block) {
        std::uint16_t treffer = 0;
        for (qsizetype j = 0; j < block; ++j) {
            const char16_t c = z[i + j];
            treffer |= static_cast<std::uint16_t>((c == u'\t') | (c == u'\r'));
        }
        if (treffer != 0)
            return true;
    }
    for (; i < n; ++i)
        if (z[i] == u'\t' || z[i] == u'\r')
            return true;
    return false;
}

} // namespace

void ÜbergebeBericht(Modell& m)
{
    QString& t = m.Ausgabestring;
    // The replacements only run when there is something to replace (the
    // report can hold tens of millions of characters).
    if (HatTabOderWagenruecklauf(t)) {
        if (t.contains(QChar(u'\t')))
            t.replace(QChar(u'\t'), QChar(u' '));
        if (t.contains(QChar(u'\r')))
            t.replace(QStringLiteral("\r\n"), QStringLiteral("¶"));
    }
    m.inputText = t;
    m.ui().BerichtUebergeben();
}

void BeendeNachUeberlauf(Modell& m, const QString& zeile)
{
    EntferneNichtEndlicheErgebnisse(m);
    m.Ausgabestring += zeile;
    m.Ausgabestring += Zeilenende;
    m.Ausgabestring += Schrittabschluss;
    m.Ausgabestring += Zeilenende;
    m.ui().ZeigeMeldung(zeile.trimmed());
    m.ui().CanvasNeuZeichnen();
    ÜbergebeBericht(m);
}

void SchliesseBerechnungAb(Modell& m, const StabkraftErgebnis& ergebnis)
{
    if (ergebnis.iterationen >= ergebnis.grenze)
        m.ui().ZeigeMeldung(QStringLiteral("Die Berechnung wurde gestoppt, da die maximale Anzahl von ")
                            + QString::number(ergebnis.grenze)
                            + QStringLiteral(" Iterationen erreicht wurde. Überprüfe die Struktur auf mögliche Inkonsistenzen."));

    bool gewarnt = false;
    for (Id id : ergebnis.offeneStaebe) {
        const Stab* s = m.beams ? m.beams->find(id) : nullptr;
        if (s && s->isNullBeam.value_or(false))
            continue;
        QString name;
        if (s)
            name = m.HoleStabName(*s, id);
        else
            name = QStringLiteral("S") + Tiefgestellt(id + 1);
        m.Ausgabestring += QStringLiteral("Warnung: Stab ") + name + QStringLiteral(" wurde nicht berechnet.");
        m.Ausgabestring += Zeilenende;
        gewarnt = true;
    }
    if (gewarnt)
        m.ui().ZeigeMeldung(QStringLiteral("Die Berechnungen wurden nicht abgeschlossen. Gründe:") + Zeilenende
                            + QStringLiteral("- Knoten mit zu vielen unbekannten Stäben") + Zeilenende);

    m.Ausgabestring += Schrittabschluss;
    m.Ausgabestring += Zeilenende;
    m.ui().CanvasNeuZeichnen();
    ÜbergebeBericht(m);
}

} // namespace vantrel

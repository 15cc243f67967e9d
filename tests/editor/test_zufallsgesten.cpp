// Random drawing on the canvas: thousands of sequences of presses, drags,
// releases, moves, wheel turns, key presses and context menu choices on small
// random trusses, mixed with the model's own operations. Whatever the
// sequence, no exception leaves a handler and the truss stays sound. A few
// small cases below keep the faults this once found from coming back.
#include "EditorHilfen.h"
#include "editor/Ansicht.h"
#include "solver/Berechnung.h"
#include "ui/DialogEingaben.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vantrel;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The step that an injected failure stands for.
struct Eingestreut : std::runtime_error {
    Eingestreut()
        : std::runtime_error("eingestreuter Fehler")
    {
    }
};

// How often the runs reached each path, to see that they reach them at all.
using Abdeckung = std::map<std::string, int>;

class Zufall {
public:
    explicit Zufall(std::uint64_t saat)
        : gen_(saat)
    {
    }
    // Whole number in [a, b].
    std::int64_t zahl(std::int64_t a, std::int64_t b) { return std::uniform_int_distribution<std::int64_t>(a, b)(gen_); }
    double reell(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(gen_); }
    template <typename T>
    const T& aus(const std::vector<T>& v)
    {
        return v[static_cast<std::size_t>(zahl(0, static_cast<std::int64_t>(v.size()) - 1))];
    }

private:
    std::mt19937_64 gen_;
};

// Confirms at random, and fails at random while `launisch` holds.
class ZufallsOberflaeche : public test::FakeOberflaeche {
public:
    explicit ZufallsOberflaeche(Zufall& z)
        : z_(z)
    {
    }
    bool launisch = false;

    void ZeigeMeldung(const QString& text) override
    {
        FakeOberflaeche::ZeigeMeldung(text);
        vielleichtWerfen();
    }
    bool ZeigeBestaetigung(const Bestaetigung& frage) override
    {
        fragen.push_back(frage);
        vielleichtWerfen();
        return z_.chance(0.7);
    }
    void CanvasNeuZeichnen() override
    {
        FakeOberflaeche::CanvasNeuZeichnen();
        vielleichtWerfen();
    }
    void AktualisiereKomponentenListe() override
    {
        FakeOberflaeche::AktualisiereKomponentenListe();
        vielleichtWerfen();
    }

    void vielleichtWerfen()
    {
        if (launisch && z_.chance(0.04))
            throw Eingestreut();
    }

private:
    Zufall& z_;
};

// The window around the canvas: picks a random leaf of every menu shown (or
// dismisses it), and its three dialogs do at random what the real ones do on
// their apply buttons. Checks every menu against the node it was built for.
class ZufallsFenster : public Editorfenster {
public:
    ZufallsFenster(Zufall& z, Modell& m, ZufallsOberflaeche& ui)
        : z_(z)
        , m_(m)
        , ui_(ui)
    {
    }
    std::vector<std::string> fehler;
    std::vector<std::string>* protokoll = nullptr;
    Abdeckung* abdeckung = nullptr;

    const MenueEintrag* ZeigeKontextmenue(const MenueEintrag& wurzel, int, int) override
    {
        pruefeMenue(wurzel);
        if (z_.chance(0.1))
            return nullptr;
        const MenueEintrag* e = &wurzel;
        while (!e->eintraege.empty())
            e = &z_.aus(e->eintraege);
        if (protokoll)
            protokoll->push_back("  Menü: " + e->Text.toStdString());
        if (abdeckung)
            ++(*abdeckung)["Menü " + (e->Tag ? e->Tag->typ.toStdString() : e->Text.left(9).toStdString())];
        return e;
    }
    void ZeigeNeueKraftFenster() override
    {
        ui_.vielleichtWerfen();
        if (z_.chance(0.3))
            return; // cancelled
        const double betrag = z_.chance(0.1) ? 1e300 : z_.reell(0.01, 100.0);
        m_.FügehinzuKraft(m_.selectedNodeID, betrag, z_.reell(-720.0, 720.0),
                          z_.chance(0.3) ? QStringLiteral("Q") : QString());
        m_.AktualisierenAlleElemente();
    }
    void ZeigeKnotenBearbeitenFenster() override
    {
        ui_.vielleichtWerfen();
        if (m_.selectedNodeID < 0 || !m_.node || !m_.node->contains(m_.selectedNodeID)) {
            m_.ui().ZeigeMeldung(QStringLiteral("Kein Knoten"));
            return;
        }
        if (z_.chance(0.3))
            return; // cancelled
        static const std::vector<double> gross{1e306, -1e306, 1e300, 1.7e308, -1.7e308};
        const double X = z_.chance(0.15) ? z_.aus(gross) : z_.reell(-2000.0, 2000.0);
        const double Y = z_.chance(0.15) ? z_.aus(gross) : z_.reell(-2000.0, 2000.0);
        const std::optional<double> x = WeltX(X, m_.Raster, Modell::GRID_SIZE);
        const std::optional<double> z = WeltZ(Y, m_.Raster, Modell::GRID_SIZE);
        if (!x || !z) {
            m_.ui().ZeigeMeldung(QStringLiteral("Ungültig"));
            return;
        }
        Knoten& k = m_.node->at(m_.selectedNodeID);
        k.x = *x;
        k.z = *z;
        m_.AktualisierenAlleElemente();
    }
    void ZeigeKräftePlan(Id knoten) override
    {
        ui_.vielleichtWerfen();
        if (knoten != m_.selectedNodeID)
            fehler.push_back("Kräfteplan für " + std::to_string(knoten) + ", gewählt ist "
                             + std::to_string(m_.selectedNodeID));
        // The force plan writes each attached member's own id into its record.
        if (m_.node && m_.beams)
            if (const Knoten* k = m_.node->find(knoten))
                for (Id s : k->connections)
                    if (Stab* st = m_.beams->find(s))
                        st->id = s;
    }

private:
    void pruefeMenue(const MenueEintrag& wurzel)
    {
        const Id n = m_.selectedNodeID;
        const Knoten* k = (n >= 0 && m_.node) ? m_.node->find(n) : nullptr;
        if (!k) {
            fehler.push_back("Menü für einen Knoten, den es nicht gibt: " + std::to_string(n));
            return;
        }
        std::vector<const MenueEintrag*> offen{&wurzel};
        while (!offen.empty()) {
            const MenueEintrag* e = offen.back();
            offen.pop_back();
            for (const MenueEintrag& c : e->eintraege)
                offen.push_back(&c);
            if (!e->Tag)
                continue;
            if (e->Tag->typ == QStringLiteral("kraft")) {
                if (e->Tag->id < 0 || e->Tag->id >= static_cast<Id>(k->forces.size()))
                    fehler.push_back("Kraft-Eintrag ohne Kraft: " + e->Text.toStdString());
            } else if (e->Tag->typ == QStringLiteral("stab")) {
                const Stab* s = m_.beams ? m_.beams->find(e->Tag->id) : nullptr;
                if (!s || (s->node1 != n && s->node2 != n))
                    fehler.push_back("Stab-Eintrag für einen fremden Stab: " + e->Text.toStdString());
            }
        }
    }

    Zufall& z_;
    Modell& m_;
    ZufallsOberflaeche& ui_;
};

bool GleicheZahl(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

template <typename T>
bool GleichOpt(const std::optional<T>& a, const std::optional<T>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if constexpr (std::is_same_v<T, double>)
        return GleicheZahl(*a, *b);
    else
        return *a == *b;
}

bool GleicheTabellen(const Modell& a, const Modell& b)
{
    if (a.node.has_value() != b.node.has_value() || a.beams.has_value() != b.beams.has_value())
        return false;
    if (a.node) {
        if (a.node->size() != b.node->size())
            return false;
        auto j = b.node->begin();
        for (auto i = a.node->begin(); i != a.node->end(); ++i, ++j) {
            const Knoten& p = i->second;
            const Knoten& q = j->second;
            if (i->first != j->first || !GleicheZahl(p.x, q.x) || !GleicheZahl(p.z, q.z) || p.support != q.support
                || p.name != q.name || !GleicheZahl(p.reactionX, q.reactionX)
                || !GleicheZahl(p.reactionZ, q.reactionZ) || p.connections != q.connections
                || p.istDrehpunkt != q.istDrehpunkt || p.color != q.color || p.forces.size() != q.forces.size())
                return false;
            for (std::size_t f = 0; f < p.forces.size(); ++f) {
                const Kraft& u = p.forces[f];
                const Kraft& v = q.forces[f];
                if (u.id != v.id || !GleicheZahl(u.magnitude, v.magnitude) || !GleicheZahl(u.angle, v.angle)
                    || u.name != v.name)
                    return false;
            }
        }
    }
    if (a.beams) {
        if (a.beams->size() != b.beams->size())
            return false;
        auto j = b.beams->begin();
        for (auto i = a.beams->begin(); i != a.beams->end(); ++i, ++j) {
            const Stab& s = i->second;
            const Stab& t = j->second;
            if (i->first != j->first || s.node1 != t.node1 || s.node2 != t.node2 || !GleicheZahl(s.length, t.length)
                || !GleicheZahl(s.angle, t.angle) || s.name != t.name || !GleichOpt(s.force, t.force)
                || s.isNullBeam != t.isNullBeam || !GleichOpt(s.angle1, t.angle1) || !GleichOpt(s.angle2, t.angle2)
                || s.berechnetAnKnoten != t.berechnetAnKnoten || s.id != t.id)
                return false;
        }
    }
    return a.nextNodeID == b.nextNodeID && a.nextBeamID == b.nextBeamID
        && a.GlobaleKraftNummer == b.GlobaleKraftNummer && a.selectedNodeID == b.selectedNodeID;
}

int LagerAnzahl(const Modell& m)
{
    int n = 0;
    if (m.node)
        for (const auto& [id, k] : *m.node)
            if (!k.support.isEmpty())
                ++n;
    return n;
}

bool ZoomGut(double z)
{
    return std::isfinite(z) && z >= Modell::MinZoom && z <= Modell::MaxZoom;
}

// A canvas pixel as an int; a position no int holds goes to the nearer end.
int AlsPixel(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(std::floor(v));
}

// One random session of drawing: builds a truss, then runs the steps and
// checks the truss after each.
class Lauf {
public:
    Lauf(std::uint64_t saat, Abdeckung& abdeckung)
        : abdeckung_(abdeckung)
        , z_(saat)
        , ui_(z_)
        , m_(&ui_)
        , fenster_(z_, m_, ui_)
        , editor_(m_, &fenster_)
    {
        fenster_.protokoll = &protokoll_;
        fenster_.abdeckung = &abdeckung_;
    }

    // Empty when every step held; else the steps and what broke.
    std::string fuehreAus(int schritte)
    {
        baueFachwerk();
        ui_.launisch = z_.chance(0.2);
        lagerGrenze_ = std::max(2, LagerAnzahl(m_));
        for (int i = 0; i < schritte; ++i) {
            const bool zoomVorherGut = ZoomGut(m_.ZoomFactor);
            std::string fehler;
            stoerung_ = false;
            const std::size_t meldungenVorher = ui_.meldungen.size();
            const bool ansichtsSchritt = schritt(fehler);
            // A step that failed puts the view back as it was, odd or not.
            bool gescheitert = false;
            for (std::size_t j = meldungenVorher; j < ui_.meldungen.size(); ++j)
                gescheitert = gescheitert || ui_.meldungen[j].startsWith(QStringLiteral("Fehler: "));
            if (fehler.empty())
                fehler = pruefe(zoomVorherGut && !stoerung_, ansichtsSchritt && !gescheitert);
            if (!fehler.empty())
                return bericht(fehler);
        }
        return {};
    }

private:
    std::string bericht(const std::string& fehler) const
    {
        std::ostringstream o;
        o << fehler << "\nSchritte:\n";
        for (const std::string& s : protokoll_)
            o << "  " << s << "\n";
        return o.str();
    }

    void log(const std::string& s) { protokoll_.push_back(s); }

    // A small truss like a document could hold: nodes mostly on the grid and
    // close together (some pick squares overlap), now and then far away; a
    // few members, loads and supports; rarely more than two supports.
    void baueFachwerk()
    {
        std::ostringstream o;
        m_.Raster = z_.aus(std::vector<std::int64_t>{1, 10, 100, 100, 1000});
        m_.isRömisch = z_.chance(0.2);
        m_.OffsetX = z_.reell(-100, 600);
        m_.OffsetY = z_.reell(-100, 300);
        m_.ZoomFactor = z_.aus(std::vector<double>{0.5, 1.0, 1.0, 1.5, 5.0});
        if (z_.chance(0.05)) {
            log("leeres Modell");
            return;
        }
        m_.node.emplace();
        const int n = static_cast<int>(z_.zahl(1, 7));
        static const std::vector<QString> lager{
            QStringLiteral("festlager_unten"), QStringLiteral("festlager_oben"), QStringLiteral("festlager_links"),
            QStringLiteral("festlager_rechts"), QStringLiteral("loslager_unten"), QStringLiteral("loslager_oben"),
            QStringLiteral("loslager_links"), QStringLiteral("loslager_rechts"), QStringLiteral("FESTLAGER_UNTEN"),
            QStringLiteral(" "), QStringLiteral("xyz")};
        static const std::vector<double> weit{1e12, -1e12, 1.7e308, -1.7e308, 1e-300, -0.0, 4e9};
        std::vector<Id> ids;
        for (int i = 0; i < n; ++i) {
            Id id = z_.chance(0.8) ? z_.zahl(0, 12) : z_.aus(std::vector<Id>{-1, -7, 1'000'000'000'000, 4611686018427387904});
            if (m_.node->contains(id))
                continue;
            Knoten k;
            if (z_.chance(0.85)) {
                k.x = 40.0 * static_cast<double>(z_.zahl(-2, 8));
                k.z = 40.0 * static_cast<double>(z_.zahl(-2, 5));
                if (z_.chance(0.2)) {
                    k.x += z_.reell(-15, 15);
                    k.z += z_.reell(-15, 15);
                }
            } else {
                k.x = z_.aus(weit);
                k.z = z_.chance(0.5) ? z_.aus(weit) : 0.0;
            }
            if (z_.chance(0.3)) {
                const int anzahl = static_cast<int>(z_.zahl(1, 2));
                for (int f = 0; f < anzahl; ++f) {
                    Kraft kr;
                    if (z_.chance(0.9))
                        kr.id = z_.zahl(0, 20);
                    kr.magnitude = z_.reell(0.5, 50.0);
                    kr.angle = z_.reell(0, 360);
                    if (z_.chance(0.2))
                        kr.name = QStringLiteral("Knoten Löschen");
                    k.forces.push_back(kr);
                }
                m_.GlobaleKraftNummer = 21;
            }
            if (z_.chance(0.1))
                k.istDrehpunkt = true;
            m_.node->insert(id, k);
            ids.push_back(id);
            o << id << "(" << k.x << "," << k.z << ") ";
        }
        // Supports: usually up to two, rarely a document with more.
        const int lagerZahl = static_cast<int>(z_.chance(0.1) ? z_.zahl(3, 4) : z_.zahl(0, 2));
        for (int i = 0; i < lagerZahl; ++i)
            m_.node->at(z_.aus(ids)).support = z_.aus(lager);
        // Members between distinct nodes; now and then a pair twice.
        if (ids.size() >= 2) {
            m_.beams.emplace();
            const int stabZahl = static_cast<int>(z_.zahl(0, static_cast<std::int64_t>(ids.size()) + 2));
            for (int i = 0; i < stabZahl; ++i) {
                const Id a = z_.aus(ids);
                const Id b = z_.aus(ids);
                if (a == b || (m_.PrüfeExistiertVerbindungStabKnoten(a, b) && !z_.chance(0.2)))
                    continue;
                Stab s;
                s.node1 = a;
                s.node2 = b;
                const Id sid = z_.chance(0.9) ? static_cast<Id>(i) : z_.zahl(0, 30);
                m_.beams->insert(sid, s);
                o << "S" << sid << ":" << a << "-" << b << " ";
            }
        }
        // A loaded document runs the rebuild; a truss put together otherwise
        // may still lack it.
        if (z_.chance(0.85))
            m_.AktualisierenAlleElemente();
        log("Fachwerk: " + o.str() + " Raster " + std::to_string(m_.Raster));
    }

    Tasten tasten()
    {
        Tasten t;
        t.shift = z_.chance(0.3);
        t.steuerung = z_.chance(0.3);
        t.alt = z_.chance(0.35);
        return t;
    }

    static std::string text(Tasten t)
    {
        std::string s;
        if (t.shift)
            s += "+Shift";
        if (t.steuerung)
            s += "+Strg";
        if (t.alt)
            s += "+Alt";
        return s;
    }

    // A pointer position: mostly at or near a node, else anywhere on the
    // canvas, now and then where no screen reaches.
    std::pair<int, int> punkt()
    {
        const double w = z_.reell(0, 1);
        if (w < 0.65 && m_.node && !m_.node->empty()) {
            // The selected node is where a drag starts.
            const Knoten* g = gewaehlt();
            std::vector<Id> ids;
            for (const auto& [id, k] : *m_.node)
                ids.push_back(id);
            const Knoten& k = (g && w < 0.25) ? *g : m_.node->at(z_.aus(ids));
            const Weltpunkt p = ZuPixel(m_, k.x, k.z);
            const double zoom = WirksamerZoom(m_);
            const double r = z_.chance(0.8) ? 8.0 : 60.0;
            return {AlsPixel(p.x + z_.reell(-r, r) * zoom), AlsPixel(p.z + z_.reell(-r, r) * zoom)};
        }
        if (w < 0.88)
            return {static_cast<int>(z_.zahl(-200, 1300)), static_cast<int>(z_.zahl(-200, 600))};
        static const std::vector<int> extrem{INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -1, 0, 1 << 30, -(1 << 30)};
        return {z_.chance(0.7) ? z_.aus(extrem) : static_cast<int>(z_.zahl(0, 1100)),
                z_.chance(0.7) ? z_.aus(extrem) : static_cast<int>(z_.zahl(0, 416))};
    }

    static std::string ort(std::pair<int, int> p) { return "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")"; }

    Id zufallsKnoten()
    {
        if (m_.node && !m_.node->empty() && z_.chance(0.8)) {
            std::vector<Id> ids;
            for (const auto& [id, k] : *m_.node)
                ids.push_back(id);
            return z_.aus(ids);
        }
        return z_.chance(0.5) ? m_.selectedNodeID : z_.zahl(-2, 15);
    }

    // Runs one random step; true when it was a wheel turn or the space bar
    // (after which the zoom must be sound whatever it was before).
    bool schritt(std::string& fehler)
    {
        auto handler = [&](const std::string& name, const std::function<void()>& f) {
            log(name);
            try {
                f();
            } catch (const std::exception& e) {
                fehler = name + ": Ausnahme verlässt den Handler: " + e.what();
            } catch (...) {
                fehler = name + ": Ausnahme verlässt den Handler";
            }
        };
        // A model operation behind a window's boundary: a failure the window
        // injected is shown there; any other is a fault.
        auto operation = [&](const std::string& name, const std::function<void()>& f) {
            log(name);
            try {
                f();
            } catch (const Eingestreut&) {
            } catch (const std::exception& e) {
                fehler = name + ": Ausnahme: " + e.what();
            }
        };

        const int art = static_cast<int>(z_.zahl(0, 99));
        // The canvas ends a press whose release never came before anything else.
        if (gedrueckt_ && art < 3) {
            gedrueckt_ = false;
            handler("verlorene Freigabe", [&] { editor_.Canvas1_MouseUp(0, 0); });
            return false;
        }
        if (art < 30) {
            if (gedrueckt_) {
                const auto p = punkt();
                const Tasten t = tasten();
                const Knoten* k = gewaehlt();
                const std::optional<Knoten> vorher = k ? std::optional<Knoten>(*k) : std::nullopt;
                handler("Ziehen " + ort(p) + text(t), [&] { editor_.Canvas1_MouseDrag(p.first, p.second, t); });
                if (const Knoten* nachher = gewaehlt(); vorher && nachher) {
                    if (nachher->x != vorher->x || nachher->z != vorher->z)
                        ++abdeckung_["Knoten gezogen"];
                    if (nachher->support != vorher->support)
                        ++abdeckung_["Lager gedreht"];
                }
            } else {
                const auto p = punkt();
                bool angenommen = false;
                const std::size_t staebe = stabZahl();
                handler("Drücken " + ort(p), [&] { angenommen = editor_.Canvas1_MouseDown(p.first, p.second, false); });
                if (stabZahl() > staebe)
                    ++abdeckung_["Stab per Klick"];
                if (m_.isDraggingNode)
                    ++abdeckung_["Zug begonnen"];
                gedrueckt_ = angenommen;
            }
            return false;
        }
        if (art < 42) {
            if (gedrueckt_) {
                const auto p = punkt();
                gedrueckt_ = false;
                handler("Loslassen " + ort(p), [&] { editor_.Canvas1_MouseUp(p.first, p.second); });
            } else {
                const auto p = punkt();
                handler("Kontextklick " + ort(p), [&] { editor_.Canvas1_MouseDown(p.first, p.second, true); });
            }
            return false;
        }
        if (art < 60) {
            if (gedrueckt_)
                return false; // moves with a button down are drags
            const auto p = punkt();
            const Tasten t = tasten();
            const std::size_t staebe = stabZahl();
            handler("Bewegen " + ort(p) + text(t), [&] { editor_.Canvas1_MouseMove(p.first, p.second, t); });
            if (stabZahl() > staebe)
                ++abdeckung_["Stab per Alt"];
            return false;
        }
        if (art < 70) {
            const auto p = punkt();
            const int dy = z_.chance(0.9) ? static_cast<int>(z_.zahl(-1, 1)) : (z_.chance(0.5) ? INT_MIN : INT_MAX);
            const int dx = static_cast<int>(z_.zahl(-1, 1));
            const Tasten t = tasten();
            const Weltpunkt vorher = ZuWelt(m_, p.first, p.second);
            // (Offsets near the end of the number range from outside leave
            // no room to zoom about the pointer; the view only stays finite.)
            const bool ansichtGut = ZoomGut(m_.ZoomFactor) && std::fabs(m_.OffsetX) < 1e300
                && std::fabs(m_.OffsetY) < 1e300;
            // Rounding grows with the numbers the transform adds up.
            const double spielraum = 1e-9
                * std::max({1.0, std::fabs(vorher.x), std::fabs(vorher.z), std::fabs(m_.OffsetX), std::fabs(m_.OffsetY),
                            std::fabs(static_cast<double>(p.first)), std::fabs(static_cast<double>(p.second))});
            const std::size_t meldungen = ui_.meldungen.size();
            handler("Rad " + ort(p) + " dy " + std::to_string(dy) + text(t),
                    [&] { editor_.Canvas1_MouseWheel(p.first, p.second, dx, dy, t); });
            // The world point under the pointer stays under it.
            const Weltpunkt nachher = ZuWelt(m_, p.first, p.second);
            auto nah = [&](double a, double b) { return std::fabs(a - b) <= spielraum; };
            if (fehler.empty() && ansichtGut && ui_.meldungen.size() == meldungen && std::isfinite(m_.OffsetX)
                && std::isfinite(m_.OffsetY) && (!nah(vorher.x, nachher.x) || !nah(vorher.z, nachher.z))) {
                std::ostringstream o;
                o << "Rad verschiebt den Punkt unter dem Zeiger von (" << vorher.x << "," << vorher.z << ") nach ("
                  << nachher.x << "," << nachher.z << ")";
                fehler = o.str();
            }
            return true;
        }
        if (art < 75) {
            const QString taste = z_.aus(std::vector<QString>{QStringLiteral(" "), QStringLiteral(" "),
                                                               QStringLiteral("a"), QString(), QStringLiteral("  ")});
            const int b = z_.chance(0.9) ? 1100 : static_cast<int>(z_.zahl(0, 1));
            const int h = z_.chance(0.9) ? 416 : INT_MAX;
            bool verbraucht = false;
            handler("Taste '" + taste.toStdString() + "' " + std::to_string(b) + "x" + std::to_string(h),
                    [&] { verbraucht = editor_.Canvas1_KeyDown(taste, b, h); });
            // Only the space bar is taken; every other key goes on to the window.
            if (taste != QStringLiteral(" ") && verbraucht && fehler.empty())
                fehler = "Die Taste '" + taste.toStdString() + "' wurde verbraucht";
            return taste == QStringLiteral(" ");
        }
        if (art < 79) {
            // Something outside the gestures left the view odd.
            static const std::vector<double> zooms{0.0, -1.0, kNaN, kInf, -kInf, 1e-300, 1e300, 0.5, 5.0, 0.49, 5.01};
            static const std::vector<double> offsets{0.0, 1e308, -1e308, 1e12, -4e9, kInf, -kInf, kNaN};
            if (z_.chance(0.6))
                m_.ZoomFactor = z_.aus(zooms);
            else if (z_.chance(0.5))
                m_.OffsetX = z_.aus(offsets);
            else
                m_.OffsetY = z_.aus(offsets);
            std::ostringstream o;
            o << "Ansicht von außen: Zoom " << m_.ZoomFactor << " Offset " << m_.OffsetX << "," << m_.OffsetY;
            log(o.str());
            stoerung_ = true;
            return false;
        }
        if (art < 83) {
            const Id id = zufallsKnoten();
            operation("Knoten löschen " + std::to_string(id), [&] { m_.LöschenKnoten(id); });
            return false;
        }
        if (art < 85) {
            operation("Alles löschen", [&] { m_.LöscheAlles(); });
            return false;
        }
        if (art < 90) {
            operation("Rechne", [&] { BerechneAlles(m_); });
            if (m_.beams)
                for (const auto& [id, st] : *m_.beams)
                    if (st.force) {
                        ++abdeckung_["Rechnung mit Stabkräften"];
                        break;
                    }
            return false;
        }
        if (art < 94) {
            const bool amCursor = z_.chance(0.7);
            operation(std::string("Knoten hinzufügen") + (amCursor ? " am Zeiger" : ""),
                      [&] { m_.FügehinzuKnoten(amCursor); });
            return false;
        }
        if (art < 96) {
            operation("Zentrieren", [&] { m_.ZeichneZoomZurücksetzenUndZentrieren(); });
            return true;
        }
        if (art < 98) {
            const Id id = zufallsKnoten();
            operation("Lager " + std::to_string(id), [&] { m_.FügehinzuLager(id, QStringLiteral("loslager_unten")); });
            return false;
        }
        const Id a = zufallsKnoten();
        const Id b = zufallsKnoten();
        operation("Stab " + std::to_string(a) + "-" + std::to_string(b), [&] { m_.FügehinzuStab(a, b); });
        return false;
    }

    std::string pruefe(bool zoomVorherGut, bool ansichtsSchritt)
    {
        if (!fenster_.fehler.empty())
            return fenster_.fehler.front();
        if (m_.node)
            for (const auto& [id, k] : *m_.node)
                if (!std::isfinite(k.x) || !std::isfinite(k.z)) {
                    std::ostringstream o;
                    o << "Knoten " << id << " an (" << k.x << "," << k.z << ")";
                    return o.str();
                }
        if ((zoomVorherGut || ansichtsSchritt) && !ZoomGut(m_.ZoomFactor))
        {
            std::ostringstream o;
            o << "Zoom " << m_.ZoomFactor;
            return o.str();
        }
        if (m_.beams)
            for (const auto& [id, s] : *m_.beams) {
                if (s.node1 == s.node2)
                    return "Stab " + std::to_string(id) + " an beiden Enden am Knoten " + std::to_string(s.node1);
                if (!m_.node || !m_.node->contains(s.node1) || !m_.node->contains(s.node2))
                    return "Stab " + std::to_string(id) + " an einem Knoten, den es nicht gibt";
            }
        const int lager = LagerAnzahl(m_);
        if (lager > lagerGrenze_)
            return std::to_string(lager) + " Lager";
        lagerGrenze_ = std::max(2, lager);
        if (m_.selectedNodeID != -1 && !(m_.node && m_.node->contains(m_.selectedNodeID)))
            return "Auswahl " + std::to_string(m_.selectedNodeID) + " ohne Knoten";
        if (!gedrueckt_ && (m_.isPanning || m_.isDraggingNode))
            return "Geste läuft ohne gedrückte Taste";

        Modell einmal = m_;
        einmal.setzeOberflaeche(nullptr);
        einmal.AktualisierenAlleElemente();
        Modell zweimal = einmal;
        zweimal.AktualisierenAlleElemente();
        if (!GleicheTabellen(einmal, zweimal))
            return "Der Neuaufbau ändert beim zweiten Mal noch etwas";
        return {};
    }

    std::size_t stabZahl() const { return m_.beams ? m_.beams->size() : 0; }
    const Knoten* gewaehlt() const { return m_.node ? m_.node->find(m_.selectedNodeID) : nullptr; }

    Abdeckung& abdeckung_;
    Zufall z_;
    ZufallsOberflaeche ui_;
    Modell m_;
    ZufallsFenster fenster_;
    Leinwandeditor editor_;
    bool gedrueckt_ = false;
    bool stoerung_ = false; // the step changed the view from outside
    int lagerGrenze_ = 2;
    std::vector<std::string> protokoll_;
};

// The model's operations write debug lines; thousands of them only slow the
// run down.
class OhneDebugZeilen {
public:
    OhneDebugZeilen()
        : alt_(qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext& c, const QString& t) {
            if (typ != QtDebugMsg && typ != QtInfoMsg)
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(typ, c, t)));
        }))
    {
    }
    ~OhneDebugZeilen() { qInstallMessageHandler(alt_); }

private:
    QtMessageHandler alt_;
};

} // namespace

TEST(Zufallsgesten, KeinAblaufBeschaedigtDasFachwerk)
{
    OhneDebugZeilen still;
    // The seed and the count are fixed; the variables only serve a longer
    // search by hand.
    const char* saatText = std::getenv("VANTREL_ZUFALL_SAAT");
    const char* laeufeText = std::getenv("VANTREL_ZUFALL_LAEUFE");
    const std::uint64_t saat = saatText ? std::strtoull(saatText, nullptr, 0) : 0x5eed0000u;
    const int kLaeufe = laeufeText ? std::atoi(laeufeText) : 3000;
    constexpr int kSchritte = 60;
    int fehlschlaege = 0;
    Abdeckung abdeckung;
    for (int i = 0; i < kLaeufe && fehlschlaege < 3; ++i) {
        Lauf lauf(saat + static_cast<std::uint64_t>(i), abdeckung);
        const std::string fehler = lauf.fuehreAus(kSchritte);
        if (!fehler.empty()) {
            ++fehlschlaege;
            ADD_FAILURE() << "Lauf " << i << ": " << fehler;
        }
    }
    // Every gesture and every kind of menu entry came up now and then.
    for (const char* pfad : {"Knoten gezogen", "Lager gedreht", "Stab per Klick", "Stab per Alt", "Zug begonnen",
                             "Rechnung mit Stabkräften", "Menü kraft", "Menü stab", "Menü Kraft hin", "Menü Festlager",
                             "Menü Loslager ", "Menü Lager lös", "Menü Drehpunkt", "Menü Knoten Be", "Menü Knoten Lö",
                             "Menü Kräftepol"})
        EXPECT_GT(abdeckung[pfad], 0) << pfad;
    if (std::getenv("VANTREL_ABDECKUNG"))
        for (const auto& [pfad, n] : abdeckung)
            std::printf("%s: %d\n", pfad.c_str(), n);
}

// --- faults the random run found ----------------------------------------------

namespace {

class ZufallsFunde : public test::EditorTest {};

} // namespace

// A document may hold a node at the far end of the number range; the view
// reset (run on every document read and window resize) then overflowed the
// middle of the bounding box to an infinite offset, and every later node
// added at the pointer landed at an infinite position.
TEST_F(ZufallsFunde, ZentrierenMitKnotenAmEndeDesZahlenbereichs)
{
    knoten(0, 1.7e308, -1.7e308);
    m.ZeichneZoomZurücksetzenUndZentrieren();
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_EQ(m.OffsetX, 550.0);
    EXPECT_EQ(m.OffsetY, 208.0);

    Tasten ohne;
    editor.Canvas1_MouseMove(630, 168, ohne);
    m.FügehinzuKnoten(true);
    ASSERT_EQ(m.node->size(), 2u);
    EXPECT_EQ(m.node->at(1).x, 80.0);
    EXPECT_EQ(m.node->at(1).z, -40.0);
}

// A view offset that is no finite number gives no place under the pointer:
// the new node goes to the world origin's line, never to an infinite one.
TEST_F(ZufallsFunde, KnotenAmZeigerBeiUnbrauchbarerVerschiebung)
{
    struct Fall {
        double zoom, offsetX, offsetY, erwartetX, erwartetZ;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Fall faelle[] = {
        {1.0, inf, 0.0, 0.0, 200.0},
        {1.0, 0.0, -inf, 320.0, 0.0},
        {1.0, nan, nan, 0.0, 0.0},
        {0.5, -1e308, 0.0, 0.0, 400.0}, // (pointer - offset) / 0.5 overflows
    };
    for (const Fall& f : faelle) {
        m.node.reset();
        m.beams.reset();
        m.nextNodeID = 0;
        m.ZoomFactor = f.zoom;
        m.OffsetX = f.offsetX;
        m.OffsetY = f.offsetY;
        m.cursorX = 320.0;
        m.cursorY = 200.0;
        m.FügehinzuKnoten(true);
        ASSERT_TRUE(m.node && m.node->contains(0));
        EXPECT_EQ(m.node->at(0).x, f.erwartetX) << f.zoom << " " << f.offsetX;
        EXPECT_EQ(m.node->at(0).z, f.erwartetZ) << f.zoom << " " << f.offsetY;
    }
}

namespace {

// Fails at every repaint after the first few.
class SpaeterWerfend : public test::FakeOberflaeche {
public:
    int erlaubt = 0;
    void CanvasNeuZeichnen() override
    {
        FakeOberflaeche::CanvasNeuZeichnen();
        if (canvasRefreshes > erlaubt)
            throw std::runtime_error("Zeichnen kaputt");
    }
};

} // namespace

// The node context menu deletes the selected node; a failure after that
// (here the repaint) put the press's earlier selection back, so the
// selection named a node that no longer existed.
TEST_F(ZufallsFunde, FehlerNachMenueaktionLaesstKeineAuswahlOhneKnoten)
{
    SpaeterWerfend werfend;
    m.setzeOberflaeche(&werfend);
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    stab(0, 0, 1);
    m.OffsetX = 0.0;
    m.OffsetY = 0.0;
    m.selectedNodeID = 0; // a click has selected it
    fenster.pfad = QStringList{Menuetext::KnotenLoeschen};
    werfend.antworten = {true};
    werfend.erlaubt = 1; // the rebuild's repaint; the next one fails

    EXPECT_NO_THROW(editor.Canvas1_MouseDown(2, 3, true));
    EXPECT_FALSE(m.node->contains(0));
    EXPECT_TRUE(m.beams->empty());
    EXPECT_EQ(m.selectedNodeID, -1);
    ASSERT_FALSE(werfend.meldungen.empty());
    EXPECT_EQ(werfend.meldungen.back(), QStringLiteral("Fehler: Zeichnen kaputt"));
}

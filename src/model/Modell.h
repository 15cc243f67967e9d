// The truss model: records, tables, id counters, display options and the
// operations that add and delete nodes, members, supports and loads.
//
// The model is plain data owned by the main window. Everything that solves,
// draws, saves or lists the truss reads and writes these records directly.
// Only the user-interface thread touches it; a background job works on its
// own copy.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantrel {

using Id = std::int64_t;

// A colour. `a` is Qt's alpha (255 = opaque); the colour table file writes
// transparency (0 = opaque), converted on reading and writing.
struct Farbe {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
    friend bool operator==(const Farbe&, const Farbe&) = default;
};

// One load at a node.
struct Kraft {
    std::optional<Id> id;   // global load number; absent only in odd documents
    double magnitude = 0.0; // kN
    double angle = 0.0;     // degrees, counter-clockwise from +x, up positive;
                            // direction from the node to the arrow's tail
    QString name;           // possibly empty
};

// One node. z grows downward.
struct Knoten {
    double x = 0.0;
    double z = 0.0;
    QString support;                 // "" or one of the eight support kinds
    std::optional<QString> name;
    std::vector<Kraft> forces;
    double reactionX = 0.0;          // kN, positive to the right
    double reactionZ = 0.0;          // kN, positive upward
    std::vector<Id> connections;     // ids of the attached members, in member-table order
    std::optional<bool> istDrehpunkt;
    std::optional<Farbe> color;      // equilibrium verdict of the last calculation
};

// One member between two nodes.
struct Stab {
    Id node1 = 0;
    Id node2 = 0;
    double length = 0.0;             // world units
    double angle = 0.0;              // degrees in [-180, 180], z downward, node1 -> node2
                                     // (-180 only when dz is a negative zero)
    std::optional<QString> name;
    // results of a calculation run, dropped by the rebuild
    std::optional<double> force;     // kN, positive = tension; absent = not solved
    std::optional<bool> isNullBeam;
    std::optional<double> angle1;    // [0, 360), counter-clockwise, up positive, seen from node1
    std::optional<double> angle2;    // the same seen from node2
    std::optional<Id> berechnetAnKnoten;
    std::optional<Id> id;            // the member's own id, written by the force plan
};

// A table keyed by id that iterates in insertion order. Lookups are O(1);
// erasing is O(n), which only deletes do.
template <typename T>
class Tabelle {
public:
    using Eintrag = std::pair<Id, T>;

    bool contains(Id id) const { return index_.count(id) != 0; }
    T* find(Id id)
    {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : &eintraege_[it->second].second;
    }
    const T* find(Id id) const
    {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : &eintraege_[it->second].second;
    }
    T& at(Id id) { return *find(id); }
    const T& at(Id id) const { return *find(id); }

    // Inserts at the end, or replaces the value in place when the id exists.
    T& insert(Id id, T value)
    {
        auto it = index_.find(id);
        if (it != index_.end()) {
            eintraege_[it->second].second = std::move(value);
            return eintraege_[it->second].second;
        }
        index_.emplace(id, eintraege_.size());
        eintraege_.emplace_back(id, std::move(value));
        return eintraege_.back().second;
    }
    bool erase(Id id)
    {
        auto it = index_.find(id);
        if (it == index_.end())
            return false;
        eintraege_.erase(eintraege_.begin() + static_cast<std::ptrdiff_t>(it->second));
        index_.clear();
        for (std::size_t i = 0; i < eintraege_.size(); ++i)
            index_.emplace(eintraege_[i].first, i);
        return true;
    }
    void clear()
    {
        eintraege_.clear();
        index_.clear();
    }
    void reserve(std::size_t n)
    {
        eintraege_.reserve(n);
        index_.reserve(n);
    }

    std::size_t size() const { return eintraege_.size(); }
    bool empty() const { return eintraege_.empty(); }
    auto begin() { return eintraege_.begin(); }
    auto end() { return eintraege_.end(); }
    auto begin() const { return eintraege_.begin(); }
    auto end() const { return eintraege_.end(); }
    const Eintrag& front() const { return eintraege_.front(); }

private:
    std::vector<Eintrag> eintraege_;
    std::unordered_map<Id, std::size_t> index_;
};

using KnotenTabelle = Tabelle<Knoten>;
using StabTabelle = Tabelle<Stab>;

// Colour table: colour name -> colour, names compared without letter case,
// in the order the colours were set.
class Farbtabelle {
public:
    void setze(const QString& name, Farbe farbe);
    std::optional<Farbe> hole(const QString& name) const;
    Farbe hole(const QString& name, Farbe standard) const;
    const std::vector<std::pair<QString, Farbe>>& eintraege() const { return eintraege_; }
    bool empty() const { return eintraege_.empty(); }

private:
    std::vector<std::pair<QString, Farbe>> eintraege_;
};

// An undo record of one of the four add operations.
struct UndoEintrag {
    QString typ; // "KnotenHinzufügen", "KraftHinzufügen", "LagerHinzufügen", "StabHinzufügen"
    Id nodeID = -1;
    double x = 0.0;
    double z = 0.0;
    Id kraftID = -1;
    double magnitude = 0.0;
    double angle = 0.0;
    QString name;
    QString supportType;
    // The kind the node had before a support add replaced it ("" = none), so
    // undoing the add can bring it back.
    QString vorherigerSupportType;
    Id beamID = -1;
    Id node1ID = -1;
    Id node2ID = -1;
    double length = 0.0;
};

// A modal question with an action and a cancel button, and, when
// `alternativeCaption` is not empty, a third button between them
// ("Speichern", "Verwerfen", "Abbrechen").
struct Bestaetigung {
    enum class Symbol { Keins, Vorsicht };
    // The button the user pressed; closing the box counts as cancel.
    enum class Antwort { Aktion, Alternative, Abbrechen };
    QString message;
    QString explanation;
    QString actionCaption;
    QString cancelCaption;
    bool cancelVisible = true;
    Symbol symbol = Symbol::Keins;
    QString alternativeCaption;
};

// What the model needs of the windows: message boxes, confirmations and the
// notifications that the canvas and the component list have to refresh.
// The main window implements it with real widgets; tests with a scripted fake.
class Oberflaeche {
public:
    virtual ~Oberflaeche() = default;
    // A plain modal message box with one text.
    virtual void ZeigeMeldung(const QString& text) = 0;
    // A modal confirmation; true when the action button was pressed.
    virtual bool ZeigeBestaetigung(const Bestaetigung& frage) = 0;
    // A modal question with up to three buttons. Where a window shows no
    // third button, it answers as its confirmation: action or cancel.
    virtual Bestaetigung::Antwort ZeigeFrage(const Bestaetigung& frage)
    {
        return ZeigeBestaetigung(frage) ? Bestaetigung::Antwort::Aktion : Bestaetigung::Antwort::Abbrechen;
    }
    // Deferred repaint of the main canvas.
    virtual void CanvasNeuZeichnen() {}
    // Refill of the component list.
    virtual void AktualisiereKomponentenListe() {}
    // Size of the main canvas in canvas units.
    virtual int CanvasBreite() const { return 1100; }
    virtual int CanvasHoehe() const { return 416; }
    // The calculation run has finished its report in `Ausgabestring` and
    // hands it to the report view.
    virtual void BerichtUebergeben() {}
    // The grid-size menu shows the current `Raster` in its caption.
    virtual void RasterMenueAktualisieren() {}
};

// Silent stand-in: confirms nothing, shows nothing.
class StilleOberflaeche final : public Oberflaeche {
public:
    void ZeigeMeldung(const QString&) override {}
    bool ZeigeBestaetigung(const Bestaetigung&) override { return false; }
};

// The state of the main window that the truss, the calculation, the drawing
// and the documents share.
class Modell {
public:
    explicit Modell(Oberflaeche* ui = nullptr);

    void setzeOberflaeche(Oberflaeche* ui);
    Oberflaeche& ui() const { return *ui_; }

    // --- tables, ids and selection -------------------------------------
    std::optional<KnotenTabelle> node;   // absent until the first node
    std::optional<StabTabelle> beams;    // absent until the first rebuild
    Id nextNodeID = 0;
    Id nextBeamID = 0;
    Id GlobaleKraftNummer = 0;
    Id selectedNodeID = -1;

    // --- undo and redo --------------------------------------------------
    std::vector<UndoEintrag> UndoListe;
    std::vector<UndoEintrag> RedoListe;

    // --- view state of the main canvas ----------------------------------
    double ZoomFactor = 1.0;
    double OffsetX = 1.0;
    double OffsetY = 1.0;
    double LastMouseX = 1.0;
    double LastMouseY = 1.0;
    double cursorX = 0.0;
    double cursorY = 0.0;
    bool isDraggingNode = false;
    bool isPanning = false;

    // --- display options ------------------------------------------------
    std::int64_t Raster = 100;          // cm per grid cell
    std::int64_t Dezimalstellen = 2;
    bool StabWertAnzeigen = true;
    bool StabDistanzAnzeigen = false;
    bool StabDistanzAnzeigenUnberechnet = true;
    bool StabSchattenAnzeigen = false;
    bool isRömisch = false;
    bool NullStabPrüfung = true;
    bool EinheitenAnzeigen = false;

    // --- report texts ---------------------------------------------------
    QString Ausgabestring = QStringLiteral("0");
    QString inputText = QStringLiteral("0");
    QString outputHTML = QStringLiteral("0");

    // --- colour table and overlay label ---------------------------------
    std::optional<Farbtabelle> ZeichenFarben;
    double watermarkPosY = 0.0;
    Farbe watermarkColor{0, 0, 0, 255};

    // --- calculation ------------------------------------------------------
    std::int64_t DrehpunktWechselVersuche = 0;

    // --- the document ---------------------------------------------------
    // The document text of the truss as it was last read or saved; none
    // while the window holds the empty truss it started with. Whether the
    // truss has unsaved changes is this text against the truss's own
    // (`IstGeaendert`, document files).
    std::optional<QString> GesicherterStand;

    // --- constants ------------------------------------------------------
    static constexpr double GRID_SIZE = 40.0;
    // The farthest a node may lie from the origin, in world units, on either
    // axis: far beyond any real truss, near enough that member lengths, the
    // centring and the grid stay finite numbers the canvas can place.
    static constexpr double WEITESTE_KOORDINATE = 1e12;
    static constexpr double PI = 3.141592653589793;
    static constexpr double MinZoom = 0.5;
    static constexpr double MaxZoom = 5.0;

    // --- display names --------------------------------------------------
    QString HoleKnotenName(const Knoten* knoten, Id id) const;
    QString HoleStabName(const Stab& stab, Id id) const;
    QString HoleKraftName(const Kraft& kraft, Id ersatzNummer) const;
    QString ZuRömischerZahl(Id n) const;
    Id HoleKraftID(const QString& name, Id knotenId) const;
    Id HoleStabID(const QString& name, Id knotenId) const;

    // --- nodes ------------------------------------------------------------
    void FügehinzuKnoten(bool amCursor);
    bool PrüfeKnotenExistiertAnPosition(double x, double z) const;
    void LöschenKnoten(Id id);

    // --- members ----------------------------------------------------------
    void FügehinzuStab(Id ersterKnoten, Id zweiterKnoten);
    bool PrüfeExistiertVerbindungStabKnoten(Id knoten, Id andererKnoten) const;
    void AktualisierenKnotenVerbindung(Id knoten, Id stab, Id wert);
    void LöscheStab(Id id);

    // --- supports and the pivot -------------------------------------------
    void FügehinzuLager(Id knoten, const QString& art);
    void FügehinzuDrehpunktZuLager(Id knoten);
    void LöscheLager(Id knoten);

    // --- loads ------------------------------------------------------------
    void FügehinzuKraft(Id knoten, double magnitude, double angle, const QString& name);
    void LöscheKraft(Id knoten, Id index);

    // --- everything -------------------------------------------------------
    void LöscheAlles();

    // --- the rebuild ------------------------------------------------------
    void AktualisierenAlleElemente();

    // --- undo ---------------------------------------------------------------
    void UndoPush(UndoEintrag eintrag);

    // --- view ----------------------------------------------------------------
    // Zoom 1 and the middle of the nodes' bounding box at the canvas middle.
    void ZeichneZoomZurücksetzenUndZentrieren();

    // Grid snapping of one world coordinate.
    static double SnapToGrid(double wert);

private:
    Oberflaeche* ui_;
    StilleOberflaeche stille_;
};

// --- undo and redo ---------------------------------------------------------
// Only the four add operations are recorded (`UndoPush`). Undo reverts the
// newest record and leaves a record on `RedoListe`; redo replays the newest
// undone add under its former id and puts it back on `UndoListe`, so it can
// be undone again. A replay that would overwrite an element in use, or that
// has lost its node, is dropped and changes nothing.

// The Edit menu's undo and redo: false when their list is empty.
bool EditUndo_Action(Modell& m);
bool EditRedo_Action(Modell& m);
// Reverts one add and rebuilds the model and the list.
void RückgängigVerarbeiteBefehl(Modell& m, const UndoEintrag& eintrag);
// Replays one undone add by its type; an unknown type is shown as
// "Unbekannter Redo-Befehl: " and the type.
void WiederholeVerarbeiteBefehl(Modell& m, const UndoEintrag& eintrag);
// The replay of each kind: true when the element is back (and its record on
// `UndoListe`), after the rebuild and the list refresh.
bool RedoKnotenHinzufügen(Modell& m, const UndoEintrag& eintrag);
bool RedoStabHinzufügen(Modell& m, const UndoEintrag& eintrag);
bool RedoKraftHinzufügen(Modell& m, const UndoEintrag& eintrag);
bool RedoLagerHinzufügen(Modell& m, const UndoEintrag& eintrag);
// Undo of each kind without the lists; nothing happens, not even a
// rebuild, when the record's element is not there.
void UndoKnotenHinzufügen(Modell& m, const UndoEintrag& eintrag);
void UndoStabHinzufügen(Modell& m, const UndoEintrag& eintrag);
void UndoKraftHinzufügen(Modell& m, const UndoEintrag& eintrag);
void UndoLagerHinzufügen(Modell& m, const UndoEintrag& eintrag);
// Hand a record to the undo or the replay of its type; other types do nothing.
void VerarbeiteUndo(Modell& m, const UndoEintrag& eintrag);
bool VerarbeiteRedo(Modell& m, const UndoEintrag& eintrag);
// Replays the newest undone add without the Edit menu's rebuild; false when
// `RedoListe` is empty.
bool EditRedo(Modell& m);

// Support kinds, tested without letter case.
bool IstFestlager(const QString& support);   // first 9 characters "festlager"
bool IstLoslager(const QString& support);    // first 8 characters "loslager"
bool IstLager(const QString& support);       // either

// Number text: at most `dezimalstellen` fraction digits, at least one, "."
// as decimal mark, "'" between groups of three, "-" for values below zero.
QString FormatiereMitDezimalstellen(double wert, std::int64_t dezimalstellen);
// Keeps letters A-Z, a-z, digits and "_".
QString EntferneUnerlaubteZeichen(const QString& text);
// n in subscript digits.
QString Tiefgestellt(std::int64_t n);
// n as a Roman numeral.
QString RömischeZahl(std::int64_t n);

} // namespace vantrel

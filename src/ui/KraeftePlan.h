// The force plan window "Kräfteplan": searches the closed force polygons of
// one node of a solved truss on its search thread and lets the user page
// through them, pan and zoom them and choose how they are labelled.
#pragma once

#include "drawing/KraeftePlanZeichnung.h"
#include "model/Modell.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantrel {

class Inhaltsflaeche;
class KraeftePlanThread;
class VantrelFenster;
struct SuchErgebnis;
struct SuchFortschritt;

class KraeftePlanFenster;

// The canvas `Canvas1`: paints the shown solution and passes presses,
// drags, releases and wheel turns to the window.
class KraeftePlanLeinwand : public QWidget {
    Q_OBJECT
public:
    KraeftePlanLeinwand(KraeftePlanFenster& fenster, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    KraeftePlanFenster& fenster_;
    bool gedrueckt_ = false;
};

class KraeftePlanFenster : public QDialog {
    Q_OBJECT
public:
    static constexpr int Breite = 900;
    static constexpr int Hoehe = 500;

    explicit KraeftePlanFenster(VantrelFenster& haupt, QWidget* parent = nullptr);
    ~KraeftePlanFenster() override;

    VantrelFenster& Haupt() const { return haupt_; }

    // --- the controls, looked up by their names --------------------------
    KraeftePlanLeinwand* Canvas1() const;
    QFrame* Separator1() const;
    QPushButton* Button1() const;
    KraeftePlanThread* SimulationsThread() const;
    QComboBox* PopupMenu1() const;
    QLabel* Label2() const;
    QComboBox* PopupMenu2() const;
    QLabel* Label3() const;
    QGroupBox* GroupBox1() const;
    QLabel* Label1() const;
    QLineEdit* TextField1() const;
    QCheckBox* CheckBox1() const;
    QCheckBox* CheckBox2() const;
    QCheckBox* CheckBox3() const;
    QComboBox* ComboBox1() const;
    QLabel* Label4() const;
    QCheckBox* CheckBox4() const;

    // --- state -------------------------------------------------------------
    std::int64_t aktuelleLösungsID = -1;
    std::int64_t AnzahlGefundeneLösungen = 0;
    std::int64_t AnzahlPermutationen = 0;
    std::int64_t CanvasWidth = 200;
    bool isPanning = false;
    std::int64_t lastMouseX = 0;
    std::int64_t lastMouseY = 0;
    std::vector<PlanLoesung> Lösungen;
    std::int64_t MaxAnzahlSimulationen = 500;
    double MaxPfeillänge = 60.0;
    double MaxZoom = 10.0;
    double MinZoom = 0.1;
    bool NurMaxWinkelLösungen = true;
    bool NurOhneKreuzung = true;
    double OffsetX = 1.0;
    double OffsetY = 1.0;
    bool PermutationLäuft = false;
    std::optional<std::map<std::int64_t, Id>> PopupKnotenZuID;
    Id selectedID = -1;
    bool SimulationBeendet = false;
    bool Stoppen = false;
    double ZoomFactor = 1.0;

    // --- handlers ------------------------------------------------------------
    void Canvas1_Paint(QPainter& g);
    void Canvas1_MouseUp(int x, int y);
    void Canvas1_MouseDrag(int x, int y);
    bool Canvas1_MouseDown(int x, int y);
    // `strg`: the Control key is held.
    bool Canvas1_MouseWheel(int x, int y, int deltaX, int deltaY, bool strg);
    void Canvas1_Opening();
    void Button1_Pressed();
    void PopupMenu1_SelectionChanged();
    bool PopupMenu1_MouseWheel(int deltaY);
    void PopupMenu2_SelectionChanged();
    bool PopupMenu2_MouseWheel(int deltaY);
    void TextField1_TextChanged();
    bool TextField1_KeyDown(const QString& taste);
    void CheckBox1_ValueChanged();
    void CheckBox2_ValueChanged();
    void CheckBox3_ValueChanged();
    void ComboBox1_TextChanged();
    bool ComboBox1_KeyDown(const QString& taste);
    bool ComboBox1_MouseWheel(int deltaY);
    void ComboBox1_SelectionChanged();
    void CheckBox4_ValueChanged();

    // The search thread's hand-over, on the user-interface thread: its
    // counters, its result, and the update of button and canvas.
    void SimulationsThread_Fortschritt(const SuchFortschritt& f);
    void SimulationsThread_Fertig(const SuchErgebnis& ergebnis);
    void SimulationsThread_UserInterfaceUpdate();

    void Event_Activated();
    bool Event_CancelClosing(bool appQuitting);
    void Event_Resizing();

    // --- methods -----------------------------------------------------------------
    // Starts a run of the search thread for `selectedID` with the current
    // options (taking the node's data now); a run that is still going is
    // cancelled first.
    void StarteSuche();
    // Stops the search thread, then starts it.
    void SucheNeuStarten();
    void FüllePopupMitKnoten(QComboBox* popup);
    static std::int64_t HoleMaxAnzahlLösungenAusPopup(const QComboBox* popup);
    // The caption "Nächste Lösung (1/4)" for the shown solution.
    QString LösungsText() const;
    // The progress line the canvas shows now, if any.
    std::optional<QString> FortschrittsText() const;
    // Draws the fan of eight test arrows.
    void ZeichneWinkelPfeileTest(QPainter& g, double x, double y, double laenge);

    // --- pure rules (tested on their own) ----------------------------------------
    // The arrow length from the field's text: 60 for a text that is no
    // number above 0.
    static double PfeillaengeAusText(const QString& text);
    // The key filter of the two number entries: true swallows the key.
    static bool TasteSchlucken(const QString& taste, const QString& text);
    // The row a wheel step selects: one row on, wrapping; the current row
    // for a delta of 0 (positive: the wheel turned toward the user).
    static int RadZiel(int zeile, int anzahl, int deltaY);
    // One zoom step about the pointer (x, y) on a canvas of breite x hoehe:
    // the drawing point under the pointer stays where it is.
    struct Ansicht {
        double zoom;
        double offsetX;
        double offsetY;
    };
    static Ansicht ZoomSchritt(Ansicht alt, double x, double y, int deltaY, double breite, double hoehe,
                              double minZoom, double maxZoom);

    // True once the window has begun to close; it is discarded then.
    bool Geschlossen() const { return geschlossen_; }

    // How many runs handed over a result since the window was made (tests).
    int ÜbergebeneLäufe() const { return übergebeneLäufe_; }

signals:
    // A run handed over its result (after the button and canvas were updated).
    void SucheBeendet();

public slots:
    void done(int r) override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* ziel, QEvent* e) override;

private:
    void CreateControls();
    // Runs a handler; an exception is shown as "Fehler: " and its message.
    void sicher(const std::function<void()>& handler);
    void Neuzeichnen();
    void ZeigeMeldung(const QString& text);
    bool RadSchritt(QComboBox* box, int deltaY);

    VantrelFenster& haupt_;
    Inhaltsflaeche* inhalt_ = nullptr;
    bool geschlossen_ = false;
    bool aktivierungGesehen_ = false;
    int übergebeneLäufe_ = 0;
    int suchStarts_ = 0;
    QString meldungAusSuche_;
};

// The single force plan window: the open one, or a new one over `haupt`.
KraeftePlanFenster& KräftePlan(VantrelFenster& haupt);
KraeftePlanFenster& KräftePlan();
// The open force plan window, if there is one.
KraeftePlanFenster* OffenerKräftePlan();

} // namespace vantrel

// The new force dialog: the user draws the load's direction as an arrow on a
// grid, types its magnitude and an optional name, and adds it to the node
// selected in the main window.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace vantrel {

class Inhaltsflaeche;
class NeueKraftDialog;
class VantrelFenster;

// The finished arrow of a drawing gesture, in grid space (canvas points minus
// the pan offset, z downward); both points lie on the grid and differ.
struct GezeichneterPfeil {
    double startX = 0.0;
    double startZ = 0.0;
    double endX = 0.0;
    double endZ = 0.0;
    std::int64_t arrowLength = 17;
    std::int64_t arrowWidth = 1;
};

// The dialog's arrow store: at most the one entry "currentArrow".
struct PfeilSpeicher {
    std::optional<GezeichneterPfeil> currentArrow;
};

// The drawing area `Canvas1`: paints through the dialog and hands it the
// mouse gestures. It never takes the keyboard focus.
class KraftLeinwand : public QWidget {
    Q_OBJECT
public:
    KraftLeinwand(NeueKraftDialog& dialog, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    NeueKraftDialog& dialog_;
};

class NeueKraftDialog : public QDialog {
    Q_OBJECT
public:
    // Design size of the content area and its minimum.
    static constexpr int Breite = 912;
    static constexpr int Hoehe = 604;
    static constexpr int MinBreite = 700;
    static constexpr int MinHoehe = 600;

    explicit NeueKraftDialog(VantrelFenster& haupt);
    ~NeueKraftDialog() override;

    // --- properties ---------------------------------------------------------
    double arrowEndX = 0.0;
    double arrowEndZ = 0.0;
    std::optional<PfeilSpeicher> arrows;
    double arrowStartX = 0.0;
    double arrowstartZ = 0.0;
    double CurrentAngle = 0.0; // degrees in [0, 360), the force record's convention
    double GRID_SIZE = 40.0;
    bool isDrawing = false;
    bool isPanning = false;
    double LastMouseX = 0.5;
    double LastMouseY = 0.5;
    std::int64_t numCellsX = 0;
    std::int64_t numCellsY = 0;
    double OffsetX = 0.5;
    double OffsetY = 0.5;

    // --- controls, looked up by their names ---------------------------------
    QLineEdit* TextFieldMagnitude() const;
    QLineEdit* TextFieldAngle() const;
    QPushButton* Button1() const;
    QPushButton* Button2() const;
    KraftLeinwand* Canvas1() const;
    QFrame* Separator1() const;
    QFrame* Separator2() const;
    QLineEdit* TextFieldName() const;
    QLabel* Label1() const;
    QLabel* Label2() const;
    QLabel* Label3() const;

    // --- handlers -------------------------------------------------------------
    // Key filters: true swallows the key.
    bool TextFieldMagnitude_KeyDown(QLineEdit* feld, const QString& taste);
    bool TextFieldAngle_KeyDown(QLineEdit* feld, const QString& taste);
    // The user changed the angle field's text (typing, pasting): a direction
    // in degrees becomes `CurrentAngle` and the arrow preview; other text is
    // refused when applying.
    void TextFieldAngle_TextEdited(const QString& text);
    // "Übernehmen": adds the force to the selected node, rebuilds, closes.
    void Button1_Pressed();
    // "Abbrechen": closes; nothing is added.
    void Button2_Pressed();
    // Paints the whole drawing area of the given size.
    void Canvas1_Paint(QPainter& g, int breite, int hoehe);
    // `kontext`: the press asks for a context menu (right button or
    // Control-click) and pans; any other press draws. Always true.
    bool Canvas1_MouseDown(int x, int y, bool kontext);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseUp(int x, int y);
    void Canvas1_Opening();

    // The nearest multiple of `GRID_SIZE`.
    double SnapToGrid(double wert) const;
    // The dashed box of the arrow's components in grid cells.
    void DrawDashedRectangle(QPainter& g, double x1, double z1, double x2, double z2, std::int64_t randX,
                             std::int64_t randZ);

    // Ends the dialog and discards it; the accessor never hands it out again.
    void Close();
    bool geschlossen() const { return geschlossen_; }

    // The angle field's text is the direction that counts: the user edited
    // it after the last arrow was drawn.
    bool RichtungGetippt() const { return getippt_.has_value(); }
    // Length of the preview of a typed direction when no arrow was drawn.
    static constexpr double VorschauLaenge = 120.0;

    // Escape and the window's close box act as "Abbrechen".
    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    // Writes a direction into `CurrentAngle` and the angle field.
    void SchreibeRichtung(double grad);
    // The direction of the stored arrow, 0 without one.
    double GespeicherteRichtung() const;
    void ZeichneWinkelmesser(QPainter& g, double ex, double ez, double laenge, double theta, bool gespeichert);
    void ZeichneWinkeltexte(QPainter& g, double ex, double ez, double laenge, double theta, double grad);
    void Neuzeichnen();
    // Shows a message over the dialog; the keyboard stays in the dialog.
    void Melde(const QString& text);

    // A direction typed into the angle field: its value in [0, 360), none
    // when the text is no direction.
    struct GetippteRichtung {
        std::optional<double> grad;
    };
    // What the angle field showed when a drawing press came: a press and
    // release on one point stores nothing and brings it back.
    struct RichtungVorDemZiehen {
        std::optional<GetippteRichtung> getippt;
        QString text;
        double grad = 0.0;
    };
    std::optional<GetippteRichtung> getippt_;
    std::optional<RichtungVorDemZiehen> vorDemZiehen_;

    QPointer<VantrelFenster> haupt_;
    Inhaltsflaeche* inhalt_ = nullptr;
    bool geschlossen_ = false;
};

// The single new force dialog: the open one, else a new one over `haupt`
// (the main window `Vantrel()` when none is given). It is not shown.
NeueKraftDialog& NeueKraftFenster(VantrelFenster* haupt = nullptr);

} // namespace vantrel

// The main canvas `Canvas1`: paints the scene, runs the overlay timer
// `Timer1` and hands its mouse, wheel and key events to the canvas editor.
#pragma once

#include "drawing/Overlay.h"
#include "editor/Gesten.h"
#include "drawing/TextSpeicher.h"
#include "model/Modell.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace vantrel {

class Leinwand : public QWidget {
    Q_OBJECT
public:
    explicit Leinwand(Modell& m, QWidget* parent = nullptr);
    ~Leinwand() override;

    // Switches the animated overlay label on or off (the toolbar's about
    // item) and shows the resting label at the current offset.
    void setzeOverlayAktiv(bool aktiv);
    bool overlayAktiv() const;

    // The overlay picture the canvas draws (the force plan canvas shows the same one).
    OverlayBild& overlay() { return overlay_; }
    QTimer& timer1() { return timer1_; }

    // One step of the overlay animation; the timer calls it every 200 ms.
    void Timer1_Action();

    // The gestures of this canvas.
    Leinwandeditor& editor() { return editor_; }
    // Shows the menus and windows of the node context menu. By default the
    // menu pops up over this canvas and the windows are those of the main
    // window the canvas lies in; null restores that.
    void setzeEditorfenster(Editorfenster* fenster);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Ends a claimed press whose release never reached the canvas (a menu
    // or message box took it).
    void beendeVerlorenenDruck(Qt::MouseButtons gedrueckt);


    Modell& m_;
    OverlayBild overlay_;
    TextSpeicher texte_;
    QTimer timer1_;
    QRandomGenerator zufall_;
    class Fenster;
    std::unique_ptr<Fenster> fenster_;
    Leinwandeditor editor_;
    bool druckAngenommen_ = false;
    Qt::MouseButton druckTaste_ = Qt::NoButton;
};

} // namespace vantrel

// The main canvas `Canvas1`: paints the scene and runs the overlay timer `Timer1`.
#pragma once

#include "drawing/Overlay.h"
#include "drawing/TextSpeicher.h"
#include "model/Modell.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

namespace vantrel {

class Leinwand : public QWidget {
    Q_OBJECT
public:
    explicit Leinwand(Modell& m, QWidget* parent = nullptr);

    // Switches the animated overlay label on or off (the toolbar's about
    // item) and shows the resting label at the current offset.
    void setzeOverlayAktiv(bool aktiv);
    bool overlayAktiv() const;

    // The overlay picture the canvas draws (the force plan canvas shows the same one).
    OverlayBild& overlay() { return overlay_; }
    QTimer& timer1() { return timer1_; }

    // One step of the overlay animation; the timer calls it every 200 ms.
    void Timer1_Action();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Modell& m_;
    OverlayBild overlay_;
    TextSpeicher texte_;
    QTimer timer1_;
    QRandomGenerator zufall_;
};

} // namespace vantrel

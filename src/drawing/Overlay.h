// The overlay label: the overlay text repeated in rows turned by 30 degrees,
// drawn faintly under the main canvas, and its animation step.
#pragma once

#include "model/Modell.h"

#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

namespace vantrel {

// The overlay text.
QString lolFake();

// The overlay pattern for a surface of `width` x `height`: copies of `text`,
// bold, size 14, turned by 30 degrees, in rows 200 apart (shifted by `posY`
// along the turned y axis) and columns 350 apart, on a transparent picture.
// The picture covers the surface (the part of it that is ever shown). No
// picture for a size that is not finite, below 0.25 or 8192 and above.
std::optional<QImage> lolFknbr(double width, double height, const QString& text, QColor colour,
                               double posY);

// The overlay picture the main canvas draws. Setting it (the "build") only
// records colour and offset; the text pattern is rendered once per surface
// size and text, and shifting and colouring it on drawing is cheap, so the
// animation does not render the pattern on every tick.
class OverlayBild {
public:
    bool vorhanden() const { return vorhanden_; }
    // Builds the picture: from now on it is drawn in `farbe` at offset `posY`.
    void setze(QColor farbe, double posY);
    void zuruecksetzen() { vorhanden_ = false; }
    QColor farbe() const { return farbe_; }
    double posY() const { return posY_; }

    // Draws the picture with its top-left corner at (0, 0) of the painter's
    // current coordinates, covering breite x hoehe. Nothing for a size out of
    // range. Never throws.
    void zeichne(QPainter& g, int breite, int hoehe);

    // How often the text pattern was rendered (for tests).
    int musterErzeugt() const { return musterErzeugt_; }

private:
    bool baueMuster(int breite, int hoehe);

    bool vorhanden_ = false;
    QColor farbe_ = QColor(0, 0, 0, 15);
    double posY_ = 0.0;

    QImage muster_;    // the pattern at offset 0, text opaque, with a margin for the shift
    QSize musterFuer_; // surface size it was made for
    QString musterText_;
    QImage gefaerbt_; // the pattern in farbe_
    QColor gefaerbtIn_;
    int musterErzeugt_ = 0;
};

// One tick of the overlay animation: moves m.watermarkPosY by 10 (wrapping to
// minus the canvas height above twice the height), picks a new random colour
// into m.watermarkColor and sets the picture to both. Never throws.
void Timer1_Action(Modell& m, OverlayBild& bild, int canvasHoehe, QRandomGenerator& zufall);

// The picture of the resting label: black, transparency 240, at m.watermarkPosY.
void BaueRuhendesOverlay(const Modell& m, OverlayBild& bild);

} // namespace vantrel

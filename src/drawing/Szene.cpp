#include "drawing/Szene.h"

#include <QPainter>

namespace vantrel {

void ZeichneAllesGrafisch(QPainter& g, Modell&, int breite, int hoehe)
{
    g.fillRect(0, 0, breite, hoehe, QColor(245, 245, 235));
}

void LadeZeichenFarben(Modell&) {}

} // namespace vantrel

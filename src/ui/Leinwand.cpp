#include "ui/Leinwand.h"

#include "drawing/Szene.h"

#include <QPainter>

namespace vantrel {

Leinwand::Leinwand(Modell& m, QWidget* parent)
    : QWidget(parent)
    , m_(m)
{
}

void Leinwand::setzeOverlayAktiv(bool aktiv) { overlayAktiv_ = aktiv; }
bool Leinwand::overlayAktiv() const { return overlayAktiv_; }

void Leinwand::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    ZeichneAllesGrafisch(g, m_, width(), height());
}

} // namespace vantrel

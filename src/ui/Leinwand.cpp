#include "ui/Leinwand.h"

#include "drawing/Szene.h"

#include <QPainter>

#include <algorithm>

namespace vantrel {

Leinwand::Leinwand(Modell& m, QWidget* parent)
    : QWidget(parent)
    , m_(m)
    , zufall_(QRandomGenerator::securelySeeded())
{
    setObjectName(QStringLiteral("Canvas1"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMinimumSize(1, 1);
    resize(1100, 416);

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(200);
    timer1_.setSingleShot(false);
    connect(&timer1_, &QTimer::timeout, this, &Leinwand::Timer1_Action);
}

void Leinwand::setzeOverlayAktiv(bool aktiv)
{
    if (aktiv)
        timer1_.start();
    else
        timer1_.stop();
    BaueRuhendesOverlay(m_, overlay_);
    update();
}

bool Leinwand::overlayAktiv() const
{
    return timer1_.isActive();
}

void Leinwand::Timer1_Action()
{
    try {
        vantrel::Timer1_Action(m_, overlay_, height(), zufall_);
        update();
    } catch (...) {
    }
}

void Leinwand::paintEvent(QPaintEvent*)
{
    try {
        if (width() <= 0 || height() <= 0)
            return;
        QPainter g(this);
        // Background, overlay and grid span the window the canvas lies in.
        const QWidget* fenster = window();
        const int breite = std::max(width(), fenster ? fenster->width() : width());
        const int hoehe = std::max(height(), fenster ? fenster->height() : height());
        ZeichneAllesGrafisch(g, m_, breite, hoehe, false, &overlay_, &texte_);
    } catch (...) {
    }
}

} // namespace vantrel

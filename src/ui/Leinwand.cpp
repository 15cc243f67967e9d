#include "ui/Leinwand.h"

#include "drawing/Szene.h"
#include "editor/KontextmenueQt.h"
#include "ui/VantrelFenster.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vantrel {

// The menu pops up over the canvas; the windows are the main window's.
class Leinwand::Fenster final : public Editorfenster {
public:
    explicit Fenster(Leinwand* w)
        : w_(w)
    {
    }
    const MenueEintrag* ZeigeKontextmenue(const MenueEintrag& wurzel, int x, int y) override
    {
        return ZeigeMenueAn(wurzel, w_, QPoint(x, y));
    }
    void ZeigeNeueKraftFenster() override
    {
        if (VantrelFenster* f = hauptfenster())
            f->ZeigeNeueKraftFenster();
    }
    void ZeigeKnotenBearbeitenFenster() override
    {
        if (VantrelFenster* f = hauptfenster())
            f->ZeigeKnotenBearbeitenFenster();
    }
    void ZeigeKräftePlan(Id knoten) override
    {
        if (VantrelFenster* f = hauptfenster())
            f->ZeigeKräftePlan(knoten);
    }

private:
    VantrelFenster* hauptfenster() const { return qobject_cast<VantrelFenster*>(w_->window()); }
    Leinwand* w_;
};

namespace {

// The modifier keys held now: those the event carries and those the
// keyboard reports at this moment.
Tasten TastenJetzt(Qt::KeyboardModifiers ereignis)
{
    const Qt::KeyboardModifiers jetzt = ereignis | QGuiApplication::queryKeyboardModifiers();
    Tasten t;
    t.shift = jetzt.testFlag(Qt::ShiftModifier);
    t.steuerung = jetzt.testFlag(Qt::ControlModifier);
    t.alt = jetzt.testFlag(Qt::AltModifier);
    return t;
}

int Ganz(double v)
{
    return static_cast<int>(std::floor(v));
}

} // namespace

Leinwand::Leinwand(Modell& m, QWidget* parent)
    : QWidget(parent)
    , m_(m)
    , zufall_(QRandomGenerator::securelySeeded())
    , fenster_(std::make_unique<Fenster>(this))
    , editor_(m, fenster_.get())
{
    setObjectName(QStringLiteral("Canvas1"));
    // A click gives the canvas the focus so that the space bar reaches it;
    // the tab key passes it by.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    // The contextual click is a press like any other here; no context menu
    // event goes on to the window.
    setContextMenuPolicy(Qt::PreventContextMenu);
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

Leinwand::~Leinwand() = default;

void Leinwand::setzeEditorfenster(Editorfenster* fenster)
{
    editor_.setzeFenster(fenster ? fenster : fenster_.get());
}

void Leinwand::beendeVerlorenenDruck(Qt::MouseButtons gedrueckt)
{
    if (druckAngenommen_ && !(gedrueckt & druckTaste_)) {
        druckAngenommen_ = false;
        druckTaste_ = Qt::NoButton;
        editor_.Canvas1_MouseUp(0, 0);
    }
}

void Leinwand::mousePressEvent(QMouseEvent* e)
{
    beendeVerlorenenDruck(e->buttons() & ~e->button());
    const bool kontext = e->button() == Qt::RightButton;
    if (druckAngenommen_ || (e->button() != Qt::LeftButton && !kontext)) {
        e->ignore();
        return;
    }
    const QPointF p = e->position();
    const bool angenommen = editor_.Canvas1_MouseDown(Ganz(p.x()), Ganz(p.y()), kontext);
    // The context menu has taken the mouse: its release does not come here.
    druckAngenommen_ = angenommen && !kontext;
    druckTaste_ = druckAngenommen_ ? e->button() : Qt::NoButton;
    e->setAccepted(angenommen);
}

void Leinwand::mouseMoveEvent(QMouseEvent* e)
{
    beendeVerlorenenDruck(e->buttons());
    const QPointF p = e->position();
    if (druckAngenommen_)
        editor_.Canvas1_MouseDrag(Ganz(p.x()), Ganz(p.y()), TastenJetzt(e->modifiers()));
    else if (e->buttons() == Qt::NoButton)
        editor_.Canvas1_MouseMove(Ganz(p.x()), Ganz(p.y()), TastenJetzt(e->modifiers()));
}

void Leinwand::mouseReleaseEvent(QMouseEvent* e)
{
    if (!druckAngenommen_ || e->button() != druckTaste_) {
        e->ignore();
        return;
    }
    druckAngenommen_ = false;
    druckTaste_ = Qt::NoButton;
    const QPointF p = e->position();
    editor_.Canvas1_MouseUp(Ganz(p.x()), Ganz(p.y()));
}

void Leinwand::wheelEvent(QWheelEvent* e)
{
    // Qt counts a turn away from the user as positive; the zoom takes that
    // direction as negative (zoom in). Only the sign counts. With Alt held
    // the system may deliver the wheel's turn on the horizontal axis: the
    // turn is that of whichever axis moved, the vertical one first.
    const int dx = e->angleDelta().x();
    const int dy = e->angleDelta().y() != 0 ? e->angleDelta().y() : dx;
    const QPointF p = e->position();
    const bool verbraucht = editor_.Canvas1_MouseWheel(Ganz(p.x()), Ganz(p.y()), dx > 0 ? -1 : (dx < 0 ? 1 : 0),
                                                       dy > 0 ? -1 : (dy < 0 ? 1 : 0), TastenJetzt(e->modifiers()));
    e->setAccepted(verbraucht);
}

void Leinwand::keyPressEvent(QKeyEvent* e)
{
    if (editor_.Canvas1_KeyDown(e->text(), width(), height()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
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

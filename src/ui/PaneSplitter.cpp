/*
 * Lets a thin bar between panes be dragged to resize the widgets registered on either side of it.
 * Controls before the bar grow or shrink with it, and controls after it shift and resize the
 * opposite way, so their far edge stays put. The bar's shape sets its orientation: narrower than
 * tall is a vertical bar dragged sideways, and wider than tall is a horizontal bar dragged up and
 * down. MovableControl reads and writes each widget's geometry, and a vanished widget reads as
 * zero and ignores writes. A press records the grab point, and each drag clamps the step by the
 * minimums and the parent's edges before moving everything and emitting SplitterMoved.
 * KorrigiereZiel applies similar limits to a planned layout.
 */
#include "ui/PaneSplitter.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace vantrel {

namespace {
// Clamps to ±1,000,000 before the cast so a 64-bit value cannot wrap; 3,000,000,000 becomes
// 1,000,000.
int alsInt(std::int64_t wert)
{
    return static_cast<int>(std::clamp<std::int64_t>(wert, -1000000, 1000000));
}
} // namespace

// --- MovableControl ------------------------------------------------------

MovableControl::MovableControl(QObject* objekt, std::int64_t mindestmass)
    : objekt_(objekt)
    , mindestmass_(std::max<std::int64_t>(0, mindestmass))
{
}

QWidget* MovableControl::widget() const
{
    // Null when the object is gone or is not a widget; the accessors below then read 0 and the
    // setters do nothing.
    return qobject_cast<QWidget*>(objekt_.data());
}

// The larger of the registered minimum (already at least 0) and the widget's own Qt minimum, its
// width for a vertical bar and its height for a horizontal one. Example: registered 50,
// minimumWidth 80, vertical bar gives 80.
std::int64_t MovableControl::mindestmass(bool senkrecht) const
{
    const QWidget* w = widget();
    const std::int64_t eigenes = w ? (senkrecht ? w->minimumWidth() : w->minimumHeight()) : 0;
    return std::max(mindestmass_, eigenes);
}

std::int64_t MovableControl::Left() const
{
    QWidget* w = widget();
    return w ? w->x() : 0;
}
std::int64_t MovableControl::Top() const
{
    QWidget* w = widget();
    return w ? w->y() : 0;
}
std::int64_t MovableControl::Width() const
{
    QWidget* w = widget();
    return w ? w->width() : 0;
}
std::int64_t MovableControl::Height() const
{
    QWidget* w = widget();
    return w ? w->height() : 0;
}
void MovableControl::setLeft(std::int64_t wert)
{
    if (QWidget* w = widget())
        w->move(alsInt(wert), w->y());
}
void MovableControl::setTop(std::int64_t wert)
{
    if (QWidget* w = widget())
        w->move(w->x(), alsInt(wert));
}
// A negative width or height is raised to 0 before the resize.
void MovableControl::setWidth(std::int64_t wert)
{
    if (QWidget* w = widget())
        w->resize(std::max(0, alsInt(wert)), w->height());
}
void MovableControl::setHeight(std::int64_t wert)
{
    if (QWidget* w = widget())
        w->resize(w->width(), std::max(0, alsInt(wert)));
}

// --- PaneSplitter ----------------------------------------------------------

PaneSplitter::PaneSplitter(QWidget* parent)
    : QWidget(parent)
{
    // 300 by 300 is square, so until the bar is resized a drag only emits SplitterMoved and moves
    // nothing.
    setGeometry(0, 0, 300, 300);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    setMouseTracking(false);
}

bool PaneSplitter::CheckControlObject(QObject* item)
{
    return item != nullptr && item->isWidgetType();
}

void PaneSplitter::AddControlBefore(QObject* item, std::int64_t minimum)
{
    if (!CheckControlObject(item))
        throw std::invalid_argument("The passed item is not a control or a container");
    before_.emplace_back(item, minimum);
    // MinBefore holds the largest minimum registered so far for this side, and the drag's refusal
    // test compares each control against it.
    MinBefore = std::max(MinBefore, minimum);
}

void PaneSplitter::AddControlAfter(QObject* item, std::int64_t minimum)
{
    if (!CheckControlObject(item))
        throw std::invalid_argument("The passed item is not a control or a container");
    after_.emplace_back(item, minimum);
    MinAfter = std::max(MinAfter, minimum);
}

bool PaneSplitter::Event_MouseDown(int x, int y)
{
    // Stored in the bar's own coordinates. The bar moves with each accepted step, so the grab
    // point stays under the cursor and each later offset from it is only the new movement.
    startX_ = x;
    startZ_ = y;
    return true;
}

bool PaneSplitter::Event_MouseDrag(int x, int y)
{
    const int w = width();
    const int h = height();
    bool senkrecht = false; // a vertical bar is dragged sideways
    std::int64_t d = 0;
    if (w < h) {
        senkrecht = true;
        d = x - startX_;
    } else if (h < w) {
        d = y - startZ_;
    } else {
        // A square bar has no direction, so nothing moves but listeners are still told.
        emit SplitterMoved();
        return true;
    }
    auto groesse = [senkrecht](const MovableControl& c) { return senkrecht ? c.Width() : c.Height(); };

    // A step towards a side is refused while a control there is at or below
    // that side's minimum.
    if (d < 0) {
        for (const MovableControl& c : before_)
            if (groesse(c) <= MinBefore)
                return false;
    } else if (d > 0) {
        for (const MovableControl& c : after_)
            if (groesse(c) <= MinAfter)
                return false;
    }

    // A step that passes is shortened so that no control shrinks below its
    // own minimum (never below zero) and the bar stays inside its parent.
    const std::int64_t wunsch = d;
    // Example: a vertical bar at x 10 is dragged by -30, with one before-control 100 wide and a
    // minimum of 80. The loop gives max(-30, -20) = -20, and the parent edge then gives max(-20,
    // -10) = -10.
    const std::int64_t pos = senkrecht ? this->x() : this->y();
    const std::int64_t dicke = senkrecht ? w : h;
    if (d < 0) {
        for (const MovableControl& c : before_)
            d = std::max(d, -(groesse(c) - c.mindestmass(senkrecht)));
        d = std::max(d, -pos);
        d = std::min<std::int64_t>(d, 0);
    } else if (d > 0) {
        for (const MovableControl& c : after_)
            d = std::min(d, groesse(c) - c.mindestmass(senkrecht));
        if (QWidget* p = parentWidget()) {
            const std::int64_t platz = senkrecht ? p->width() : p->height();
            // Keeps the bar's far edge inside the parent. With a parent 500 wide and a bar 6 wide
            // at 490, at most 4 is left.
            d = std::min(d, platz - dicke - pos);
        }
        d = std::max<std::int64_t>(d, 0);
    }
    // A wanted step cut to nothing counts as a refusal: nothing moves, no signal is sent, and the
    // result is false.
    if (wunsch != 0 && d == 0)
        return false;

    verschiebe(d, senkrecht);
    emit SplitterMoved();
    return true;
}

void PaneSplitter::verschiebe(std::int64_t d, bool senkrecht)
{
    // Before-controls keep their origin and change size. After-controls move by d and shrink by d,
    // so the bar's edges stay flush with both sides.
    for (MovableControl& c : before_) {
        if (senkrecht)
            c.setWidth(c.Width() + d);
        else
            c.setHeight(c.Height() + d);
    }
    for (MovableControl& c : after_) {
        if (senkrecht) {
            c.setLeft(c.Left() + d);
            c.setWidth(c.Width() - d);
        } else {
            c.setTop(c.Top() + d);
            c.setHeight(c.Height() - d);
        }
    }
    if (senkrecht)
        move(alsInt(x() + d), y());
    else
        move(x(), alsInt(y() + d));
}

// Works on a planned list of widgets and their rectangles for a parent of size eltern, without
// touching the live widgets. It does nothing when the bar is not in the list.
void PaneSplitter::KorrigiereZiel(std::vector<std::pair<QWidget*, QRect>>& ziel, QSize eltern) const
{
    auto finde = [&ziel](const QObject* o) -> QRect* {
        for (auto& [w, r] : ziel)
            if (w == o)
                return &r;
        return nullptr;
    };
    QRect* bar = finde(this);
    if (!bar)
        return;
    const bool senkrecht = bar->width() < bar->height();
    const int pos = senkrecht ? bar->x() : bar->y();
    const int dicke = senkrecht ? bar->width() : bar->height();
    const int platz = senkrecht ? eltern.width() : eltern.height();
    int d = 0;
    // Example: a parent 400 wide with a bar 6 wide at 398 gives d = -4, so the bar ends at 394.
    if (pos + dicke > platz)
        d = platz - dicke - pos;
    if (pos + d < 0)
        d = -pos;
    // Nor may a control before the bar end below its own minimum.
    for (const MovableControl& c : before_)
        if (QRect* r = finde(c.objekt())) {
            // Example: a width of 50 with d -4 and a minimum of 60 gives 46, so d rises by 14 to
            // 10.
            const int groesse = (senkrecht ? r->width() : r->height()) + d;
            const int minimum = static_cast<int>(c.mindestmass(senkrecht));
            if (groesse < minimum)
                d += minimum - groesse;
        }
    if (d == 0)
        return;
    for (const MovableControl& c : before_)
        if (QRect* r = finde(c.objekt())) {
            if (senkrecht)
                r->setWidth(r->width() + d);
            else
                r->setHeight(r->height() + d);
        }
    for (const MovableControl& c : after_)
        if (QRect* r = finde(c.objekt())) {
            if (senkrecht)
                r->setLeft(r->left() + d); // keeps the right edge
            else
                r->setTop(r->top() + d);   // keeps the bottom edge
        }
    if (senkrecht)
        bar->translate(d, 0);
    else
        bar->translate(0, d);
}

void PaneSplitter::Event_MouseEnter()
{
    // A vertical bar shows the horizontal resize cursor because it is dragged sideways; a square
    // bar gets the vertical one.
    setCursor(width() < height() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void PaneSplitter::Event_MouseExit()
{
    unsetCursor();
}

void PaneSplitter::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int w = width();
    const int h = height();
    const QColor hell(224, 224, 224);
    const QColor dunkel(160, 160, 160);
    auto linie = [&g](const QColor& farbe, int x1, int y1, int x2, int y2) {
        g.setPen(farbe);
        g.drawLine(x1, y1, x2, y2);
    };
    // Dark and light lines run across the top at y 1 and y 2. A 30-pixel grip of two light/dark
    // pairs follows, centred across the width and starting 3 pixels above the middle.
    linie(hell, 0, 2, w, 2);
    linie(dunkel, 0, 1, w, 1);
    const int gx = static_cast<int>((w - 30) * 0.5);
    const int gy = static_cast<int>(h * 0.5 - 3);
    linie(hell, gx, gy, gx + 30, gy);
    linie(dunkel, gx, gy + 1, gx + 30, gy + 1);
    linie(hell, gx, gy + 3, gx + 30, gy + 3);
    linie(dunkel, gx, gy + 4, gx + 30, gy + 4);
}

void PaneSplitter::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    Event_MouseDown(p.x(), p.y());
    e->accept();
}

void PaneSplitter::mouseMoveEvent(QMouseEvent* e)
{
    // Mouse tracking is off, so moves normally come only while a button is held; a move without
    // one is ignored.
    if (e->buttons() == Qt::NoButton)
        return;
    const QPoint p = e->position().toPoint();
    // The refusal result is dropped, and the event is accepted either way.
    Event_MouseDrag(p.x(), p.y());
    e->accept();
}

void PaneSplitter::enterEvent(QEnterEvent*)
{
    Event_MouseEnter();
}

void PaneSplitter::leaveEvent(QEvent*)
{
    Event_MouseExit();
}

} // namespace vantrel

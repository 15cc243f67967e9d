/*
 * Moves and stretches the anchored children whenever the area is resized. Each widget is shifted
 * or grown by the change in width and height since the previous arrangement, which letzte_
 * records. The splitter, when one is set, then corrects the targets so its bar stays inside. Only
 * after that are the targets applied.
 */
#include "ui/Inhaltsflaeche.h"

#include "ui/PaneSplitter.h"

#include <QResizeEvent>

namespace vantrel {

Inhaltsflaeche::Inhaltsflaeche(QSize entwurf, QWidget* parent)
    : QWidget(parent)
    , entwurf_(entwurf)
    , letzte_(entwurf)
{
    resize(entwurf);
}

void Inhaltsflaeche::verankere(QWidget* w, bool links, bool oben, bool rechts, bool unten)
{
    anker_.push_back({w, links, oben, rechts, unten});
}

void Inhaltsflaeche::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ordneAn();
}

void Inhaltsflaeche::ordneAn()
{
    const QSize jetzt = size();
    // Deltas are taken against the last arranged size, not the design size: growing from 400 to
    // 450 wide moves a right-anchored control 50 to the right once, and stretches a left-and-right
    // one by 50.
    const int dx = jetzt.width() - letzte_.width();
    const int dy = jetzt.height() - letzte_.height();
    if (dx == 0 && dy == 0)
        return;
    letzte_ = jetzt;

    std::vector<std::pair<QWidget*, QRect>> ziel;
    for (const Anker& a : anker_) {
        if (!a.w)
            continue;
        QRect r = a.w->geometry();
        int x = r.x(), y = r.y(), b = r.width(), h = r.height();
        if (a.links && a.rechts)
            b += dx;
        else if (a.rechts)
            x += dx;
        if (a.oben && a.unten)
            h += dy;
        else if (a.unten)
            y += dy;
        ziel.emplace_back(a.w.data(), QRect(x, y, b, h));
    }
    if (splitter_)
        splitter_->KorrigiereZiel(ziel, jetzt);
    // The splitter sees the raw targets; widths and heights below 0 are raised to 0 only as they
    // are set.
    for (auto& [w, r] : ziel)
        w->setGeometry(r.x(), r.y(), std::max(0, r.width()), std::max(0, r.height()));
}

} // namespace vantrel

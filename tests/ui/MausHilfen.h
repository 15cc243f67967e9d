// Mouse, wheel and menu helpers for the window tests of the canvas.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

namespace vantrel::test {

// Sends one mouse event with the given buttons and modifier keys.
inline void maus(QWidget* w, QEvent::Type typ, QPoint p, Qt::MouseButton knopf, Qt::MouseButtons gedrueckt,
                 Qt::KeyboardModifiers tasten = Qt::NoModifier)
{
    QMouseEvent e(typ, QPointF(p), w->mapToGlobal(QPointF(p)), knopf, gedrueckt, tasten);
    QApplication::sendEvent(w, &e);
}

inline void druecke(QWidget* w, QPoint p, Qt::MouseButton knopf = Qt::LeftButton)
{
    maus(w, QEvent::MouseButtonPress, p, knopf, knopf);
}
inline void ziehe(QWidget* w, QPoint p, Qt::KeyboardModifiers tasten = Qt::NoModifier)
{
    maus(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, tasten);
}
inline void lasse(QWidget* w, QPoint p, Qt::MouseButton knopf = Qt::LeftButton)
{
    maus(w, QEvent::MouseButtonRelease, p, knopf, Qt::NoButton);
}
inline void bewege(QWidget* w, QPoint p, Qt::KeyboardModifiers tasten = Qt::NoModifier)
{
    maus(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, tasten);
}
inline void klicke(QWidget* w, QPoint p)
{
    druecke(w, p);
    lasse(w, p);
}

// One wheel notch; positive `y` turns away from the user.
inline bool rad(QWidget* w, QPoint p, int y, Qt::KeyboardModifiers tasten = Qt::NoModifier)
{
    QWheelEvent e(QPointF(p), w->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, y), Qt::NoButton, tasten,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// Waits for the next pop-up menu and clicks the entries of a caption path in
// it and its sub-menus, as a user would; an empty path dismisses the menu.
// `beimOeffnen` runs once when the menu shows, with the menu.
class MenueWahl : public QObject {
public:
    explicit MenueWahl(QStringList pfad, std::function<void(QMenu*)> beimOeffnen = {})
        : pfad_(std::move(pfad))
        , beimOeffnen_(std::move(beimOeffnen))
    {
        uhr_.setInterval(10);
        connect(&uhr_, &QTimer::timeout, this, [this] { schritt(); });
        uhr_.start();
    }

    bool fertig = false;
    bool fehlt = false;       // an entry of the path was not found
    QStringList oberste;      // the top-level captions seen
    QStringList letzte;       // the captions of the last menu seen
    QPoint ort;               // where the menu showed, on the screen

private:
    void schritt()
    {
        QMenu* menue = erwartet_ ? erwartet_.data() : qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menue || !menue->isVisible())
            return;
        if (!erwartet_) {
            for (QAction* a : menue->actions())
                oberste << a->text();
            ort = menue->pos();
            if (beimOeffnen_)
                beimOeffnen_(menue);
        }
        letzte.clear();
        for (QAction* a : menue->actions())
            letzte << a->text();
        if (stufe_ >= pfad_.size()) {
            ende();
            return;
        }
        QAction* treffer = nullptr;
        for (QAction* a : menue->actions())
            if (a->text() == pfad_[stufe_])
                treffer = a;
        if (!treffer) {
            fehlt = true;
            ende();
            return;
        }
        ++stufe_;
        const QPoint mitte = menue->actionGeometry(treffer).center();
        if (treffer->menu()) {
            erwartet_ = treffer->menu();
            klicke(menue, mitte);
            if (!erwartet_->isVisible())
                menue->setActiveAction(treffer);
            return;
        }
        uhr_.stop();
        fertig = true;
        klicke(menue, mitte);
    }

    void ende()
    {
        uhr_.stop();
        fertig = true;
        while (QWidget* p = QApplication::activePopupWidget())
            p->close();
    }

    QStringList pfad_;
    std::function<void(QMenu*)> beimOeffnen_;
    QTimer uhr_;
    QPointer<QMenu> erwartet_;
    int stufe_ = 0;
};

} // namespace vantrel::test

// The pane splitter: a thin bar between two groups of neighbouring controls
// that the user drags to trade space between them.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

namespace vantrel {

// Reads and writes the position and size of the wrapped control. Anything
// that is not a widget reads 0 and ignores writes.
class MovableControl {
public:
    explicit MovableControl(QObject* objekt, std::int64_t mindestmass = 0);

    std::int64_t Left() const;
    std::int64_t Top() const;
    std::int64_t Width() const;
    std::int64_t Height() const;
    void setLeft(std::int64_t wert);
    void setTop(std::int64_t wert);
    void setWidth(std::int64_t wert);
    void setHeight(std::int64_t wert);

    QObject* objekt() const { return objekt_.data(); }
    // The size below which the drag never pushes this control: its
    // registered minimum or the control's own, at least 0.
    std::int64_t mindestmass(bool senkrecht) const;

private:
    QWidget* widget() const;
    QPointer<QObject> objekt_;
    std::int64_t mindestmass_ = 0;
};

class PaneSplitter : public QWidget {
    Q_OBJECT
public:
    explicit PaneSplitter(QWidget* parent = nullptr);

    // Registers a control before (above / left of) or after the bar. Throws
    // std::invalid_argument for anything that is not a control.
    void AddControlBefore(QObject* item, std::int64_t minimum);
    void AddControlAfter(QObject* item, std::int64_t minimum);

    std::int64_t MinBefore = 100;
    std::int64_t MinAfter = 100;

    const std::vector<MovableControl>& BeforeControls() const { return before_; }
    const std::vector<MovableControl>& AfterControls() const { return after_; }

    // The bar's own press and drag handling in its own coordinates. A drag
    // step returns true when it moved (or, for a zero step, passed).
    bool Event_MouseDown(int x, int y);
    bool Event_MouseDrag(int x, int y);
    void Event_MouseEnter();
    void Event_MouseExit();

    // Called with the planned frames of a parent resize: when the bar would
    // leave its parent, moves it back inside and trades the space with the
    // neighbours as a drag would, so no pane ends with a negative size.
    void KorrigiereZiel(std::vector<std::pair<QWidget*, QRect>>& ziel, QSize eltern) const;

    std::int64_t StartX() const { return startX_; }
    std::int64_t startZ() const { return startZ_; }

signals:
    void SplitterMoved();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    static bool CheckControlObject(QObject* item);
    void verschiebe(std::int64_t d, bool senkrecht);

    std::vector<MovableControl> before_;
    std::vector<MovableControl> after_;
    std::int64_t startX_ = 0;
    std::int64_t startZ_ = 0;
};

} // namespace vantrel

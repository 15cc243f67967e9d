// The content area of a window whose controls keep their distances to the
// edges they are anchored to when the area is resized.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vantrel {

class PaneSplitter;

class Inhaltsflaeche : public QWidget {
    Q_OBJECT
public:
    // `entwurf` is the size the controls' frames are designed for.
    explicit Inhaltsflaeche(QSize entwurf, QWidget* parent = nullptr);

    // Anchors a child to the given edges. Anchored to left and right it
    // stretches with the width, to the right alone it moves with the right
    // edge; likewise top and bottom.
    void verankere(QWidget* w, bool links, bool oben, bool rechts, bool unten);
    // The splitter whose bar has to stay inside the area.
    void setzeSplitter(PaneSplitter* s) { splitter_ = s; }

    QSize sizeHint() const override { return entwurf_; }

    // Moves the anchored controls for the area's current size.
    void ordneAn();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Anker {
        QPointer<QWidget> w;
        bool links, oben, rechts, unten;
    };
    QSize entwurf_;
    QSize letzte_;
    std::vector<Anker> anker_;
    QPointer<PaneSplitter> splitter_;
};

} // namespace vantrel

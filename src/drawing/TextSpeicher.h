// Label texts laid out once and kept between paints, so a repaint (a pan, a
// zoom step) does not lay out thousands of unchanged labels again; with them
// the pictures of the small shapes (see Stempel).
#pragma once

#include "drawing/Stempel.h"

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QStaticText>
#include <QString>

class QPainter;

namespace vantrel {

class TextSpeicher {
public:
    // Draws `text` in the painter's font and pen colour with the left end of
    // its baseline at `punkt`, like QPainter::drawText.
    void zeichne(QPainter& g, const QPointF& punkt, const QString& text);

    std::size_t groesse() const { return static_cast<std::size_t>(texte_.size()); }

    // The pictures of the small shapes drawn between the same paints.
    Stempel& stempel() { return stempel_; }

private:
    struct Eintrag {
        QStaticText text;
        double ascent = 0.0;
    };
    QHash<QString, Eintrag> texte_;
    QFont letzteSchrift_;
    QString praefix_;
    Stempel stempel_;
};

} // namespace vantrel

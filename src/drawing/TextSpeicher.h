// Label texts laid out once and kept between paints, so a repaint (a pan, a
// zoom step) does not lay out thousands of unchanged labels again; with them
// the pictures of the small shapes (see Stempel).
#pragma once

#include "drawing/Stempel.h"
#include "model/Modell.h"

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QStaticText>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace vantrel {

class TextSpeicher {
public:
    // Draws `text` in the painter's font and pen colour with the left end of
    // its baseline at `punkt`, like QPainter::drawText.
    void zeichne(QPainter& g, const QPointF& punkt, const QString& text);

    std::size_t groesse() const { return static_cast<std::size_t>(texte_.size()); }

    // The label of member `id` as StabBeschriftung writes it, built again
    // only when the member's name, force or length or a display option
    // changed since the last paint.
    const QString& stabText(const Modell& m, const Stab& stab, Id id, double laenge);

    // The pictures of the small shapes drawn between the same paints.
    Stempel& stempel() { return stempel_; }

private:
    struct Eintrag {
        QStaticText text;
        double ascent = 0.0;
    };
    QHash<QString, Eintrag> texte_;

    struct Anzeige {
        std::int64_t raster = 0;
        std::int64_t dezimalstellen = 0;
        bool wert = false, distanz = false, distanzUnberechnet = false, einheiten = false, ziehen = false;
        bool operator==(const Anzeige&) const = default;
    };
    struct StabEintrag {
        std::optional<QString> name;
        std::optional<double> kraft;
        std::optional<bool> nullStab;
        double laenge = 0.0;
        QString text;
    };
    Anzeige anzeige_;
    QHash<Id, StabEintrag> stabTexte_;
    QFont letzteSchrift_;
    QString praefix_;
    Stempel stempel_;
};

} // namespace vantrel

// Small shapes the scene draws thousands of times (member triangles, node
// circles), rasterised once into little pictures and then only copied onto
// the canvas. A picture is made for the shape at the same fraction of a
// pixel as on the canvas, so a copy shows what drawing the shape there
// shows: it saves the rasterising, not a pixel of the look.
#pragma once

#include <QColor>
#include <QHash>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <cstdint>

namespace vantrel {

class Stempel {
public:
    // Starts a paint on `g`. Stamps stand in for drawing only on a raster
    // device at pixel ratio 1 whose transform scales (by a positive factor)
    // and moves, nothing else, painted with source-over at full opacity; the
    // device may lie whole pixels away from the painter's coordinates.
    // The transform and the render hints must then stay the same until the
    // next call. Returns whether stamps are in use.
    bool beginne(QPainter& g);

    // Stamps off: every shape is drawn (to compare, or to rule them out).
    void erlaube(bool ja) { erlaubt_ = ja; }

    // Like g.fillPath of the triangle a -> b -> c -> a in `farbe`. False when
    // no stamp was used: the caller then draws the triangle itself.
    bool dreieck(QPainter& g, const QPointF& a, const QPointF& b, const QPointF& c, const QColor& farbe);

    // Like g.drawLine(a, b) with the pen `stift` (solid), then g.fillPath of
    // each of the `anzahl` triangles in `dreiecke` in `dreieckFarbe`: a
    // member with its force triangles. False when no stamp was used (also
    // for a member too long to be worth a picture).
    bool stab(QPainter& g, const QPointF& a, const QPointF& b, const QPen& stift, const std::array<QPointF, 3>* dreiecke,
              int anzahl, const QColor& dreieckFarbe);

    // Like g.fillPath of the ellipse in `kasten` in `fuellung`, then
    // g.strokePath of it with `rand`. False when no stamp was used.
    bool kreis(QPainter& g, const QRectF& kasten, const QColor& fuellung, const QPen& rand);

    std::size_t groesse() const
    {
        return static_cast<std::size_t>(dreiecke_.size() + kreise_.size() + staebe_.size());
    }

private:
    struct DreieckSchluessel {
        QRgb farbe;
        std::array<std::int32_t, 6> punkte; // in 1/64 pixel from the picture's corner
        bool operator==(const DreieckSchluessel&) const = default;
        friend std::size_t qHash(const DreieckSchluessel& s, std::size_t seed = 0) noexcept
        {
            return qHashMulti(seed, s.farbe, s.punkte[0], s.punkte[1], s.punkte[2], s.punkte[3], s.punkte[4],
                              s.punkte[5]);
        }
    };
    struct StabSchluessel {
        QRgb farbe;
        QRgb dreieckFarbe;
        double breite; // of the pen on the canvas
        int art;       // cap and join style
        int anzahl;    // of triangles
        std::array<std::int32_t, 16> punkte; // in 1/64 pixel from the picture's corner
        bool operator==(const StabSchluessel&) const = default;
        friend std::size_t qHash(const StabSchluessel& s, std::size_t seed = 0) noexcept
        {
            seed = qHashMulti(seed, s.farbe, s.dreieckFarbe, s.breite, s.art, s.anzahl);
            return qHashRange(s.punkte.begin(), s.punkte.end(), seed);
        }
    };
    struct KreisSchluessel {
        QRgb fuellung;
        QRgb rand;
        double randBreite;
        int randArt; // cap and join style
        double sx, sy;     // scale of the transform
        double w, h;       // size of the box in painter units
        std::int32_t fx, fy; // fraction of a pixel of the box's corner, in 1/64
        bool operator==(const KreisSchluessel&) const = default;
        friend std::size_t qHash(const KreisSchluessel& s, std::size_t seed = 0) noexcept
        {
            return qHashMulti(seed, s.fuellung, s.rand, s.randBreite, s.randArt, s.sx, s.sy, s.w, s.h, s.fx, s.fy);
        }
    };
    struct Bild {
        QImage bild;
    };

    bool platzFuerNeues();
    void kopiere(QPainter& g, const QImage& bild, const QPoint& ecke);

    bool erlaubt_ = true;
    bool aktiv_ = false;
    QTransform transform_;
    QPainter::RenderHints hinweise_;
    int neueInDiesemBild_ = 0;
    QHash<DreieckSchluessel, Bild> dreiecke_;
    QHash<KreisSchluessel, Bild> kreise_;
    QHash<StabSchluessel, Bild> staebe_;
};

} // namespace vantrel

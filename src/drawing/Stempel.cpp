/*
 * Caches small rasterised shapes as images and copies them onto the canvas instead of redrawing
 * them: filled triangles, outlined circles, and member lines with up to two triangles. beginne
 * must run at the start of each paint; it accepts only a raster painter at ratio 1 with a positive
 * axis-aligned scale, a whole-pixel device offset, SourceOver and full opacity. It then records
 * transform and hints. Each shape method maps its points to device pixels, rounds them to 1/64
 * pixel and keys its image by colour, style and positions relative to the image corner. A false
 * return means nothing was drawn.
 */
#include "drawing/Stempel.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// New pictures one paint may make; the shapes beyond are drawn directly, so
// a view where hardly a shape repeats costs little more than drawing.
constexpr int MaxNeueJeBild = 512;
// Pictures kept; more and the store starts afresh.
constexpr qsizetype MaxBilder = 8192;
// Edge of the largest picture, in pixels.
constexpr int MaxKante = 192;
// Beyond this the canvas coordinates are not turned into stamps.
constexpr double MaxKoordinate = 1.0e6;
// Pixels of the largest member picture: a longer member is drawn directly,
// which is then cheaper than copying its mostly empty picture.
constexpr std::int64_t MaxStabFlaeche = 64 * 64;

// A canvas coordinate in 1/64 pixel, as the rasteriser rounds it.
bool InSechzigstel(double wert, std::int64_t& ergebnis)
{
    // Non-finite values and coordinates beyond 1e6 are refused, which keeps value·64 far inside
    // int64.
    if (!std::isfinite(wert) || std::fabs(wert) > MaxKoordinate)
        return false;
    // llround rounds to the nearest 1/64: 10.3 pixels becomes 659.
    ergebnis = static_cast<std::int64_t>(std::llround(wert * 64.0));
    return true;
}

std::int64_t PixelUnter(std::int64_t sechzigstel)
{
    // Floor division by 64 for both signs: 63 gives 0, -1 gives -1, -64 gives -1, -65 gives -2.
    return sechzigstel >= 0 ? sechzigstel / 64 : -((-sechzigstel + 63) / 64);
}

} // namespace

bool Stempel::beginne(QPainter& g)
{
    // Each paint starts inactive with a fresh per-paint count, so a refused beginne turns off
    // every shape method until the next call.
    aktiv_ = false;
    neueInDiesemBild_ = 0;
    if (!erlaubt_)
        return false;
    const QPaintEngine* engine = g.paintEngine();
    const QPaintDevice* geraet = g.device();
    // Images are copied pixel for pixel, which matches direct drawing only on a raster device at
    // ratio 1.
    if (!engine || engine->type() != QPaintEngine::Raster || !geraet || geraet->devicePixelRatio() != 1.0)
        return false;
    const QTransform t = g.worldTransform();
    // Only translation and positive scale pass; rotation, shear or mirroring would change a
    // shape's pixels with its place. The negated tests also refuse NaN.
    if (t.type() > QTransform::TxScale || !(t.m11() > 0) || !(t.m22() > 0))
        return false;
    // The device may lie a whole number of pixels away (a widget inside its
    // window); stamps then keep their place and their fractions of a pixel.
    const QTransform d = g.deviceTransform();
    // The device offset beyond the world transform must be a whole number of pixels and the scales
    // must match, or the stamps' pixel fractions would differ from direct drawing.
    const double rx = d.dx() - t.dx();
    const double ry = d.dy() - t.dy();
    if (d.type() > QTransform::TxScale || d.m11() != t.m11() || d.m22() != t.m22()
        || !(std::fabs(rx - std::round(rx)) < 1e-9) || !(std::fabs(ry - std::round(ry)) < 1e-9))
        return false;
    // With another composition mode or opacity, copying an image would not match drawing the
    // shape.
    if (g.compositionMode() != QPainter::CompositionMode_SourceOver || g.opacity() != 1.0)
        return false;
    transform_ = t;
    hinweise_ = g.renderHints();
    aktiv_ = true;
    return true;
}

bool Stempel::platzFuerNeues()
{
    if (neueInDiesemBild_ >= MaxNeueJeBild)
        return false;
    // Once groesse() reaches MaxBilder, all three caches are emptied together before the new image
    // is counted.
    if (groesse() >= static_cast<std::size_t>(MaxBilder)) {
        dreiecke_.clear();
        kreise_.clear();
        staebe_.clear();
    }
    ++neueInDiesemBild_;
    return true;
}

void Stempel::kopiere(QPainter& g, const QImage& bild, const QPoint& ecke)
{
    // With an identity world transform the image lands on whole device pixels at ecke; transform_
    // is put back for the caller.
    g.setWorldTransform(QTransform());
    g.drawImage(ecke, bild);
    g.setWorldTransform(transform_);
}

bool Stempel::dreieck(QPainter& g, const QPointF& a, const QPointF& b, const QPointF& c, const QColor& farbe)
{
    // A transform or hint set changed since beginne would make cached images wrong, so the call
    // refuses.
    if (!aktiv_ || g.worldTransform() != transform_ || g.renderHints() != hinweise_)
        return false;
    std::int64_t q[6];
    const QPointF ecken[3] = {transform_.map(a), transform_.map(b), transform_.map(c)};
    for (int i = 0; i < 3; ++i)
        if (!InSechzigstel(ecken[i].x(), q[2 * i]) || !InSechzigstel(ecken[i].y(), q[2 * i + 1]))
            return false;
    const std::int64_t minX = std::min({q[0], q[2], q[4]});
    const std::int64_t maxX = std::max({q[0], q[2], q[4]});
    const std::int64_t minY = std::min({q[1], q[3], q[5]});
    const std::int64_t maxY = std::max({q[1], q[3], q[5]});
    // One pixel of room on every side for the smoothed edges.
    const std::int64_t eckeX = PixelUnter(minX) - 1;
    const std::int64_t eckeY = PixelUnter(minY) - 1;
    const std::int64_t breite = PixelUnter(maxX) + 2 - eckeX + 1;
    const std::int64_t hoehe = PixelUnter(maxY) + 2 - eckeY + 1;
    if (breite > MaxKante || hoehe > MaxKante)
        return false;

    DreieckSchluessel s;
    s.farbe = farbe.rgba();
    for (int i = 0; i < 3; ++i) {
        // Key points are relative to the image corner, so the same triangle moved by whole pixels
        // reuses its entry, while another fraction of a pixel makes a new one.
        s.punkte[2 * i] = static_cast<std::int32_t>(q[2 * i] - 64 * eckeX);
        s.punkte[2 * i + 1] = static_cast<std::int32_t>(q[2 * i + 1] - 64 * eckeY);
    }
    auto it = dreiecke_.constFind(s);
    if (it == dreiecke_.constEnd()) {
        if (!platzFuerNeues())
            return false;
        Bild neu;
        neu.bild = QImage(static_cast<int>(breite), static_cast<int>(hoehe), QImage::Format_ARGB32_Premultiplied);
        if (neu.bild.isNull())
            return false;
        neu.bild.fill(Qt::transparent);
        {
            QPainter p(&neu.bild);
            // The picture uses the canvas's hints, so its edges are smoothed as direct drawing
            // would smooth them.
            p.setRenderHints(hinweise_);
            // The corners lie on 1/64 pixel, where the canvas would round them.
            QPainterPath pfad;
            pfad.moveTo(s.punkte[0] / 64.0, s.punkte[1] / 64.0);
            pfad.lineTo(s.punkte[2] / 64.0, s.punkte[3] / 64.0);
            pfad.lineTo(s.punkte[4] / 64.0, s.punkte[5] / 64.0);
            pfad.lineTo(s.punkte[0] / 64.0, s.punkte[1] / 64.0);
            p.fillPath(pfad, QBrush(farbe));
        }
        it = dreiecke_.insert(s, neu);
    }
    kopiere(g, it->bild, QPoint(static_cast<int>(eckeX), static_cast<int>(eckeY)));
    return true;
}

bool Stempel::kreis(QPainter& g, const QRectF& kasten, const QColor& fuellung, const QPen& rand)
{
    if (!aktiv_ || g.worldTransform() != transform_ || g.renderHints() != hinweise_)
        return false;
    // Only a solid pen with a solid brush is stamped; isValid refuses boxes with zero or negative
    // width or height.
    if (rand.style() != Qt::SolidLine || rand.brush().style() != Qt::SolidPattern || !kasten.isValid())
        return false;
    const double sx = transform_.m11();
    const double sy = transform_.m22();
    const QPointF ecke = transform_.map(kasten.topLeft());
    std::int64_t qx = 0;
    std::int64_t qy = 0;
    if (!InSechzigstel(ecke.x(), qx) || !InSechzigstel(ecke.y(), qy))
        return false;
    // A cosmetic pen is measured in device pixels, at least 1; any other pen is scaled by the
    // larger of the two axis scales.
    const double stift = rand.isCosmetic() ? std::max(rand.widthF(), 1.0) : rand.widthF() * std::max(sx, sy);
    // The margin is half the pen rounded up plus 2 pixels for smoothed edges.
    const int rand_ = static_cast<int>(std::ceil(stift / 2)) + 2;
    const double w = kasten.width() * sx;
    const double h = kasten.height() * sy;
    if (!std::isfinite(w) || !std::isfinite(h) || w + 2 * rand_ + 2 > MaxKante || h + 2 * rand_ + 2 > MaxKante)
        return false;

    const std::int64_t pixelX = PixelUnter(qx);
    const std::int64_t pixelY = PixelUnter(qy);
    KreisSchluessel s;
    s.fuellung = fuellung.rgba();
    s.rand = rand.color().rgba();
    s.randBreite = rand.widthF();
    // Cap style, join style and the cosmetic flag are packed into one int so that one field of the
    // key compares them all.
    s.randArt = int(rand.capStyle()) | (int(rand.joinStyle()) << 8) | (rand.isCosmetic() ? 1 << 16 : 0);
    s.sx = sx;
    s.sy = sy;
    s.w = kasten.width();
    s.h = kasten.height();
    // Only the top-left corner's fraction within its pixel enters the key: 10.3 pixels gives pixel
    // 10 and fx 19.
    s.fx = static_cast<std::int32_t>(qx - 64 * pixelX);
    s.fy = static_cast<std::int32_t>(qy - 64 * pixelY);

    auto it = kreise_.constFind(s);
    if (it == kreise_.constEnd()) {
        if (!platzFuerNeues())
            return false;
        Bild neu;
        neu.bild = QImage(static_cast<int>(std::ceil(w)) + 2 * rand_ + 2, static_cast<int>(std::ceil(h)) + 2 * rand_ + 2,
                          QImage::Format_ARGB32_Premultiplied);
        if (neu.bild.isNull())
            return false;
        neu.bild.fill(Qt::transparent);
        {
            QPainter p(&neu.bild);
            p.setRenderHints(hinweise_);
            // The ellipse is drawn scaled, moved in by the margin plus the corner's fraction, so
            // copying to pixel minus margin puts it where direct drawing would.
            p.setTransform(QTransform(sx, 0, 0, sy, rand_ + s.fx / 64.0, rand_ + s.fy / 64.0));
            QPainterPath pfad;
            pfad.addEllipse(QRectF(0, 0, kasten.width(), kasten.height()));
            p.fillPath(pfad, fuellung);
            p.strokePath(pfad, rand);
        }
        it = kreise_.insert(s, neu);
    }
    kopiere(g, it->bild, QPoint(static_cast<int>(pixelX) - rand_, static_cast<int>(pixelY) - rand_));
    return true;
}

bool Stempel::stab(QPainter& g, const QPointF& a, const QPointF& b, const QPen& stift,
                   const std::array<QPointF, 3>* dreiecke, int anzahl, const QColor& dreieckFarbe)
{
    // At most two triangles fit into the 8 points and 16 coordinates below.
    if (!aktiv_ || anzahl < 0 || anzahl > 2 || g.worldTransform() != transform_ || g.renderHints() != hinweise_)
        return false;
    // The pen is drawn on the picture in canvas pixels: only for a transform
    // that scales both ways alike.
    if (transform_.m11() != transform_.m22() || stift.isCosmetic() || stift.style() != Qt::SolidLine
        || stift.brush().style() != Qt::SolidPattern)
        return false;
    // The stroke width in canvas pixels; zero, NaN or more than 16 pixels is refused.
    const double breite = stift.widthF() * transform_.m11();
    if (!(breite > 0) || breite > 16)
        return false;

    QPointF punkte[8];
    punkte[0] = transform_.map(a);
    punkte[1] = transform_.map(b);
    for (int i = 0; i < anzahl; ++i)
        for (int j = 0; j < 3; ++j)
            punkte[2 + 3 * i + j] = transform_.map(dreiecke[i][j]);
    const int n = 2 + 3 * anzahl;
    std::int64_t q[16];
    for (int i = 0; i < n; ++i)
        if (!InSechzigstel(punkte[i].x(), q[2 * i]) || !InSechzigstel(punkte[i].y(), q[2 * i + 1]))
            return false;
    std::int64_t minX = q[0], maxX = q[0], minY = q[1], maxY = q[1];
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, q[2 * i]);
        maxX = std::max(maxX, q[2 * i]);
        minY = std::min(minY, q[2 * i + 1]);
        maxY = std::max(maxY, q[2 * i + 1]);
    }
    // Room for the pen's half width with its square ends and the smoothed edges.
    const std::int64_t rand = static_cast<std::int64_t>(std::ceil(breite * 0.75)) + 2;
    const std::int64_t eckeX = PixelUnter(minX) - rand;
    const std::int64_t eckeY = PixelUnter(minY) - rand;
    const std::int64_t w = PixelUnter(maxX) + rand + 1 - eckeX;
    const std::int64_t h = PixelUnter(maxY) + rand + 1 - eckeY;
    // Besides the edge limit, the area must stay within 64·64 = 4096 pixels: 60 x 60 passes, 70 x
    // 60 does not.
    if (w > MaxKante || h > MaxKante || w * h > MaxStabFlaeche)
        return false;

    StabSchluessel s;
    s.farbe = stift.color().rgba();
    // The triangle colour enters the key only when triangles are drawn, so lines without triangles
    // share entries whatever colour is passed.
    s.dreieckFarbe = anzahl > 0 ? dreieckFarbe.rgba() : 0;
    s.breite = breite;
    s.art = int(stift.capStyle()) | (int(stift.joinStyle()) << 8);
    s.anzahl = anzahl;
    // Unused point slots are zeroed so that keys with fewer triangles compare equal.
    s.punkte.fill(0);
    for (int i = 0; i < n; ++i) {
        s.punkte[2 * i] = static_cast<std::int32_t>(q[2 * i] - 64 * eckeX);
        s.punkte[2 * i + 1] = static_cast<std::int32_t>(q[2 * i + 1] - 64 * eckeY);
    }
    auto it = staebe_.constFind(s);
    if (it == staebe_.constEnd()) {
        if (!platzFuerNeues())
            return false;
        Bild neu;
        neu.bild = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
        if (neu.bild.isNull())
            return false;
        neu.bild.fill(Qt::transparent);
        {
            QPainter p(&neu.bild);
            p.setRenderHints(hinweise_);
            auto punkt = [&](int i) { return QPointF(s.punkte[2 * i] / 64.0, s.punkte[2 * i + 1] / 64.0); };
            QPen pixelStift = stift;
            // The picture's painter has no transform, so the pen gets the width already scaled to
            // canvas pixels.
            pixelStift.setWidthF(breite);
            p.setPen(pixelStift);
            p.drawLine(punkt(0), punkt(1));
            for (int i = 0; i < anzahl; ++i) {
                QPainterPath pfad;
                pfad.moveTo(punkt(2 + 3 * i));
                pfad.lineTo(punkt(3 + 3 * i));
                pfad.lineTo(punkt(4 + 3 * i));
                pfad.lineTo(punkt(2 + 3 * i));
                p.fillPath(pfad, QBrush(dreieckFarbe));
            }
        }
        it = staebe_.insert(s, neu);
    }
    kopiere(g, it->bild, QPoint(static_cast<int>(eckeX), static_cast<int>(eckeY)));
    return true;
}

} // namespace vantrel

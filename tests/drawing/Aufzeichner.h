// A paint device that records what a painter draws: lines, filled and
// stroked paths, rectangles and texts, each in device coordinates with the
// pen and brush in force. Lets the tests check the drawing calls themselves,
// independent of rasterising and fonts.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTextItem>
#include <QTransform>

#include <climits>
#include <cmath>
#include <vector>

namespace vantrel::test {

struct AufgezeichneteLinie {
    QLineF linie;      // device coordinates
    QLineF roh;        // painter coordinates
    QColor farbe;
    double breite = 0; // pen width in painter units
};

struct AufgezeichneterPfad {
    QPainterPath pfad; // device coordinates
    QPainterPath roh;  // painter coordinates
    bool gefuellt = false;
    bool umrandet = false;
    QColor fuellFarbe;
    QColor randFarbe;
};

struct AufgezeichneterText {
    QString text;
    QPointF punkt;     // device coordinates of the baseline's left end
    QPointF roh;       // painter coordinates
    QColor farbe;
    double drehung = 0; // degrees of the painter's rotation
    double pixelGroesse = 0;
    bool fett = false;
};

struct AufgezeichnetesRechteck {
    QRectF rechteck; // device coordinates (bounding box)
    QColor farbe;
};

// Reporting AllFeatures means QPainter does not emulate any feature; it passes primitives here
// untransformed and hands over the transform through updateState.
class AufzeichnungsEngine : public QPaintEngine {
public:
    AufzeichnungsEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts marked dirty are copied, so each record uses the state that was last set.
    // Text records take their font from the text item, not from font_.
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & DirtyTransform)
            transform_ = s.transform();
        if (s.state() & DirtyPen)
            pen_ = s.pen();
        if (s.state() & DirtyBrush)
            brush_ = s.brush();
        if (s.state() & DirtyFont)
            font_ = s.font();
    }

    void drawLines(const QLineF* linien, int anzahl) override
    {
        for (int i = 0; i < anzahl; ++i)
            lines.push_back({transform_.map(linien[i]), linien[i], pen_.color(), pen_.widthF()});
    }
    // Integer lines are converted to QLineF, so both overloads produce identical records.
    void drawLines(const QLine* linien, int anzahl) override
    {
        for (int i = 0; i < anzahl; ++i) {
            const QLineF l(linien[i]);
            lines.push_back({transform_.map(l), l, pen_.color(), pen_.widthF()});
        }
    }
    // The flags come from the pen and brush styles, but both colours are recorded even when that
    // style is none.
    void drawPath(const QPainterPath& pfad) override
    {
        AufgezeichneterPfad p;
        p.pfad = transform_.map(pfad);
        p.roh = pfad;
        p.gefuellt = brush_.style() != Qt::NoBrush;
        p.umrandet = pen_.style() != Qt::NoPen;
        p.fuellFarbe = brush_.color();
        p.randFarbe = pen_.color();
        paths.push_back(p);
    }
    // Polygons are recorded as closed paths in paths, not in lines; punkte[0] is read
    // unconditionally, so at least one point is expected.
    void drawPolygon(const QPointF* punkte, int anzahl, PolygonDrawMode) override
    {
        QPainterPath pfad;
        pfad.moveTo(punkte[0]);
        for (int i = 1; i < anzahl; ++i)
            pfad.lineTo(punkte[i]);
        pfad.closeSubpath();
        drawPath(pfad);
    }
    // mapRect yields the bounding box, so a rotated rectangle is recorded axis-aligned, and only
    // the brush colour is kept.
    void drawRects(const QRectF* r, int anzahl) override
    {
        for (int i = 0; i < anzahl; ++i)
            rects.push_back({transform_.mapRect(r[i]), brush_.color()});
    }
    void drawRects(const QRect* r, int anzahl) override
    {
        for (int i = 0; i < anzahl; ++i)
            rects.push_back({transform_.mapRect(QRectF(r[i])), brush_.color()});
    }
    // Ellipses are recorded as paths as well.
    void drawEllipse(const QRectF& r) override
    {
        QPainterPath pfad;
        pfad.addEllipse(r);
        drawPath(pfad);
    }
    // The rotation is read from the transform's first column; a 90° rotation gives m11 = 0 and m12
    // = 1, so atan2 returns 90. pixelSize is -1 when the font was set in points.
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        AufgezeichneterText t;
        t.text = ti.text();
        t.punkt = transform_.map(p);
        t.roh = p;
        t.farbe = pen_.color();
        t.drehung = std::atan2(transform_.m12(), transform_.m11()) * 180.0 / M_PI;
        t.pixelGroesse = ti.font().pixelSize();
        t.fett = ti.font().bold();
        texts.push_back(t);
    }
    // Images are only counted, not recorded.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++images; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++images; }

    std::vector<AufgezeichneteLinie> lines;
    std::vector<AufgezeichneterPfad> paths;
    std::vector<AufgezeichneterText> texts;
    std::vector<AufgezeichnetesRechteck> rects;
    int images = 0;

private:
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
};

class Aufzeichner : public QPaintDevice {
public:
    Aufzeichner(int breite = 1100, int hoehe = 700)
        : breite_(breite)
        , hoehe_(hoehe)
    {
    }
    // All painters on this device share the one engine, so recordings accumulate across paint
    // sessions; e() reads them back.
    QPaintEngine* paintEngine() const override { return &engine_; }
    AufzeichnungsEngine& e() { return engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return breite_;
        case PdmHeight:
            return hoehe_;
        // Millimetres are derived at 96 dpi (25.4/96 = 254/960) with integer division, so the
        // default 1100 × 700 gives 291 × 185 mm.
        case PdmWidthMM:
            return breite_ * 254 / 960;
        case PdmHeightMM:
            return hoehe_ * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    int breite_;
    int hoehe_;
    // mutable because paintEngine() is const but has to return a non-const engine.
    mutable AufzeichnungsEngine engine_;
};

} // namespace vantrel::test

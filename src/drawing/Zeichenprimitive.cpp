/*
 * Implements the drawing primitives the scene calls. Colour and pen-width setters skip setPen when
 * nothing changes, and fills use the pen colour as a plain brush. A support symbol is drawn in the
 * bottom orientation and rotated around its node; its reaction arrows are placed afterwards,
 * unrotated, by a switch on the orientation. BerechneVermassung computes the dimension ticks and
 * texts, and ZeichneVermassung lays out their labels, stacking overlapping ones into rows or
 * columns through Reihen.
 */
#include "drawing/Zeichenprimitive.h"

#include "drawing/Beschriftung.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

namespace vantrel {

namespace {

// Clamps a colour channel into 0..255; 300 becomes 255 and -5 becomes 0.
int Kanal(int wert)
{
    return std::clamp(wert, 0, 255);
}

int Abschneiden(double wert)
{
    if (!std::isfinite(wert))
        return 0;
    if (wert > 1e6)
        return 1000000;
    if (wert < -1e6)
        return -1000000;
    return static_cast<int>(std::trunc(wert));
}

void FuellePfad(QPainter& g, const QPainterPath& pfad)
{
    // A brush built from the pen colour, so the painter's own brush is left untouched.
    g.fillPath(pfad, QBrush(g.pen().color()));
}

void FuelleOval(QPainter& g, const QRectF& kasten)
{
    QPainterPath pfad;
    pfad.addEllipse(kasten);
    FuellePfad(g, pfad);
}

void UmrandeOval(QPainter& g, const QRectF& kasten)
{
    QPainterPath pfad;
    pfad.addEllipse(kasten);
    g.strokePath(pfad, g.pen());
}

} // namespace

// vorschub_ has one slot for each code below 0x2100, which covers both plain ranges (the highest
// is 0x2089); -1 marks a slot not yet measured.
TextBreiten::TextBreiten(const QFont& schrift)
    : fm_(schrift)
    , hoehe_(fm_.height())
    , vorschub_(0x2100, -1.0)
{
}

double TextBreiten::von(const QString& text)
{
    double w = 0;
    // A single character outside the plain ranges makes the whole text be measured in one call,
    // discarding the partial sum.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Plain Latin letters, digits and signs, and the subscript digits.
        const bool einfach = (u >= 0x20 && u < 0x300) || (u >= 0x2080 && u <= 0x2089);
        if (!einfach)
            return fm_.horizontalAdvance(text);
        // einfach guarantees u < 0x2100, so the index stays inside vorschub_.
        double& v = vorschub_[u];
        if (v < 0)
            v = fm_.horizontalAdvance(c);
        w += v;
    }
    return w;
}

QColor ZuQColor(const Farbe& f)
{
    return QColor(Kanal(f.r), Kanal(f.g), Kanal(f.b), Kanal(f.a));
}

Farbe HoleFarbe(const Modell& m, const QString& name, Farbe standard)
{
    // Without a loaded table every name falls back to its default.
    if (!m.ZeichenFarben)
        return standard;
    return m.ZeichenFarben->hole(name, standard);
}

Farbe ZeichneDunklereFarbe(const Farbe& farbe, double anteil)
{
    // For anteil 0.25 and the colour (200, 100, 40), k is 0.75, which gives (150, 75, 30) at alpha
    // 255; an anteil above 1 makes the channels negative, and Kanal turns them into 0.
    const double k = 1.0 - anteil;
    return Farbe{Kanal(Abschneiden(farbe.r * k)), Kanal(Abschneiden(farbe.g * k)),
                 Kanal(Abschneiden(farbe.b * k)), 255};
}

int LagerCode(const QString& support)
{
    static const char* const arten[] = {"festlager_links", "festlager_rechts", "festlager_oben",
                                        "festlager_unten", "loslager_links",   "loslager_rechts",
                                        "loslager_oben",   "loslager_unten"};
    // The list position gives the code: "Loslager_Oben" matches index 6 and returns 7.
    for (int i = 0; i < 8; ++i)
        if (support.compare(QLatin1String(arten[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

void FuelleHintergrund(QPainter& g, const QRectF& flaeche, const QColor& hintergrund)
{
    // A see-through colour is first laid over an opaque base. Otherwise it would blend with
    // whatever pixels are already there.
    if (hintergrund.alpha() < 255) {
        QColor grund = g.background().color();
        grund.setAlpha(255);
        g.save();
        // Source mode writes the base colour directly instead of blending it with the old pixels.
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.fillRect(flaeche, grund);
        g.restore();
    }
    g.fillRect(flaeche, hintergrund);
}

void SetzeZeichenfarbe(QPainter& g, const QColor& farbe)
{
    if (g.pen().color() == farbe)
        return;
    QPen stift = g.pen();
    stift.setColor(farbe);
    g.setPen(stift);
}

void SetzeStiftbreite(QPainter& g, double breite)
{
    if (g.pen().widthF() == breite)
        return;
    QPen stift = g.pen();
    stift.setWidthF(breite);
    g.setPen(stift);
}

double Stiftbreite(const QPainter& g)
{
    return g.pen().widthF();
}

void SetzeSchrift(QPainter& g, int groesse, bool fett)
{
    QFont schrift = g.font();
    if (schrift.pixelSize() != groesse)
        schrift.setPixelSize(groesse);
    if (schrift.bold() != fett)
        schrift.setBold(fett);
    // setFont is called even when neither size nor weight changed.
    g.setFont(schrift);
}

void ZeichnePfeil(QPainter& g, double x1, double z1, double x2, double z2, double kopfLaenge,
                  double kopfWinkel)
{
    // The shaft ends kopfLaenge before the tip along the tail-to-tip direction, so it stops where
    // the head begins. Arrow (0,0)→(100,0), head 17, pen 2: the line runs from (-1,-1) to (82,-1).
    const double a = std::atan2(z2 - z1, x2 - x1);
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double p = Stiftbreite(g);
    g.drawLine(QPointF(x1 - p / 2, z1 - p / 2),
               QPointF(x2 - kopfLaenge * ca - p / 2, z2 - kopfLaenge * sa - p / 2));
    // Each head edge leaves the axis at half the opening angle; 0.5 gives 0.25 rad on each side.
    const double h = kopfWinkel * 0.5;
    QPainterPath kopf;
    kopf.moveTo(x2, z2);
    kopf.lineTo(x2 - kopfLaenge * std::cos(a + h), z2 - kopfLaenge * std::sin(a + h));
    kopf.lineTo(x2 - kopfLaenge * std::cos(a - h), z2 - kopfLaenge * std::sin(a - h));
    kopf.closeSubpath();
    FuellePfad(g, kopf);
}

std::array<QPointF, 3> StabDreieckEcken(double x, double z, double winkel, double groesse, bool umkehren,
                                        double abstand, double stift)
{
    const double a = umkehren ? winkel + Modell::PI : winkel;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double w = stift;
    // The base centre is shifted by half the pen in both x and z, then by abstand along the
    // direction.
    const QPointF basis(x + w / 2 + abstand * ca, z + w / 2 + abstand * sa);
    const QPointF spitze = basis + groesse * QPointF(ca, sa);
    const double h = groesse / 2;
    // Both base corners lie half of groesse to either side of the base centre, at right angles to
    // the direction. At (0,0), winkel 0, groesse 10, with no gap and no pen, the corners are: tip
    // (10,0), then (0,-5) and (0,5).
    const QPointF ecke1 = basis - h * QPointF(std::cos(a + Modell::PI * 0.5), std::sin(a + Modell::PI * 0.5));
    const QPointF ecke2 =
        basis - h * QPointF(std::cos(a + Modell::PI * (-0.5)), std::sin(a + Modell::PI * (-0.5)));
    return {spitze, ecke1, ecke2};
}

void ZeichneStabDreieck(QPainter& g, double x, double z, double winkel, double groesse, bool umkehren,
                        double abstand)
{
    const auto ecken = StabDreieckEcken(x, z, winkel, groesse, umkehren, abstand, Stiftbreite(g));
    QPainterPath pfad;
    pfad.moveTo(ecken[0]);
    pfad.lineTo(ecken[1]);
    pfad.lineTo(ecken[2]);
    pfad.lineTo(ecken[0]);
    FuellePfad(g, pfad);
}

// ---------------------------------------------------------------------------
// Supports

namespace {

// The hatching below the ground line at v_g (offsets from the node).
void ZeichneSchraffur(QPainter& g, double x, double z, double vg)
{
    // The hatch band reaches from -30 to 30 across and 15 down from vg. Each stroke is 15 long at
    // 135°, so du is about -10.6, dv about 10.6, and the slope is -1.
    const double L = -30.0;
    const double R = 30.0;
    const double winkel = Modell::PI * 135.0 / 180.0;
    const double du = 15.0 * std::cos(winkel);
    const double dv = 15.0 * std::sin(winkel);
    const double a = std::fabs(du);
    const double steigung = dv / du; // dv per du along the stroke
    SetzeStiftbreite(g, 1);

    // Strokes start far left of L, so those entering the band through its left edge are drawn too;
    // they are spaced 8 units apart.
    for (double s = L - (R - L + 2) - a; s <= R + a; s += 8.0) {
        const double stift = Stiftbreite(g);
        QPointF P(s, vg);
        QPointF Q(s + du, vg + dv);
        auto aufU = [&](QPointF& pt, double u) {
            pt.setY(pt.y() + (u - pt.x()) * steigung);
            pt.setX(u);
        };
        auto aufV = [&](QPointF& pt, double v) {
            pt.setX(pt.x() + (v - pt.y()) / steigung);
            pt.setY(v);
        };
        // Each end is first slid along the stroke onto the left or right edge, then onto the top
        // or bottom edge of the band.
        for (QPointF* pt : {&P, &Q}) {
            if (pt->x() < L)
                aufU(*pt, L + 0.5);
            else if (pt->x() > R + stift)
                aufU(*pt, R + 0.5);
        }
        for (QPointF* pt : {&P, &Q}) {
            if (pt->y() < vg)
                aufV(*pt, vg + 0.5);
            else if (pt->y() > vg + 15)
                aufV(*pt, vg + 14.5);
        }
        auto imBand = [&](const QPointF& pt) {
            return pt.x() >= L && pt.x() <= R + stift && pt.y() >= vg && pt.y() <= vg + 15;
        };
        // A stroke whose clipped ends both still lie outside the band misses it and is not drawn.
        if (imBand(P) || imBand(Q))
            g.drawLine(QPointF(x + P.x(), z + P.y()), QPointF(x + Q.x(), z + Q.y()));
    }
}

} // namespace

void ZeichneLager(QPainter& g, const Modell& m, double x, double z, int lagerCode, double reactionX,
                  double reactionZ, double, double)
{
    // An unknown code returns before the font is changed, so the painter stays exactly as it was.
    if (lagerCode < 1 || lagerCode > 8)
        return;
    SetzeSchrift(g, 12, false);
    const bool rolle = lagerCode >= 5;
    const double d = rolle ? 40.0 : 30.0;
    const Farbe randStandard = FarbeRGBT(66, 73, 73, 0);

    g.save();
    // Roller codes map onto the same four orientations by subtracting 4. Code 6 gives basis 2,
    // which is rotated -90°; basis 4 (bottom) is drawn unrotated.
    const int basis = rolle ? lagerCode - 4 : lagerCode;
    if (basis != 4) {
        double grad = 0.0;
        if (basis == 1)
            grad = 90.0;
        else if (basis == 2)
            grad = -90.0;
        else
            grad = 180.0;
        // Translating to the node, rotating and translating back makes the node the pivot of the
        // rotation.
        g.translate(x, z);
        g.rotate(grad);
        g.translate(-x, -z);
    }

    // Triangle, apex at the node.
    QPainterPath dreieck;
    dreieck.moveTo(x, z);
    dreieck.lineTo(x - 15, z + 30);
    dreieck.lineTo(x + 15, z + 30);
    dreieck.closeSubpath();
    SetzeZeichenfarbe(g, ZuQColor(HoleFarbe(m, QStringLiteral("LagerFüllung"), FarbeRGBT(149, 165, 166, 0))));
    FuellePfad(g, dreieck);
    SetzeZeichenfarbe(g, ZuQColor(HoleFarbe(m, QStringLiteral("LagerRand"), randStandard)));
    SetzeStiftbreite(g, 2);
    g.strokePath(dreieck, g.pen());

    // Ground line and hatching.
    const double vg = d - Stiftbreite(g) / 2;
    g.drawLine(QPointF(x - 30, z + vg), QPointF(x + 30, z + vg));
    ZeichneSchraffur(g, x, z, vg);

    // Hinge circle.
    const QRectF gelenk(x - 5, z - 5, 10, 10);
    SetzeZeichenfarbe(g, ZuQColor(HoleFarbe(m, QStringLiteral("RolleFüllung"), FarbeRGBT(255, 255, 255, 0))));
    FuelleOval(g, gelenk);
    SetzeZeichenfarbe(g, ZuQColor(HoleFarbe(m, QStringLiteral("LagerRand"), randStandard)));
    SetzeStiftbreite(g, 2);
    UmrandeOval(g, gelenk);

    // Wheels of a roller.
    if (rolle) {
        for (double links : {-14.0, 4.0}) {
            const QRectF rad(x + links, z + vg - 9, 10, 10);
            SetzeZeichenfarbe(g, QColor(255, 255, 255));
            FuelleOval(g, rad);
            SetzeZeichenfarbe(g, ZuQColor(HoleFarbe(m, QStringLiteral("LagerRand"), randStandard)));
            SetzeStiftbreite(g, 2);
            UmrandeOval(g, rad);
        }
    }
    // Undoes the rotation and the pen changes made inside the symbol; the 12-pixel font set before
    // save survives.
    g.restore();

    const QFontMetricsF fm(g.font());
    const double mh = fm.height();
    // The arrows use the width of the symbol's last outlines.
    SetzeStiftbreite(g, 2);

    // Reactions of 0.01 or less in size get no arrow. For example, reactionX 3 with basis 4 and a
    // fixed support (d 30) gives an arrow at z+70 from x-20 to x+20, pointing right.
    if (std::fabs(reactionX) > 0.01) {
        double hx = 0.0;
        double von = 0.0;
        double bis = 0.0;
        const bool positiv = reactionX > 0;
        switch (basis) {
        case 1:
            hx = z + d + mh + 5;
            von = positiv ? x - 70 : x - 30;
            bis = positiv ? x - 30 : x - 70;
            break;
        case 2:
            hx = z + d + mh + 5;
            von = positiv ? x + 30 : x + 70;
            bis = positiv ? x + 70 : x + 30;
            break;
        case 3:
            hx = z + d - 80;
            von = positiv ? x - 20 : x + 20;
            bis = positiv ? x + 20 : x - 20;
            break;
        default:
            hx = z + d + 40;
            von = positiv ? x - 20 : x + 20;
            bis = positiv ? x + 20 : x - 20;
            break;
        }
        SetzeZeichenfarbe(g, Qt::black);
        ZeichnePfeil(g, von, hx, bis, hx, 17, 0.5);
        const QString text = ReaktionsBeschriftung(m, reactionX);
        g.save();
        g.translate((von + bis) * 0.5, hx);
        SetzeZeichenfarbe(g, Qt::black);
        // The label is centred on the arrow's midpoint, its baseline half a line height above the
        // shaft.
        g.drawText(QPointF(-fm.horizontalAdvance(text) / 2, -mh / 2), text);
        g.restore();
    }

    // Vertical reactions use an arrow in column xz. With basis 4 and a positive value it runs from
    // z+50 up to z+10, z growing downward.
    if (std::fabs(reactionZ) > 0.01) {
        const bool positiv = reactionZ > 0;
        double xz = 0.0;
        double von = 0.0;
        double bis = 0.0;
        switch (basis) {
        case 1:
            xz = positiv ? x - mh - 50 : x - 50;
            von = positiv ? z + 20 : z - 20;
            bis = positiv ? z - 20 : z + 20;
            break;
        case 2:
            xz = positiv ? x + 50 : x + mh + 50;
            von = positiv ? z + 20 : z - 20;
            bis = positiv ? z - 20 : z + 20;
            break;
        case 3:
            xz = positiv ? x - mh - 45 : x - 45;
            von = positiv ? z - 10 : z - 50;
            bis = positiv ? z - 50 : z - 10;
            break;
        default:
            xz = positiv ? x + 45 : x + mh + 45;
            von = positiv ? z + 50 : z + 10;
            bis = positiv ? z + 10 : z + 50;
            break;
        }
        SetzeZeichenfarbe(g, Qt::black);
        ZeichnePfeil(g, xz, von, xz, bis, 17, 0.5);
        const QString text = ReaktionsBeschriftung(m, reactionZ);
        g.save();
        // The label sits one line height beside the arrow; positive values are rotated -90° to
        // read upward, negative ones +90°.
        g.translate(positiv ? xz + mh : xz - mh, (von + bis) * 0.5);
        g.rotate(positiv ? -90.0 : 90.0);
        g.drawText(QPointF(-fm.horizontalAdvance(text) / 2, 0), text);
        g.restore();
    }
}

// ---------------------------------------------------------------------------
// Dimension chains

namespace {

QString MeterText(double wert)
{
    // Every dimension label has three decimals and the unit " m".
    return FormatiereMitDezimalstellen(wert, 3) + QStringLiteral(" m");
}

// Records a tick at `wert` unless a recorded tick lies within 1 of it.
bool NeueMarke(std::set<double>& marken, double wert)
{
    // lower_bound finds the first tick at or above wert-1; if it is also at most wert+1, it is a
    // neighbour. With {100}, 100.8 is rejected and 101.5 is recorded.
    const auto it = marken.lower_bound(wert - 1);
    if (it != marken.end() && *it <= wert + 1)
        return false;
    marken.insert(wert);
    return true;
}

// Label rows (or columns): each holds spans that do not overlap, sorted by
// their start; a new span goes into the first row where it overlaps none
// (spans that only touch may share a row).
class Reihen {
public:
    std::size_t platziere(double von, double bis)
    {
        // Within a row the spans are disjoint and sorted by start, so only the last span starting
        // before bis can overlap the new one. In a row holding [0,10], [10,20] fits (touching)
        // while [5,15] moves to the next row.
        for (std::size_t i = 0; i < reihen_.size(); ++i) {
            auto& reihe = reihen_[i];
            auto it = reihe.lower_bound(bis); // first span starting at or after `bis`
            bool frei = true;
            if (it != reihe.begin()) {
                const auto vor = std::prev(it);
                if (vor->second > von && bis > vor->first)
                    frei = false;
            }
            if (frei) {
                reihe.emplace(von, bis);
                return i;
            }
        }
        // When no existing row fits, a new one is opened; the returned index is the row number.
        reihen_.emplace_back();
        reihen_.back().emplace(von, bis);
        return reihen_.size() - 1;
    }

private:
    std::vector<std::multimap<double, double>> reihen_;
};

} // namespace

VermassungsKetten BerechneVermassung(const Modell& m)
{
    VermassungsKetten k;
    // A missing or empty node table leaves vorhanden false, so nothing is drawn.
    if (!m.node || m.node->empty())
        return k;
    double minX = 1e10, minZ = 1e10, maxX = -1e10, maxZ = -1e10;
    bool irgendeiner = false;
    for (const auto& [id, kn] : *m.node) {
        // Nodes with non-finite coordinates are ignored both for the extent and for the ticks.
        if (!std::isfinite(kn.x) || !std::isfinite(kn.z))
            continue;
        irgendeiner = true;
        minX = std::min(minX, kn.x);
        minZ = std::min(minZ, kn.z);
        maxX = std::max(maxX, kn.x);
        maxZ = std::max(maxZ, kn.z);
    }
    if (!irgendeiner)
        return k;
    k.vorhanden = true;
    k.minX = minX;
    k.maxX = maxX;
    k.minZ = minZ;
    k.maxZ = maxZ;
    // A tick's text is its distance from minX in grid cells times raster/100. A node 2 cells right
    // of minX with raster 50 is 1 m, written with 3 decimals.
    const double raster = static_cast<double>(m.Raster);
    std::set<double> gesehenX;
    std::set<double> gesehenZ;
    for (const auto& [id, kn] : *m.node) {
        if (!std::isfinite(kn.x) || !std::isfinite(kn.z))
            continue;
        if (!NeueMarke(gesehenX, kn.x))
            continue;
        k.horizontal.push_back({kn.x, MeterText((kn.x - minX) / Modell::GRID_SIZE * raster / 100)});
    }
    for (const auto& [id, kn] : *m.node) {
        if (!std::isfinite(kn.x) || !std::isfinite(kn.z))
            continue;
        if (!NeueMarke(gesehenZ, kn.z))
            continue;
        // Vertical distances are measured up from maxZ, because z grows downward; the lowest node
        // reads 0.
        k.vertikal.push_back({kn.z, MeterText((maxZ - kn.z) / Modell::GRID_SIZE * raster / 100)});
    }
    return k;
}

void ZeichneVermassung(QPainter& g, const Modell& m, const QRectF* sichtbar)
{
    const VermassungsKetten k = BerechneVermassung(m);
    if (!k.vorhanden)
        return;
    SetzeStiftbreite(g, 1);
    SetzeZeichenfarbe(g, QColor(85, 85, 85));
    SetzeSchrift(g, 10, g.font().bold());
    const QFontMetricsF fm(g.font());
    const double h = fm.height();
    const double a = fm.ascent();

    TextBreiten breiten(g.font());
    auto zeigen = [&](const QRectF& r) { return !sichtbar || sichtbar->intersects(r); };

    // Horizontal chain.
    const double chainY = k.maxZ + 100;
    g.drawLine(QPointF(k.minX, chainY), QPointF(k.maxX, chainY));
    Reihen reihen;
    for (const VermassungsMarke& t : k.horizontal) {
        g.drawLine(QPointF(t.position, chainY - 5), QPointF(t.position, chainY + 5));
        const double w = breiten.von(t.text);
        const double links = t.position - w / 2;
        const std::size_t i = reihen.platziere(links, links + w);
        const double y = chainY + 15 + static_cast<double>(i) * (h + 2);
        // Culled labels still took their row, so the layout does not change while panning.
        if (zeigen(QRectF(links, y - a, w, h)))
            g.drawText(QPointF(links, y), t.text);
    }

    // Vertical chain.
    const double chainX = k.minX - 100;
    g.drawLine(QPointF(chainX, k.minZ), QPointF(chainX, k.maxZ));
    Reihen spalten;
    for (const VermassungsMarke& t : k.vertikal) {
        g.drawLine(QPointF(chainX - 5, t.position), QPointF(chainX + 5, t.position));
        const double w = breiten.von(t.text);
        // This baseline roughly centres the text height on the tick.
        const double y = t.position + a * 0.5 - h / 7;
        const std::size_t j = spalten.platziere(y, y + h);
        // Each further column moves a label left by its own width plus 10.
        const double links = chainX - 15 - w - static_cast<double>(j) * (w + 10);
        if (zeigen(QRectF(links, y - a, w, h)))
            g.drawText(QPointF(links, y), t.text);
    }
}

// ---------------------------------------------------------------------------
// Dashed rectangle

void ZeichneGestricheltesRechteck(QPainter& g, double x1, double z1, double x2, double z2,
                                  std::int64_t marginCellsX, std::int64_t marginCellsZ)
{
    const double G = Modell::GRID_SIZE;
    QPen stift = g.pen();
    // Dashes 6 on and 3 off at width 1. Antialiasing is switched on here and stays on after the
    // call.
    stift.setDashPattern({6.0, 3.0});
    stift.setColor(QColor(128, 128, 128));
    stift.setWidthF(1);
    g.setPen(stift);
    g.setRenderHint(QPainter::Antialiasing, true);

    const double mx = static_cast<double>(marginCellsX);
    const double mz = static_cast<double>(marginCellsZ);
    // The margins grow each side. For x1=0, x2=4 cells and a margin of 1, links is -1 cell and
    // breite is 6 cells.
    const double links = std::min(x1, x2) - G * mx;
    const double oben = std::min(z1, z2) - G * mz;
    const double breite = std::fabs(x2 - x1) + G * (2 * mx);
    const double hoehe = std::fabs(z2 - z1) + G * (2 * mz);
    QPainterPath rechteck;
    rechteck.addRect(QRectF(links, oben, breite, hoehe));
    g.strokePath(rechteck, g.pen());

    // The numbers are drawn with a solid pen.
    stift.setStyle(Qt::SolidLine);
    g.setPen(stift);

    // cX is positive when the second point lies right of the first; cZ is positive when it lies
    // above, since z grows downward.
    double cX = std::fabs((x2 - x1) / G);
    if (!(x1 < x2))
        cX = -cX;
    double cZ = std::fabs((z2 - z1) / G);
    if (z1 < z2)
        cZ = -cZ;
    // Truncates toward zero after clamping; non-finite values give 0. So 2.7 cells reads 2.
    auto ganz = [](double wert) -> long long {
        if (!std::isfinite(wert))
            return 0;
        return static_cast<long long>(std::clamp(std::trunc(wert), -9.0e18, 9.0e18));
    };
    const long long nX = ganz(cX);
    const long long nZ = ganz(cZ);

    SetzeSchrift(g, 18, true);
    const QFontMetricsF fm(g.font());

    // Negative counts are drawn red; x1=0, x2=-3 cells shows a red "-3".
    SetzeZeichenfarbe(g, nX < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    const QString textX = QString::number(nX);
    g.drawText(QPointF(links + breite / 2 - fm.horizontalAdvance(textX) / 2, oben - 20), textX);

    SetzeZeichenfarbe(g, nZ < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    const QString textZ = QString::number(nZ);
    g.drawText(QPointF(links + breite + 10, oben + hoehe / 2 + fm.height() / 2), textZ);

    // The pen is left black at width 1.
    SetzeZeichenfarbe(g, QColor(0, 0, 0));
}

} // namespace vantrel

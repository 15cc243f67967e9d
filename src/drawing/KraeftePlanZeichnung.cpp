/*
 * Turns a found force polygon into a picture. Text helpers build the arrow labels, the font size
 * and the angle caption. Geometry helpers compute label anchors, corner angles, the bounding box
 * and the view transform, and the drawing functions paint with them. ZeichneKräftePlanBild paints
 * a whole canvas: it sets hints, pen cap and font, fills the background, lets the overlay draw,
 * and writes the progress line and angle caption in canvas pixels. Only then does it install the
 * plan transform and hand the arrows to ZeichnePfeileAusDaten, which draws each one as a member
 * side or an arrow, both ending in the shared grey segment label.
 */
#include "drawing/KraeftePlanZeichnung.h"

#include "drawing/Overlay.h"
#include "drawing/Zeichenprimitive.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double PI = Modell::PI;
// The shaft stops KopfLaenge before the tip, and the head's back corners lie KopfLaenge from the
// tip at ±KopfHalbwinkel radians, so the head base sits about 13·cos(0.375) ≈ 12.1 back.
constexpr double KopfLaenge = 13.0;
constexpr double KopfHalbwinkel = 0.375;

const QColor Grau(128, 128, 128);

// The label along a segment: turned into place, grey, not bold, centred on
// its anchor along the segment with its baseline half a line above it.
void ZeichneSegmentLabel(QPainter& g, double x1, double z1, double x2, double z2, const QString& text)
{
    // The anchor's shift across the segment depends on the current pen width, so the caller's pen
    // must already be set; drehung comes in radians and rotate() wants degrees.
    const LabelLage lage = BerechneLabelLage(x1, z1, x2, z2, Stiftbreite(g));
    g.save();
    g.translate(lage.anker);
    g.rotate(lage.drehung * 180.0 / PI);
    SetzeZeichenfarbe(g, Grau);
    // Only the bold flag is cleared; family and size chosen by the caller stay, and restore()
    // brings the caller's font back afterwards.
    QFont schrift = g.font();
    schrift.setBold(false);
    g.setFont(schrift);
    const QFontMetricsF fm(schrift);
    const double w = fm.horizontalAdvance(text);
    const double h = fm.height();
    // Drawing at (-w/2, -h/2) in the turned frame centres the text on the anchor with its baseline
    // half a font height above it; a 40 wide, 14 high text starts at (-20, -7).
    g.drawText(QPointF(-w / 2, -h / 2), text);
    g.restore();
}

void FuellePunkt(QPainter& g, const QPointF& mitte, const QColor& farbe)
{
    QPainterPath kreis;
    // A circle of radius 4 around mitte, filled without any outline, so the pen does not matter
    // here.
    kreis.addEllipse(QRectF(mitte.x() - 4, mitte.y() - 4, 8, 8));
    g.fillPath(kreis, QBrush(farbe));
}

} // namespace

// --- texts ------------------------------------------------------------------

QString ZahlZweiStellen(double wert)
{
    // Format 'f' with precision 2 always writes two decimals: 12.5 gives "12.50", -3 gives
    // "-3.00".
    return QString::number(wert, 'f', 2);
}

int SchriftgroesseAusText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 18;
    bool ok = false;
    // A whole number is clamped directly: "0" gives 1, "500" gives 200. Otherwise a decimal is
    // truncated toward zero and then clamped, so "12.9" gives 12 and "-3.5" gives 1. Text that
    // does not parse, or parses to a non-finite value, falls back to 18.
    const qlonglong ganz = t.toLongLong(&ok);
    if (ok)
        return static_cast<int>(std::clamp<qlonglong>(ganz, 1, 200));
    const double zahl = t.toDouble(&ok);
    if (!ok || !std::isfinite(zahl))
        return 18;
    return static_cast<int>(std::clamp(std::trunc(zahl), 1.0, 200.0));
}

QString PfeilBeschriftung(const PlanPfeil& pfeil, bool proportional, double faktor)
{
    // Proportional mode drops the name and the sign: with faktor 2 and kraft -7.25 the label is
    // "14.50".
    if (proportional)
        return ZahlZweiStellen(faktor * std::abs(pfeil.kraft));
    return pfeil.name + QStringLiteral(" (") + ZahlZweiStellen(pfeil.kraft) + QStringLiteral(")");
}

double ProportionalFaktor(const std::vector<PlanPfeil>& pfeile, double laenge)
{
    double groesste = 0.0;
    for (const PlanPfeil& p : pfeile)
        groesste = std::max(groesste, std::abs(p.kraft));
    // When every force is 0, or the list is empty, the divisor becomes 1 and the factor is the
    // length itself; length 60 with largest force 30 gives 2.
    return laenge / (groesste == 0.0 ? 1.0 : groesste);
}

QString InnenwinkelText(double summe)
{
    return QStringLiteral("∑ Innenwinkel: ") + ZahlZweiStellen(summe) + QStringLiteral("°");
}

// --- geometry ---------------------------------------------------------------

LabelLage BerechneLabelLage(double x1, double z1, double x2, double z2, double stift)
{
    const double dx = x2 - x1;
    const double dz = z2 - z1;
    const double a = std::atan2(dz, dx);
    const double L = std::hypot(dx, dz);
    // k equals sin(a), so the shift s is zero for horizontal segments and largest for vertical
    // ones. With pen 1.5 and a segment pointing straight down (a = π/2), s = -0.5 and normale =
    // (-1, 0), so the anchor lies 0.5 right of the middle.
    const double k = std::cos(a - PI / 2);
    // A segment pointing left gets a half turn added so its text reads left to right, and its
    // shift across the segment is taken with the opposite sign.
    const bool gedreht = a > PI / 2 || a < -PI / 2;
    const QPointF mitte((x1 + x2) * 0.5, (z1 + z2) * 0.5);
    // A zero-length segment divides by 1, giving a zero normal, so the anchor is the point itself.
    const double D = L == 0.0 ? 1.0 : L;
    const QPointF normale(-dz / D, dx / D);
    const double s = -(stift / 3.0) * k;
    if (gedreht)
        return {mitte - s * normale, a + PI};
    return {mitte + s * normale, a};
}

std::vector<EckBeschriftung> BerechneEckWinkel(const std::vector<QPointF>& ecken, double toleranz)
{
    std::vector<EckBeschriftung> ergebnis;
    const std::size_t n = ecken.size();
    const double grad = 180.0 / PI;
    for (std::size_t i = 0; i < n; ++i) {
        // The index (i + n - 1) % n wraps to the last corner for i = 0, so the corner list is
        // treated as a closed chain; an empty list gives no labels.
        const QPointF& P = ecken[(i + n - 1) % n];
        const QPointF& C = ecken[i];
        const QPointF& N = ecken[(i + 1) % n];
        double a1 = std::atan2(P.y() - C.y(), P.x() - C.x()) * grad;
        double a2 = std::atan2(N.y() - C.y(), N.x() - C.x()) * grad;
        if (a1 < 0)
            a1 += 360.0;
        if (a2 < 0)
            a2 += 360.0;
        // Both directions are first brought into 0..360, their difference into 0..360, then folded
        // into 0..180. Example: corner C (0,0), previous P (10,0), next N (0,10) gives a1 0, a2 90
        // and the label "90.0°" at (15,15).
        double d = a2 - a1;
        if (d < 0)
            d += 360.0;
        if (d > 180.0)
            d = 360.0 - d;
        // Corners within the tolerance of 0 or 180 degrees (straight on or doubling back) are
        // skipped; the negated form also skips a NaN angle.
        if (!(std::abs(d) > toleranz && std::abs(d - 180.0) > toleranz))
            continue;
        ergebnis.push_back({QString::number(d, 'f', 1) + QStringLiteral("°"), QPointF(C.x() + 15, C.y() + 15)});
    }
    return ergebnis;
}

PlanGrenzen BerechneGrenzen(const std::vector<PlanPfeil>& pfeile)
{
    PlanGrenzen b;
    for (const PlanPfeil& p : pfeile) {
        // Each arrow widens the box by both its start and its end, so the seeds vanish as soon as
        // one arrow is seen.
        b.minX = std::min({b.minX, p.startX, p.endX});
        b.maxX = std::max({b.maxX, p.startX, p.endX});
        b.minZ = std::min({b.minZ, p.startZ, p.endZ});
        b.maxZ = std::max({b.maxZ, p.startZ, p.endZ});
    }
    return b;
}

QTransform PlanTransform(double breite, double hoehe, double offsetX, double offsetY, double zoom,
                         const PlanGrenzen& grenzen)
{
    QTransform t;
    t.translate(offsetX, offsetY);
    t.scale(zoom, zoom);
    // Qt applies the last translate first, so a point p maps to offset + zoom·(p - box middle) +
    // (breite/2, hoehe/2). For breite 800, hoehe 600, zoom 2, offset (1,1) and box middle (50,20),
    // (50,20) lands on (401,301) and (60,20) lands on (421,301).
    t.translate(breite / (2 * zoom) - (grenzen.minX + grenzen.maxX) * 0.5,
                hoehe / (2 * zoom) - (grenzen.minZ + grenzen.maxZ) * 0.5);
    return t;
}

std::vector<QPointF> WinkelPfeilSpitzen(double x, double y, double laenge)
{
    std::vector<QPointF> spitzen;
    for (int winkel = 0; winkel < 360; winkel += 45) {
        const double t = PI / 180.0 * winkel;
        // Screen y grows downward, so the sine is subtracted to make up positive; at 90 degrees
        // and length 10 the tip is (x, y - 10), up to rounding.
        spitzen.emplace_back(x + laenge * std::cos(t), y - laenge * std::sin(t));
    }
    return spitzen;
}

// --- drawing ----------------------------------------------------------------

void ZeichnePlanPfeil(QPainter& g, double x1, double z1, double x2, double z2, const QColor& farbe,
                      const QString& text)
{
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    SetzeZeichenfarbe(g, farbe);
    const double a = std::atan2(z2 - z1, x2 - x1);
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    // Both shaft ends are moved by half the pen width in x and in z, while the head is built at
    // the unshifted tip.
    const double p = Stiftbreite(g);
    g.drawLine(QPointF(x1 - p / 2, z1 - p / 2),
               QPointF(x2 - KopfLaenge * ca - p / 2, z2 - KopfLaenge * sa - p / 2));
    QPainterPath kopf;
    kopf.moveTo(x2, z2);
    kopf.lineTo(x2 - KopfLaenge * std::cos(a + KopfHalbwinkel), z2 - KopfLaenge * std::sin(a + KopfHalbwinkel));
    kopf.lineTo(x2 - KopfLaenge * std::cos(a - KopfHalbwinkel), z2 - KopfLaenge * std::sin(a - KopfHalbwinkel));
    // The head is filled in farbe directly, whatever the pen, and has no outline.
    g.fillPath(kopf, QBrush(farbe));
    ZeichneSegmentLabel(g, x1, z1, x2, z2, text);
}

void ZeichneStabSeite(QPainter& g, const PlanPfeil& s, const QString& text)
{
    const double theta = std::atan2(s.endZ - s.startZ, s.endX - s.startX);
    SetzeZeichenfarbe(g, ZuQColor(s.farbe));
    const double p = Stiftbreite(g);
    g.drawLine(QPointF(s.startX - p / 2, s.startZ - p / 2), QPointF(s.endX - p / 2, s.endZ - p / 2));
    // Only the sign of kraft chooses the flags and the offset passed on: -15 for a negative force,
    // 5 otherwise, so a force of exactly 0 takes the second branch.
    if (s.kraft < 0) {
        ZeichneStabDreieck(g, s.startX - p / 2, s.startZ - p / 2, theta, 10, true, -15);
        ZeichneStabDreieck(g, s.endX - p / 2, s.endZ - p / 2, theta, 10, false, -15);
    } else {
        ZeichneStabDreieck(g, s.startX - p / 2, s.startZ - p / 2, theta, 10, false, 5);
        ZeichneStabDreieck(g, s.endX - p / 2, s.endZ - p / 2, theta, 10, true, 5);
    }
    ZeichneSegmentLabel(g, s.startX, s.startZ, s.endX, s.endZ, text);
}

void ZeichneEckWinkel(QPainter& g, const std::vector<QPointF>& ecken, double toleranz)
{
    for (const EckBeschriftung& b : BerechneEckWinkel(ecken, toleranz)) {
        // The labels use the painter's current font and coordinates, so under the plan transform
        // they move and scale with the zoom.
        SetzeZeichenfarbe(g, QColor(0, 0, 0));
        g.drawText(b.punkt, b.text);
    }
}

void ZeichnePfeileAusDaten(QPainter& g, const std::vector<PlanPfeil>& pfeile, double toleranz,
                           double laengsterPfeil, const PlanOptionen& optionen)
{
    // For an empty chain not even pen width and font are changed.
    if (pfeile.empty())
        return;
    SetzeStiftbreite(g, 1.5);
    SetzeSchrift(g, SchriftgroesseAusText(optionen.schriftText), false);

    // The corners are the start points in list order; BerechneEckWinkel closes the chain from the
    // last back to the first, so end points are not used for angles.
    std::vector<QPointF> ecken;
    ecken.reserve(pfeile.size());
    for (const PlanPfeil& p : pfeile)
        ecken.emplace_back(p.startX, p.startZ);
    // One factor for the whole chain keeps all proportional labels on the same scale.
    const double faktor = ProportionalFaktor(pfeile, laengsterPfeil);

    for (const PlanPfeil& p : pfeile) {
        const QString text = PfeilBeschriftung(p, optionen.proportional, faktor);
        // A type of "stab" in any letter case draws a member side; every other type is drawn as an
        // arrow.
        if (p.typ.compare(QStringLiteral("stab"), Qt::CaseInsensitive) == 0) {
            ZeichneStabSeite(g, p, text);
        } else {
            SetzeZeichenfarbe(g, ZuQColor(p.farbe));
            ZeichnePlanPfeil(g, p.startX, p.startZ, p.endX, p.endZ, ZuQColor(p.farbe), text);
        }
    }
    if (optionen.winkelAnzeigen)
        ZeichneEckWinkel(g, ecken, toleranz);
}

void ZeichneWinkelPfeileTest(QPainter& g, double x, double y, double laenge)
{
    SetzeStiftbreite(g, 2);
    SetzeSchrift(g, 14, true);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    const std::vector<QPointF> spitzen = WinkelPfeilSpitzen(x, y, laenge);
    // The centre dot is filled again after each arrow, over the shaft just drawn, so it stays on
    // top.
    for (std::size_t i = 0; i < spitzen.size(); ++i) {
        const QPointF& spitze = spitzen[i];
        ZeichnePlanPfeil(g, x, y, spitze.x(), spitze.y(), QColor(0, 0, 0),
                         QString::number(static_cast<int>(i) * 45) + QStringLiteral("°"));
        SetzeZeichenfarbe(g, QColor(0, 0, 255));
        FuellePunkt(g, QPointF(x, y), QColor(0, 0, 255));
        SetzeZeichenfarbe(g, QColor(255, 0, 0));
        FuellePunkt(g, spitze, QColor(255, 0, 0));
    }
}

void ZeichneKräftePlanBild(QPainter& g, int breite, int hoehe, const PlanBild& bild)
{
    // Set-up.
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Square caps lengthen each line end by half the pen width.
    QPen stift = g.pen();
    stift.setCapStyle(Qt::SquareCap);
    g.setPen(stift);
    QFont schrift = g.font();
    // The families form a fallback list tried in order.
    schrift.setFamilies({QStringLiteral("Geneva"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    g.setFont(schrift);

    // Background and overlay.
    const QColor hintergrund = ZuQColor(bild.hintergrund);
    SetzeZeichenfarbe(g, hintergrund);
    FuelleHintergrund(g, QRectF(0, 0, breite, hoehe), hintergrund);
    // The overlay is drawn in canvas pixels, since the plan transform is not yet installed, and
    // lies under all text and arrows.
    if (bild.overlay)
        bild.overlay->zeichne(g, breite, hoehe);

    // Progress line, centred at half the height.
    if (bild.fortschritt) {
        SetzeZeichenfarbe(g, Grau);
        SetzeSchrift(g, 18, false);
        // The line is centred by its advance width, with its baseline at half the height.
        const double T = QFontMetricsF(g.font()).horizontalAdvance(*bild.fortschritt);
        g.drawText(QPointF((breite - T) * 0.5, hoehe * 0.5), *bild.fortschritt);
    }

    // Without a solution only the background, the overlay and the progress line appear.
    const PlanLoesung* loesung = bild.loesung;
    if (!loesung)
        return;

    // Angle-sum caption, in canvas pixels.
    if (loesung->innenwinkelSumme) {
        SetzeZeichenfarbe(g, Grau);
        SetzeSchrift(g, 14, false);
        g.drawText(QPointF(10, 40), InnenwinkelText(*loesung->innenwinkelSumme));
    }

    // The chain under the view transform.
    const PlanGrenzen grenzen = BerechneGrenzen(loesung->pfeile);
    // The true flag combines the plan transform with the painter's existing one, so it must come
    // after the captions placed in canvas pixels.
    g.setWorldTransform(PlanTransform(breite, hoehe, bild.offsetX, bild.offsetY, bild.zoom, grenzen), true);
    // A tolerance of 0.01 degrees hides only corners that are straight or doubled back for all
    // practical purposes.
    ZeichnePfeileAusDaten(g, loesung->pfeile, 0.01, bild.maxPfeillaenge, bild.optionen);
}

} // namespace vantrel

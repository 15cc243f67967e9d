/*
 * Paints the truss scene onto a QPainter: background, overlay, grid and axis cross, then under the
 * view transform the members, the nodes with their loads, the supports with names, and the
 * dimensions. ZeichneSzene sets pen and font, lets ZeichneRahmen draw the frame and leave
 * translate and scale in force, then inverts the world transform to get the visible part in world
 * units. Each pass gets that part and skips members or nodes whose line, marks or labels cannot
 * reach it, testing cheap character-count bounds before building any label text. Members and node
 * circles come from the Stempel held by the TextSpeicher when its beginne accepts the painter, and
 * are drawn directly otherwise. Later passes paint over earlier ones, so nodes cover member ends.
 */
#include "drawing/Szene.h"

#include "drawing/Beschriftung.h"
#include "drawing/Farbdatei.h"
#include "drawing/Overlay.h"
#include "drawing/Stempel.h"
#include "drawing/TextSpeicher.h"
#include "drawing/Zeichenprimitive.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantrel {

namespace {

// Lines of the grid above which the grid is left out (a zoom far below the
// wheel's limits would otherwise ask for millions of lines).
constexpr double MaxRasterLinien = 20000.0;

// When aktiv is false every test passes, so an unset area (export mode, no device or a transform
// that cannot be inverted) culls nothing.
struct Sichtbereich {
    bool aktiv = false;
    QRectF welt; // visible part in world units

    bool trifft(const QRectF& r) const { return !aktiv || welt.intersects(r); }
    // Distance of a point outside the visible part to it (0 inside).
    double abstand(double x, double z) const
    {
        if (!aktiv)
            return 0.0;
        // Takes the larger per-axis distance, which is never more than the straight distance, so
        // culling on it keeps anything that might be seen: with welt from x 0 to 100 and x = 130,
        // dx = max(-130, 0, 30) = 30.
        const double dx = std::max({welt.left() - x, 0.0, x - welt.right()});
        const double dz = std::max({welt.top() - z, 0.0, z - welt.bottom()});
        return std::max(dx, dz);
    }
};

void Schreibe(QPainter& g, TextSpeicher* speicher, const QPointF& punkt, const QString& text)
{
    // Both routes take the same baseline point, so callers place text the same way with or without
    // a text cache.
    if (speicher)
        speicher->zeichne(g, punkt, text);
    else
        g.drawText(punkt, text);
}

// At most how many characters the number text of `wert` takes.
double ZahlZeichen(double wert, std::int64_t dezimalstellen)
{
    const double betrag = std::fabs(wert);
    // A non-finite value counts as 4 characters instead of going into log10.
    if (!std::isfinite(betrag))
        return 4;
    // Values below 1, zero included, count as one digit, which also keeps log10(0) out: 12345.6
    // gives floor(4.09) + 1 = 5 digits.
    const double ziffern = betrag < 1 ? 1 : std::floor(std::log10(betrag)) + 1;
    // Adds a third of the digit count and 3 more, with the decimal places clamped to 0..20:
    // 12345.6 with 2 places gives 5 + 1.67 + 2 + 3 = 11.67.
    return ziffern + ziffern / 3 + static_cast<double>(std::clamp<std::int64_t>(dezimalstellen, 0, 20)) + 3;
}

QRectF UmKreis(double x, double z, double r)
{
    // The square around the centre bounds the circle of radius r, so a miss of the square is a
    // miss of the circle.
    return QRectF(x - r, z - r, 2 * r, 2 * r);
}

void ZeichneRahmen(QPainter& g, Modell& m, int W, int H, OverlayBild* overlay)
{
    // Background.
    const QColor hintergrund = ZuQColor(HoleFarbe(m, QStringLiteral("Hintergrund"), FarbeRGBT(245, 245, 235, 0)));
    FuelleHintergrund(g, QRectF(0, 0, W, H), hintergrund);
    // Writes back into the model, so later frames see 1 too; the grid below divides by the zoom.
    if (m.ZoomFactor == 0.0 || !std::isfinite(m.ZoomFactor))
        m.ZoomFactor = 1.0;

    // Overlay picture, built once and then only drawn.
    if (overlay) {
        // The overlay is built only while it is not present; later frames only draw it.
        if (!overlay->vorhanden())
            BaueRuhendesOverlay(m, *overlay);
        overlay->zeichne(g, W, H);
    }

    // Grid in world units. Offsets that are no numbers are painted as 0.
    const double zoom = m.ZoomFactor;
    const double ox = std::isfinite(m.OffsetX) ? m.OffsetX : 0.0;
    const double oy = std::isfinite(m.OffsetY) ? m.OffsetY : 0.0;
    const Farbe rasterFarbe = HoleFarbe(m, QStringLiteral("Raster"), FarbeRGBT(210, 200, 180, 0));
    // save and restore keep the grid's translate and scale away from the axis cross, which is
    // drawn in canvas pixels.
    g.save();
    g.translate(ox, oy);
    g.scale(zoom, zoom);
    SetzeZeichenfarbe(g, ZuQColor(rasterFarbe));
    const double G = std::trunc(Modell::GRID_SIZE);
    // cx counts the grid cells the offset covers so the first line lies at or left of the canvas
    // edge: ox = 250, zoom 1, G = 100 gives cx = 3, links = -300, which maps to canvas -50.
    const double cx = std::ceil(ox / zoom / G);
    const double cz = std::ceil(oy / zoom / G);
    const double links = -cx * G;
    // The grid runs two cells past the right edge: W = 800 with the numbers above gives rechts =
    // 800 - 300 + 200 = 700, canvas 950.
    const double rechts = W / zoom - cx * G + 2 * G;
    const double oben = -cz * G;
    const double unten = H / zoom - cz * G + 2 * G;
    // Vertical plus horizontal line count; if it is not finite or not below MaxRasterLinien the
    // whole grid is left out.
    const double anzahl = (rechts - links) / G + (unten - oben) / G;
    if (std::isfinite(anzahl) && anzahl < MaxRasterLinien) {
        // The counters also end the loops where a step of G no longer
        // changes a far-off coordinate.
        int n = 0;
        for (double x = links; x <= rechts && n < MaxRasterLinien; x += G, ++n)
            g.drawLine(QPointF(x, oben), QPointF(x, unten));
        n = 0;
        for (double z = oben; z <= unten && n < MaxRasterLinien; z += G, ++n)
            g.drawLine(QPointF(links, z), QPointF(rechts, z));
    }
    g.restore();

    // Axis cross in canvas pixels.
    SetzeStiftbreite(g, 1);
    SetzeSchrift(g, 12, false);
    SetzeZeichenfarbe(g, ZuQColor(ZeichneDunklereFarbe(rasterFarbe, 0.5)));
    // These hints stay set after the frame, so the model drawing inherits them.
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Four arrows from (40, 40), 20 pixels long, one each way; the texts below sit beside the
    // tips: x right, -x ending 5 pixels left of the left tip, z and -z centred above and below.
    ZeichnePfeil(g, 40, 40, 60, 40, 10, 0.6);
    ZeichnePfeil(g, 40, 40, 20, 40, 10, 0.6);
    ZeichnePfeil(g, 40, 40, 40, 20, 10, 0.6);
    ZeichnePfeil(g, 40, 40, 40, 60, 10, 0.6);
    const QFontMetricsF fm(g.font());
    const double h = fm.height();
    g.drawText(QPointF(65, 44), QStringLiteral("x"));
    g.drawText(QPointF(20 - fm.horizontalAdvance(QStringLiteral("-x")) - 5, 44), QStringLiteral("-x"));
    g.drawText(QPointF(40 - fm.horizontalAdvance(QStringLiteral("z")) * 0.5, 15), QStringLiteral("z"));
    g.drawText(QPointF(40 - fm.horizontalAdvance(QStringLiteral("-z")) * 0.5, 60 + h * 0.5), QStringLiteral("-z"));

    // The view transform stays in force for the model.
    g.translate(ox, oy);
    g.scale(zoom, zoom);
}

// A member force triangle, from a stamp where the canvas allows it.
void Dreieck(QPainter& g, Stempel* stempel, const QPointF& ende, double winkel, bool umkehren, double abstand)
{
    if (stempel) {
        // Corners come from the current pen width so the stamp matches ZeichneStabDreieck; the pen
        // colour is the fill.
        const auto e = StabDreieckEcken(ende.x(), ende.y(), winkel, 15, umkehren, abstand, Stiftbreite(g));
        if (stempel->dreieck(g, e[0], e[1], e[2], g.pen().color()))
            return;
    }
    ZeichneStabDreieck(g, ende.x(), ende.y(), winkel, 15, umkehren, abstand);
}

// Members: line, zero-force mark, direction triangles and label.
void ZeichneStaebe(QPainter& g, const Modell& m, bool schatten, const Sichtbereich& sicht, TextSpeicher* speicher)
{
    // beginne runs once per pass; since stamps need the transform and hints unchanged until the
    // next call, the label code below restores the world transform after each member.
    Stempel* stempel = speicher && speicher->stempel().beginne(g) ? &speicher->stempel() : nullptr;
    const KnotenTabelle& knoten = *m.node;
    const Farbe aktiv = HoleFarbe(m, QStringLiteral("KnotenAktiv"), FarbeRGBT(255, 205, 0, 128));
    const Farbe druck = HoleFarbe(m, QStringLiteral("DruckStab"), FarbeRGBT(255, 106, 97, 0));
    const Farbe zug = HoleFarbe(m, QStringLiteral("ZugStab"), FarbeRGBT(107, 188, 200, 0));
    const Farbe neutral = HoleFarbe(m, QStringLiteral("NeutralStab"), FarbeRGBT(149, 165, 166, 0));
    const Farbe lagerRand = HoleFarbe(m, QStringLiteral("LagerRand"), FarbeRGBT(66, 73, 73, 0));
    const Farbe pfeil = HoleFarbe(m, QStringLiteral("Pfeil"), FarbeRGBT(0, 0, 0, 0));
    const QColor schattenFarbe = ZuQColor(FarbeRGBT(0, 0, 0, 200));

    SetzeSchrift(g, 12, false);
    const QFontMetricsF fm(g.font());
    TextBreiten breiten(g.font());
    const double ht = fm.height();
    // Upper bound of one character's width: the larger of the widest glyph and the line height.
    const double maxZeichen = std::max(fm.maxWidth(), fm.height());

    for (const auto& [id, stab] : *m.beams) {
        const Knoten* k1 = knoten.find(stab.node1);
        const Knoten* k2 = knoten.find(stab.node2);
        if (!k1 || !k2)
            continue;
        const double x1 = k1->x, z1 = k1->z, x2 = k2->x, z2 = k2->z;
        const double dx = x2 - x1;
        const double dz = z2 - z1;
        const double L = std::hypot(dx, dz);
        // The negated test also drops a NaN length, for which L > 0 is false.
        if (!(L > 0.0) || !std::isfinite(L))
            continue;
        const double a = std::atan2(dz, dx);
        const double ux = dx / L;
        const double uz = dz / L;
        // A force that is no finite number is drawn as not calculated.
        const double F = stab.force && std::isfinite(*stab.force) ? *stab.force : 0.0;
        const bool nullStab = stab.isNullBeam.value_or(false);

        // Off-screen members: skipped when neither the line with its marks
        // nor the label can reach the visible part.
        std::optional<QString> beschriftung;
        if (sicht.aktiv) {
            // Endpoints' box grown by 40 units on each side to take in the line, the zero-force
            // mark and the triangles.
            const QRectF kasten = QRectF(QPointF(std::min(x1, x2), std::min(z1, z2)),
                                         QPointF(std::max(x1, x2), std::max(z1, z2)))
                                      .adjusted(-40, -40, 40, 40);
            if (!sicht.trifft(kasten)) {
                // A bound of the label's width without building it: name,
                // force, length, brackets and units.
                const double zeichen = static_cast<double>(stab.name ? stab.name->size() : 0) + 20
                                       + ZahlZeichen(F, m.Dezimalstellen)
                                       + ZahlZeichen(L / Modell::GRID_SIZE * static_cast<double>(m.Raster) / 100,
                                                     m.Dezimalstellen)
                                       + 12;
                // Cheap bound first: character count times maxZeichen as the label width; only if
                // that circle still reaches the view is the text built.
                if (!sicht.trifft(UmKreis((x1 + x2) / 2, (z1 + z2) / 2, zeichen * maxZeichen / 2 + 2 * ht + 5)))
                    continue;
                // The built label is kept and reused for drawing below, so it is built once.
                beschriftung = StabBeschriftung(m, stab, id, L);
                const double r = breiten.von(*beschriftung) / 2 + 2 * ht + 5;
                if (!sicht.trifft(UmKreis((x1 + x2) / 2, (z1 + z2) / 2, r)))
                    continue;
            }
        }

        // Set per member because the zero-force mark leaves the pen at width 2.
        SetzeStiftbreite(g, 4);
        const double p = Stiftbreite(g);
        const double h = p * 0.5;

        Farbe farbe;
        // Colour order: members of a node being dragged take the active colour, else the force
        // sign chooses compression (negative), tension (positive) or neutral (zero, also for a
        // force not calculated).
        if (m.isDraggingNode && (stab.node1 == m.selectedNodeID || stab.node2 == m.selectedNodeID))
            farbe = aktiv;
        else if (F < 0)
            farbe = druck;
        else if (F > 0)
            farbe = zug;
        else
            farbe = neutral;
        SetzeZeichenfarbe(g, ZuQColor(farbe));

        // Both ends are pulled 15 units in from the node centres, the radius of the node circles,
        // and moved by half the pen width in x and z.
        const QPointF p1(x1 + 15 * ux - h, z1 + 15 * uz - h);
        const QPointF p2(x2 - 15 * ux - h, z2 - 15 * uz - h);
        // Triangles only for members that are not zero-force, carry more than 0.01 in magnitude
        // and are not being dragged.
        const bool mitDreiecken = !nullStab && std::fabs(F) > 0.01 && !m.isDraggingNode;
        bool gestempelt = false;
        if (stempel && !schatten && !nullStab) {
            // Line and triangles as one picture.
            const double abstand = F < 0 ? -20 : 5;
            // Corners for both ends are always computed, but with anzahl 0 the stamp holds only
            // the line; compression turns the triangle at p1 around and uses offset -20, tension
            // 5.
            const std::array<QPointF, 3> dreiecke[2] = {
                StabDreieckEcken(p1.x(), p1.y(), a, 15, F < 0, abstand, p),
                StabDreieckEcken(p2.x(), p2.y(), a, 15, F >= 0, abstand, p)};
            gestempelt = stempel->stab(g, p1, p2, g.pen(), dreiecke, mitDreiecken ? 2 : 0, g.pen().color());
        }
        // Shadow mode never stamps, so the shadow is drawn beneath a directly drawn line.
        if (schatten && !gestempelt) {
            // A soft shadow: a wide faint stroke and the line itself, offset by (2, 2).
            const QPen vorher = g.pen();
            QPen weich = vorher;
            QColor weichFarbe = schattenFarbe;
            // One third of the shadow alpha: 200 / 3 = 66, on a stroke 6 wider than the pen.
            weichFarbe.setAlpha(schattenFarbe.alpha() / 3);
            weich.setColor(weichFarbe);
            weich.setWidthF(p + 6);
            g.setPen(weich);
            g.drawLine(p1 + QPointF(2, 2), p2 + QPointF(2, 2));
            QPen hart = vorher;
            hart.setColor(schattenFarbe);
            g.setPen(hart);
            g.drawLine(p1 + QPointF(2, 2), p2 + QPointF(2, 2));
            g.setPen(vorher);
        }
        if (!gestempelt)
            g.drawLine(p1, p2);

        // Marks and triangles.
        const QPointF M((p1.x() + p2.x()) * 0.5 + p / 5, (p1.y() + p2.y()) * 0.5 + p / 5);
        const QPointF n(-dz / L, dx / L);
        if (nullStab) {
            if (!m.isDraggingNode) {
                SetzeZeichenfarbe(g, ZuQColor(lagerRand));
                SetzeStiftbreite(g, 2);
                // The mark is two 10-unit strokes, 3 units either side of M along the member, each
                // tilted 45 degrees back from its direction.
                const double b = Modell::PI * -0.25 + a;
                const QPointF richtung(std::cos(a), std::sin(a));
                const QPointF quer(std::cos(b), std::sin(b));
                for (const QPointF& mitte : {M + 3 * richtung, M - 3 * richtung})
                    g.drawLine(mitte - 5 * quer, mitte + 5 * quer);
            }
        } else if (mitDreiecken && !gestempelt) {
            const double abstand = F < 0 ? -20 : 5;
            Dreieck(g, stempel, p1, a, F < 0, abstand);
            Dreieck(g, stempel, p2, a, F >= 0, abstand);
        }

        // Label along the member, never upside down.
        const QString text = beschriftung ? *beschriftung
                             : speicher   ? speicher->stabText(m, stab, id, L)
                                          : StabBeschriftung(m, stab, id, L);
        const double q = Stiftbreite(g);
        // cos(a - PI/2) equals sin(a), so a horizontal member gets no shift along the normal and a
        // vertical one a third of the pen width.
        const double k = (q / -3) * std::cos(a - Modell::PI / 2);
        QPointF anker;
        double drehung = 0.0;
        // Directions beyond plus or minus 90 degrees are turned by PI so text reads left to right:
        // a = 135 degrees is drawn at 315, that is -45; exactly plus or minus 90 keeps a.
        if (a > Modell::PI / 2 || a < -Modell::PI / 2) {
            anker = M - k * n;
            drehung = a + Modell::PI;
        } else {
            anker = M + k * n;
            drehung = a;
        }
        SetzeZeichenfarbe(g, ZuQColor(pfeil));
        // Turned into place and back by the transform alone (the label
        // changes nothing else of the painter).
        const QTransform vorher = g.worldTransform();
        QTransform gedreht = vorher;
        gedreht.translate(anker.x(), anker.y());
        gedreht.rotate(drehung * 180.0 / Modell::PI);
        g.setWorldTransform(gedreht);
        // The text starts half its width left of the anchor with the baseline half a line above
        // it, so it sits centred on the member.
        Schreibe(g, speicher, QPointF(-breiten.von(text) / 2, -ht / 2), text);
        g.setWorldTransform(vorher);
    }
}

// The widest text a node brings along (name, load labels, reaction values).
double BreitesteKnotenText(const Modell& m, const Knoten& k, Id id, TextBreiten& breiten)
{
    // Builds every text of the node, so KnotenSichtbar only calls it after the cheaper bounds have
    // failed to decide.
    double w = breiten.von(m.HoleKnotenName(&k, id));
    for (std::size_t i = 0; i < k.forces.size(); ++i)
        w = std::max(w, breiten.von(KraftBeschriftung(m, k.forces[i], static_cast<Id>(i))));
    w = std::max(w, breiten.von(ReaktionsBeschriftung(m, k.reactionX)));
    w = std::max(w, breiten.von(ReaktionsBeschriftung(m, k.reactionZ)));
    return w;
}

// Whether anything of a node (circle, loads, support, names) can reach the
// visible part.
bool KnotenSichtbar(const Modell& m, const Knoten& k, Id id, const Sichtbereich& sicht, const QFontMetricsF& fm,
                    TextBreiten& breiten)
{
    // A node with a non-finite position is never drawn by any pass.
    if (!std::isfinite(k.x) || !std::isfinite(k.z))
        return false;
    const double abstand = sicht.abstand(k.x, k.z);
    // Within 200 units the node counts as visible without measuring text.
    if (abstand <= 200.0)
        return true;
    // A bound of the widest text without building it: the longest name and
    // the longest number with its brackets and unit.
    double zeichen = static_cast<double>(k.name ? k.name->size() : 0) + 20;
    double zahl = std::max(ZahlZeichen(k.reactionX, m.Dezimalstellen), ZahlZeichen(k.reactionZ, m.Dezimalstellen));
    for (const Kraft& f : k.forces) {
        zeichen = std::max(zeichen, static_cast<double>(f.name.size()) + 20);
        zahl = std::max(zahl, ZahlZeichen(f.magnitude, m.Dezimalstellen));
    }
    // Rough bound: with line height 15, widest glyph 12, a 5-character name (25) and an
    // 8-character number, grob = 150 + 45 + 41 * 15 = 810.
    const double grob = 150.0 + 3 * fm.height() + (zeichen + zahl + 8) * std::max(fm.maxWidth(), fm.height());
    if (abstand > grob)
        return false;
    // Only between 200 and the rough bound is the exact widest text measured.
    return abstand <= 150.0 + 3 * fm.height() + BreitesteKnotenText(m, k, id, breiten);
}

// For each node its loads, then its circle and, for a free node, its name.
void ZeichneKnoten(QPainter& g, const Modell& m, Id drehpunkt, const Sichtbereich& sicht, TextSpeicher* speicher)
{
    Stempel* stempel = speicher && speicher->stempel().beginne(g) ? &speicher->stempel() : nullptr;
    const Farbe aktiv = HoleFarbe(m, QStringLiteral("KnotenAktiv"), FarbeRGBT(255, 205, 0, 128));
    const Farbe drehFarbe = HoleFarbe(m, QStringLiteral("KnotenDrehpunkt"), FarbeRGBT(180, 100, 255, 100));
    const Farbe standard = HoleFarbe(m, QStringLiteral("KnotenStandard"), FarbeRGBT(191, 201, 202, 0));
    const Farbe lagerRand = HoleFarbe(m, QStringLiteral("LagerRand"), FarbeRGBT(66, 73, 73, 0));
    const QColor rand = ZuQColor(FarbeRGBT(66, 73, 73, 0));

    SetzeSchrift(g, 12, false);
    const QFontMetricsF fm(g.font());
    TextBreiten breiten(g.font());
    const double th = fm.height();

    for (const auto& [id, k] : *m.node) {
        if (!KnotenSichtbar(m, k, id, sicht, fm, breiten))
            continue;
        const double x = k.x;
        const double z = k.z;

        // Loads: arrows pointing at the node with their labels.
        for (std::size_t i = 0; i < k.forces.size(); ++i) {
            const Kraft& kraft = k.forces[i];
            const double winkel = kraft.angle * (Modell::PI / 180);
            const double c = std::cos(winkel);
            const double s = std::sin(winkel);
            SetzeZeichenfarbe(g, Qt::black);
            SetzeStiftbreite(g, 3);
            // The arrow runs from E, 80 units out, to T at the circle's edge; the sine is
            // subtracted because z grows downward on the canvas.
            const QPointF T(x + 15 * c, z - 15 * s);
            const QPointF E(T.x() + 65 * c, T.y() - 65 * s);
            // A non-finite angle or position skips this load but not the node's other loads.
            if (!std::isfinite(T.x()) || !std::isfinite(T.y()))
                continue;
            ZeichnePfeil(g, E.x(), E.y(), T.x(), T.y(), 15, 1);

            const double t = std::atan2(E.y() - T.y(), E.x() - T.x());
            g.save();
            g.translate((T + E) * 0.5);
            // Same flip as member labels, so load texts never stand upside down.
            const double r = (t > Modell::PI * 0.5 || t < -Modell::PI * 0.5) ? t + Modell::PI : t;
            g.rotate(r * 180.0 / Modell::PI);
            SetzeZeichenfarbe(g, Qt::black);
            const QString text = KraftBeschriftung(m, kraft, static_cast<Id>(i));
            // When the arrow points left the text ends 15 units right of the arrow's middle,
            // otherwise it starts 15 units left of it.
            if (std::cos(t) < 0)
                Schreibe(g, speicher, QPointF(15 - breiten.von(text), -0.5 * th), text);
            else
                Schreibe(g, speicher, QPointF(-15, -0.5 * th), text);
            g.restore();
        }

        // Circle.
        Farbe fuellung;
        bool hervorgehoben = true;
        // Fill order: selected, pivot, the node's own colour with alpha 155, default; only the
        // highlighted fills get a border 30 percent darker.
        if (id == m.selectedNodeID)
            fuellung = aktiv;
        else if (id == drehpunkt)
            fuellung = drehFarbe;
        else if (k.color)
            fuellung = Farbe{k.color->r, k.color->g, k.color->b, 255 - 100};
        else {
            fuellung = standard;
            hervorgehoben = false;
        }
        const QRectF kasten(x - 15, z - 15, 30, 30);
        SetzeZeichenfarbe(g, hervorgehoben ? ZuQColor(ZeichneDunklereFarbe(fuellung, 0.3)) : rand);
        SetzeStiftbreite(g, 2);
        // Falls back to the very fill and stroke of the 30-unit circle that the stamp stands in
        // for.
        if (!stempel || !stempel->kreis(g, kasten, ZuQColor(fuellung), g.pen())) {
            QPainterPath kreis;
            kreis.addEllipse(kasten);
            g.fillPath(kreis, ZuQColor(fuellung));
            g.strokePath(kreis, g.pen());
        }

        // Only free nodes are named here; names of supported nodes are placed beside their support
        // in ZeichneLagerUndNamen.
        if (k.support.isEmpty()) {
            const QString name = m.HoleKnotenName(&k, id);
            SetzeZeichenfarbe(g, ZuQColor(lagerRand));
            Schreibe(g, speicher, QPointF(x - breiten.von(name) * 0.5, z + th * 0.25), name);
        }
    }
}

void ZeichneLagerUndNamen(QPainter& g, const Modell& m, const Sichtbereich& sicht, TextSpeicher* speicher)
{
    SetzeSchrift(g, 12, false);
    const QFontMetricsF fm(g.font());
    TextBreiten breiten(g.font());
    for (const auto& [id, k] : *m.node) {
        const int code = LagerCode(k.support);
        // Nodes whose support code is -1 draw no support.
        if (code == -1 || !KnotenSichtbar(m, k, id, sicht, fm, breiten))
            continue;
        // Reactions that are no finite numbers get no arrow.
        auto endlich = [](double r) { return std::isfinite(r) ? r : 0.0; };
        ZeichneLager(g, m, k.x, k.z, code, endlich(k.reactionX), endlich(k.reactionZ), 30, 40);
    }

    const Farbe lagerRand = HoleFarbe(m, QStringLiteral("LagerRand"), FarbeRGBT(66, 73, 73, 0));
    // Resets the font after ZeichneLager; fm keeps the metrics taken above, which belong to the
    // same font.
    SetzeSchrift(g, 12, false);
    const double h = fm.height();
    for (const auto& [id, k] : *m.node) {
        if (k.support.isEmpty() || !KnotenSichtbar(m, k, id, sicht, fm, breiten))
            continue;
        const QString name = m.HoleKnotenName(&k, id);
        const double w = breiten.von(name);
        double dx = 0.0;
        double dz = 0.0;
        // Codes 1 and 5 move the centred name 20 left, 2 and 6 20 right, 3 and 7 20 up, 4 and 8 20
        // down: code 1 with w = 40 puts it from x - 40 to x; other codes start it at the node.
        switch (LagerCode(k.support)) {
        case 1:
        case 5:
            dx = w * 0.5 + 20;
            dz = h * 0.25;
            break;
        case 2:
        case 6:
            dx = w * 0.5 - 20;
            dz = h * 0.25;
            break;
        case 3:
        case 7:
            dx = w * 0.5;
            dz = h * 0.25 - 20;
            break;
        case 4:
        case 8:
            dx = w * 0.5;
            dz = h * 0.25 + 20;
            break;
        default:
            break;
        }
        SetzeZeichenfarbe(g, ZuQColor(lagerRand));
        Schreibe(g, speicher, QPointF(k.x - dx, k.z + dz), name);
    }
}

void ZeichneSzene(QPainter& g, Modell& m, int W, int H, bool exportModus, OverlayBild* overlay,
                  TextSpeicher* speicher)
{
    // A canvas without area gets nothing, not even the background.
    if (W <= 0 || H <= 0)
        return;

    // Set-up of both modes.
    g.setRenderHint(QPainter::Antialiasing, true);
    QPen stift(QColor(0, 0, 0), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    g.setPen(stift);
    g.setBrush(Qt::NoBrush);
    QFont schrift(QStringLiteral("Geneva"));
    schrift.setPixelSize(12);
    schrift.setBold(false);
    g.setFont(schrift);

    // Export mode skips the frame, so neither background, grid nor view transform is applied.
    if (!exportModus)
        ZeichneRahmen(g, m, W, H, overlay);

    // The frame is drawn even when there is no model to draw.
    if (!m.node || m.node->empty() || !m.beams)
        return;

    Sichtbereich sicht;
    if (!exportModus && g.device()) {
        // The canvas clipped to the device, mapped back to world units; mapRect returns the
        // bounding box of the mapped corners.
        const QRectF leinwand(0, 0, std::min(W, g.device()->width()), std::min(H, g.device()->height()));
        bool umkehrbar = false;
        const QTransform zurueck = g.worldTransform().inverted(&umkehrbar);
        if (umkehrbar) {
            sicht.aktiv = true;
            sicht.welt = zurueck.mapRect(leinwand);
        }
    }

    ZeichneStaebe(g, m, m.StabSchattenAnzeigen, sicht, speicher);

    Id drehpunkt = -1;
    // The first node met in the table's iteration order with the pivot flag is the pivot; -1 when
    // none is flagged.
    for (const auto& [id, k] : *m.node) {
        if (k.istDrehpunkt.value_or(false)) {
            drehpunkt = id;
            break;
        }
    }
    ZeichneKnoten(g, m, drehpunkt, sicht, speicher);
    ZeichneLagerUndNamen(g, m, sicht, speicher);
    // Dimensions get the visible part only when culling is active, and null otherwise.
    ZeichneVermassung(g, m, sicht.aktiv ? &sicht.welt : nullptr);
}

} // namespace

void ZeichneAllesGrafisch(QPainter& g, Modell& m, int breite, int hoehe, bool exportModus, OverlayBild* overlay,
                          TextSpeicher* texte)
{
    try {
        // An inactive painter is left alone.
        if (!g.isActive())
            return;
        // An exception ends the scene where it was thrown; what was painted up to then stays on
        // the canvas.
        ZeichneSzene(g, m, breite, hoehe, exportModus, overlay, texte);
    } catch (...) {
        // A paint never throws; what was drawn so far stays.
    }
}

void LadeZeichenFarben(Modell& m)
{
    // Colours are loaded from the files in the application's own directory.
    LadeZeichenFarbenAus(m, QCoreApplication::applicationDirPath());
}

} // namespace vantrel

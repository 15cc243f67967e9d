// Arrows, member force triangles, supports, dimension chains and the dashed rectangle.
#include "Aufzeichner.h"

#include "drawing/Zeichenprimitive.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::Aufzeichner;

namespace {

// Tolerance for coordinates that the expectations give to three decimals, such as 90.447 from a
// cosine.
constexpr double Eps = 1e-3;

// Checks each axis on its own, so a failure names the coordinate that is off.
void ErwartePunkt(const QPointF& ist, double x, double y, double eps = Eps)
{
    EXPECT_NEAR(ist.x(), x, eps);
    EXPECT_NEAR(ist.y(), y, eps);
}

// Returns the path's elements in recorded order: index 0 is the moveTo start and later indices are
// the line ends, so a head or triangle drawn as moveTo plus lineTo gives its corners in drawing
// order.
std::vector<QPointF> Punkte(const QPainterPath& pfad)
{
    std::vector<QPointF> p;
    for (int i = 0; i < pfad.elementCount(); ++i)
        p.push_back(pfad.elementAt(i));
    return p;
}

} // namespace

// An arrow from (0, 0) to (100, 0) with head length 10 and opening 0.6, drawn with a red pen of
// width 2; the shaft and the head are recorded as separate items.
TEST(Pfeil, SchaftUmHalbeStiftbreiteVerschobenKopfNicht)
{
    Aufzeichner a;
    {
        QPainter g(&a);
        g.setPen(QPen(Qt::red, 2));
        // The head's base corners lie 10 back from the tip at ±0.3 rad: 100 − 10·cos 0.3 = 90.447
        // and 10·sin 0.3 = 2.955, which the head expectations below use.
        ZeichnePfeil(g, 0, 0, 100, 0, 10, 0.6);
        // The call must hand the painter back with the caller's pen width and colour.
        EXPECT_EQ(g.pen().widthF(), 2.0);
        EXPECT_EQ(g.pen().color(), QColor(Qt::red));
    }
    // Exactly one line for the shaft and one path for the head.
    ASSERT_EQ(a.e().lines.size(), 1u);
    // The shaft ends at the head's base, 100 − 10 = 90, and both ends are moved by −1 on each
    // axis, half the pen width of 2.
    ErwartePunkt(a.e().lines[0].linie.p1(), -1, -1);
    ErwartePunkt(a.e().lines[0].linie.p2(), 89, -1);
    // The head is not moved: its tip stays exactly on the end point.
    ASSERT_EQ(a.e().paths.size(), 1u);
    const auto kopf = Punkte(a.e().paths[0].pfad);
    ASSERT_GE(kopf.size(), 3u);
    ErwartePunkt(kopf[0], 100, 0);
    ErwartePunkt(kopf[1], 90.447, -2.955);
    ErwartePunkt(kopf[2], 90.447, 2.955);
    // The head is filled in the pen's colour.
    EXPECT_TRUE(a.e().paths[0].gefuellt);
    EXPECT_EQ(a.e().paths[0].fuellFarbe, QColor(Qt::red));
}

// A leftward arrow and an arrow whose two end points coincide, both with a pen of width 0, so the
// shaft is not moved.
TEST(Pfeil, NachLinksUndGleicheEndpunkte)
{
    Aufzeichner a;
    {
        QPainter g(&a);
        g.setPen(QPen(Qt::black, 0));
        ZeichnePfeil(g, 40, 40, 20, 40, 10, 0.6);
        ZeichnePfeil(g, 50, 50, 50, 50, 10, 0.6);
    }
    // The shaft stops at the head's base, 20 + 10 = 30.
    ErwartePunkt(a.e().lines[0].linie.p2(), 30, 40);
    const auto kopf = Punkte(a.e().paths[0].pfad);
    // Mirrored from the rightward case: 20 + 9.553 = 29.553, and the corner below the shaft comes
    // first.
    ErwartePunkt(kopf[1], 29.553, 42.955);
    ErwartePunkt(kopf[2], 29.553, 37.045);
    // Equal points: the head points towards +x.
    const auto kopf2 = Punkte(a.e().paths[1].pfad);
    // From the tip at (50, 50) the base lies at 50 − 9.553 = 40.447.
    ErwartePunkt(kopf2[1], 40.447, 47.045);
    ErwartePunkt(kopf2[2], 40.447, 52.955);
}

// Four triangles on one node at (0, 0): plain, flipped, with a thick pen, and turned by π/2 with
// no offset.
TEST(StabDreieck, Lage)
{
    Aufzeichner a;
    {
        QPainter g(&a);
        g.setPen(QPen(Qt::black, 0));
        // Direction 0 with size 10 and offset 5: the tip lies at 5 + 10 = 15 and the base at 5,
        // with a half-width of 10 / 2 = 5.
        ZeichneStabDreieck(g, 0, 0, 0, 10, false, 5);
        // The flag mirrors the triangle through the node: the tip is at −15 and the corners change
        // places.
        ZeichneStabDreieck(g, 0, 0, 0, 10, true, 5);
        g.setPen(QPen(Qt::black, 4));
        // A pen of width 4 moves all three corners by +2 on both axes, half the pen width.
        ZeichneStabDreieck(g, 0, 0, 0, 10, false, 5);
        g.setPen(QPen(Qt::black, 0));
        ZeichneStabDreieck(g, 0, 0, Modell::PI / 2, 10, false, 0);
    }
    // One path per call, in call order.
    ASSERT_EQ(a.e().paths.size(), 4u);
    auto p = Punkte(a.e().paths[0].pfad);
    ErwartePunkt(p[0], 15, 0);
    ErwartePunkt(p[1], 5, -5);
    ErwartePunkt(p[2], 5, 5);
    p = Punkte(a.e().paths[1].pfad);
    ErwartePunkt(p[0], -15, 0);
    ErwartePunkt(p[1], -5, 5);
    ErwartePunkt(p[2], -5, -5);
    p = Punkte(a.e().paths[2].pfad);
    ErwartePunkt(p[0], 17, 2);
    ErwartePunkt(p[1], 7, -3);
    ErwartePunkt(p[2], 7, 7);
    // At π/2 the direction is +z, and with offset 0 the base lies on the node while the tip lies
    // 10 along z.
    p = Punkte(a.e().paths[3].pfad);
    ErwartePunkt(p[0], 0, 10);
    ErwartePunkt(p[1], 5, 0);
    ErwartePunkt(p[2], -5, 0);
}

// Matching ignores letter case but not spaces: a trailing blank, the empty string and a kind with
// no side all give −1.
TEST(Lager, LagerCodes)
{
    EXPECT_EQ(LagerCode("festlager_links"), 1);
    EXPECT_EQ(LagerCode("FESTLAGER_UNTEN"), 4);
    EXPECT_EQ(LagerCode("loslager_rechts"), 6);
    EXPECT_EQ(LagerCode("loslager_unten"), 8);
    EXPECT_EQ(LagerCode(""), -1);
    EXPECT_EQ(LagerCode("festlager"), -1);
    EXPECT_EQ(LagerCode("festlager_unten "), -1);
}

// Support code 8 at the node (0, 0) with reactions 0.0 and 0.01.
TEST(Lager, RolleUntenOhneReaktion)
{
    Modell m;
    Aufzeichner a;
    QTransform vorher;
    {
        QPainter g(&a);
        // The translation checks that the call hands the painter back with the caller's world
        // transform.
        g.translate(100, 200);
        vorher = g.worldTransform();
        ZeichneLager(g, m, 0, 0, 8, 0.0, 0.01);
        EXPECT_EQ(g.worldTransform(), vorher);
        // The label font, 12 px and not bold, is still set on the painter afterwards.
        EXPECT_EQ(g.font().pixelSize(), 12);
        EXPECT_FALSE(g.font().bold());
    }
    // No reaction above 0.01: no arrow text.
    EXPECT_TRUE(a.e().texts.empty());
    // Ground line at 39 below the node, hatching: exactly eight strokes.
    int grund = 0;
    int schraffur = 0;
    for (const auto& l : a.e().lines) {
        // The ground line is the only width-2 line at raw z 39, and it spans from −30 to 30.
        if (std::abs(l.roh.y1() - 39) < Eps && std::abs(l.roh.y2() - 39) < Eps && l.breite == 2) {
            ++grund;
            ErwartePunkt(l.roh.p1(), -30, 39);
            ErwartePunkt(l.roh.p2(), 30, 39);
        }
        // Every width-1 line belongs to the hatching below the ground line.
        if (l.breite == 1)
            ++schraffur;
    }
    EXPECT_EQ(grund, 1);
    EXPECT_EQ(schraffur, 8);
    // Triangle fill, hinge circle, two wheels: fills and outlines.
    const auto dreieck = Punkte(a.e().paths[0].roh);
    ErwartePunkt(dreieck[0], 0, 0);
    ErwartePunkt(dreieck[1], -15, 30);
    ErwartePunkt(dreieck[2], 15, 30);
    int kreise = 0;
    for (const auto& p : a.e().paths) {
        const QRectF r = p.roh.boundingRect();
        // Only the filled 10 × 10 circles are counted, so the outlines of the same circles are not
        // counted twice.
        if (std::abs(r.width() - 10) < Eps && std::abs(r.height() - 10) < Eps && p.gefuellt) {
            ++kreise;
        }
    }
    EXPECT_EQ(kreise, 3); // hinge and two wheels
}

// Code 4 has no wheels, so the ground line and the hatching start at z 29 instead of 39.
TEST(Lager, SchraffurDerErstenUndLetztenStriche)
{
    Modell m;
    Aufzeichner a;
    {
        QPainter g(&a);
        ZeichneLager(g, m, 0, 0, 4, 0, 0);
    }
    std::vector<QLineF> striche;
    for (const auto& l : a.e().lines)
        if (l.breite == 1)
            striche.push_back(l.roh);
    ASSERT_EQ(striche.size(), 8u);
    // The strokes run at 45°: the first enters at x −22.6066 and leaves at the left end −29.5,
    // changing x and z by 6.8934 each, so each stroke is cut to the hatched band.
    ErwartePunkt(striche[0].p1(), -22.6066, 29);
    ErwartePunkt(striche[0].p2(), -29.5, 29 + 6.8934);
    ErwartePunkt(striche[7].p1(), 30.5, 29 + 2.8934);
    ErwartePunkt(striche[7].p2(), 22.7868, 29 + 10.6066);
}

// Reactions −12.5 horizontal and 0.0101 vertical; the vertical one is just above the 0.01 limit,
// so both get a label with the unit.
TEST(Lager, FestlagerUntenMitNegativerHorizontalreaktion)
{
    Modell m;
    m.EinheitenAnzeigen = true;
    Aufzeichner a;
    {
        QPainter g(&a);
        ZeichneLager(g, m, 100, 50, 4, -12.5, 0.0101);
    }
    ASSERT_EQ(a.e().texts.size(), 2u);
    EXPECT_EQ(a.e().texts[0].text, QStringLiteral("-12.5 kN"));
    EXPECT_EQ(a.e().texts[1].text, QStringLiteral("0.01 kN"));
    // Horizontal arrow from (x + 20, z + 70) to (x - 20, z + 70), black, pen 2.
    bool gefunden = false;
    for (const auto& l : a.e().lines) {
        // The shaft of the horizontal arrow starts at x + 20 = 120 and z + 70 = 120, moved by −1
        // on both axes for its width-2 pen, the same shift as in the arrow tests.
        if (std::abs(l.linie.y1() - (120 - 1)) < Eps && std::abs(l.linie.x1() - (120 - 1)) < Eps) {
            gefunden = true;
            EXPECT_EQ(l.farbe, QColor(Qt::black));
        }
    }
    EXPECT_TRUE(gefunden);
    // Label centred over x.
    const auto& t = a.e().texts[0];
    // The horizontal label sits left of the node's x and above the arrow's z of 120, and it is not
    // turned.
    EXPECT_LT(t.punkt.x(), 100);
    EXPECT_LT(t.punkt.y(), 120);
    EXPECT_NEAR(t.drehung, 0, Eps);
    // The vertical label reads upward.
    EXPECT_NEAR(a.e().texts[1].drehung, -90, Eps);
}

// Code 1 is the bottom symbol turned: its ground line stands at x −29, mirroring the z 29 of code
// 4.
TEST(Lager, FestlagerLinksIstGedreht)
{
    Modell m;
    Aufzeichner a;
    {
        QPainter g(&a);
        ZeichneLager(g, m, 0, 0, 1, 0, 0);
    }
    // The ground line lies left of the node at x - 29, from z - 30 to z + 30.
    bool gefunden = false;
    for (const auto& l : a.e().lines) {
        if (l.breite == 2 && std::abs(l.linie.x1() + 29) < Eps && std::abs(l.linie.x2() + 29) < Eps) {
            gefunden = true;
            EXPECT_NEAR(std::min(l.linie.y1(), l.linie.y2()), -30, Eps);
            EXPECT_NEAR(std::max(l.linie.y1(), l.linie.y2()), 30, Eps);
        }
    }
    EXPECT_TRUE(gefunden);
}

// Four nodes in two close pairs, (0, 1) and (40.5, 41) across and (0, −79.5 / −80) down; each pair
// gives one tick in each chain.
TEST(Vermassung, MarkenUndTexte)
{
    Modell m;
    m.node = KnotenTabelle{};
    m.node->insert(0, Knoten{.x = 1, .z = 0});
    m.node->insert(1, Knoten{.x = 0, .z = 0});
    m.node->insert(2, Knoten{.x = 41, .z = -80});
    m.node->insert(3, Knoten{.x = 40.5, .z = -79.5});
    const VermassungsKetten k = BerechneVermassung(m);
    ASSERT_TRUE(k.vorhanden);
    // The chains take their origin from the smallest x and the largest z of all the nodes.
    EXPECT_EQ(k.minX, 0);
    EXPECT_EQ(k.maxZ, 0);
    ASSERT_EQ(k.horizontal.size(), 2u);
    // The first node in key order keeps the tick: x = 1 reads 0.025 m.
    EXPECT_EQ(k.horizontal[0].position, 1);
    EXPECT_EQ(k.horizontal[0].text, QStringLiteral("0.025 m"));
    EXPECT_EQ(k.horizontal[1].text, QStringLiteral("1.025 m"));
    ASSERT_EQ(k.vertikal.size(), 2u);
    // In the vertical chain, 80 / 40 gives 2.0 m, measured from the largest z of 0.
    EXPECT_EQ(k.vertikal[0].text, QStringLiteral("0.0 m"));
    EXPECT_EQ(k.vertikal[1].text, QStringLiteral("2.0 m"));

    // The same table is reused: clear empties it before the second layout.
    m.node->clear();
    m.node->insert(0, Knoten{.x = 0, .z = 0});
    m.node->insert(1, Knoten{.x = 40, .z = 0});
    m.node->insert(2, Knoten{.x = 40000, .z = 0});
    // At Raster 50, 40 gives 40 / 40 × 0.5 = 0.5 m and 40000 gives 1000 × 0.5 = 500.0 m.
    m.Raster = 50;
    const VermassungsKetten k2 = BerechneVermassung(m);
    ASSERT_EQ(k2.horizontal.size(), 3u);
    EXPECT_EQ(k2.horizontal[1].text, QStringLiteral("0.5 m"));
    EXPECT_EQ(k2.horizontal[2].text, QStringLiteral("500.0 m"));
    m.Raster = 100;
    // At Raster 100 the thousands are grouped with an apostrophe.
    EXPECT_EQ(BerechneVermassung(m).horizontal[2].text, QStringLiteral("1'000.0 m"));
    EXPECT_EQ(BerechneVermassung(m).horizontal[1].text, QStringLiteral("1.0 m"));
}

// An empty model draws no chain and must leave the caller's pen as it was.
TEST(Vermassung, ZeichnetKettenUndLaesstLeereTabelleUnberuehrt)
{
    Modell m;
    Aufzeichner a;
    {
        QPainter g(&a);
        g.setPen(QPen(Qt::red, 3));
        ZeichneVermassung(g, m);
        EXPECT_EQ(g.pen().color(), QColor(Qt::red));
        EXPECT_EQ(g.pen().widthF(), 3.0);
    }
    EXPECT_TRUE(a.e().lines.empty());

    // Two nodes on one level: two ticks across, and a single merged tick in the vertical chain.
    m.node = KnotenTabelle{};
    m.node->insert(0, Knoten{.x = 0, .z = 0});
    m.node->insert(1, Knoten{.x = 40, .z = 0});
    Aufzeichner b;
    {
        QPainter g(&b);
        ZeichneVermassung(g, m);
        // With nodes, the call leaves the chain's grey pen and its 10 px font on the painter.
        EXPECT_EQ(g.pen().color(), QColor(85, 85, 85));
        EXPECT_EQ(g.font().pixelSize(), 10);
    }
    // Chain line 100 below the lowest node, two ticks; the vertical chain 100 left, one tick.
    ErwartePunkt(b.e().lines[0].linie.p1(), 0, 100);
    ErwartePunkt(b.e().lines[0].linie.p2(), 40, 100);
    ASSERT_EQ(b.e().texts.size(), 3u);
    EXPECT_EQ(b.e().texts[0].text, QStringLiteral("0.0 m"));
    EXPECT_EQ(b.e().texts[1].text, QStringLiteral("1.0 m"));
    // The readings sit 15 below the node level, 15 below the chain line.
    EXPECT_NEAR(b.e().texts[0].punkt.y(), 115, Eps);
    EXPECT_EQ(b.e().texts[2].text, QStringLiteral("0.0 m"));
}

// Three rectangles: each call writes a horizontal and a vertical reading in cells of 40, negative
// values in red and others in black.
TEST(GestricheltesRechteck, BeschriftungenUndFarben)
{
    Aufzeichner a;
    {
        QPainter g(&a);
        // The first call spans −100 in x, which is −2.5 cells and reads −2, and 0 in z, which
        // reads 0.
        ZeichneGestricheltesRechteck(g, 100, 100, 0, 100, 0, 0);
        // Here z falls by 120, which reads +3: the vertical reading has the opposite sign to the
        // change in z.
        ZeichneGestricheltesRechteck(g, 0, 120, 80, 0, 0, 0);
        // A change of +40 in z reads −1, and the fifth argument 1 widens the rectangle by one
        // cell.
        ZeichneGestricheltesRechteck(g, 0, 0, 0, 40, 1, 0);
        // The pen is back to solid black, while the bold 18 px label font stays set.
        EXPECT_EQ(g.pen().style(), Qt::SolidLine);
        EXPECT_EQ(g.pen().color(), QColor(Qt::black));
        EXPECT_EQ(g.font().pixelSize(), 18);
        EXPECT_TRUE(g.font().bold());
    }
    ASSERT_EQ(a.e().texts.size(), 6u);
    EXPECT_EQ(a.e().texts[0].text, "-2");
    EXPECT_EQ(a.e().texts[0].farbe, QColor(255, 0, 0));
    EXPECT_EQ(a.e().texts[1].text, "0");
    EXPECT_EQ(a.e().texts[1].farbe, QColor(0, 0, 0));
    EXPECT_EQ(a.e().texts[2].text, "2");
    EXPECT_EQ(a.e().texts[3].text, "3");
    EXPECT_EQ(a.e().texts[3].farbe, QColor(0, 0, 0));
    EXPECT_EQ(a.e().texts[4].text, "0");
    EXPECT_EQ(a.e().texts[5].text, "-1");
    EXPECT_EQ(a.e().texts[5].farbe, QColor(255, 0, 0));
    // Margin of one cell: the rectangle reaches 40 beyond the points, the
    // vertical label starts 10 right of it.
    EXPECT_NEAR(a.e().texts[5].punkt.x(), 40 + 10, Eps);
    const QRectF r = a.e().paths[2].pfad.boundingRect();
    EXPECT_NEAR(r.left(), -40, Eps);
    EXPECT_NEAR(r.width(), 80, Eps);
}

// Overflowing and NaN spans must still yield readable whole numbers, not garbage or an error.
TEST(GestricheltesRechteck, RiesigeAbstaende)
{
    Aufzeichner a;
    {
        QPainter g(&a);
        ZeichneGestricheltesRechteck(g, 0, 0, 1e300, -1e300, 0, 0);
        ZeichneGestricheltesRechteck(g, 0, 0, std::nan(""), 0, 0, 0);
    }
    ASSERT_EQ(a.e().texts.size(), 4u);
    // A span of 1e300 reads as the fixed bound shown rather than overflowing the integer cell
    // count.
    EXPECT_EQ(a.e().texts[0].text, "9000000000000000000");
    // A NaN span reads 0.
    EXPECT_EQ(a.e().texts[2].text, "0");
}

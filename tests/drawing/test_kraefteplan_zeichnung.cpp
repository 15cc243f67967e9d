// The drawing of one force polygon and of the force plan canvas: labels,
// arrows, member sides, corner angles, the view transform and the layers.
#include "Aufzeichner.h"

#include "drawing/KraeftePlanZeichnung.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using vantrel::test::Aufzeichner;

namespace {

// Absolute tolerance for coordinates that follow from exact arithmetic on small numbers.
constexpr double Eps = 1e-6;

// Each message prints the other coordinate, so a failing x or y can be told apart when several
// points are checked in one test.
void ErwartePunkt(const QPointF& ist, double x, double y, double eps = Eps)
{
    EXPECT_NEAR(ist.x(), x, eps) << "y " << ist.y();
    EXPECT_NEAR(ist.y(), y, eps) << "x " << ist.x();
}

// Builds one chain arrow from (x1, z1) to (x2, z2). The type defaults to "kraft", and other tests
// pass other type strings to get member sides or other drawing.
PlanPfeil Kettenpfeil(double x1, double z1, double x2, double z2, double kraft, const QString& name,
                const QString& typ = QStringLiteral("kraft"))
{
    PlanPfeil p;
    p.startX = x1;
    p.startZ = z1;
    p.endX = x2;
    p.endZ = z2;
    p.kraft = kraft;
    p.name = name;
    p.typ = typ;
    return p;
}

// Lists a path's element points in order. For an arrow head the first point is the tip, which the
// tests use to find heads.
std::vector<QPointF> Punkte(const QPainterPath& pfad)
{
    std::vector<QPointF> p;
    for (int i = 0; i < pfad.elementCount(); ++i)
        p.push_back(pfad.elementAt(i));
    return p;
}

} // namespace

// --- view transform ------------------------------------------------------------

TEST(KraeftePlanAnsicht, KastenmitteUndEckeBeiZoomEinsUndZwei)
{
    // A box from (-100, -50) to (300, 150), whose middle is (100, 50).
    PlanGrenzen b;
    b.minX = -100;
    b.maxX = 300;
    b.minZ = -50;
    b.maxZ = 150;
    const QTransform eins = PlanTransform(800, 400, 1.0, 1.0, 1.0, b);
    // The box middle lands on the canvas middle plus the pan: 800 / 2 + 1 = 401 and 400 / 2 + 1 =
    // 201.
    ErwartePunkt(eins.map(QPointF(100, 50)), 401, 201);
    // At zoom 1 the corner is 200 and 100 units from the middle, so it lands at 401 + 200 and 201
    // + 100; larger z is lower on the canvas.
    ErwartePunkt(eins.map(QPointF(300, 150)), 601, 301);
    const QTransform zwei = PlanTransform(800, 400, 1.0, 1.0, 2.0, b);
    ErwartePunkt(zwei.map(QPointF(100, 50)), 401, 201);
    // Zoom 2 doubles the distances from the middle, which stays fixed: 401 + 400 and 201 + 200.
    ErwartePunkt(zwei.map(QPointF(300, 150)), 801, 401);
    // The pan counts in canvas pixels at every zoom.
    const QTransform verschoben = PlanTransform(800, 400, 31.0, -11.0, 10.0, b);
    const QTransform ohne = PlanTransform(800, 400, 1.0, 1.0, 10.0, b);
    // One point under both transforms differs only by the pan difference, 31 - 1 = 30 and -11 - 1
    // = -12, unscaled by the zoom of 10.
    const QPointF d = verschoben.map(QPointF(-100, -50)) - ohne.map(QPointF(-100, -50));
    ErwartePunkt(d, 30, -12);
}

TEST(KraeftePlanAnsicht, GrenzenAusStartUndEndpunkten)
{
    // Both the start and the end of each arrow widen the bounds, so one arrow from (0, 0) to (40,
    // -30) spans x 0..40 and z -30..0.
    const PlanGrenzen b = BerechneGrenzen({Kettenpfeil(0, 0, 40, -30, 5, "F")});
    EXPECT_EQ(b.minX, 0);
    EXPECT_EQ(b.maxX, 40);
    EXPECT_EQ(b.minZ, -30);
    EXPECT_EQ(b.maxZ, 0);
    // An empty chain keeps the seeds: the box middle is the origin.
    const PlanGrenzen leer = BerechneGrenzen({});
    EXPECT_EQ(leer.minX + leer.maxX, 0);
    EXPECT_EQ(leer.minZ + leer.maxZ, 0);
    // With the middle at the origin, (0, 0) maps to 900 / 2 + 1 = 451 and 380 / 2 + 1 = 191.
    ErwartePunkt(PlanTransform(900, 380, 1, 1, 1, leer).map(QPointF(0, 0)), 451, 191);
}

// --- texts -------------------------------------------------------------------------

TEST(KraeftePlanTexte, BeschriftungNachNameOderProportional)
{
    const std::vector<PlanPfeil> kette = {Kettenpfeil(0, 0, 1, 0, 25, "F₂"),
                                          Kettenpfeil(1, 0, 0, 0, -12.5, QStringLiteral("F₁"))};
    // The largest absolute force, 25, is scaled to 60 units, so the factor is 60 / 25 = 2.4.
    const double faktor = ProportionalFaktor(kette, 60);
    // Proportional labels show the scaled absolute force with two decimals and drop sign and name:
    // 12.5 x 2.4 = 30.00.
    EXPECT_EQ(PfeilBeschriftung(kette[1], true, faktor), "30.00");
    EXPECT_EQ(PfeilBeschriftung(kette[0], true, faktor), "60.00");
    // Otherwise the label is the name, then the signed force in parentheses.
    EXPECT_EQ(PfeilBeschriftung(kette[1], false, faktor), QStringLiteral("F₁ (-12.50)"));
    // An empty name still leaves the blank before the parenthesis.
    EXPECT_EQ(PfeilBeschriftung(Kettenpfeil(0, 0, 1, 0, 3, ""), false, 1), " (3.00)");

    // 12.5 mm for the largest force: half of it reads 6.25.
    const std::vector<PlanPfeil> halb = {Kettenpfeil(0, 0, 1, 0, 8, "a"), Kettenpfeil(0, 0, 1, 0, -4, "b")};
    EXPECT_EQ(PfeilBeschriftung(halb[1], true, ProportionalFaktor(halb, 12.5)), "6.25");

    // All forces 0: no division by zero, every label 0.00.
    const std::vector<PlanPfeil> null = {Kettenpfeil(0, 0, 0, 0, 0, "a"), Kettenpfeil(0, 0, 0, 0, 0, "b")};
    EXPECT_EQ(PfeilBeschriftung(null[0], true, ProportionalFaktor(null, 60)), "0.00");
}

TEST(KraeftePlanTexte, Schriftgroesse)
{
    // Expected pixel sizes: blanks around a number are trimmed and a fraction is cut to its whole
    // part. Values below 1 give 1 and above 200 give 200, as does a 20-digit number. Empty, blank
    // or non-numeric text gives 18.
    const struct {
        const char* text;
        int groesse;
    } faelle[] = {{"12", 12}, {"20", 20}, {"100", 100}, {"1", 1},   {"", 18},   {"   ", 18},
                  {"abc", 18}, {" 14 ", 14}, {"0", 1},   {"-3", 1}, {"500", 200}, {"16.7", 16},
                  {"99999999999999999999", 200}};
    for (const auto& f : faelle)
        EXPECT_EQ(SchriftgroesseAusText(QString::fromUtf8(f.text)), f.groesse) << f.text;
}

TEST(KraeftePlanTexte, InnenwinkelUeberschrift)
{
    // The sum is printed with its sign and two decimals after a fixed heading.
    EXPECT_EQ(InnenwinkelText(540), QStringLiteral("∑ Innenwinkel: 540.00°"));
    EXPECT_EQ(InnenwinkelText(-360), QStringLiteral("∑ Innenwinkel: -360.00°"));
}

// --- label placement -----------------------------------------------------------------

TEST(KraeftePlanLabel, LageUndDrehung)
{
    const double p = 1.5;
    // Right: not turned, anchor at the middle.
    LabelLage l = BerechneLabelLage(0, 0, 100, 0, p);
    // A rightward arrow keeps its label at the middle of the segment, unrotated.
    ErwartePunkt(l.anker, 50, 0);
    EXPECT_NEAR(l.drehung, 0, Eps);
    // Left: turned by a half turn, so the rotation is a full turn (upright).
    l = BerechneLabelLage(100, 0, 0, 0, p);
    ErwartePunkt(l.anker, 50, 0);
    EXPECT_NEAR(l.drehung, 2 * Modell::PI, Eps);
    // Straight down and straight up: not turned, anchor p/3 right of the middle.
    l = BerechneLabelLage(0, 0, 0, 90, p);
    ErwartePunkt(l.anker, p / 3, 45);
    // Downward, with z growing, has the raw direction pi / 2 and upward has -pi / 2. Vertical
    // labels keep these values since they are not turned.
    EXPECT_DOUBLE_EQ(l.drehung, Modell::PI / 2);
    l = BerechneLabelLage(0, 90, 0, 0, p);
    ErwartePunkt(l.anker, p / 3, 45);
    EXPECT_DOUBLE_EQ(l.drehung, -Modell::PI / 2);
    // Zero length: anchored at the point itself, not turned.
    l = BerechneLabelLage(7, 8, 7, 8, p);
    ErwartePunkt(l.anker, 7, 8);
    EXPECT_EQ(l.drehung, 0);
}

// --- corner angles -------------------------------------------------------------------

TEST(KraeftePlanEcken, RechtwinkligesDreieck)
{
    // Each label has one decimal and here sits 15 along x and 15 along z from its corner, as the
    // three points show.
    const auto b = BerechneEckWinkel({{0, 0}, {100, 0}, {0, 100}}, 0.01);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].text, QStringLiteral("90.0°"));
    ErwartePunkt(b[0].punkt, 15, 15);
    EXPECT_EQ(b[1].text, QStringLiteral("45.0°"));
    ErwartePunkt(b[1].punkt, 115, 15);
    EXPECT_EQ(b[2].text, QStringLiteral("45.0°"));
    ErwartePunkt(b[2].punkt, 15, 115);
}

// The smaller angle between the two sides is reported, so the re-entrant corner of the L shape
// reads 90.0 as well.
TEST(KraeftePlanEcken, KleinererWinkelAuchAnEinspringendenEcken)
{
    const struct {
        std::vector<QPointF> ecken;
        std::vector<QString> texte;
    } faelle[] = {
        {{{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}}, std::vector<QString>(6, "90.0°")},
        {{{0, 0}, {100, 0}, {40, 40}, {0, 100}}, {"90.0°", "33.7°", "157.4°", "33.7°"}},
        // The same corners in the opposite order give the same labels.
        {{{0, 100}, {40, 40}, {100, 0}, {0, 0}}, {"33.7°", "157.4°", "33.7°", "90.0°"}},
        // One and two corners: previous and next coincide, d = 0, no label.
        {{{5, 5}}, {}},
        {{{0, 0}, {50, 0}}, {}},
        // A corner where the chain runs straight on (180) gets none.
        {{{0, 0}, {50, 0}, {100, 0}, {50, 50}}, {"45.0°", "45.0°", "90.0°"}},
    };
    // Each case fixes the number of labels and their order, which follows the corner order.
    for (const auto& f : faelle) {
        const auto b = BerechneEckWinkel(f.ecken, 0.01);
        ASSERT_EQ(b.size(), f.texte.size());
        for (std::size_t i = 0; i < b.size(); ++i)
            EXPECT_EQ(b[i].text, f.texte[i]) << i;
    }
    // A corner equal to the tolerance gets no label.
    const auto b = BerechneEckWinkel({{0, 0}, {100, 0}, {0, 100}}, 45.0);
    // Tolerance 45 drops both 45-degree corners and keeps only the right angle.
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, QStringLiteral("90.0°"));
}

// --- arrows and member sides ---------------------------------------------------------

TEST(KraeftePlanPfeil, SchaftKopfUndLabel)
{
    // The recorder is the paint device; its e() lists the lines, paths, texts, rects and images
    // drawn.
    Aufzeichner a;
    {
        QPainter g(&a);
        g.setPen(QPen(Qt::black, 1.5));
        ZeichnePlanPfeil(g, 0, 0, 100, 0, QColor(10, 20, 30), QStringLiteral("F₁ (5.00)"));
        // The colour stays the arrow's, the transform the caller's.
        EXPECT_EQ(g.pen().color(), QColor(10, 20, 30));
        EXPECT_TRUE(g.worldTransform().isIdentity());
    }
    auto& e = a.e();
    ASSERT_EQ(e.lines.size(), 1u);
    // The shaft is shifted by half the pen width of 1.5 in x and z and stops 13 short of the tip,
    // at 87, under the head.
    ErwartePunkt(e.lines[0].linie.p1(), -0.75, -0.75);
    ErwartePunkt(e.lines[0].linie.p2(), 87 - 0.75, -0.75);
    ASSERT_EQ(e.paths.size(), 1u);
    EXPECT_TRUE(e.paths[0].gefuellt);
    EXPECT_EQ(e.paths[0].fuellFarbe, QColor(10, 20, 30));
    const auto kopf = Punkte(e.paths[0].pfad);
    // The head is a filled triangle with its tip at the end point and two base corners 13 back, at
    // 0.375 radians to each side.
    ErwartePunkt(kopf[0], 100, 0);
    ErwartePunkt(kopf[1], 100 - 13 * std::cos(0.375), -13 * std::sin(0.375));
    ErwartePunkt(kopf[2], 100 - 13 * std::cos(0.375), 13 * std::sin(0.375));
    ASSERT_EQ(e.texts.size(), 1u);
    EXPECT_EQ(e.texts[0].text, QStringLiteral("F₁ (5.00)"));
    // The label is grey and not bold whatever the arrow colour.
    EXPECT_EQ(e.texts[0].farbe, QColor(128, 128, 128));
    EXPECT_FALSE(e.texts[0].fett);
    // Centred on the middle, above the shaft.
    EXPECT_LT(e.texts[0].punkt.x(), 50);
    // Negative y means above the shaft on the canvas.
    EXPECT_LT(e.texts[0].punkt.y(), 0);
}

TEST(KraeftePlanPfeil, NachLinksBleibtDieSchriftAufrecht)
{
    Aufzeichner a;
    {
        QPainter g(&a);
        g.setPen(QPen(Qt::black, 1.5));
        // A leftward arrow would put its text upside down unless turned by a half turn.
        ZeichnePlanPfeil(g, 100, 0, 0, 0, Qt::black, QStringLiteral("x"));
    }
    ASSERT_EQ(a.e().texts.size(), 1u);
    // Rotation is compared modulo 360 degrees, so 360 counts as upright like 0.
    EXPECT_NEAR(std::remainder(a.e().texts[0].drehung, 360.0), 0.0, 1e-6);
    EXPECT_LT(a.e().texts[0].punkt.y(), 0);
}

TEST(KraeftePlanStab, DreieckeZeigenBeiZugNachInnenBeiDruckNachAussen)
{
    // Tension, zero and a tiny compression: only a negative force flips the triangles, and zero is
    // drawn like tension.
    for (const double kraft : {10.0, 0.0, -0.0001}) {
        Aufzeichner a;
        {
            QPainter g(&a);
            g.setPen(QPen(Qt::black, 1.5));
            PlanPfeil s = Kettenpfeil(0, 0, 100, 0, kraft, "S₁", "stab");
            s.farbe = Farbe{0, 0, 255, 255};
            ZeichneStabSeite(g, s, QStringLiteral("S₁"));
        }
        auto& e = a.e();
        ASSERT_EQ(e.lines.size(), 1u);
        ErwartePunkt(e.lines[0].linie.p1(), -0.75, -0.75);
        // A member side's line runs its full length to 99.25, unlike a force shaft, which stops
        // under the head.
        ErwartePunkt(e.lines[0].linie.p2(), 99.25, -0.75);
        ASSERT_EQ(e.paths.size(), 2u);
        const auto erstes = Punkte(e.paths[0].pfad);
        const auto zweites = Punkte(e.paths[1].pfad);
        if (kraft < 0) {
            // Tips 5 from the ends, pointing outward.
            ErwartePunkt(erstes[0], 5, 0);
            ErwartePunkt(zweites[0], 95, 0);
        } else {
            // Tips 15 from the ends, pointing inward.
            ErwartePunkt(erstes[0], 15, 0);
            ErwartePunkt(zweites[0], 85, 0);
        }
        // The triangles take the member's colour; the label stays grey as for forces.
        EXPECT_EQ(e.paths[0].fuellFarbe, QColor(0, 0, 255));
        ASSERT_EQ(e.texts.size(), 1u);
        EXPECT_EQ(e.texts[0].farbe, QColor(128, 128, 128));
    }
}

// --- a whole solution ----------------------------------------------------------------

TEST(KraeftePlanLoesung, LeereListeZeichnetNichtsUndAendertNichts)
{
    Aufzeichner a;
    {
        QPainter g(&a);
        g.setPen(QPen(Qt::red, 3));
        // An empty chain draws nothing and leaves the caller's pen width of 3 untouched.
        ZeichnePfeileAusDaten(g, {}, 0.01, 60, {});
        EXPECT_EQ(g.pen().widthF(), 3.0);
    }
    EXPECT_TRUE(a.e().lines.empty());
    EXPECT_TRUE(a.e().texts.empty());
}

TEST(KraeftePlanLoesung, DreieckMitStabUndWinkeln)
{
    // A load, a member in compression and a reaction closing the triangle.
    std::vector<PlanPfeil> kette = {Kettenpfeil(0, 0, 100, 0, -25, "F₁"),
                                    Kettenpfeil(100, 0, 0, 100, -12.5, "S₁", "STAB"),
                                    Kettenpfeil(0, 100, 0, 0, 10, "Lz₂", "lager")};
    // The member type is written "STAB" here, yet it still gets two triangles, as the path count
    // below shows.
    kette[1].farbe = Farbe{255, 0, 0, 255};
    PlanOptionen o;
    // A size text of 20 sets the pixel size of every label, angles included.
    o.schriftText = QStringLiteral("20");
    Aufzeichner a;
    {
        QPainter g(&a);
        ZeichnePfeileAusDaten(g, kette, 0.01, 60, o);
        // After drawing, the painter is left with pen width 1.5.
        EXPECT_EQ(g.pen().widthF(), 1.5);
    }
    auto& e = a.e();
    EXPECT_EQ(e.lines.size(), 3u);
    // Two heads and two member triangles.
    EXPECT_EQ(e.paths.size(), 4u);
    std::vector<QString> texte;
    for (const auto& t : e.texts) {
        texte.push_back(t.text);
        EXPECT_EQ(t.pixelGroesse, 20);
    }
    // Arrow labels come first in chain order, then the corner angles at the arrows' start points
    // (0, 0), (100, 0) and (0, 100).
    const std::vector<QString> erwartet = {QStringLiteral("F₁ (-25.00)"), QStringLiteral("S₁ (-12.50)"),
                                           QStringLiteral("Lz₂ (10.00)"), QStringLiteral("90.0°"),
                                           QStringLiteral("45.0°"), QStringLiteral("45.0°")};
    EXPECT_EQ(texte, erwartet);
    // Angle labels are black, unlike the grey arrow labels.
    EXPECT_EQ(e.texts[3].farbe, QColor(0, 0, 0));

    // Proportional and without angles; an empty size text gives 18.
    o.proportional = true;
    o.winkelAnzeigen = false;
    o.schriftText.clear();
    Aufzeichner b;
    {
        QPainter g(&b);
        ZeichnePfeileAusDaten(g, kette, 0.01, 60, o);
    }
    texte.clear();
    for (const auto& t : b.e().texts) {
        texte.push_back(t.text);
        EXPECT_EQ(t.pixelGroesse, 18);
    }
    // Largest force 25 maps to 60, factor 2.4: 25 gives 60.00, 12.5 gives 30.00, and 10 gives
    // 24.00.
    EXPECT_EQ(texte, (std::vector<QString>{"60.00", "30.00", "24.00"}));
}

TEST(KraeftePlanTest, FaecherAusAchtPfeilen)
{
    // Eight tips at 45-degree steps and radius 50 around (100, 100). The second tip is at (100,
    // 50), so 90 points toward smaller y.
    const auto spitzen = WinkelPfeilSpitzen(100, 100, 50);
    ASSERT_EQ(spitzen.size(), 8u);
    ErwartePunkt(spitzen[0], 150, 100);
    ErwartePunkt(spitzen[2], 100, 50);
    ErwartePunkt(spitzen[4], 50, 100);
    ErwartePunkt(spitzen[6], 100, 150);

    Aufzeichner a;
    {
        QPainter g(&a);
        ZeichneWinkelPfeileTest(g, 100, 100, 50);
        // Drawing the fan leaves a red pen of width 2 on the painter.
        EXPECT_EQ(g.pen().color(), QColor(255, 0, 0));
        EXPECT_EQ(g.pen().widthF(), 2.0);
    }
    std::vector<QString> texte;
    for (const auto& t : a.e().texts)
        texte.push_back(t.text);
    // One label per arrow, counting up in 45-degree steps.
    EXPECT_EQ(texte, (std::vector<QString>{"0°", "45°", "90°", "135°", "180°", "225°", "270°", "315°"}));
    // A head and two dots per arrow.
    EXPECT_EQ(a.e().paths.size(), 24u);
    // The labels of the left half are turned upright.
    for (int i : {3, 4, 5})
        EXPECT_LT(std::abs(std::remainder(a.e().texts[static_cast<std::size_t>(i)].drehung, 360.0)), 90.0) << i;
}

// --- the canvas picture ---------------------------------------------------------------

TEST(KraeftePlanBild, EbenenUndFortschritt)
{
    // With no solution but a progress text, the background and that text are drawn.
    PlanBild bild;
    bild.hintergrund = Farbe{1, 2, 3, 255};
    bild.fortschritt = QStringLiteral("0 von 500 möglichen Kräftepolygonen gefunden...");
    Aufzeichner a(900, 380);
    {
        QPainter g(&a);
        ZeichneKräftePlanBild(g, 900, 380, bild);
    }
    auto& e = a.e();
    ASSERT_FALSE(e.rects.empty());
    // The first rectangle fills the whole canvas in the background colour.
    EXPECT_EQ(e.rects[0].rechteck, QRectF(0, 0, 900, 380));
    EXPECT_EQ(e.rects[0].farbe, QColor(1, 2, 3));
    ASSERT_EQ(e.texts.size(), 1u);
    EXPECT_EQ(e.texts[0].text, *bild.fortschritt);
    EXPECT_EQ(e.texts[0].pixelGroesse, 18);
    // The text sits at half the canvas height, 380 / 2 = 190.
    EXPECT_DOUBLE_EQ(e.texts[0].punkt.y(), 190);
    EXPECT_GT(e.texts[0].punkt.x(), 0);
}

TEST(KraeftePlanBild, LoesungMitUeberschriftUnterDerAnsicht)
{
    PlanLoesung l;
    l.pfeile = {Kettenpfeil(0, 0, 100, 0, 5, "A"), Kettenpfeil(100, 0, 0, 100, 5, "B"), Kettenpfeil(0, 100, 0, 0, 5, "C")};
    // A, B and C close a triangle. Angles are off, so the texts are the heading and the arrow
    // labels.
    l.innenwinkelSumme = 540;
    PlanBild bild;
    bild.loesung = &l;
    bild.optionen.winkelAnzeigen = false;
    bild.zoom = 2.0;
    Aufzeichner a(800, 400);
    {
        QPainter g(&a);
        ZeichneKräftePlanBild(g, 800, 400, bild);
    }
    auto& e = a.e();
    ASSERT_GE(e.texts.size(), 1u);
    EXPECT_EQ(e.texts[0].text, QStringLiteral("∑ Innenwinkel: 540.00°"));
    // The heading stays at canvas position (10, 40) in size 14 even at zoom 2.
    ErwartePunkt(e.texts[0].punkt, 10, 40);
    EXPECT_EQ(e.texts[0].pixelGroesse, 14);
    // The box centre (50, 50) lands on (401, 201); the head of the first
    // arrow, (100, 0), on (401 + 100, 201 - 100).
    bool spitze = false;
    for (const auto& p : e.paths)
        if (p.pfad.elementCount() > 0) {
            const QPointF s = p.pfad.elementAt(0);
            spitze = spitze || (std::abs(s.x() - 501) < 1e-6 && std::abs(s.y() - 101) < 1e-6);
        }
    EXPECT_TRUE(spitze);
}

// The scene renderer: frame, grid, members, loads, nodes, supports, labels
// and dimension chains, checked on the recorded drawing calls and on pixels.
#include "Aufzeichner.h"

#include "drawing/Beschriftung.h"
#include "drawing/Farbdatei.h"
#include "drawing/Szene.h"
#include "drawing/Zeichenprimitive.h"
#include "solver/Berechnung.h"

#include "../solver/Ueberlauffaelle.h"
#include "FakeOberflaeche.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <tuple>

using namespace vantrel;
using vantrel::test::Aufzeichner;

namespace {

// The default grid colour, used to pick the grid's lines out of all the recorded lines.
const QColor RasterFarbe(210, 200, 180);

// An empty support string leaves the node without a support; the other tests pass kinds such as
// festlager_unten.
Knoten K(double x, double z, const char* lager = "")
{
    Knoten k;
    k.x = x;
    k.z = z;
    k.support = QString::fromUtf8(lager);
    return k;
}

// With no force the member counts as not calculated, which changes its label and colour in the
// scene.
Stab S(Id a, Id b, std::optional<double> kraft = std::nullopt)
{
    Stab s;
    s.node1 = a;
    s.node2 = b;
    s.force = kraft;
    return s;
}

// Installs empty node and member tables: a model drawn without a member table shows only the
// frame.
void Leer(Modell& m)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
}

struct Linien {
    int senkrecht = 0;
    int waagrecht = 0;
    // Starts far right, so the first grid line found sets the minimum.
    double ersteSenkrechteX = 1e300;
};

// Sorts lines in the grid colour by their recorded device coordinates, vertical or horizontal, and
// keeps the smallest raw x of the vertical ones.
Linien ZaehleRaster(const Aufzeichner& a)
{
    Linien l;
    // e() is not const, so the helper casts the recorder to reach its entries.
    for (const auto& li : const_cast<Aufzeichner&>(a).e().lines) {
        if (li.farbe != RasterFarbe)
            continue;
        if (li.linie.x1() == li.linie.x2()) {
            ++l.senkrecht;
            l.ersteSenkrechteX = std::min(l.ersteSenkrechteX, li.roh.x1());
        } else if (li.linie.y1() == li.linie.y2())
            ++l.waagrecht;
    }
    return l;
}

// Returns the first text that matches exactly; the pointer stays valid only while the recorder
// lives.
const test::AufgezeichneterText* FindeText(Aufzeichner& a, const QString& text)
{
    for (const auto& t : a.e().texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

std::vector<QString> Texte(Aufzeichner& a)
{
    std::vector<QString> t;
    for (const auto& x : a.e().texts)
        t.push_back(x.text);
    return t;
}

// The 12 px label font, used to measure text widths and heights exactly as the scene lays them
// out.
QFont SzenenSchrift()
{
    QFont s(QStringLiteral("Geneva"));
    s.setPixelSize(12);
    return s;
}

// The painter is closed when this helper returns, so the recorder holds the whole scene before any
// check.
void Zeichne(Aufzeichner& a, Modell& m, int w = 1100, int h = 700, bool exportModus = false)
{
    QPainter g(&a);
    ZeichneAllesGrafisch(g, m, w, h, exportModus);
}

} // namespace

// ---------------------------------------------------------------------------
// Frame and grid

TEST(Rahmen, RasterBeiZoomEins)
{
    Modell m;
    Aufzeichner a;
    // Default view with cells of 40: 30 vertical and 20 horizontal lines cover the 1100 × 700
    // canvas, starting one cell left of it at −40.
    Zeichne(a, m);
    const Linien l = ZaehleRaster(a);
    EXPECT_EQ(l.senkrecht, 30);
    EXPECT_EQ(l.waagrecht, 20);
    EXPECT_DOUBLE_EQ(l.ersteSenkrechteX, -40);
    // Background over the whole window in the default colour.
    ASSERT_FALSE(a.e().rects.empty());
    EXPECT_EQ(a.e().rects[0].rechteck, QRectF(0, 0, 1100, 700));
    EXPECT_EQ(a.e().rects[0].farbe, QColor(245, 245, 235));
    // Without nodes only the axis labels are written.
    EXPECT_EQ(Texte(a), (std::vector<QString>{"x", "-x", "z", "-z"}));
    for (const auto& t : a.e().texts)
        EXPECT_EQ(t.farbe, QColor(105, 100, 90));
}

TEST(Rahmen, RasterBeiZoomEinhalb)
{
    Modell m;
    m.ZoomFactor = 0.5;
    Aufzeichner a;
    // Halving the zoom halves the cell and about doubles the number of lines.
    Zeichne(a, m);
    const Linien l = ZaehleRaster(a);
    EXPECT_EQ(l.senkrecht, 58);
    EXPECT_EQ(l.waagrecht, 38);
}

TEST(Rahmen, RasterBeginntLinksVomRand)
{
    Modell m;
    m.OffsetX = -100;
    Aufzeichner a;
    Zeichne(a, m);
    // An offset of −100 moves the first vertical line to raw x 80.
    EXPECT_DOUBLE_EQ(ZaehleRaster(a).ersteSenkrechteX, 80);
}

TEST(Rahmen, RasterfarbeAusDerTabelleUndDunklereAchsen)
{
    Modell m;
    m.ZeichenFarben = Farbtabelle{};
    // The table's fourth value is a transparency: 255 − 50 = 205 alpha, and every line of the 30 +
    // 20 grid takes it.
    m.ZeichenFarben->setze("Raster", FarbeRGBT(173, 216, 230, 50));
    Aufzeichner a;
    Zeichne(a, m);
    int raster = 0;
    for (const auto& l : a.e().lines)
        if (l.farbe == QColor(173, 216, 230, 205))
            ++raster;
    EXPECT_EQ(raster, 50);
    // The axis labels take a darker shade of the grid colour.
    EXPECT_EQ(a.e().texts.front().farbe, QColor(86, 108, 115));
}

TEST(Rahmen, ZoomNullWirdEins)
{
    Modell m;
    m.ZoomFactor = 0.0;
    Aufzeichner a;
    Zeichne(a, m);
    // On screen a zoom of 0 is written back into the model as 1, which then draws the default
    // 30-line grid.
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_EQ(ZaehleRaster(a).senkrecht, 30);
}

TEST(Rahmen, GroesseNullZeichnetNichts)
{
    Modell m;
    Leer(m);
    m.node->insert(0, K(0, 0));
    // A width or height of zero or less draws nothing at all, not even the background.
    for (auto [w, h] : {std::pair{0, 700}, std::pair{1100, 0}, std::pair{-5, -5}}) {
        Aufzeichner a;
        Zeichne(a, m, w, h);
        EXPECT_TRUE(a.e().lines.empty());
        EXPECT_TRUE(a.e().rects.empty());
        EXPECT_TRUE(a.e().paths.empty());
        EXPECT_TRUE(a.e().texts.empty());
    }
}

TEST(Rahmen, OhneStabtabelleKeinModell)
{
    Modell m;
    m.node = KnotenTabelle{};
    m.node->insert(0, K(0, 0));
    Aufzeichner a;
    Zeichne(a, m);
    // Only the frame: no node circle, no dimension chain.
    EXPECT_TRUE(a.e().paths.size() == 4u); // the heads of the axis arrows
    EXPECT_EQ(a.e().texts.size(), 4u);
}

TEST(Rahmen, ExportOhneRahmenInWelteinheiten)
{
    Modell m;
    Leer(m);
    m.node->insert(0, K(80, 120));
    m.OffsetX = 333;
    m.OffsetY = -77;
    m.ZoomFactor = 0.0;
    Aufzeichner a;
    // In export mode the zoom of 0 stays in the model, there is no background or grid, and the
    // offsets do not move the drawing.
    Zeichne(a, m, 1100, 700, true);
    EXPECT_TRUE(a.e().rects.empty());
    EXPECT_EQ(ZaehleRaster(a).senkrecht, 0);
    EXPECT_EQ(m.ZoomFactor, 0.0);
    ASSERT_FALSE(a.e().paths.empty());
    // The node's circle lies at its world coordinates (80, 120), 30 across.
    const QRectF kreis = a.e().paths[0].pfad.boundingRect();
    EXPECT_NEAR(kreis.center().x(), 80, 1e-6);
    EXPECT_NEAR(kreis.center().y(), 120, 1e-6);
    EXPECT_NEAR(kreis.width(), 30, 1e-6);
    // The node's name "1" is centred in it.
    ASSERT_NE(FindeText(a, "1"), nullptr);
}

// ---------------------------------------------------------------------------
// Members

TEST(Staebe, UnberechneterStabMitLaenge)
{
    // An unsolved member between (0, 0) and (80, 0), with length 80 / 40 = 2.0 in its label.
    Modell m;
    Leer(m);
    m.node->insert(0, K(0, 0));
    m.node->insert(1, K(80, 0));
    m.beams->insert(0, S(0, 1));
    Aufzeichner a;
    Zeichne(a, m);
    const auto* t = FindeText(a, QStringLiteral("S₁ [2.0]"));
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->drehung, 0, 1e-9);
    // Line from (13, -2) to (63, -2) in world units, pen 4, neutral colour.
    bool linie = false;
    for (const auto& l : a.e().lines)
        if (l.breite == 4) {
            linie = true;
            // The line runs from one node's rim to the other's, 15 and 65, moved by −2 for its
            // width-4 pen.
            EXPECT_NEAR(l.roh.x1(), 13, 1e-9);
            EXPECT_NEAR(l.roh.y1(), -2, 1e-9);
            EXPECT_NEAR(l.roh.x2(), 63, 1e-9);
            EXPECT_EQ(l.farbe, QColor(149, 165, 166));
        }
    EXPECT_TRUE(linie);
    // No triangles: only circles and arrow heads are filled paths.
    for (const auto& p : a.e().paths)
        EXPECT_NE(p.fuellFarbe, QColor(149, 165, 166));
}

// Three members on separate rows: a compression member of −12.5, a tension member of 0.005 and a
// zero member, keys in that order.
TEST(Staebe, FarbeNachVorzeichenUndDreiecke)
{
    Modell m;
    Leer(m);
    m.EinheitenAnzeigen = true;
    m.node->insert(0, K(0, 0));
    m.node->insert(1, K(80, 0));
    m.node->insert(2, K(0, 200));
    m.node->insert(3, K(80, 200));
    m.node->insert(4, K(0, 400));
    m.node->insert(5, K(80, 400));
    m.beams->insert(0, S(0, 1, -12.5));
    m.beams->insert(1, S(2, 3, 0.005));
    m.beams->insert(2, S(4, 5, 0.0));
    Aufzeichner a;
    Zeichne(a, m);
    EXPECT_NE(FindeText(a, QStringLiteral("S₁ (-12.5 kN)")), nullptr);
    // Tiny tension: tension colour, but no force text, and as computed no length.
    EXPECT_NE(FindeText(a, QStringLiteral("S₂")), nullptr);
    EXPECT_NE(FindeText(a, QStringLiteral("S₃")), nullptr);
    std::vector<QColor> farben;
    for (const auto& l : a.e().lines)
        if (l.breite == 4)
            farben.push_back(l.farbe);
    // Compression is red, tension blue and zero neutral, with the lines recorded in key order.
    EXPECT_EQ(farben, (std::vector<QColor>{QColor(255, 106, 97), QColor(107, 188, 200), QColor(149, 165, 166)}));
    // Two compression triangles, their tips at x = 20 and x = 60.
    std::vector<QPointF> spitzen;
    for (const auto& p : a.e().paths)
        if (p.fuellFarbe == QColor(255, 106, 97) && p.gefuellt)
            spitzen.push_back(p.roh.elementAt(0));
    ASSERT_EQ(spitzen.size(), 2u);
    // The compression member gets two filled triangles whose tips lie at a quarter and three
    // quarters of its 80 length.
    EXPECT_NEAR(spitzen[0].x(), 20, 1e-9);
    EXPECT_NEAR(spitzen[0].y(), 0, 1e-9);
    EXPECT_NEAR(spitzen[1].x(), 60, 1e-9);
}

// A null member with a small positive force: two short dark marks and no tension triangles.
TEST(Staebe, NullstabMarkeOhneDreiecke)
{
    Modell m;
    Leer(m);
    m.node->insert(0, K(0, 0));
    m.node->insert(1, K(80, 0));
    Stab s = S(0, 1, 0.3);
    s.isNullBeam = true;
    m.beams->insert(0, s);
    Aufzeichner a;
    Zeichne(a, m);
    int striche = 0;
    for (const auto& l : a.e().lines)
        if (l.breite == 2 && l.farbe == QColor(66, 73, 73))
            ++striche;
    EXPECT_EQ(striche, 2);
    EXPECT_NE(FindeText(a, QStringLiteral("S₁")), nullptr);
    for (const auto& p : a.e().paths)
        EXPECT_NE(p.fuellFarbe, QColor(107, 188, 200));
}

// While node 0 is dragged, the member at that node takes the active colour, and every label shows
// the length instead of the force.
TEST(Staebe, WaehrendDesZiehensAktivfarbeUndLaenge)
{
    Modell m;
    Leer(m);
    m.node->insert(0, K(0, 0));
    m.node->insert(1, K(80, 0));
    m.node->insert(2, K(160, 0));
    m.beams->insert(0, S(0, 1, 10));
    m.beams->insert(1, S(1, 2, 10));
    m.isDraggingNode = true;
    m.selectedNodeID = 0;
    Aufzeichner a;
    Zeichne(a, m);
    EXPECT_NE(FindeText(a, QStringLiteral("S₁ [2.0]")), nullptr);
    EXPECT_NE(FindeText(a, QStringLiteral("S₂ [2.0]")), nullptr);
    std::vector<QColor> farben;
    for (const auto& l : a.e().lines)
        if (l.breite == 4)
            farben.push_back(l.farbe);
    ASSERT_EQ(farben.size(), 2u);
    EXPECT_EQ(farben[0], QColor(255, 205, 0, 127));
    EXPECT_EQ(farben[1], QColor(107, 188, 200));
}

// A member with a missing end node and a member of zero length are skipped without stopping the
// scene.
TEST(Staebe, KaputteStaebeWerdenUebersprungen)
{
    Modell m;
    Leer(m);
    m.node->insert(0, K(0, 0));
    m.node->insert(1, K(80, 0));
    m.node->insert(2, K(0, 0));
    m.beams->insert(0, S(0, 99));      // end node missing
    m.beams->insert(1, S(0, 2, 5.0));  // length 0
    m.beams->insert(2, S(0, 1));
    Aufzeichner a;
    Zeichne(a, m);
    EXPECT_EQ(FindeText(a, QStringLiteral("S₁ [2.0]")), nullptr);
    EXPECT_EQ(FindeText(a, QStringLiteral("S₂ (5.0)")), nullptr);
    // Labels keep the index given by the member's key, so the third member is still S₃.
    EXPECT_NE(FindeText(a, QStringLiteral("S₃ [2.0]")), nullptr);
    // The rest of the scene is still drawn: the three node names.
    EXPECT_NE(FindeText(a, "1"), nullptr);
    EXPECT_NE(FindeText(a, "3"), nullptr);
}

// Member 0 points to −x and member 1 points to +z.
TEST(Staebe, NachLinksZeigenderStabSteht)
{
    Modell m;
    Leer(m);
    m.node->insert(0, K(80, 0));
    m.node->insert(1, K(0, 0));
    m.node->insert(2, K(0, 80));
    m.beams->insert(0, S(0, 1));
    m.beams->insert(1, S(1, 2));
    Aufzeichner a;
    Zeichne(a, m);
    const auto* links = FindeText(a, QStringLiteral("S₁ [2.0]"));
    ASSERT_NE(links, nullptr);
    // A leftward member's label is turned back to upright, 0 degrees modulo 360, instead of upside
    // down.
    EXPECT_NEAR(std::remainder(links->drehung, 360.0), 0, 1e-6);
    const auto* runter = FindeText(a, QStringLiteral("S₂ [2.0]"));
    ASSERT_NE(runter, nullptr);
    // A member going down the screen reads at 90 degrees.
    EXPECT_NEAR(runter->drehung, 90, 1e-6);
}

TEST(Staebe, SchattenUnterDerLinie)
{
    Modell m;
    Leer(m);
    m.StabSchattenAnzeigen = true;
    m.node->insert(0, K(0, 0));
    m.node->insert(1, K(80, 0));
    m.beams->insert(0, S(0, 1));
    Aufzeichner a;
    Zeichne(a, m);
    std::vector<QColor> farben;
    for (const auto& l : a.e().lines)
        if (std::abs(l.roh.x1() - 13) < 1e-6 || std::abs(l.roh.x1() - 15) < 1e-6)
            farben.push_back(l.farbe);
    // The shadow is drawn first, as a translucent line with no red, and the member line over it
    // last.
    ASSERT_GE(farben.size(), 2u);
    EXPECT_EQ(farben.back(), QColor(149, 165, 166));
    EXPECT_EQ(farben.front().red(), 0);
    EXPECT_LT(farben.front().alpha(), 255);
}

// ---------------------------------------------------------------------------
// Loads, nodes, supports

TEST(Lasten, BeschriftungUndPfeil)
{
    // A load of 10 at angle 0 on a node at the origin, with units shown.
    Modell m;
    Leer(m);
    m.EinheitenAnzeigen = true;
    Knoten k = K(0, 0);
    Kraft f;
    f.id = 0;
    f.magnitude = 10;
    f.angle = 0;
    k.forces.push_back(f);
    m.node->insert(0, k);
    Aufzeichner a;
    Zeichne(a, m);
    const auto* t = FindeText(a, QStringLiteral("F₁ (10.0 kN)"));
    ASSERT_NE(t, nullptr);
    // Unturned, starting 32.5 right of the node (canvas offset 1).
    EXPECT_NEAR(t->drehung, 0, 1e-9);
    EXPECT_NEAR(t->punkt.x(), 1 + 32.5, 1e-6);
    // Arrow: shaft from the tail (80, 0), pen 3, black.
    bool schaft = false;
    // The shaft runs from the tail at x 80 towards the node and stops at 30, both ends moved by
    // −1.5, half the pen width of 3.
    for (const auto& l : a.e().lines)
        if (l.breite == 3 && std::abs(l.roh.x1() - 78.5) < 1e-9) {
            schaft = true;
            EXPECT_EQ(l.farbe, QColor(Qt::black));
            EXPECT_NEAR(l.roh.x2(), 30 - 1.5, 1e-9);
        }
    EXPECT_TRUE(schaft);

    m.EinheitenAnzeigen = false;
    // Without units the value shows bare.
    EXPECT_EQ(KraftBeschriftung(m, f, 0), QStringLiteral("F₁ (10.0)"));
    Kraft ohneId;
    ohneId.magnitude = 2.6;
    ohneId.name = "   ";
    m.Dezimalstellen = 0;
    // Key 2 gives F₂, a name of blanks counts as no name, and with 0 decimals 2.6 rounds to 3 but
    // keeps one decimal place.
    EXPECT_EQ(KraftBeschriftung(m, ohneId, 2), QStringLiteral("F₂ (3.0)"));
}

// Four nodes in key order: plain, pivot with a colour, coloured, and selected.
TEST(Knoten, FuellungenUndRaender)
{
    Modell m;
    Leer(m);
    m.node->insert(0, K(0, 0));
    Knoten dreh = K(100, 0);
    dreh.istDrehpunkt = true;
    dreh.color = FarbeRGBT(214, 239, 152, 0);
    m.node->insert(1, dreh);
    Knoten gleich = K(200, 0);
    gleich.color = FarbeRGBT(214, 239, 152, 0);
    m.node->insert(2, gleich);
    m.node->insert(3, K(300, 0));
    m.selectedNodeID = 3;
    Aufzeichner a;
    Zeichne(a, m);
    std::vector<std::pair<QColor, QColor>> kreise; // fill, outline
    QColor fuellung;
    // Each fill is recorded before its outline, so the last fill is paired with the next outline
    // of a 30-wide circle.
    for (const auto& p : a.e().paths) {
        const QRectF r = p.roh.boundingRect();
        if (std::abs(r.width() - 30) > 1e-6)
            continue;
        if (p.gefuellt)
            fuellung = p.fuellFarbe;
        else
            kreise.emplace_back(fuellung, p.randFarbe);
    }
    ASSERT_EQ(kreise.size(), 4u);
    EXPECT_EQ(kreise[0].first, QColor(191, 201, 202));
    EXPECT_EQ(kreise[0].second, QColor(66, 73, 73));
    // The pivot colour wins over the node's own colour.
    EXPECT_EQ(kreise[1].first, QColor(180, 100, 255, 155));
    EXPECT_EQ(kreise[1].second, QColor(125, 70, 178));
    EXPECT_EQ(kreise[2].first, QColor(214, 239, 152, 155));
    EXPECT_EQ(kreise[2].second, QColor(149, 167, 106));
    EXPECT_EQ(kreise[3].first, QColor(255, 205, 0, 127));
    EXPECT_EQ(kreise[3].second, QColor(178, 143, 0));
}

// A fixed support with reactions, a roller whose kind is spelled in mixed case, and a node whose
// support kind is not known.
TEST(Lager, SymbolReaktionUndName)
{
    Modell m;
    Leer(m);
    Knoten a0 = K(0, 0, "festlager_unten");
    a0.name = "A";
    a0.reactionZ = 5;
    a0.reactionX = 0.01;
    m.node->insert(0, a0);
    Knoten b = K(200, 0, "Loslager_Rechts");
    m.node->insert(1, b);
    m.node->insert(2, K(400, 0, "irgendwas"));
    m.OffsetX = 100;
    m.OffsetY = 100;
    Aufzeichner a;
    Zeichne(a, m);
    // Only the vertical reaction of A exceeds 0.01.
    const auto* wert = FindeText(a, QStringLiteral("5.0"));
    ASSERT_NE(wert, nullptr);
    EXPECT_NEAR(wert->drehung, -90, 1e-6);
    EXPECT_EQ(FindeText(a, QStringLiteral("0.01")), nullptr);
    // "A" centred 20 below the node; the odd support text is named at the node centre.
    const auto* name = FindeText(a, QStringLiteral("A"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->farbe, QColor(66, 73, 73));
    // The name's baseline lies between 20 and 32 below the node, so the 12 px text sits just under
    // the symbol.
    EXPECT_GT(name->punkt.y(), 100 + 20);
    EXPECT_LT(name->punkt.y(), 100 + 20 + 12);
    const auto* drei = FindeText(a, QStringLiteral("3"));
    ASSERT_NE(drei, nullptr);
    // The node with an unknown kind gets no symbol and its name 3 sits at the node centre, 400 +
    // 100 across and 0 + 100 down.
    EXPECT_NEAR(drei->punkt.x(), 500, 1e-6);
    EXPECT_NEAR(drei->punkt.y(), 100, 1e-6);
    // Two support triangles (the odd kind has none).
    int dreiecke = 0;
    for (const auto& p : a.e().paths)
        if (p.gefuellt && p.fuellFarbe == QColor(149, 165, 166))
            ++dreiecke;
    EXPECT_EQ(dreiecke, 2);
}

TEST(Vermassung, TexteInDerSzene)
{
    Modell m;
    Leer(m);
    // Nodes at x 1 and x 0 merge into one tick that reads 0.025 m, as in the chain layout test.
    m.node->insert(0, K(1, 0));
    m.node->insert(1, K(0, 0));
    m.node->insert(2, K(40, 0));
    m.OffsetX = 300;
    m.OffsetY = 300;
    Aufzeichner a;
    Zeichne(a, m);
    EXPECT_NE(FindeText(a, QStringLiteral("0.025 m")), nullptr);
    EXPECT_NE(FindeText(a, QStringLiteral("1.0 m")), nullptr);
    const auto* null = FindeText(a, QStringLiteral("0.0 m"));
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->farbe, QColor(85, 85, 85));
    // The scene writes chain readings in the chain's grey at 10 px.
    EXPECT_EQ(null->pixelGroesse, 10);
    // The chains are the last thing drawn.
    EXPECT_TRUE(a.e().texts.back().text.endsWith(QStringLiteral(" m")));
}

// ---------------------------------------------------------------------------
// Label texts

TEST(Beschriftung, StabTexte)
{
    // The arguments after the member are the index and the length in drawing units.
    Modell m;
    Stab s = S(0, 1);
    EXPECT_EQ(StabBeschriftung(m, s, 0, 80), QStringLiteral("S₁ [2.0]"));
    m.Raster = 50;
    m.Dezimalstellen = 0;
    // At Raster 50, 100 / 40 × 0.5 = 1.25, and 0 decimals show it as 1.0.
    EXPECT_EQ(StabBeschriftung(m, s, 4, 100), QStringLiteral("S₅ [1.0]"));
    m.Raster = 100;
    m.Dezimalstellen = 2;
    s.force = -12.5;
    EXPECT_EQ(StabBeschriftung(m, s, 0, 80), QStringLiteral("S₁ (-12.5)"));
    m.StabDistanzAnzeigen = true;
    m.EinheitenAnzeigen = true;
    // The length option adds the length after the force, each with its unit when units are shown.
    EXPECT_EQ(StabBeschriftung(m, s, 0, 80), QStringLiteral("S₁ (-12.5 kN) [2.0 m]"));
    m.StabWertAnzeigen = false;
    EXPECT_EQ(StabBeschriftung(m, s, 0, 80), QStringLiteral("S₁ [2.0 m]"));
    // While dragging both options ask for the length: it shows once.
    m.isDraggingNode = true;
    EXPECT_EQ(StabBeschriftung(m, s, 0, 80), QStringLiteral("S₁ [2.0 m]"));
    m.isDraggingNode = false;
    m.StabDistanzAnzeigen = false;
    m.StabDistanzAnzeigenUnberechnet = false;
    // With no force and both length options off, only the index is left.
    s.force.reset();
    EXPECT_EQ(StabBeschriftung(m, s, 0, 80), QStringLiteral("S₁"));
    s.name = QStringLiteral("Gurt");
    // A name replaces the whole default label.
    EXPECT_EQ(StabBeschriftung(m, s, 0, 80), QStringLiteral("Gurt"));
}

// ---------------------------------------------------------------------------
// Pixels of a solved truss

TEST(Pixel, ZugUndDruckNachDerBerechnung)
{
    // Colours are loaded from an empty directory, then a three-member truss with 10 down at its
    // top node is solved.
    QTemporaryDir dir;
    test::FakeOberflaeche ui;
    Modell m(&ui);
    LadeZeichenFarbenAus(m, dir.path());
    Leer(m);
    m.node->insert(0, K(0, 0, "festlager_unten"));
    m.node->insert(1, K(400, 0, "loslager_unten"));
    Knoten c = K(200, -200);
    Kraft f;
    f.id = 0;
    f.magnitude = 10;
    f.angle = 90;
    c.forces.push_back(f);
    m.node->insert(2, c);
    m.beams->insert(0, S(0, 1));
    m.beams->insert(1, S(0, 2));
    m.beams->insert(2, S(2, 1));
    BerechneAlles(m);
    ASSERT_TRUE(m.beams->at(0).force.has_value());
    // The bottom chord must come out in tension and the left diagonal in compression before their
    // pixels are checked.
    ASSERT_GT(*m.beams->at(0).force, 0.01);
    ASSERT_LT(*m.beams->at(1).force, -0.01);
    ASSERT_NEAR(m.node->at(0).reactionZ, 5.0, 1e-9);

    m.OffsetX = 300;
    m.OffsetY = 300;
    QImage bild(1100, 700, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    {
        QPainter g(&bild);
        ZeichneAllesGrafisch(g, m, 1100, 700);
    }
    // Bottom chord in tension, a quarter along.
    EXPECT_EQ(bild.pixelColor(398, 298), QColor(107, 188, 200));
    // Left diagonal in compression, 70 along from the support.
    EXPECT_EQ(bild.pixelColor(347, 248), QColor(255, 106, 97));
    // Support triangle fill below A (beside the node's name) and the black
    // reaction arrow right of it.
    EXPECT_EQ(bild.pixelColor(308, 325), QColor(160, 154, 150));
    EXPECT_EQ(bild.pixelColor(344, 340), QColor(0, 0, 0));
    // Background far from everything.
    EXPECT_EQ(bild.pixelColor(1000, 650), QColor(245, 245, 235));

    Aufzeichner a;
    Zeichne(a, m);
    // After the run the load and the reaction both show their values.
    EXPECT_NE(FindeText(a, QStringLiteral("F₁ (10.0)")), nullptr);
    const auto* reaktion = FindeText(a, QStringLiteral("5.0"));
    ASSERT_NE(reaktion, nullptr);
    EXPECT_NEAR(reaktion->drehung, -90, 1e-6);
}

// ---------------------------------------------------------------------------
// Parts outside the canvas

TEST(Ausserhalb, WasHineinreichtWirdGezeichnet)
{
    // Off-canvas parts are skipped unless their drawing reaches into the view.
    Modell m;
    Leer(m);
    // A member far left of the canvas whose long name reaches into it.
    m.node->insert(0, K(-3000, 100));
    m.node->insert(1, K(-2900, 100));
    Stab lang = S(0, 1);
    lang.name = QString(600, QLatin1Char('W'));
    m.beams->insert(0, lang);
    // A member far off with a short label.
    m.node->insert(2, K(-5000, 100));
    m.node->insert(3, K(-4900, 100));
    m.beams->insert(1, S(2, 3));
    // A node just above the canvas whose load arrow reaches down into it.
    Knoten oben = K(500, -60);
    Kraft f;
    f.magnitude = 1;
    f.angle = -90;
    oben.forces.push_back(f);
    m.node->insert(4, oben);
    // A node far right whose name is long enough to reach back in.
    Knoten rechts = K(4000, 100);
    rechts.name = QString(800, QLatin1Char('M'));
    m.node->insert(5, rechts);
    // A 1100 × 416 recording device, while the scene itself is asked for 1100 × 700.
    Aufzeichner a(1100, 416);
    Zeichne(a, m, 1100, 700);
    // The long name reaches in from far left and is drawn, with the length 100 / 40 = 2.5 after
    // it.
    EXPECT_NE(FindeText(a, lang.name.value() + QStringLiteral(" [2.5]")), nullptr);
    EXPECT_EQ(FindeText(a, QStringLiteral("S₂ [2.5]")), nullptr);
    EXPECT_NE(FindeText(a, QStringLiteral("F₀ (1.0)")), nullptr);
    EXPECT_NE(FindeText(a, rechts.name.value()), nullptr);

    // Export mode draws everything.
    Aufzeichner b;
    // Export mode draws every part, even those far from the view.
    Zeichne(b, m, 1100, 700, true);
    EXPECT_NE(FindeText(b, QStringLiteral("S₂ [2.5]")), nullptr);
}

TEST(Rahmen, UnbrauchbareAnsichtswerteMaltTrotzdem)
{
    Modell m;
    Leer(m);
    m.node->insert(0, K(0, 0));
    m.node->insert(1, K(80, 0));
    m.beams->insert(0, S(0, 1));
    // NaN, huge, negative, tiny and infinite view values must still give the frame.
    for (auto [ox, oy, zoom] : {std::tuple{std::nan(""), 1.0, 1.0}, std::tuple{1e300, -1e300, 1.0},
                                std::tuple{1.0, 1.0, -2.0}, std::tuple{1.0, 1.0, 1e-12},
                                std::tuple{1.0, 1.0, std::numeric_limits<double>::infinity()}}) {
        m.OffsetX = ox;
        m.OffsetY = oy;
        m.ZoomFactor = zoom;
        Aufzeichner a;
        Zeichne(a, m);
        // The frame is there: background and axis labels.
        EXPECT_FALSE(a.e().rects.empty());
        EXPECT_NE(FindeText(a, "-z"), nullptr);
    }
    m.OffsetX = std::nan("");
    m.OffsetY = 1;
    m.ZoomFactor = 1;
    Aufzeichner a;
    Zeichne(a, m);
    EXPECT_EQ(ZaehleRaster(a).senkrecht, 30); // drawn as with offset 0
    // A NaN offset is drawn as offset 0, so the first vertical line starts at raw x 0.
    EXPECT_EQ(ZaehleRaster(a).ersteSenkrechteX, 0);
    EXPECT_NE(FindeText(a, QStringLiteral("S₁ [2.0]")), nullptr);
}

TEST(Ausserhalb, RiesigeZahlenReichenHinein)
{
    Modell m;
    Leer(m);
    // With 14 decimals a force of 1e300 prints as a text of hundreds of digits.
    m.Dezimalstellen = 14;
    // A member far left whose force text is hundreds of digits long.
    m.node->insert(0, K(-1400, 100));
    m.node->insert(1, K(-1300, 100));
    m.beams->insert(0, S(0, 1, 1e300));
    Aufzeichner a(1100, 416);
    Zeichne(a, m, 1100, 700);
    bool gefunden = false;
    for (const auto& t : a.e().texts)
        if (t.text.startsWith(QStringLiteral("S₁ (")) && t.text.size() > 300)
            gefunden = true;
    EXPECT_TRUE(gefunden);
}

TEST(Lasten, LageDerBeschriftungJeRichtung)
{
    // Node at world (200, 200), canvas offset (1, 1): the label's end nearer
    // the node lies 32.5 from its centre, along the arrow.
    struct Fall {
        double winkel;
        double drehung;
    };
    // Each direction paired with the text turn expected for it: arrows into the left half turn
    // back by 180 degrees so the text stays upright.
    for (const Fall& f : {Fall{0, 0}, Fall{180, 0}, Fall{90, -90}, Fall{270, 90}, Fall{45, -45}, Fall{135, 45}}) {
        Modell m;
        Leer(m);
        Knoten k = K(200, 200);
        Kraft kraft;
        kraft.id = 4;
        kraft.magnitude = 2.5;
        kraft.angle = f.winkel;
        k.forces.push_back(kraft);
        m.node->insert(0, k);
        Aufzeichner a;
        Zeichne(a, m);
        const auto* t = FindeText(a, QStringLiteral("F₅ (2.5)"));
        ASSERT_NE(t, nullptr) << f.winkel;
        EXPECT_NEAR(std::remainder(t->drehung - f.drehung, 360.0), 0, 1e-6) << f.winkel;
        // The width is needed for flipped texts, whose far end lies at the 32.5 distance.
        const double w = TextBreiten(SzenenSchrift()).von(t->text);
        // Where the text starts and ends, measured along the arrow from the node.
        const double rad = f.winkel * Modell::PI / 180;
        const QPointF richtung(std::cos(rad), -std::sin(rad));
        const double h = QFontMetricsF(SzenenSchrift()).height();
        // Baseline start point back into the arrow frame: remove the half-height offset.
        const double rot = t->drehung * Modell::PI / 180;
        const QPointF basis = t->punkt - QPointF(201, 201) - QPointF(std::sin(rot), -std::cos(rot)) * (0.5 * h);
        const double entlang = basis.x() * richtung.x() + basis.y() * richtung.y();
        // For a turned-back text the baseline starts at the end away from the node, so its start
        // lies 32.5 + w along the arrow.
        if (std::cos(rad) >= -1e-12 && !(f.winkel > 90 && f.winkel < 270))
            EXPECT_NEAR(entlang, 32.5, 1e-6) << f.winkel;
        else
            EXPECT_NEAR(entlang, 32.5 + w, 1e-6) << f.winkel;
    }
}

TEST(Lager, NamenNebenDemLager)
{
    const QFont s = SzenenSchrift();
    const double h = QFontMetricsF(s).height();
    struct Fall {
        const char* art;
        double dx; // offset of the name's centre from the node
        double dz; // offset of the baseline from the node minus h/4
    };
    // Each support kind with the offset of its name: 20 to the side or 20 above or below the node.
    for (const Fall& f : {Fall{"festlager_links", -20, 0}, Fall{"loslager_links", -20, 0},
                          Fall{"festlager_rechts", 20, 0}, Fall{"loslager_rechts", 20, 0},
                          Fall{"festlager_oben", 0, -20}, Fall{"loslager_oben", 0, -20},
                          Fall{"festlager_unten", 0, 20}, Fall{"loslager_unten", 0, 20}}) {
        Modell m;
        Leer(m);
        Knoten k = K(300, 200, f.art);
        // Surrounding blanks are trimmed before the name is drawn and looked up.
        k.name = QStringLiteral("  Lager A ");
        m.node->insert(0, k);
        Aufzeichner a;
        Zeichne(a, m);
        const auto* t = FindeText(a, QStringLiteral("Lager A"));
        ASSERT_NE(t, nullptr) << f.art;
        const double w = TextBreiten(s).von(QStringLiteral("Lager A"));
        EXPECT_NEAR(t->punkt.x() + w / 2, 301 + f.dx, 1e-6) << f.art;
        // The baseline lies a quarter of the text height below the given offset, in canvas units
        // that start at 1.
        EXPECT_NEAR(t->punkt.y(), 201 + f.dz + h * 0.25, 1e-6) << f.art;
        EXPECT_EQ(t->farbe, QColor(66, 73, 73));
    }
}

// ---------------------------------------------------------------------------
// A see-through background over an earlier paint

TEST(Rahmen, DurchsichtigerHintergrundLaesstKeineGeister)
{
    // Background transparency 0, half and full: each time the canvas starts red and is painted
    // twice.
    for (int transparenz : {0, 128, 255}) {
        SCOPED_TRACE(transparenz);
        Modell m;
        m.ZeichenFarben = Farbtabelle{};
        m.ZeichenFarben->setze("Hintergrund", FarbeRGBT(245, 245, 235, transparenz));
        Leer(m);
        m.node->insert(0, K(220, 220));
        QImage bild(1100, 700, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::red);
        {
            QPainter g(&bild);
            ZeichneAllesGrafisch(g, m, 1100, 700);
        }
        // The node is drawn; then it moves away and the canvas is painted again.
        ASSERT_NE(bild.pixelColor(220, 220), bild.pixelColor(1020, 660));
        m.node->at(0).x = 620;
        m.node->at(0).z = 300;
        {
            QPainter g(&bild);
            ZeichneAllesGrafisch(g, m, 1100, 700);
        }
        // Where the node stood, and where nothing stood, only the background shows.
        EXPECT_EQ(bild.pixelColor(220, 220), bild.pixelColor(1020, 660));
        const QColor leer = bild.pixelColor(1020, 660);
        EXPECT_EQ(leer.alpha(), 255);
        EXPECT_GE(leer.green(), 235); // no red of the first fill
        EXPECT_GE(leer.blue(), 235);
    }
}

// ---------------------------------------------------------------------------
// Values beyond the range of a double

TEST(Ueberlauf, NachDemAbgebrochenenLaufKeineBeschriftungOhneZahl)
{
    // Each truss whose loads drive the run beyond the range of a double:
    // after the run no label on the canvas shows a value that is no number.
    for (const test::Ueberlauffall& fall : test::Ueberlauffaelle()) {
        // Each case builds a truss whose run goes beyond the range of a double; the run must
        // report exactly one message.
        SCOPED_TRACE(fall.name);
        QTemporaryDir dir;
        test::FakeOberflaeche ui;
        Modell m(&ui);
        LadeZeichenFarbenAus(m, dir.path());
        fall.bau(m);
        m.EinheitenAnzeigen = true;
        m.StabDistanzAnzeigen = true;
        BerechneAlles(m);
        ASSERT_EQ(ui.meldungen.size(), 1u);
        m.OffsetX = 300;
        m.OffsetY = 300;
        Aufzeichner a;
        // Export mode draws every label, so none escapes the check.
        Zeichne(a, m, 1100, 700, true);
        ASSERT_FALSE(a.e().texts.empty());
        for (const QString& t : Texte(a))
            EXPECT_FALSE(test::ZeigtNichtEndlich(t)) << t.toStdString();
    }
}

// Non-finite reactions, load magnitude and member forces are stored by hand, without a run.
TEST(Ueberlauf, GespeicherteWerteOhneZahlWerdenNichtBeschriftet)
{
    // Records that hold values that are no numbers (as no run leaves them):
    // the member is drawn as not calculated, the reaction gets no arrow, the
    // load keeps its name without a value.
    Modell m;
    Leer(m);
    const double unendlich = std::numeric_limits<double>::infinity();
    Knoten a = K(0, 0, "festlager_unten");
    a.reactionX = unendlich;
    a.reactionZ = std::numeric_limits<double>::quiet_NaN();
    m.node->insert(0, a);
    Knoten b = K(200, 0, "loslager_unten");
    b.reactionZ = -unendlich;
    m.node->insert(1, b);
    Knoten c = K(100, -100);
    Kraft f;
    f.id = 0;
    f.magnitude = unendlich;
    f.angle = 90;
    c.forces.push_back(f);
    m.node->insert(2, c);
    m.beams->insert(0, S(0, 1, unendlich));
    m.beams->insert(1, S(0, 2, std::numeric_limits<double>::quiet_NaN()));
    m.beams->insert(2, S(2, 1, -5.0));
    m.EinheitenAnzeigen = true;
    m.OffsetX = 300;
    m.OffsetY = 300;

    Aufzeichner aufz;
    Zeichne(aufz, m);
    for (const QString& t : Texte(aufz))
        EXPECT_FALSE(test::ZeigtNichtEndlich(t)) << t.toStdString();
    // The unsolved members show their length as an unsolved member does; the
    // finite force keeps its label.
    EXPECT_NE(FindeText(aufz, QStringLiteral("S₁ [5.0 m]")), nullptr);
    EXPECT_NE(FindeText(aufz, QStringLiteral("S₂ [3.54 m]")), nullptr);
    EXPECT_NE(FindeText(aufz, QStringLiteral("S₃ (-5.0 kN)")), nullptr);
    EXPECT_NE(FindeText(aufz, QStringLiteral("F₁")), nullptr);
    // Only the member with a finite force is coloured by its sign.
    std::vector<QColor> farben;
    for (const auto& l : aufz.e().lines)
        if (l.breite == 4)
            farben.push_back(l.farbe);
    // Only the finite compression of −5 gets the sign colour; the others stay neutral.
    EXPECT_EQ(farben, (std::vector<QColor>{QColor(149, 165, 166), QColor(149, 165, 166), QColor(255, 106, 97)}));

    EXPECT_EQ(KraftBeschriftung(m, f, 0), QStringLiteral("F₁"));
    // A non-finite reaction gives an empty label, while a finite one keeps its value and unit.
    EXPECT_EQ(ReaktionsBeschriftung(m, unendlich), QString());
    EXPECT_EQ(ReaktionsBeschriftung(m, 2.5), QStringLiteral("2.5 kN"));
}

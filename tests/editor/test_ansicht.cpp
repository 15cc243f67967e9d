// The view of the main canvas: transform, node hit test, wheel zoom, the
// space bar, the view reset and grid snapping.
#include "EditorHilfen.h"
#include "editor/Ansicht.h"

#include <cmath>
#include <limits>

using namespace vantrel;
using vantrel::test::EditorTest;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

using Ansicht = EditorTest;

TEST_F(Ansicht, PixelUndWeltSindUmkehrungenVoneinander)
{
    m.ZoomFactor = 2.0;
    m.OffsetX = 10.0;
    m.OffsetY = -30.0;
    // With zoom 2 and offsets (10, -30), pixel (110, 50) maps to world ((110 - 10) / 2, (50 + 30)
    // / 2) = (50, 40), and ZuPixel maps it back.
    const Weltpunkt w = ZuWelt(m, 110, 50);
    EXPECT_DOUBLE_EQ(w.x, 50.0);
    EXPECT_DOUBLE_EQ(w.z, 40.0);
    const Weltpunkt p = ZuPixel(m, w.x, w.z);
    EXPECT_DOUBLE_EQ(p.x, 110.0);
    EXPECT_DOUBLE_EQ(p.z, 50.0);

    // A zoom that is no positive number maps as zoom 1, never to infinity.
    for (double zoom : {0.0, -1.0, NaN}) {
        // Zero, negative and NaN zoom all give (110 - 10, 50 + 30) = (100, 80).
        m.ZoomFactor = zoom;
        const Weltpunkt q = ZuWelt(m, 110, 50);
        EXPECT_DOUBLE_EQ(q.x, 100.0);
        EXPECT_DOUBLE_EQ(q.z, 80.0);
    }
}

TEST_F(Ansicht, TrefferQuadratIstZwanzigWelteinheitenInklusive)
{
    knoten(0, 100.0, 100.0);
    m.ZoomFactor = 1.0;
    m.OffsetX = 0.0;
    m.OffsetY = 0.0;
    struct Fall {
        double wx, wz;
        bool treffer;
    };
    // At zoom 1 the node at (100, 100) is hit within 10 world units on each axis, edges included:
    // 110 and 90 hit, 110.001 and 89.999 miss, and (115, 115) lies outside on both axes.
    const Fall faelle[] = {
        {100.0, 100.0, true},   {110.0, 110.0, true},   {90.0, 90.0, true},   {110.0, 90.0, true},
        {110.001, 100.0, false}, {100.0, 89.999, false}, {115.0, 115.0, false},
    };
    for (const Fall& f : faelle) {
        // Pointer positions are whole pixels: move the view so that the
        // world point lies under pixel (0, 0).
        m.OffsetX = -f.wx;
        // At zoom 1 pixel 0 maps to world 0 - OffsetX, which is exactly the point of the case.
        m.OffsetY = -f.wz;
        EXPECT_EQ(KnotenUnter(m, 0, 0).has_value(), f.treffer) << f.wx << ", " << f.wz;
    }
}

TEST_F(Ansicht, TrefferQuadratWaechstMitDemZoom)
{
    knoten(0, 0.0, 0.0);
    m.OffsetX = 0.0;
    m.OffsetY = 0.0;
    m.ZoomFactor = 2.0; // 40 pixels wide
    // At zoom 2 pixel 20 is world 10, on the edge and a hit; pixel 21 is world 10.5, a miss.
    EXPECT_TRUE(KnotenUnter(m, 20, -20).has_value());
    EXPECT_FALSE(KnotenUnter(m, 21, 0).has_value());
    m.ZoomFactor = 0.5; // 10 pixels wide
    // At zoom 0.5 pixel 5 is world 10, a hit; pixel 6 is world 12, a miss.
    EXPECT_TRUE(KnotenUnter(m, 5, 5).has_value());
    EXPECT_FALSE(KnotenUnter(m, 6, 0).has_value());
}

TEST_F(Ansicht, ErsterKnotenInTabellenfolgeGewinnt)
{
    // Id 7 was inserted first: table order, not id order, decides.
    knoten(7, 8.0, 0.0);
    knoten(1, 0.0, 0.0);
    m.OffsetX = 0.0;
    m.OffsetY = 0.0;
    // World x 4 lies within 10 of both nodes, so the earlier entry wins; leaving out id 7 through
    // the fourth argument yields 1, and at world x -5 node 7 is 13 away, so only node 1 is near
    // enough.
    EXPECT_EQ(KnotenUnter(m, 4, 0), std::optional<Id>(7));
    EXPECT_EQ(KnotenUnter(m, 4, 0, Id{7}), std::optional<Id>(1));
    EXPECT_EQ(KnotenUnter(m, -5, 0), std::optional<Id>(1));
}

TEST_F(Ansicht, OhneTabelleOderMitUngueltigerLageKeinTreffer)
{
    EXPECT_FALSE(KnotenUnter(m, 0, 0).has_value());
    knoten(0, NaN, 0.0);
    m.OffsetX = 0.0;
    m.OffsetY = 0.0;
    // A node whose position is NaN is never hit.
    EXPECT_FALSE(KnotenUnter(m, 0, 0).has_value());
}

TEST_F(Ansicht, SteuerungMausradZoomtInGanzenSchritten)
{
    std::vector<double> stufen;
    for (int i = 0; i < 5; ++i) {
        // With the last argument true each notch is a whole step, 1 up to 5, and the zoom then
        // stays at 5.
        EXPECT_TRUE(MausradZoom(m, 300, 200, -1, true));
        stufen.push_back(m.ZoomFactor);
    }
    EXPECT_EQ(stufen, (std::vector<double>{2.0, 3.0, 4.0, 5.0, 5.0}));

    m.ZoomFactor = 1.0;
    MausradZoom(m, 300, 200, +1, true);
    // A whole step out from 1 would reach 0, so the zoom is held at its lower limit 0.5.
    EXPECT_EQ(m.ZoomFactor, 0.5);
    MausradZoom(m, 300, 200, +1, true);
    EXPECT_EQ(m.ZoomFactor, 0.5);
}

TEST_F(Ansicht, NurDasVorzeichenZaehlt)
{
    for (int delta : {1, 3, 120}) {
        m.ZoomFactor = 1.0;
        // With the last argument false the step is 0.1, and a positive delta zooms out whatever
        // its size: 1 becomes 0.9 for deltas 1, 3 and 120.
        MausradZoom(m, 0, 0, delta, false);
        EXPECT_DOUBLE_EQ(m.ZoomFactor, 0.9) << delta;
        MausradZoom(m, 0, 0, -delta, false);
        EXPECT_DOUBLE_EQ(m.ZoomFactor, 1.0) << delta;
    }
}

TEST_F(Ansicht, WeltpunktBleibtUnterDemZeiger)
{
    m.ZoomFactor = 1.3;
    m.OffsetX = 37.0;
    m.OffsetY = -12.0;
    const Weltpunkt vorher = ZuWelt(m, 417, 233);
    // Going from 1.3 to 1.4 moves the offsets so that the same world point stays under pixel (417,
    // 233).
    MausradZoom(m, 417, 233, -1, false);
    EXPECT_DOUBLE_EQ(m.ZoomFactor, 1.4);
    const Weltpunkt nachher = ZuWelt(m, 417, 233);
    EXPECT_NEAR(nachher.x, vorher.x, 1e-9);
    EXPECT_NEAR(nachher.z, vorher.z, 1e-9);
}

TEST_F(Ansicht, AnDerGrenzeBleibenZoomUndVersatz)
{
    m.ZoomFactor = 5.0;
    m.OffsetX = 12.0;
    m.OffsetY = 34.0;
    const int vorher = ui.canvasRefreshes;
    // Already at 5, zooming in returns true but leaves the zoom and the offsets as they are.
    EXPECT_TRUE(MausradZoom(m, 500, 100, -1, false));
    EXPECT_EQ(m.ZoomFactor, 5.0);
    EXPECT_EQ(m.OffsetX, 12.0);
    EXPECT_EQ(m.OffsetY, 34.0);
    // deltaY 0: nothing moves, the event is still consumed and repainted.
    EXPECT_TRUE(MausradZoom(m, 500, 100, 0, true));
    EXPECT_EQ(m.ZoomFactor, 5.0);
    EXPECT_EQ(m.OffsetX, 12.0);
    // Both calls repaint, although neither of them changed the view.
    EXPECT_EQ(ui.canvasRefreshes, vorher + 2);
}

TEST_F(Ansicht, ZoomVerlaesstNieSeineGrenzenUndWirdNieNaN)
{
    struct Fall {
        double start;
        int delta;
        double erwartet;
    };
    // NaN counts as zoom 1, giving 1 ± 0.1; 40 and infinity are first held at 5, so zooming in
    // stays at 5 and zooming out gives 4.9; 0 and -3 are first raised to 0.5, so zooming out stays
    // at 0.5 and zooming in gives 0.6.
    const Fall faelle[] = {{NaN, -1, 1.1}, {NaN, +1, 0.9}, {40.0, -1, 5.0}, {40.0, +1, 4.9},
                           {0.0, +1, 0.5}, {-3.0, -1, 0.6}, {std::numeric_limits<double>::infinity(), 0, 5.0}};
    for (const Fall& f : faelle) {
        m.ZoomFactor = f.start;
        m.OffsetX = 10.0;
        m.OffsetY = 20.0;
        MausradZoom(m, 100, 100, f.delta, false);
        EXPECT_NEAR(m.ZoomFactor, f.erwartet, 1e-12) << f.start << " " << f.delta;
        EXPECT_GE(m.ZoomFactor, Modell::MinZoom);
        EXPECT_LE(m.ZoomFactor, Modell::MaxZoom);
        EXPECT_TRUE(std::isfinite(m.OffsetX));
        EXPECT_TRUE(std::isfinite(m.OffsetY));
    }
    // Offsets that are no numbers are not made worse: they stay as they are.
    m.ZoomFactor = 1.0;
    m.OffsetX = NaN;
    MausradZoom(m, 100, 100, -1, false);
    EXPECT_DOUBLE_EQ(m.ZoomFactor, 1.1);
}

TEST_F(Ansicht, LeertasteZentriertDieKnoten)
{
    knoten(0, 0.0, 0.0);
    knoten(1, 400.0, 200.0);
    knoten(2, 100.0, 50.0);
    m.ZoomFactor = 3.0;
    // The nodes span x 0 to 400 and z 0 to 200, centre (200, 100); the zoom goes back to 1 and the
    // centre moves to the middle of the 1100 by 416 area: 550 - 200 = 350 and 208 - 100 = 108.
    EXPECT_TRUE(LeertasteZentrieren(m, QStringLiteral(" "), 1100, 416));
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_EQ(m.OffsetX, 350.0);
    EXPECT_EQ(m.OffsetY, 108.0);
}

TEST_F(Ansicht, LeertasteOhneKnotenLegtDenUrsprungInDieMitte)
{
    // No table, then an empty one: both put the origin at the middle.
    EXPECT_TRUE(LeertasteZentrieren(m, QStringLiteral(" "), 1100, 416));
    EXPECT_EQ(m.OffsetX, 550.0);
    EXPECT_EQ(m.OffsetY, 208.0);
    m.node.emplace();
    m.OffsetX = m.OffsetY = 0.0;
    // Half of an odd size stays a fraction: 1101 / 2 = 550.5 and 417 / 2 = 208.5.
    EXPECT_TRUE(LeertasteZentrieren(m, QStringLiteral(" "), 1101, 417));
    EXPECT_EQ(m.OffsetX, 550.5);
    EXPECT_EQ(m.OffsetY, 208.5);
}

TEST_F(Ansicht, AndereTastenAendernNichts)
{
    knoten(0, 40.0, 40.0);
    m.ZoomFactor = 2.0;
    m.OffsetX = 5.0;
    m.OffsetY = 6.0;
    const int vorher = ui.canvasRefreshes;
    for (const QString& taste : {QStringLiteral("a"), QStringLiteral("\r"), QString(), QStringLiteral("  "),
                                 QStringLiteral("\t")}) {
        // Only a key text of exactly one space centres; a letter, a return, a tab, an empty text
        // and two spaces all return false without touching the view or repainting.
        EXPECT_FALSE(LeertasteZentrieren(m, taste, 1100, 416));
    }
    EXPECT_EQ(m.ZoomFactor, 2.0);
    EXPECT_EQ(m.OffsetX, 5.0);
    EXPECT_EQ(m.OffsetY, 6.0);
    EXPECT_EQ(ui.canvasRefreshes, vorher);
}

// --- the view reset and grid snapping ------------------------------------------

TEST_F(Ansicht, SnapToGridRundetAufDasNaechsteRaster)
{
    // Each value goes to the nearest multiple of 40: 19.9 to 0, 20.1 to 40, 99 (2.475 steps) to
    // 80, 101 (2.525 steps) to 120, and -59 and -61 to -40 and -80.
    const std::pair<double, double> faelle[] = {{0, 0},    {19.9, 0},  {20.1, 40}, {99, 80},
                                                {101, 120}, {-59, -40}, {-61, -80}, {80, 80}};
    for (const auto& [wert, erwartet] : faelle)
        EXPECT_EQ(Modell::SnapToGrid(wert), erwartet) << wert;
}

TEST_F(Ansicht, ZuruecksetzenZentriertBeiZoomEins)
{
    // Fresh start: origin at the top-left corner, repainted.
    const int vorher = ui.canvasRefreshes;
    // Unlike the space bar, the reset with no nodes leaves the origin at (0, 0) and does not
    // centre it.
    m.ZeichneZoomZurücksetzenUndZentrieren();
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_EQ(m.OffsetX, 0.0);
    EXPECT_EQ(m.OffsetY, 0.0);
    EXPECT_EQ(ui.canvasRefreshes, vorher + 1);

    // An empty table gives the same.
    m.node.emplace();
    m.OffsetX = 9.0;
    m.ZeichneZoomZurücksetzenUndZentrieren();
    EXPECT_EQ(m.OffsetX, 0.0);

    knoten(0, 120.0, 80.0);
    m.ZoomFactor = 3.0;
    m.ZeichneZoomZurücksetzenUndZentrieren();
    EXPECT_EQ(m.ZoomFactor, 1.0);
    // 550 - 120 = 430 and 208 - 80 = 128: half of a 1100 by 416 area, less the position of the
    // single node.
    EXPECT_EQ(m.OffsetX, 430.0);
    EXPECT_EQ(m.OffsetY, 128.0);

    m.node->clear();
    knoten(0, -40.0, 0.0);
    knoten(1, 200.0, 80.0);
    // The reset reads the size of its area from the window, here made odd.
    ui.breite = 1101;
    ui.hoehe = 417;
    // The nodes span x -40 to 200 and z 0 to 80, centre (80, 40): 1101 / 2 - 80 = 470.5 and 417 /
    // 2 - 40 = 168.5.
    m.ZeichneZoomZurücksetzenUndZentrieren();
    EXPECT_EQ(m.OffsetX, 470.5);
    EXPECT_EQ(m.OffsetY, 168.5);
}

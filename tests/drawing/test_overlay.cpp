// The overlay picture and its animation step.
#include "Aufzeichner.h"

#include "drawing/Overlay.h"
#include "drawing/Szene.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using vantrel::test::Aufzeichner;

TEST(Overlaybild, GroesseUndGrenzen)
{
    // The picture is four times the given width and height: 175 x 100 gives 700 x 400.
    const auto bild = lolFknbr(175, 100, "Vantrel", QColor(0, 0, 0, 15), 0);
    ASSERT_TRUE(bild.has_value());
    EXPECT_EQ(bild->size(), QSize(700, 400));
    // 0.3 x 4 = 1.2 still gives one pixel column.
    const auto schmal = lolFknbr(0.3, 1, "Vantrel", Qt::black, 0);
    ASSERT_TRUE(schmal.has_value());
    EXPECT_EQ(schmal->size(), QSize(1, 4));
    // Widths too small for a whole pixel, negative, too large or not a number yield no picture.
    for (double w : {0.0, 0.2, -5.0, 8192.0, std::nan("")})
        EXPECT_FALSE(lolFknbr(w, 100, "Vantrel", Qt::black, 0).has_value()) << w;
    // A height of 8192 is refused as well.
    EXPECT_FALSE(lolFknbr(100, 8192, "Vantrel", Qt::black, 0).has_value());
}

TEST(Overlaybild, SchwachSchwarzUndSonstDurchsichtig)
{
    // Every pixel's alpha stays at or below the colour's 15 and some pixels carry it, so the text
    // is faint on a transparent ground.
    const auto bild = lolFknbr(200, 150, "Vantrel", QColor(0, 0, 0, 15), 0);
    ASSERT_TRUE(bild.has_value());
    int getroffen = 0;
    for (int y = 0; y < bild->height(); ++y)
        for (int x = 0; x < bild->width(); ++x) {
            const QColor c = bild->pixelColor(x, y);
            EXPECT_LE(c.alpha(), 15);
            if (c.alpha() > 0)
                ++getroffen;
        }
    EXPECT_GT(getroffen, 0);
    // An empty text leaves the picture transparent.
    const auto leer = lolFknbr(50, 50, "", Qt::black, 0);
    ASSERT_TRUE(leer.has_value());
    EXPECT_EQ(leer->pixelColor(10, 10).alpha(), 0);
}

namespace {

// Alpha sums over blocks of 25 x 25 pixels.
std::vector<double> Bloecke(const QImage& bild, int w, int h)
{
    // Blocks start at multiples of 25; a strip narrower than 25 at the right or bottom is left
    // out.
    std::vector<double> b;
    for (int by = 0; by + 25 <= h; by += 25)
        for (int bx = 0; bx + 25 <= w; bx += 25) {
            double s = 0;
            for (int y = by; y < by + 25; ++y)
                for (int x = bx; x < bx + 25; ++x)
                    s += bild.pixelColor(x, y).alpha();
            b.push_back(s);
        }
    return b;
}

} // namespace

TEST(Overlaybild, ZwischengespeichertesMusterGleichtDemBild)
{
    const int W = 400;
    const int H = 300;
    for (double posY : {0.0, 30.0, -300.0, 590.0}) {
        // The reference is drawn directly at full size with the same text and offset. The offsets
        // include ones above the top and below the height of 300.
        const auto soll = lolFknbr(W, H, lolFake(), Qt::black, posY);
        ASSERT_TRUE(soll.has_value());
        OverlayBild ob;
        ob.setze(Qt::black, posY);
        QImage ist(W, H, QImage::Format_ARGB32_Premultiplied);
        ist.fill(Qt::transparent);
        {
            QPainter g(&ist);
            ob.zeichne(g, W, H);
        }
        const auto a = Bloecke(*soll, W, H);
        const auto b = Bloecke(ist, W, H);
        ASSERT_EQ(a.size(), b.size());
        double gesamt = 0;
        double abweichung = 0;
        // Block deviations are summed and set against the total alpha, which must stay under 10
        // percent.
        for (std::size_t i = 0; i < a.size(); ++i) {
            gesamt += a[i];
            abweichung += std::fabs(a[i] - b[i]);
        }
        ASSERT_GT(gesamt, 0);
        // The same copies at the same places, up to sub-pixel rasterising.
        EXPECT_LT(abweichung / gesamt, 0.1) << posY;
    }
}

TEST(Overlaybild, MusterNurEinmalJeGroesse)
{
    Modell m;
    OverlayBild ob;
    QRandomGenerator zufall(7);
    QImage ziel(1100, 416, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 30; ++i) {
        // Each tick moves the offset and sets the colour, yet the pattern for an unchanged size is
        // built once.
        Timer1_Action(m, ob, 416, zufall);
        QPainter g(&ziel);
        ob.zeichne(g, 1100, 416);
    }
    EXPECT_EQ(ob.musterErzeugt(), 1);
    {
        QPainter g(&ziel);
        // A new width forces one more build.
        ob.zeichne(g, 900, 416);
    }
    EXPECT_EQ(ob.musterErzeugt(), 2);
}

TEST(Overlaybild, UngueltigeGroesseZeichnetNichts)
{
    OverlayBild ob;
    ob.setze(Qt::black, 0);
    // Zero, negative and oversized widths or heights draw no image; 9000 is over the limit.
    for (auto [w, h] : {std::pair{0, 416}, std::pair{1100, 0}, std::pair{9000, 416}, std::pair{-3, 10}}) {
        Aufzeichner a;
        {
            QPainter g(&a);
            ob.zeichne(g, w, h);
        }
        EXPECT_EQ(a.e().images, 0);
    }
    // An overlay that was never set is not drawn either.
    OverlayBild leer;
    Aufzeichner a;
    {
        QPainter g(&a);
        leer.zeichne(g, 100, 100);
    }
    EXPECT_EQ(a.e().images, 0);
}

TEST(Overlaybild, SzeneBautRuhendesBildEinmal)
{
    Modell m;
    m.watermarkPosY = 40;
    OverlayBild ob;
    QImage ziel(300, 200, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter g(&ziel);
        // The first canvas paint sets up the overlay from the model's offset in a faint black.
        ZeichneAllesGrafisch(g, m, 300, 200, false, &ob);
    }
    ASSERT_TRUE(ob.vorhanden());
    EXPECT_EQ(ob.farbe(), QColor(0, 0, 0, 15));
    EXPECT_EQ(ob.posY(), 40);
    // A later paint keeps the picture, even when the offset has moved.
    m.watermarkPosY = 80;
    // setze replaces colour and offset. The next paint keeps them rather than taking the model's
    // new offset of 80.
    ob.setze(Qt::red, 10);
    {
        QPainter g(&ziel);
        ZeichneAllesGrafisch(g, m, 300, 200, false, &ob);
    }
    EXPECT_EQ(ob.farbe(), QColor(Qt::red));
    EXPECT_EQ(ob.posY(), 10);
    // Export mode draws no overlay.
    Aufzeichner a;
    OverlayBild neu;
    {
        QPainter g(&a);
        // In export mode the overlay passed in stays unset and no image is drawn.
        ZeichneAllesGrafisch(g, m, 300, 200, true, &neu);
    }
    EXPECT_EQ(a.e().images, 0);
    EXPECT_FALSE(neu.vorhanden());
}

TEST(Animation, VersatzUndUmbruch)
{
    Modell m;
    OverlayBild ob;
    QRandomGenerator zufall(1);
    // Each tick adds 10 to the offset from 0, so 83 ticks give 830.
    for (int i = 1; i <= 83; ++i)
        Timer1_Action(m, ob, 416, zufall);
    EXPECT_EQ(m.watermarkPosY, 830);
    Timer1_Action(m, ob, 416, zufall);
    // The offset wraps once the next step would pass twice the height: 840 > 2 x 416 = 832, so it
    // becomes -416, and the overlay gets that value.
    EXPECT_EQ(m.watermarkPosY, -416);
    EXPECT_EQ(ob.posY(), -416);
    // A full cycle then takes 125 ticks.
    for (int i = 0; i < 124; ++i)
        Timer1_Action(m, ob, 416, zufall);
    // From -416, 124 ticks reach 824; 834 would pass 832, so the 125th tick wraps.
    EXPECT_EQ(m.watermarkPosY, 824);
    Timer1_Action(m, ob, 416, zufall);
    EXPECT_EQ(m.watermarkPosY, -416);

    Modell m2;
    for (int i = 1; i <= 84; ++i)
        Timer1_Action(m2, ob, 420, zufall);
    EXPECT_EQ(m2.watermarkPosY, 840);
    Timer1_Action(m2, ob, 420, zufall);
    EXPECT_EQ(m2.watermarkPosY, -420);
}

TEST(Animation, ZufallsfarbeNachDerRegel)
{
    Modell m;
    OverlayBild ob;
    QRandomGenerator zufall(12345);
    // Counts colours with one low channel, to show that case comes up at least once.
    int ersetzt = 0;
    for (int i = 0; i < 500; ++i) {
        Timer1_Action(m, ob, 416, zufall);
        const Farbe f = m.watermarkColor;
        // The model colour is always opaque, and the overlay gets the same channels.
        EXPECT_EQ(f.a, 255);
        EXPECT_EQ(ob.farbe(), QColor(f.r, f.g, f.b));
        const int kanal[3] = {f.r, f.g, f.b};
        int niedrig = 0;
        for (int k : kanal) {
            EXPECT_GE(k, 0);
            EXPECT_LE(k, 255);
            // Each channel is either at most 100 or at least 150, and at most one channel is low.
            if (k <= 100)
                ++niedrig;
            else
                EXPECT_GE(k, 150);
        }
        EXPECT_LE(niedrig, 1);
        // With no low channel, red, green and blue must not all lie within 40 of their neighbours,
        // which rules out near grey.
        if (niedrig == 0) {
            EXPECT_FALSE(std::abs(f.r - f.g) < 40 && std::abs(f.g - f.b) < 40);
        }
        ersetzt += niedrig;
    }
    EXPECT_GT(ersetzt, 0);
}

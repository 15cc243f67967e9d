// Shapes copied from stamps look like shapes drawn directly, and stamps
// stand aside where they could not.
#include "Aufzeichner.h"

#include "drawing/Stempel.h"
#include "drawing/Szene.h"
#include "drawing/Zeichenprimitive.h"
#include "drawing/TextSpeicher.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vantrel;

namespace {

// Largest difference of a channel between two pictures of one size.
int GroessterUnterschied(const QImage& a, const QImage& b)
{
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return d;
}

int Tinte(const QImage& bild, QColor grund)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixelColor(x, y) != grund)
                ++n;
    return n;
}

// A small lattice with members in tension and compression in every
// direction, coloured and plain nodes, one selected.
void BaueGitter(Modell& m)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    const int spalten = 7;
    const int zeilen = 4;
    for (int r = 0; r < zeilen; ++r)
        for (int c = 0; c < spalten; ++c) {
            Knoten k;
            k.x = c * 80.0 + (r % 2) * 13.0;
            k.z = r * 70.0;
            if ((r + c) % 5 == 0)
                k.color = FarbeRGBT(214, 239, 152, 0);
            m.node->insert(r * spalten + c, k);
        }
    Id s = 0;
    auto stab = [&](Id a, Id b) {
        Stab st;
        st.node1 = a;
        st.node2 = b;
        st.force = (s % 3 == 0) ? -4.5 : 6.25 + static_cast<double>(s);
        m.beams->insert(s++, st);
    };
    for (int r = 0; r < zeilen; ++r)
        for (int c = 0; c < spalten; ++c) {
            const Id i = r * spalten + c;
            if (c + 1 < spalten)
                stab(i, i + 1);
            if (r + 1 < zeilen)
                stab(i, i + spalten);
            if (c + 1 < spalten && r + 1 < zeilen) {
                stab(i, i + spalten + 1);
                stab(i + 1, i + spalten);
            }
        }
    m.selectedNodeID = 9;
}

// With `versatz`, the canvas lies that far inside the picture, as a widget
// inside its window.
QImage Male(Modell& m, TextSpeicher* speicher, QPoint versatz = QPoint())
{
    QImage bild(700, 400, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    QPainter g(&bild);
    if (!versatz.isNull()) {
        g.setViewport(versatz.x(), versatz.y(), 700, 400);
        g.setWindow(0, 0, 700, 400);
    }
    ZeichneAllesGrafisch(g, m, 700, 400, false, nullptr, speicher);
    return bild;
}

} // namespace

TEST(Stempel, SzeneSiehtAusWieDirektGezeichnet)
{
    struct Ansicht {
        double zoom, ox, oy;
    };
    for (const Ansicht& a : {Ansicht{1.0, 60, 40}, Ansicht{0.5, 2, 2}, Ansicht{0.73, 10.3, 31.77},
                             Ansicht{1.37, -20.5, 5.125}}) {
        Modell m;
        BaueGitter(m);
        m.ZoomFactor = a.zoom;
        m.OffsetX = a.ox;
        m.OffsetY = a.oy;
        // Labels through a store both times, so only the shapes differ in how they are drawn.
        TextSpeicher ohneStempel;
        ohneStempel.stempel().erlaube(false);
        const QImage direkt = Male(m, &ohneStempel);
        EXPECT_EQ(ohneStempel.stempel().groesse(), 0u);
        TextSpeicher speicher;
        const QImage erstesMal = Male(m, &speicher);
        EXPECT_GT(speicher.stempel().groesse(), 0u) << a.zoom;
        const QImage zweitesMal = Male(m, &speicher);
        // Rounding of the blending and of the circle's place to 1/64 pixel
        // only: at most a few levels apart.
        EXPECT_LE(GroessterUnterschied(direkt, erstesMal), 8) << a.zoom;
        EXPECT_EQ(erstesMal, zweitesMal) << a.zoom;
        EXPECT_GT(Tinte(direkt, QColor(245, 245, 235)), 10000);
    }
}

TEST(Stempel, AuchAufEinemVersetztenGeraet)
{
    Modell m;
    BaueGitter(m);
    m.ZoomFactor = 0.73;
    m.OffsetX = 10.3;
    m.OffsetY = 31.77;
    TextSpeicher ohneStempel;
    ohneStempel.stempel().erlaube(false);
    TextSpeicher speicher;
    const QPoint versatz(37, 11);
    const QImage direkt = Male(m, &ohneStempel, versatz);
    const QImage gestempelt = Male(m, &speicher, versatz);
    EXPECT_GT(speicher.stempel().groesse(), 0u);
    EXPECT_LE(GroessterUnterschied(direkt, gestempelt), 8);
    // Nothing above or left of the canvas.
    EXPECT_EQ(gestempelt.pixelColor(20, 5), QColor(Qt::white));
    EXPECT_EQ(gestempelt.pixelColor(5, 200), QColor(Qt::white));
}

TEST(Stempel, DreieckeJederLageWieDirekt)
{
    // Many triangles at fractions of a pixel: the first paint makes only a
    // limited number of stamps and draws the rest itself; both look alike.
    QImage direkt(400, 400, QImage::Format_ARGB32_Premultiplied);
    QImage gestempelt(400, 400, QImage::Format_ARGB32_Premultiplied);
    direkt.fill(Qt::white);
    gestempelt.fill(Qt::white);
    QPainter a(&direkt);
    QPainter b(&gestempelt);
    for (QPainter* g : {&a, &b}) {
        g->setRenderHint(QPainter::Antialiasing, true);
        g->scale(0.75, 0.75);
    }
    Stempel stempel;
    ASSERT_TRUE(stempel.beginne(b));
    int gestempelte = 0;
    int eigene = 0;
    for (int i = 0; i < 700; ++i) {
        const double x = 10 + (i % 30) * 17.31;
        const double y = 10 + (i / 30) * 21.07;
        const QPointF p1(x, y), p2(x + 9.5 + (i % 7), y + 3.25), p3(x + 2.2, y + 11.0 + (i % 5) * 0.37);
        const QColor farbe = i % 2 ? QColor(255, 106, 97) : QColor(107, 188, 200, 200);
        QPainterPath pfad;
        pfad.moveTo(p1);
        pfad.lineTo(p2);
        pfad.lineTo(p3);
        pfad.lineTo(p1);
        a.fillPath(pfad, farbe);
        if (stempel.dreieck(b, p1, p2, p3, farbe))
            ++gestempelte;
        else {
            ++eigene;
            b.fillPath(pfad, farbe);
        }
    }
    a.end();
    b.end();
    EXPECT_GT(gestempelte, 400);
    EXPECT_GT(eigene, 0);
    EXPECT_LE(GroessterUnterschied(direkt, gestempelt), 3);
}

TEST(Stempel, NurAufEinemRasterbildOhneDrehung)
{
    Stempel stempel;
    test::Aufzeichner geraet;
    {
        QPainter g(&geraet);
        EXPECT_FALSE(stempel.beginne(g));
        EXPECT_FALSE(stempel.dreieck(g, QPointF(0, 0), QPointF(10, 0), QPointF(0, 10), Qt::red));
    }
    QImage bild(50, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&bild);
    g.rotate(30);
    EXPECT_FALSE(stempel.beginne(g));
    g.resetTransform();
    g.scale(-1, 1);
    EXPECT_FALSE(stempel.beginne(g));
    g.resetTransform();
    g.scale(2, 2);
    ASSERT_TRUE(stempel.beginne(g));
    // The transform changed after the start: drawn by the caller.
    g.translate(3, 0);
    EXPECT_FALSE(stempel.kreis(g, QRectF(0, 0, 10, 10), Qt::red, QPen(Qt::black, 2)));
    EXPECT_EQ(stempel.groesse(), 0u);
}

TEST(Stempel, SzeneAufDemAufzeichnerUnveraendert)
{
    // Without a raster device the scene draws its paths as before, store or not.
    Modell m;
    BaueGitter(m);
    TextSpeicher speicher;
    test::Aufzeichner ohne;
    test::Aufzeichner mit;
    {
        QPainter g(&ohne);
        ZeichneAllesGrafisch(g, m, 1100, 700, false, nullptr, nullptr);
    }
    {
        QPainter g(&mit);
        ZeichneAllesGrafisch(g, m, 1100, 700, false, nullptr, &speicher);
    }
    EXPECT_EQ(ohne.e().paths.size(), mit.e().paths.size());
    EXPECT_EQ(ohne.e().lines.size(), mit.e().lines.size());
    EXPECT_EQ(mit.e().images, 0);
    EXPECT_EQ(speicher.stempel().groesse(), 0u);
}

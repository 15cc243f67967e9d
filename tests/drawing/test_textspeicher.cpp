// Labels drawn through the text store look like labels drawn directly.
#include "Aufzeichner.h"

#include "drawing/Beschriftung.h"
#include "drawing/Szene.h"
#include "drawing/TextSpeicher.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Paints one label onto a white 300 by 200 image under a translate, a scale and a rotation, either
// through the store or straight with drawText, so the two images differ only in how the text
// reaches the painter.
QImage Male(bool mitSpeicher, TextSpeicher& speicher, double drehung)
{
    QImage bild(300, 200, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    QPainter g(&bild);
    g.setRenderHint(QPainter::Antialiasing, true);
    QFont f(QStringLiteral("Geneva"));
    f.setPixelSize(12);
    g.setFont(f);
    g.setPen(QColor(10, 20, 30));
    g.translate(150, 100);
    g.scale(1.5, 1.5);
    // The rotation comes last, so the store has to honour the whole painter transform, not only
    // the position it is given.
    g.rotate(drehung);
    const QString text = QStringLiteral("S₁₂ (-34.18 kN) [2.0]");
    if (mitSpeicher)
        speicher.zeichne(g, QPointF(-60, -4), text);
    else
        g.drawText(QPointF(-60, -4), text);
    return bild;
}

} // namespace

TEST(TextSpeicher, GleichesBildWieDirekt)
{
    TextSpeicher speicher;
    // One store serves every angle, so the text it prepared at 0 degrees is drawn again at 30, -90
    // and 180.
    for (double drehung : {0.0, 30.0, -90.0, 180.0}) {
        const QImage direkt = Male(false, speicher, drehung);
        const QImage ueberSpeicher = Male(true, speicher, drehung);
        // Drawn twice from the store: the second time from the prepared text.
        const QImage nochmal = Male(true, speicher, drehung);
        int tinte = 0;
        int anders = 0;
        for (int y = 0; y < direkt.height(); ++y)
            for (int x = 0; x < direkt.width(); ++x) {
                const QColor a = direkt.pixelColor(x, y);
                const QColor b = ueberSpeicher.pixelColor(x, y);
                if (a != QColor(Qt::white))
                    ++tinte;
                // Only red is compared, with a tolerance of 60 out of 255, so antialiased edges
                // may differ a little; a pixel counts only when it strays far from the direct
                // drawing.
                if (std::abs(a.red() - b.red()) > 60)
                    ++anders;
                // The second drawing from the store must match the first one exactly, pixel for
                // pixel.
                EXPECT_EQ(b, nochmal.pixelColor(x, y));
            }
        // At least 100 inked pixels show that the label was drawn at all at this angle.
        EXPECT_GT(tinte, 100) << drehung;
        EXPECT_LT(anders, tinte / 10) << drehung;
    }
    // One string and one font, drawn eight times from the store at four angles, leave a single
    // entry, so the angle does not give the text a second entry.
    EXPECT_EQ(speicher.groesse(), 1u);
}

TEST(TextSpeicher, SzeneMitSpeicherSchreibtDieselbenTexte)
{
    Modell m;
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    Knoten a;
    Knoten b;
    b.x = 80;
    m.node->insert(0, a);
    m.node->insert(1, b);
    Stab s;
    s.node1 = 0;
    s.node2 = 1;
    m.beams->insert(0, s);
    TextSpeicher speicher;
    test::Aufzeichner ohne;
    test::Aufzeichner mit;
    {
        QPainter g(&ohne);
        ZeichneAllesGrafisch(g, m, 1100, 700);
    }
    {
        QPainter g(&mit);
        // The same model and 1100 by 700 area as the drawing above, now with the store passed as
        // the last argument.
        ZeichneAllesGrafisch(g, m, 1100, 700, false, nullptr, &speicher);
    }
    // The recorded texts must agree in count, order and content, and their positions to within
    // 0.01.
    ASSERT_EQ(ohne.e().texts.size(), mit.e().texts.size());
    for (std::size_t i = 0; i < ohne.e().texts.size(); ++i) {
        EXPECT_EQ(ohne.e().texts[i].text, mit.e().texts[i].text);
        EXPECT_NEAR(ohne.e().texts[i].punkt.x(), mit.e().texts[i].punkt.x(), 0.01);
        EXPECT_NEAR(ohne.e().texts[i].punkt.y(), mit.e().texts[i].punkt.y(), 0.01);
    }
    EXPECT_GE(speicher.groesse(), 3u); // the member label and the two node names
}

TEST(TextSpeicher, StabTextFolgtDemStabUndDerAnzeige)
{
    Modell m;
    Stab s;
    s.force = 12.5;
    TextSpeicher speicher;
    // Each expected text is checked against both the store and the direct StabBeschriftung, so a
    // stored text that does not follow a change of the member or the model fails here.
    auto pruefe = [&](const QString& erwartet) {
        EXPECT_EQ(speicher.stabText(m, s, 3, 80.0), erwartet);
        EXPECT_EQ(StabBeschriftung(m, s, 3, 80.0), erwartet);
    };
    // Index 3 shows as subscript 4, and the force stands in parentheses without a unit while units
    // are off.
    pruefe(QStringLiteral("S₄ (12.5)"));
    pruefe(QStringLiteral("S₄ (12.5)")); // kept
    s.force = -3.0;
    pruefe(QStringLiteral("S₄ (-3.0)"));
    m.EinheitenAnzeigen = true;
    pruefe(QStringLiteral("S₄ (-3.0 kN)"));
    s.force = -3.27;
    pruefe(QStringLiteral("S₄ (-3.27 kN)"));
    m.Dezimalstellen = 1;
    // Dezimalstellen 1 rounds -3.27 to -3.3.
    pruefe(QStringLiteral("S₄ (-3.3 kN)"));
    m.StabDistanzAnzeigen = true;
    pruefe(QStringLiteral("S₄ (-3.3 kN) [2.0 m]"));
    // A shorter length turns the bracketed 2.0 m into 1.0 m, asked of the store alone.
    EXPECT_EQ(speicher.stabText(m, s, 3, 40.0), QStringLiteral("S₄ (-3.3 kN) [1.0 m]"));
    m.Raster = 50;
    pruefe(QStringLiteral("S₄ (-3.3 kN) [1.0 m]"));
    s.name = QStringLiteral("Obergurt");
    pruefe(QStringLiteral("Obergurt (-3.3 kN) [1.0 m]"));
    // A null member drops the force part but keeps the name and the length; dragging a node below
    // does the same.
    s.isNullBeam = true;
    pruefe(QStringLiteral("Obergurt [1.0 m]"));
    s.isNullBeam.reset();
    m.isDraggingNode = true;
    pruefe(QStringLiteral("Obergurt [1.0 m]"));
    m.isDraggingNode = false;
    s.force.reset();
    m.StabDistanzAnzeigen = false;
    // Without a force the bracketed length still appears, even with StabDistanzAnzeigen off.
    pruefe(QStringLiteral("Obergurt [1.0 m]"));
    // Another member keeps its own text.
    Stab t;
    // A member with index 0 and no name gets S₁; asking for it must not replace the text kept for
    // s, as the next check shows.
    EXPECT_EQ(speicher.stabText(m, t, 0, 80.0), QStringLiteral("S₁ [1.0 m]"));
    pruefe(QStringLiteral("Obergurt [1.0 m]"));
}

// A solved bridge truss painted as on the canvas and in export mode.
// With VANTREL_BILD set to a folder, the pictures are also saved there as
// bruecke.png and bruecke_export.png for a look by eye.
#include "drawing/Farbdatei.h"
#include "drawing/Overlay.h"
#include "drawing/Szene.h"
#include "solver/Berechnung.h"

#include "FakeOberflaeche.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A Pratt bridge of six 2 m panels, 2 m high, fixed support left, roller
// right, a 10 kN load at every inner bottom node and 5 kN sideways at the top.
void BaueBruecke(Modell& m)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    const int n = 6;
    const double feld = 80.0;
    Id kraftId = 0;
    for (int i = 0; i <= n; ++i) {
        Knoten k;
        k.x = i * feld;
        k.z = 0;
        if (i == 0)
            k.support = QStringLiteral("festlager_unten");
        else if (i == n)
            k.support = QStringLiteral("loslager_unten");
        else {
            Kraft f;
            f.id = kraftId++;
            f.magnitude = 10;
            f.angle = 90;
            k.forces.push_back(f);
        }
        m.node->insert(i, k);
    }
    for (int i = 1; i < n; ++i) {
        Knoten k;
        k.x = i * feld;
        k.z = -feld;
        if (i == 1) {
            Kraft f;
            f.id = kraftId++;
            f.magnitude = 5;
            f.angle = 180;
            k.forces.push_back(f);
        }
        m.node->insert(n + i, k);
    }
    m.node->at(0).name = QStringLiteral("A");
    m.node->at(n).name = QStringLiteral("B");
    auto oben = [&](int i) -> Id { return n + i; };
    Id s = 0;
    auto stab = [&](Id a, Id b) {
        Stab st;
        st.node1 = a;
        st.node2 = b;
        m.beams->insert(s++, st);
    };
    for (int i = 0; i < n; ++i)
        stab(i, i + 1);
    for (int i = 1; i + 1 < n; ++i)
        stab(oben(i), oben(i + 1));
    stab(0, oben(1));
    stab(oben(n - 1), n);
    for (int i = 1; i < n; ++i)
        stab(oben(i), i);
    for (int i = 1; i < n / 2; ++i)
        stab(oben(i), i + 1);
    for (int i = n / 2 + 1; i < n; ++i)
        stab(oben(i), i - 1);
}

int ZaehleFarbe(const QImage& bild, QColor farbe)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixelColor(x, y) == farbe)
                ++n;
    return n;
}

} // namespace

TEST(Bruecke, GeloestUndGezeichnet)
{
    QTemporaryDir dir;
    test::FakeOberflaeche ui;
    Modell m(&ui);
    LadeZeichenFarbenAus(m, dir.path());
    m.EinheitenAnzeigen = true;
    BaueBruecke(m);
    BerechneAlles(m);
    int zug = 0;
    int druck = 0;
    for (const auto& [id, s] : *m.beams) {
        ASSERT_TRUE(s.force.has_value() || s.isNullBeam.value_or(false)) << id;
        if (s.force.value_or(0) > 0.01)
            ++zug;
        if (s.force.value_or(0) < -0.01)
            ++druck;
    }
    EXPECT_GT(zug, 0);
    EXPECT_GT(druck, 0);

    m.ZeichneZoomZurücksetzenUndZentrieren();
    QImage bild(1100, 416, QImage::Format_ARGB32_Premultiplied);
    OverlayBild overlay;
    {
        QPainter g(&bild);
        ZeichneAllesGrafisch(g, m, 1100, 700, false, &overlay);
    }
    EXPECT_GT(ZaehleFarbe(bild, QColor(107, 188, 200)), 500);
    EXPECT_GT(ZaehleFarbe(bild, QColor(255, 106, 97)), 500);
    EXPECT_GT(ZaehleFarbe(bild, QColor(160, 154, 150)), 100); // support triangles

    // Export: the model alone at 2x, on white, as an image export would do it.
    QImage export_(1200, 600, QImage::Format_ARGB32_Premultiplied);
    export_.fill(Qt::white);
    {
        QPainter g(&export_);
        g.scale(2, 2);
        g.translate(100, 150);
        ZeichneAllesGrafisch(g, m, 1200, 600, true);
    }
    EXPECT_EQ(export_.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_GT(ZaehleFarbe(export_, QColor(107, 188, 200)), 1000);

    const QByteArray ziel = qgetenv("VANTREL_BILD");
    if (!ziel.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(ziel));
        EXPECT_TRUE(bild.save(QDir(QString::fromLocal8Bit(ziel)).filePath("bruecke.png")));
        EXPECT_TRUE(export_.save(QDir(QString::fromLocal8Bit(ziel)).filePath("bruecke_export.png")));
    }
}

// The main canvas: painting the scene, the overlay timer and its switch.
// With VANTREL_BILD set to a folder, a solved bridge is shown in a real
// window and a screenshot of it is saved there as leinwand.png.
#include "drawing/Farbdatei.h"
#include "solver/Berechnung.h"
#include "ui/Leinwand.h"

#include "FakeOberflaeche.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantrel;

namespace {

// Runs the event loop for at least `ms` milliseconds, in slices of up to 20 ms, so that queued
// timer ticks and paint events get handled.
void Warte(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Builds a four-panel bridge: bottom nodes 0 to 4 with a fixed support at 0 and a roller at 4, and
// a load of 10 at angle 90 on each of nodes 1 to 3; top nodes 5 to 7 sit at z = -80.
void Bruecke(Modell& m)
{
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    const int n = 4;
    for (int i = 0; i <= n; ++i) {
        Knoten k;
        k.x = i * 80.0;
        k.support = i == 0 ? QStringLiteral("festlager_unten") : (i == n ? QStringLiteral("loslager_unten") : QString());
        if (i > 0 && i < n) {
            Kraft f;
            f.id = i - 1;
            f.magnitude = 10;
            f.angle = 90;
            k.forces.push_back(f);
        }
        m.node->insert(i, k);
    }
    for (int i = 1; i < n; ++i) {
        Knoten k;
        k.x = i * 80.0;
        k.z = -80;
        m.node->insert(n + i, k);
    }
    Id s = 0;
    auto stab = [&](Id a, Id b) {
        Stab st;
        st.node1 = a;
        st.node2 = b;
        m.beams->insert(s++, st);
    };
    // Members: the bottom chord, the top chord 5-6-7, the end posts 0-5 and 7-4, the verticals
    // 5-1, 6-2 and 7-3, and the diagonals 5-2 and 7-2; with n = 4, stab(2 * n - 1, n) joins 7 to
    // 4.
    for (int i = 0; i < n; ++i)
        stab(i, i + 1);
    for (int i = 1; i + 1 < n; ++i)
        stab(n + i, n + i + 1);
    stab(0, n + 1);
    stab(2 * n - 1, n);
    for (int i = 1; i < n; ++i)
        stab(n + i, i);
    stab(n + 1, 2);
    stab(2 * n - 1, 2);
}

} // namespace

TEST(Leinwand, TimerStartetAusUndSchaltetUm)
{
    Modell m;
    Leinwand w(m);
    EXPECT_EQ(w.objectName(), QStringLiteral("Canvas1"));
    EXPECT_EQ(w.timer1().interval(), 200);
    EXPECT_FALSE(w.overlayAktiv());

    // Switching on gives a faint overlay at offset 0, which the test reads as the inactive label,
    // yet the offset is already tracked.
    w.setzeOverlayAktiv(true);
    EXPECT_TRUE(w.overlayAktiv());
    EXPECT_TRUE(w.overlay().vorhanden());
    EXPECT_EQ(w.overlay().farbe(), QColor(0, 0, 0, 15));
    EXPECT_EQ(w.overlay().posY(), 0);

    // The ticks are called directly rather than waiting for the 200 ms timer; two of them move
    // both the model's offset and the overlay from 0 to 20 and make the overlay opaque.
    w.Timer1_Action();
    w.Timer1_Action();
    EXPECT_EQ(m.watermarkPosY, 20);
    EXPECT_EQ(w.overlay().posY(), 20);
    EXPECT_EQ(w.overlay().farbe().alpha(), 255);

    // Switching off keeps the offset and shows the resting label there.
    w.setzeOverlayAktiv(false);
    EXPECT_FALSE(w.overlayAktiv());
    EXPECT_EQ(m.watermarkPosY, 20);
    EXPECT_EQ(w.overlay().farbe(), QColor(0, 0, 0, 15));
    EXPECT_EQ(w.overlay().posY(), 20);
}

TEST(Leinwand, TimerTicktVonSelbst)
{
    Modell m;
    Leinwand w(m);
    w.setzeOverlayAktiv(true);
    QElapsedTimer t;
    t.start();
    // Waits up to 10 s for the real timer to move the offset to 20.
    while (m.watermarkPosY < 20 && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(m.watermarkPosY, 20);
    w.setzeOverlayAktiv(false);
    const double stand = m.watermarkPosY;
    // 450 ms spans two 200 ms intervals, so any tick left running after switching off would change
    // the offset.
    Warte(450);
    EXPECT_EQ(m.watermarkPosY, stand);
}

TEST(Leinwand, MaltNieMitFehler)
{
    Modell m;
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    // NaN and infinite coordinates, a member to the absent node 42 and a NaN zoom must still paint
    // a full 400x300 image, and the NaN zoom comes back as 1.0.
    Knoten kaputt;
    kaputt.x = std::numeric_limits<double>::quiet_NaN();
    kaputt.z = std::numeric_limits<double>::infinity();
    kaputt.support = QStringLiteral("festlager_unten");
    m.node->insert(0, kaputt);
    Knoten gut;
    gut.x = 100;
    gut.z = 100;
    m.node->insert(1, gut);
    Stab s;
    s.node1 = 0;
    s.node2 = 1;
    m.beams->insert(0, s);
    Stab fehlt;
    fehlt.node1 = 1;
    fehlt.node2 = 42;
    m.beams->insert(1, fehlt);
    m.ZoomFactor = std::numeric_limits<double>::quiet_NaN();
    Leinwand w(m);
    w.resize(400, 300);
    const QImage bild = w.grab().toImage();
    EXPECT_EQ(bild.size(), QSize(400, 300));
    EXPECT_EQ(m.ZoomFactor, 1.0);

    // A zoom far below the wheel's limits draws no grid but still paints.
    m.ZoomFactor = 1e-9;
    EXPECT_FALSE(w.grab().isNull());

    // A zero-sized widget is grabbed only to show that painting does not fail.
    w.resize(0, 0);
    w.grab();
}

TEST(Leinwand, BildschirmfotoDerGeloestenBruecke)
{
    QTemporaryDir dir;
    test::FakeOberflaeche ui;
    Modell m(&ui);
    // The colours are read from an empty temporary folder.
    LadeZeichenFarbenAus(m, dir.path());
    Bruecke(m);
    BerechneAlles(m);
    m.ZeichneZoomZurücksetzenUndZentrieren();

    Leinwand w(m);
    w.resize(1100, 416);
    const QImage bild = w.grab().toImage();
    int zug = 0;
    // Counts pixels of exactly this colour in the solved bridge; more than 200 must be present.
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixelColor(x, y) == QColor(107, 188, 200))
                ++zug;
    EXPECT_GT(zug, 200);

    // The on-screen screenshot is taken only when VANTREL_BILD is set; otherwise the test ends
    // here.
    const QByteArray ziel = qgetenv("VANTREL_BILD");
    if (ziel.isEmpty())
        return;
    const QDir ordner(QString::fromLocal8Bit(ziel));
    QDir().mkpath(ordner.path());
    w.setWindowTitle(QStringLiteral("Vantrel"));
    w.show();
    w.setzeOverlayAktiv(true);
    // The 1.5 s wait lets the window appear and the overlay timer tick several times before the
    // screen area of the window is captured.
    Warte(1500);
    QScreen* bildschirm = QGuiApplication::primaryScreen();
    ASSERT_NE(bildschirm, nullptr);
    const QPixmap foto = bildschirm->grabWindow(w.winId());
    EXPECT_TRUE(foto.save(ordner.filePath(QStringLiteral("leinwand.png"))));
    w.setzeOverlayAktiv(false);
}

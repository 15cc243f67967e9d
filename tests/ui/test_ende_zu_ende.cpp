// End to end through the main window: open a document with the toolbar's
// open item, calculate with "Rechne", read the report page in the view and
// find the coloured members on the canvas.
#include "FensterHilfen.h"

#include "ui/App.h"
#include "ui/Berichtsanzeige.h"
#include "ui/Leinwand.h"
#include "ui/Werkzeugleiste.h"

#include <QFile>
#include <QFileOpenEvent>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

// Pixels close to the given colour.
int zaehle(const QImage& bild, QColor farbe)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (std::abs(c.red() - farbe.red()) < 16 && std::abs(c.green() - farbe.green()) < 16 &&
                std::abs(c.blue() - farbe.blue()) < 16)
                ++n;
        }
    return n;
}

QColor tabellenFarbe(const Modell& m, const char* name, QColor standard)
{
    if (!m.ZeichenFarben)
        return standard;
    const auto f = m.ZeichenFarben->hole(QString::fromUtf8(name));
    return f ? QColor(f->r, f->g, f->b) : standard;
}

} // namespace

TEST(EndeZuEnde, OpenCalculateReadTheReportAndSeeColouredMembers)
{
    QTemporaryDir ordner;
    const QString pfad = test::SchreibeDreieck(ordner);
    ASSERT_FALSE(pfad.isEmpty());

    TestFenster w;
    w.show();
    test::ereignisse();

    w.auswahl->antworten = {pfad};
    w.CustomToolbar11()->ToolItemOeffnen->trigger();
    ASSERT_EQ(w.auswahl->oeffnen, 1);
    Modell& m = w.modell();
    ASSERT_TRUE(m.node.has_value());
    ASSERT_EQ(m.node->size(), 3u);
    ASSERT_TRUE(m.beams.has_value());
    ASSERT_EQ(m.beams->size(), 3u);
    EXPECT_EQ(w.CustomToolbar11()->ToolItemRaster->text(), QStringLiteral("Raster (100cm)"));

    const QImage vorher = w.Canvas1()->grab().toImage();
    const QColor zug = tabellenFarbe(m, "ZugStab", QColor(107, 188, 200));
    const QColor druck = tabellenFarbe(m, "DruckStab", QColor(255, 106, 97));

    w.CustomToolbar11()->ToolItemRechne->trigger();
    for (const QString& meldung : w.meldungen)
        ADD_FAILURE() << "message: " << meldung.toStdString();

    // Member forces in the records: the bottom chord pulls, the sloped members push.
    ASSERT_TRUE(m.beams->at(0).force.has_value());
    EXPECT_GT(*m.beams->at(0).force, 0.0);
    ASSERT_TRUE(m.beams->at(1).force.has_value());
    EXPECT_LT(*m.beams->at(1).force, 0.0);
    EXPECT_LT(*m.beams->at(2).force, 0.0);

    // The report thread hands its page to the view.
    Berichtsanzeige* ansicht = w.HTMLViewer1();
    ASSERT_TRUE(test::warteBis([&] {
        return ansicht->toPlainText().contains(QStringLiteral("Schritt 5: Berechnung der Stabkräfte:"));
    })) << ansicht->toPlainText().left(400).toStdString();
    EXPECT_TRUE(ansicht->toPlainText().contains(QStringLiteral("Schritt 1: Statische Bestimmtheit des Fachwerks")));
    EXPECT_FALSE(ansicht->toPlainText().contains(QStringLiteral("Lösungsweg wird generiert")));

    // The canvas now shows members in the tension and compression colours.
    test::ereignisse();
    const QImage nachher = w.Canvas1()->grab().toImage();
    EXPECT_LT(zaehle(vorher, druck), 20);
    EXPECT_GT(zaehle(nachher, zug), 40);
    EXPECT_GT(zaehle(nachher, druck), 40);
}

TEST(EndeZuEnde, DocumentHandedOverByTheDesktopOpensInTheMainWindow)
{
    QTemporaryDir ordner;
    const QString pfad = test::SchreibeDreieck(ordner);
    ASSERT_FALSE(pfad.isEmpty());

    App app;
    QFileOpenEvent ereignis(pfad);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &ereignis);
    VantrelFenster& w = Vantrel();
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(w.modell().node.has_value());
    EXPECT_EQ(w.modell().node->size(), 3u);
    EXPECT_EQ(w.modell().ZoomFactor, 1.0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantrel - Version 2.1.59"));
    w.SchliessenErlaubt = true;
    VantrelFreigeben();
}

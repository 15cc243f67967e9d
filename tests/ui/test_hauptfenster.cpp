// The main window's form: controls, anchoring, splitter, title and closing.
#include "FensterHilfen.h"

#include "ui/Berichtsanzeige.h"
#include "ui/Inhaltsflaeche.h"
#include "ui/Leinwand.h"
#include "ui/PaneSplitter.h"

#include <QEnterEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

struct Rahmen {
    QRect canvas, splitter, viewer, liste;
};

Rahmen rahmen(const VantrelFenster& w)
{
    return {w.Canvas1()->geometry(), w.PaneSplitter1()->geometry(), w.HTMLViewer1()->geometry(),
            w.Komponenten()->geometry()};
}

class Hauptfenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<TestFenster>();
        w->show();
        test::ereignisse();
    }
    std::unique_ptr<TestFenster> w;
};

} // namespace

TEST_F(Hauptfenster, ControlsStandAtTheirDesignedPlaces)
{
    EXPECT_EQ(w->Inhalt()->size(), QSize(1100, 700));
    const Rahmen r = rahmen(*w);
    EXPECT_EQ(r.canvas, QRect(0, 0, 1100, 416));
    EXPECT_EQ(r.splitter, QRect(0, 416, 1100, 12));
    EXPECT_EQ(r.viewer, QRect(0, 428, 801, 272));
    EXPECT_EQ(r.liste, QRect(801, 428, 299, 272));
    EXPECT_EQ(w->Separator1()->geometry(), QRect(0, 0, 1100, 2));
    // The toolbar lies outside the content area: the canvas starts at its top.
    EXPECT_EQ(w->Canvas1()->mapTo(w->Inhalt(), QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(Hauptfenster, ControlsKeepTheirAnchorsWhenTheWindowGrows)
{
    w->setzeInhaltsgroesse(1400, 900);
    test::ereignisse();
    ASSERT_EQ(w->Inhalt()->size(), QSize(1400, 900));
    const Rahmen r = rahmen(*w);
    EXPECT_EQ(r.canvas, QRect(0, 0, 1400, 616));
    EXPECT_EQ(r.splitter, QRect(0, 616, 1400, 12));
    EXPECT_EQ(r.viewer, QRect(0, 628, 1101, 272));
    EXPECT_EQ(r.liste, QRect(1101, 628, 299, 272));
    EXPECT_EQ(w->Separator1()->geometry(), QRect(0, 0, 1400, 2));

    // Back to the design size: every control returns to its place.
    w->setzeInhaltsgroesse(1100, 700);
    test::ereignisse();
    const Rahmen z = rahmen(*w);
    EXPECT_EQ(z.canvas, QRect(0, 0, 1100, 416));
    EXPECT_EQ(z.viewer, QRect(0, 428, 801, 272));
    EXPECT_EQ(z.liste, QRect(801, 428, 299, 272));
}

TEST_F(Hauptfenster, ContentAreaCannotShrinkBelowItsMinimum)
{
    w->setzeInhaltsgroesse(900, 600);
    test::ereignisse();
    EXPECT_EQ(w->Inhalt()->size(), QSize(1000, 700));
    const Rahmen r = rahmen(*w);
    EXPECT_EQ(r.viewer, QRect(0, 428, 701, 272));
    EXPECT_EQ(r.liste, QRect(701, 428, 299, 272));
}

TEST_F(Hauptfenster, SplitterStepTradesHeightBetweenCanvasAndLowerPane)
{
    PaneSplitter* s = w->PaneSplitter1();
    ASSERT_EQ(s->BeforeControls().size(), 1u);
    ASSERT_EQ(s->AfterControls().size(), 2u);
    EXPECT_EQ(s->BeforeControls()[0].objekt(), w->Canvas1());
    EXPECT_EQ(s->AfterControls()[0].objekt(), w->HTMLViewer1());
    EXPECT_EQ(s->AfterControls()[1].objekt(), w->Komponenten());
    EXPECT_EQ(s->MinBefore, 100);
    EXPECT_EQ(s->MinAfter, 100);

    EXPECT_TRUE(s->Event_MouseDown(5, 6));
    EXPECT_TRUE(s->Event_MouseDrag(5, 56));
    const Rahmen r = rahmen(*w);
    EXPECT_EQ(r.canvas, QRect(0, 0, 1100, 466));
    EXPECT_EQ(r.splitter, QRect(0, 466, 1100, 12));
    EXPECT_EQ(r.viewer, QRect(0, 478, 801, 222));
    EXPECT_EQ(r.liste, QRect(801, 478, 299, 222));
}

TEST_F(Hauptfenster, SplitterStepIsAppliedInFullThenFurtherStepsAreRefused)
{
    PaneSplitter* s = w->PaneSplitter1();
    s->Event_MouseDown(0, 6);
    ASSERT_TRUE(s->Event_MouseDrag(0, 6 + 122)); // lower pane 272 -> 150
    ASSERT_EQ(w->HTMLViewer1()->height(), 150);
    EXPECT_TRUE(s->Event_MouseDrag(0, 6 + 80));
    EXPECT_EQ(w->HTMLViewer1()->height(), 70);
    EXPECT_EQ(w->Komponenten()->height(), 70);
    EXPECT_EQ(w->HTMLViewer1()->y(), 630);

    EXPECT_FALSE(s->Event_MouseDrag(0, 6 + 10));
    EXPECT_EQ(w->HTMLViewer1()->height(), 70);
    EXPECT_EQ(s->y(), 618);
    // Upward steps still pass.
    EXPECT_TRUE(s->Event_MouseDrag(0, 6 - 10));
    EXPECT_EQ(w->HTMLViewer1()->height(), 80);
    EXPECT_EQ(w->Canvas1()->height(), 608);
}

TEST_F(Hauptfenster, LongSplitterStepsStopAtTheWindowEdges)
{
    PaneSplitter* s = w->PaneSplitter1();
    s->Event_MouseDown(0, 6);
    ASSERT_TRUE(s->Event_MouseDrag(0, 6 + 5000));
    EXPECT_EQ(s->geometry(), QRect(0, 688, 1100, 12));
    EXPECT_EQ(w->HTMLViewer1()->geometry(), QRect(0, 700, 801, 0));
    EXPECT_EQ(w->Canvas1()->height(), 688);

    // Upward the canvas keeps its own minimum height (at least 0).
    ASSERT_TRUE(s->Event_MouseDrag(0, 6 - 5000));
    const int m = w->Canvas1()->minimumHeight();
    EXPECT_EQ(s->geometry(), QRect(0, m, 1100, 12));
    EXPECT_EQ(w->Canvas1()->height(), m);
    EXPECT_EQ(w->HTMLViewer1()->geometry(), QRect(0, m + 12, 801, 688 - m));
    EXPECT_EQ(w->Komponenten()->geometry(), QRect(801, m + 12, 299, 688 - m));
}

TEST_F(Hauptfenster, BarStaysInsideWhenTheWindowShrinksAfterADrag)
{
    w->setzeInhaltsgroesse(1400, 900);
    test::ereignisse();
    PaneSplitter* s = w->PaneSplitter1();
    s->Event_MouseDown(0, 6);
    ASSERT_TRUE(s->Event_MouseDrag(0, 6 - 5000));
    const int m = w->Canvas1()->minimumHeight();
    ASSERT_EQ(s->y(), m);
    ASSERT_EQ(w->HTMLViewer1()->height(), 888 - m);

    w->setzeInhaltsgroesse(1100, 700);
    test::ereignisse();
    EXPECT_EQ(s->geometry(), QRect(0, m, 1100, 12));
    EXPECT_EQ(w->Canvas1()->height(), m);
    EXPECT_EQ(w->HTMLViewer1()->geometry(), QRect(0, m + 12, 801, 688 - m));
    EXPECT_EQ(w->Komponenten()->geometry(), QRect(801, m + 12, 299, 688 - m));
}

TEST_F(Hauptfenster, BarFollowsTheMouse)
{
    PaneSplitter* s = w->PaneSplitter1();
    const QPointF start(550, 6);
    QMouseEvent druck(QEvent::MouseButtonPress, start, s->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(s, &druck);
    // Each move is seen from where the bar stands at that moment.
    for (int schritt = 0; schritt < 2; ++schritt) {
        const QPointF p(550, 6 - 20);
        QMouseEvent zug(QEvent::MouseMove, p, s->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(s, &zug);
    }
    QMouseEvent los(QEvent::MouseButtonRelease, start, s->mapToGlobal(start), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(s, &los);
    EXPECT_EQ(w->Canvas1()->height(), 376);
    EXPECT_EQ(s->y(), 376);
    EXPECT_EQ(w->HTMLViewer1()->geometry(), QRect(0, 388, 801, 312));

    QEnterEvent hinein(QPointF(5, 5), QPointF(5, 5), s->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(s, &hinein);
    EXPECT_EQ(s->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(s->focusPolicy(), Qt::NoFocus);
}

TEST_F(Hauptfenster, TitleCarriesTheVersion)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantrel - Version 2.1.59"));
    EXPECT_TRUE(w->modell().ZeichenFarben.has_value());
}

TEST_F(Hauptfenster, CanvasSizeReachesTheModel)
{
    EXPECT_EQ(w->CanvasBreite(), 1100);
    EXPECT_EQ(w->CanvasHoehe(), 416);
    w->setzeInhaltsgroesse(1400, 900);
    test::ereignisse();
    EXPECT_EQ(w->CanvasBreite(), 1400);
    EXPECT_EQ(w->CanvasHoehe(), 616);
}

TEST_F(Hauptfenster, EveryResizeResetsTheZoomAndCentresTheTruss)
{
    Modell& m = w->modell();
    m.node = KnotenTabelle{};
    Knoten a, b;
    a.x = -40;
    a.z = 0;
    b.x = 200;
    b.z = 80;
    m.node->insert(0, a);
    m.node->insert(1, b);
    // The canvas takes up every change of the window's size; after each the
    // box of the nodes (centre 80, 40) lies at the canvas centre at zoom 1.
    for (QSize inhalt : {QSize(1401, 901), QSize(1000, 700), QSize(1100, 750)}) {
        SCOPED_TRACE(inhalt.width());
        m.ZoomFactor = 3.0;
        m.OffsetX = 17;
        m.OffsetY = -5;
        w->setzeInhaltsgroesse(inhalt.width(), inhalt.height());
        test::ereignisse();
        ASSERT_EQ(w->Inhalt()->size(), inhalt);
        const QSize leinwand = w->Canvas1()->size();
        EXPECT_EQ(leinwand, QSize(inhalt.width(), inhalt.height() - 284));
        EXPECT_EQ(m.ZoomFactor, 1.0);
        EXPECT_DOUBLE_EQ(m.OffsetX, leinwand.width() * 0.5 - 80);
        EXPECT_DOUBLE_EQ(m.OffsetY, leinwand.height() * 0.5 - 40);
    }
    // Without nodes the world origin goes to the top-left corner.
    m.node = KnotenTabelle{};
    m.ZoomFactor = 2.0;
    w->setzeInhaltsgroesse(1200, 800);
    test::ereignisse();
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_EQ(m.OffsetX, 0.0);
    EXPECT_EQ(m.OffsetY, 0.0);
}

TEST_F(Hauptfenster, ClosingAsksFirstAndRespectsTheAnswer)
{
    w->antworten = {false};
    EXPECT_FALSE(w->close());
    ASSERT_EQ(w->fragen.size(), 1u);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->SchliessenErlaubt);
    EXPECT_EQ(w->fragen[0].actionCaption, QStringLiteral("Beenden"));
    EXPECT_EQ(w->fragen[0].cancelCaption, QStringLiteral("Abbrechen"));

    w->antworten = {true};
    EXPECT_TRUE(w->MenueBefehl(QStringLiteral("FileQuit")));
    EXPECT_EQ(w->fragen.size(), 2u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->SchliessenErlaubt);

    // Once confirmed, closing again asks nothing.
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->fragen.size(), 2u);
}

TEST(HauptfensterEinzeln, AccessorReturnsTheSameWindow)
{
    VantrelFenster& a = Vantrel();
    VantrelFenster& b = Vantrel();
    EXPECT_EQ(&a, &b);
    a.SchliessenErlaubt = true;
    VantrelFreigeben();
}

// The pane splitter on its own: registration, drag rules, painting, cursors.
#include "ui/PaneSplitter.h"

#include <QImage>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace vantrel;

namespace {

// A parent 1000 x 1000 with a control above a horizontal bar and two below.
struct Aufbau {
    // Owned by value; the controls and the bar are created with it as their Qt parent, so they are
    // deleted along with it.
    QWidget eltern;
    QWidget* oben;
    QWidget* unten1;
    QWidget* unten2;
    PaneSplitter* bar;
    // Counts how often SplitterMoved is emitted, through the lambda connected at the end of the
    // constructor.
    int bewegt = 0;

    // Lays out one control above the bar and two below it. For Aufbau(300, 200) the upper control
    // covers y 0 to 300, the 12-high bar covers 300 to 312, and the lower controls (600 and 400
    // wide) cover 312 to 512.
    Aufbau(int hoeheOben, int hoeheUnten)
    {
        eltern.resize(1000, 1000);
        oben = new QWidget(&eltern);
        oben->setGeometry(0, 0, 1000, hoeheOben);
        bar = new PaneSplitter(&eltern);
        bar->setGeometry(0, hoeheOben, 1000, 12);
        unten1 = new QWidget(&eltern);
        unten1->setGeometry(0, hoeheOben + 12, 600, hoeheUnten);
        unten2 = new QWidget(&eltern);
        unten2->setGeometry(600, hoeheOben + 12, 400, hoeheUnten);
        // A minimum of 0 leaves MinBefore and MinAfter at their default of 100, so 100 is the
        // limit in every drag test below.
        bar->AddControlBefore(oben, 0);
        bar->AddControlAfter(unten1, 0);
        bar->AddControlAfter(unten2, 0);
        QObject::connect(bar, &PaneSplitter::SplitterMoved, [this] { ++bewegt; });
    }
};

} // namespace

// Each registration with a larger minimum raises the side's minimum, and a smaller, zero or
// negative one leaves it as it is.
TEST(PaneSplitter, RegistrationRaisesButNeverLowersTheMinimum)
{
    QWidget eltern;
    PaneSplitter s(&eltern);
    QWidget a(&eltern), b(&eltern);
    EXPECT_EQ(s.MinBefore, 100);
    s.AddControlBefore(&a, 0);
    s.AddControlBefore(&a, -5);
    EXPECT_EQ(s.MinBefore, 100);
    s.AddControlBefore(&b, 150);
    EXPECT_EQ(s.MinBefore, 150);
    s.AddControlBefore(&b, 120);
    EXPECT_EQ(s.MinBefore, 150);
    EXPECT_EQ(s.BeforeControls().size(), 4u); // the same control twice gives two entries
    s.AddControlAfter(&a, 0);
    EXPECT_EQ(s.AfterControls().size(), 1u);
    EXPECT_EQ(s.MinAfter, 100);
}

// A QObject that is no widget, and a null pointer, are both rejected with std::invalid_argument.
// The 300 passed with the refused object does not raise MinAfter either.
TEST(PaneSplitter, RefusesWhatIsNoControl)
{
    PaneSplitter s;
    QObject keinSteuerelement;
    try {
        s.AddControlAfter(&keinSteuerelement, 300);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The passed item is not a control or a container");
    }
    EXPECT_THROW(s.AddControlBefore(nullptr, 0), std::invalid_argument);
    EXPECT_TRUE(s.AfterControls().empty());
    EXPECT_TRUE(s.BeforeControls().empty());
    EXPECT_EQ(s.MinAfter, 100);
}

// The bar is grabbed at (5, 3) and dragged to y 13, a step of +10. The upper control grows from
// 300 to 310, and each lower control moves down from 312 to 322 and shrinks from 200 to 190.
TEST(PaneSplitter, StepMovesBarAndNeighbours)
{
    Aufbau a(300, 200);
    EXPECT_TRUE(a.bar->Event_MouseDown(5, 3));
    EXPECT_EQ(a.bar->StartX(), 5);
    EXPECT_EQ(a.bar->startZ(), 3);
    EXPECT_TRUE(a.bar->Event_MouseDrag(999, 13)); // x has no effect on a horizontal bar
    EXPECT_EQ(a.oben->height(), 310);
    EXPECT_EQ(a.unten1->geometry(), QRect(0, 322, 600, 190));
    EXPECT_EQ(a.unten2->geometry(), QRect(600, 322, 400, 190));
    EXPECT_EQ(a.bar->y(), 310);
    EXPECT_EQ(a.bewegt, 1);
}

TEST(PaneSplitter, StepTowardsASideAtItsMinimumIsRefused)
{
    // Each case gives the starting heights of the upper and lower controls, the step d, whether
    // the drag is accepted, and the heights expected afterwards.
    struct Fall {
        int oben, unten, d;
        bool angenommen;
        int obenDanach, untenDanach;
    };
    const Fall faelle[] = {
        {300, 100, +10, false, 300, 100}, // after side at its minimum
        {300, 100, -10, true, 290, 110},  // the other direction checks only the before side
        {300, 101, +40, true, 340, 61},   // one above the minimum: the whole step passes
        {100, 300, -10, false, 100, 300}, // before side at its minimum
        {100, 300, +10, true, 110, 290},
        {300, 50, 0, true, 300, 50},      // a zero step checks nothing
    };
    // Each case builds a new fixture, so geometry and the bewegt counter do not carry over from
    // one case to the next.
    for (const Fall& f : faelle) {
        Aufbau a(f.oben, f.unten);
        // The press is at y 6 and the drag goes to 6 + d, so the step is exactly d.
        a.bar->Event_MouseDown(0, 6);
        EXPECT_EQ(a.bar->Event_MouseDrag(0, 6 + f.d), f.angenommen) << f.oben << " " << f.unten << " " << f.d;
        EXPECT_EQ(a.oben->height(), f.obenDanach);
        EXPECT_EQ(a.unten1->height(), f.untenDanach);
        EXPECT_EQ(a.unten2->height(), f.untenDanach);
        EXPECT_EQ(a.bewegt, f.angenommen ? 1 : 0);
    }
}

// unten2 at 90 is already below the limit of 100. Even though unten1 has room, the step of +10 is
// refused and unten1 stays at y 312 with height 200.
TEST(PaneSplitter, OneSmallNeighbourRefusesTheWholeStep)
{
    Aufbau a(300, 200);
    a.unten2->resize(400, 90);
    a.bar->Event_MouseDown(0, 6);
    EXPECT_FALSE(a.bar->Event_MouseDrag(0, 16));
    EXPECT_EQ(a.unten1->geometry(), QRect(0, 312, 600, 200));
    EXPECT_EQ(a.bewegt, 0);
}

TEST(PaneSplitter, LongStepIsShortenedAtTheParentsEdgeAndAtZero)
{
    Aufbau a(300, 200);
    a.unten1->resize(600, 688); // reaches past the parent's bottom
    // unten2 is 200 high, and the accepted step moves the bar from 300 to 500. That step is
    // exactly unten2's height, which leaves unten2 at 0.
    a.bar->Event_MouseDown(0, 6);
    // The lower controls would end at -400: the step stops where the bar
    // meets the parent's bottom edge (988) and at the smaller control's size.
    ASSERT_TRUE(a.bar->Event_MouseDrag(0, 6 + 600));
    EXPECT_EQ(a.unten2->height(), 0);
    EXPECT_EQ(a.bar->y(), 500);
    EXPECT_GE(a.unten1->height(), 0);
    // At zero no further step towards that side passes.
    EXPECT_FALSE(a.bar->Event_MouseDrag(0, 6 + 10));
    EXPECT_EQ(a.bar->y(), 500);
}

// The bar is 12 wide and 400 high, so only the x step counts. The drag from x 6 to 36 is +30:
// links widens from 400 to 430, and rechts moves from 412 to 442 and narrows from 588 to 558.
TEST(PaneSplitter, VerticalBarIsDraggedSideways)
{
    QWidget eltern;
    eltern.resize(1000, 400);
    QWidget links(&eltern), rechts(&eltern);
    links.setGeometry(0, 0, 400, 400);
    PaneSplitter s(&eltern);
    s.setGeometry(400, 0, 12, 400);
    rechts.setGeometry(412, 0, 588, 400);
    s.AddControlBefore(&links, 0);
    s.AddControlAfter(&rechts, 0);
    s.Event_MouseDown(6, 50);
    EXPECT_TRUE(s.Event_MouseDrag(36, 999));
    EXPECT_EQ(links.geometry(), QRect(0, 0, 430, 400));
    EXPECT_EQ(rechts.geometry(), QRect(442, 0, 558, 400));
    EXPECT_EQ(s.geometry(), QRect(430, 0, 12, 400));
}

// On a 12 by 12 bar the drag moves no control, but it still returns true and emits SplitterMoved
// once.
TEST(PaneSplitter, SquareBarMovesNothingButReportsEveryStep)
{
    Aufbau a(300, 200);
    a.bar->resize(12, 12);
    a.bar->Event_MouseDown(0, 0);
    EXPECT_TRUE(a.bar->Event_MouseDrag(40, 40));
    EXPECT_EQ(a.oben->height(), 300);
    EXPECT_EQ(a.bar->y(), 300);
    EXPECT_EQ(a.bewegt, 1);
}

// A bar wider than tall gets the vertical resize cursor and a taller one the horizontal. A square
// bar (20 by 20) gets the vertical one, and leaving the bar restores the arrow.
TEST(PaneSplitter, CursorFollowsTheBarsShape)
{
    PaneSplitter s;
    s.resize(1100, 12);
    s.Event_MouseEnter();
    EXPECT_EQ(s.cursor().shape(), Qt::SizeVerCursor);
    s.Event_MouseExit();
    EXPECT_EQ(s.cursor().shape(), Qt::ArrowCursor);
    s.resize(12, 400);
    s.Event_MouseEnter();
    EXPECT_EQ(s.cursor().shape(), Qt::SizeHorCursor);
    s.resize(20, 20);
    s.Event_MouseEnter();
    EXPECT_EQ(s.cursor().shape(), Qt::SizeVerCursor);
}

namespace {
// Renders into a fully transparent ARGB image, so any pixel the splitter does not paint keeps
// alpha 0.
QImage male(PaneSplitter& s)
{
    QImage bild(s.size(), QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    s.render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    return bild;
}
QRgb hell() { return qRgb(224, 224, 224); }
QRgb dunkel() { return qRgb(160, 160, 160); }
} // namespace

// At 1100 by 12 the splitter paints a dark line on row 1 and a light one on row 2 across the full
// width. The grip spans x 535 to 565 (550 ± 15) and has two ridges, light over dark, on rows 3 and
// 4 and on rows 6 and 7, with row 5 left unpainted.
TEST(PaneSplitter, PaintsEdgeLinesAndACentredGrip)
{
    PaneSplitter s;
    s.resize(1100, 12);
    const QImage b = male(s);
    EXPECT_EQ(b.pixel(0, 1), dunkel());
    EXPECT_EQ(b.pixel(1099, 1), dunkel());
    EXPECT_EQ(b.pixel(0, 2), hell());
    EXPECT_EQ(qAlpha(b.pixel(10, 0)), 0);   // row 0 stays undrawn
    EXPECT_EQ(b.pixel(535, 3), hell());
    EXPECT_EQ(b.pixel(565, 4), dunkel());
    EXPECT_EQ(b.pixel(550, 6), hell());
    EXPECT_EQ(b.pixel(550, 7), dunkel());
    EXPECT_EQ(qAlpha(b.pixel(550, 5)), 0);  // between the two ridges
    EXPECT_EQ(qAlpha(b.pixel(534, 3)), 0);  // outside the grip
    EXPECT_EQ(qAlpha(b.pixel(566, 3)), 0);
    EXPECT_EQ(qAlpha(b.pixel(550, 8)), 0);
}

// The grip's left edge is 535 for widths 1100 and 1101 and moves to 536 only at 1102, so half the
// width is rounded down.
TEST(PaneSplitter, GripPositionIsTruncated)
{
    PaneSplitter s;
    s.resize(1101, 12);
    EXPECT_EQ(male(s).pixel(535, 3), hell());
    EXPECT_EQ(qAlpha(male(s).pixel(534, 3)), 0);
    s.resize(1102, 12);
    EXPECT_EQ(male(s).pixel(536, 3), hell());
    EXPECT_EQ(qAlpha(male(s).pixel(535, 3)), 0);
    // At height 8 the grip's first row is 1 instead of 3, so at the grip's columns its light and
    // dark rows are drawn over the edge lines. Outside the grip, row 1 stays dark.
    s.resize(1100, 8); // gy = 1: the grip covers the edge lines
    const QImage b = male(s);
    EXPECT_EQ(b.pixel(550, 1), hell());
    EXPECT_EQ(b.pixel(550, 2), dunkel());
    EXPECT_EQ(b.pixel(10, 1), dunkel());
}

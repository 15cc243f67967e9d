// End to end with the mouse: from an empty main window, a triangle is drawn
// with the pointer and the menus only (nodes from "Hinzufügen → Knoten" at
// the pointer, members by clicking, supports from the node context menu),
// loaded through the model's add, and solved with "Rechne".
#include "FensterHilfen.h"
#include "MausHilfen.h"

#include "ui/Leinwand.h"
#include "ui/Menueleiste.h"
#include "ui/Werkzeugleiste.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using namespace vantrel::test;

TEST(EndeZuEndeMaus, DreieckMitMausUndMenuesGebautUndGerechnet)
{
    TestFenster w;
    w.show();
    ereignisse();
    Modell& m = w.modell();
    Leinwand* c = w.Canvas1();
    ASSERT_NE(c, nullptr);
    auto* leiste = qobject_cast<MainMenuBar*>(w.menuBar());
    ASSERT_NE(leiste, nullptr);
    QAction* neuerKnoten = leiste->Item(QStringLiteral("AnsichtKnotenhinzufügen"));
    ASSERT_NE(neuerKnoten, nullptr);

    // Space on the empty canvas: the world origin at the canvas middle.
    QKeyEvent leertaste(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(c, &leertaste);
    const QPoint mitte(c->width() / 2, c->height() / 2);
    auto bei = [&](int wx, int wz) { return mitte + QPoint(wx, wz); };

    // Three nodes, each placed at the grid point under the pointer.
    bewege(c, bei(3, -2));
    neuerKnoten->trigger();
    bewege(c, bei(158, 4));
    neuerKnoten->trigger();
    bewege(c, bei(81, -77));
    neuerKnoten->trigger();
    ASSERT_TRUE(m.node.has_value());
    ASSERT_EQ(m.node->size(), 3u);
    EXPECT_EQ(m.node->at(0).x, 0.0);
    EXPECT_EQ(m.node->at(1).x, 160.0);
    EXPECT_EQ(m.node->at(2).x, 80.0);
    EXPECT_EQ(m.node->at(2).z, -80.0);

    // The new node is selected: a click on node 0 joins them; then 0-1 and 1-2.
    klicke(c, bei(0, 0));
    klicke(c, bei(0, 0));
    klicke(c, bei(160, 0));
    klicke(c, bei(160, 0));
    klicke(c, bei(80, -80));
    ASSERT_TRUE(m.beams.has_value());
    ASSERT_EQ(m.beams->size(), 3u);

    // The supports from the context menu.
    {
        MenueWahl wahl({QStringLiteral("Lager hinzufügen"), QStringLiteral("Festlager"),
                        QStringLiteral("Festlager unten ▲")});
        druecke(c, bei(0, 0), Qt::RightButton);
        EXPECT_TRUE(wahl.fertig && !wahl.fehlt);
    }
    {
        MenueWahl wahl({QStringLiteral("Lager hinzufügen"), QStringLiteral("Loslager"),
                        QStringLiteral("Loslager unten ▲")});
        druecke(c, bei(160, 0), Qt::RightButton);
        EXPECT_TRUE(wahl.fertig && !wahl.fehlt);
    }
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    EXPECT_EQ(m.node->at(1).support, QStringLiteral("loslager_unten"));

    // 10 kN downward at the top, through the model's add.
    m.FügehinzuKraft(2, 10.0, 90.0, QString());

    w.CustomToolbar11()->ToolItemRechne->trigger();
    for (const QString& meldung : w.meldungen)
        ADD_FAILURE() << "message: " << meldung.toStdString();

    // Member forces: the chord pulls with 5 kN, the sloped members push with 5·√2.
    double zug = 0.0;
    int druck = 0;
    for (const auto& [id, s] : *m.beams) {
        ASSERT_TRUE(s.force.has_value()) << id;
        const bool unten = (s.node1 == 0 && s.node2 == 1) || (s.node1 == 1 && s.node2 == 0);
        if (unten) {
            zug = *s.force;
        } else {
            EXPECT_NEAR(*s.force, -5.0 * std::sqrt(2.0), 1e-9) << id;
            ++druck;
        }
    }
    EXPECT_NEAR(zug, 5.0, 1e-9);
    EXPECT_EQ(druck, 2);

    // The context menu now shows the solved forces and the lengths.
    MenueWahl wahl({QStringLiteral("Stab löschen")});
    druecke(c, bei(0, 0), Qt::RightButton);
    EXPECT_TRUE(wahl.fertig);
    EXPECT_EQ(wahl.letzte, (QStringList{QStringLiteral("S₁ (-7.07 kN, 2.83 m)"), QStringLiteral("S₂ (5.00 kN, 4.00 m)")}));
    EXPECT_TRUE(m.beams->at(0).force.has_value());
}

// End to end through the main window: a node of a truss without loads is
// selected, a load is drawn (or its direction typed) and its magnitude typed
// in the new force dialog opened from the force menu item, "Rechne" solves
// the truss, and the report's load decomposition lists the new load.
#include "FensterHilfen.h"

#include "ui/Berichtsanzeige.h"
#include "ui/NeueKraftFenster.h"
#include "ui/Werkzeugleiste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

// A triangle on a fixed and a roller support, without loads; its top node
// has the id 2.
void baueDreieck(Modell& m)
{
    m.node = KnotenTabelle{};
    Knoten a;
    a.support = QStringLiteral("festlager_unten");
    Knoten b;
    b.x = 160;
    b.support = QStringLiteral("loslager_unten");
    Knoten c;
    c.x = 80;
    c.z = -80;
    m.node->insert(0, a);
    m.node->insert(1, b);
    m.node->insert(2, c);
    m.beams = StabTabelle{};
    const std::pair<Id, Id> staebe[] = {{0, 1}, {0, 2}, {1, 2}};
    Id id = 0;
    for (auto [n1, n2] : staebe) {
        Stab s;
        s.node1 = n1;
        s.node2 = n2;
        m.beams->insert(id++, s);
    }
    m.AktualisierenAlleElemente();
}

void tippeText(QWidget* feld, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent e(QEvent::KeyPress, static_cast<Qt::Key>(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(feld, &e);
    }
}

void maus(QWidget* w, QEvent::Type art, QPoint p, Qt::MouseButton knopf, Qt::MouseButtons knoepfe)
{
    QMouseEvent e(art, QPointF(p), w->mapToGlobal(QPointF(p)), knopf, knoepfe, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Opens the dialog from the force menu item on the top node of the triangle,
// gives the load its direction with `richtung`, types 12 kN named "Schnee",
// applies, solves, and checks the report and the member forces.
void lastImBericht(const std::function<void(NeueKraftDialog&)>& richtung)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    Modell& m = w.modell();
    baueDreieck(m);
    m.selectedNodeID = 2;

    QTimer::singleShot(0, [&] {
        NeueKraftDialog& d = NeueKraftFenster();
        richtung(d);
        tippeText(d.TextFieldMagnitude(), QStringLiteral("12"));
        tippeText(d.TextFieldName(), QStringLiteral("Schnee"));
        d.Button1()->click();
    });
    ASSERT_TRUE(w.MenueBefehl(QStringLiteral("AnsichtKrafthinzufügen")));
    ASSERT_EQ(m.node->at(2).forces.size(), 1u);
    EXPECT_EQ(m.node->at(2).forces[0].angle, 90.0);
    EXPECT_EQ(m.selectedNodeID, -1);

    w.CustomToolbar11()->ToolItemRechne->trigger();
    for (const QString& meldung : w.meldungen)
        ADD_FAILURE() << "message: " << meldung.toStdString();
    Berichtsanzeige* ansicht = w.HTMLViewer1();
    ASSERT_TRUE(test::warteBis([&] {
        return ansicht->toPlainText().contains(QStringLiteral("Schritt 5: Berechnung der Stabkräfte:"));
    })) << ansicht->toPlainText().left(400).toStdString();
    const QString text = ansicht->toPlainText();
    const qsizetype zerlegung = text.indexOf(QStringLiteral("Schritt 3: Kraftzerlegung an den Knoten"));
    const qsizetype last =
        text.indexOf(QStringLiteral("Kraft Schnee mit einem Wert von 12.0 und einem Winkel von 90.0°"));
    ASSERT_GE(zerlegung, 0);
    ASSERT_GT(last, zerlegung) << text.mid(zerlegung, 600).toStdString();
    // Both bottom members pull apart under a downward load at the top.
    ASSERT_TRUE(m.beams->at(0).force.has_value());
    EXPECT_GT(*m.beams->at(0).force, 0.0);
    EXPECT_LT(*m.beams->at(1).force, 0.0);
}

} // namespace

TEST(KraftEndeZuEnde, LoadDrawnInTheDialogAppearsInTheReport)
{
    lastImBericht([](NeueKraftDialog& d) {
        // An arrow pointing down the screen: the load acts downward.
        QWidget* leinwand = d.Canvas1();
        maus(leinwand, QEvent::MouseButtonPress, QPoint(120, 120), Qt::LeftButton, Qt::LeftButton);
        maus(leinwand, QEvent::MouseMove, QPoint(121, 170), Qt::NoButton, Qt::LeftButton);
        maus(leinwand, QEvent::MouseMove, QPoint(121, 200), Qt::NoButton, Qt::LeftButton);
        maus(leinwand, QEvent::MouseButtonRelease, QPoint(121, 200), Qt::LeftButton, Qt::NoButton);
    });
}

TEST(KraftEndeZuEnde, LoadWithATypedDirectionAppearsInTheReport)
{
    // No arrow drawn: 90° typed makes the load act downward all the same.
    lastImBericht([](NeueKraftDialog& d) { tippeText(d.TextFieldAngle(), QStringLiteral("90")); });
}

// The force plan window: its form and defaults, the accessor, the handlers
// of its controls and canvas, and its search thread on a calculated truss.
#include "FensterHilfen.h"
#include "Fachwerke.h"
#include "Kraefteplanknoten.h"

#include "forceplan/KraeftePlanSuche.h"
#include "drawing/Zeichenprimitive.h"
#include "solver/Berechnung.h"
#include "ui/KraeftePlan.h"
#include "ui/KraeftePlanThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace vantrel;
using vantrel::test::TestFenster;
using vantrel::test::warteBis;

namespace {

// A node whose arrows can never close: eleven members of 1 kN and 13
// loads of 2 kN, all on one line, so every chain ends an odd number of kN
// away from its start. Its search tries 10000 orders of 2^11 senses each.
constexpr Id OffenerKnoten = 100;

void FuegeOffenenKnotenHinzu(Modell& m)
{
    if (!m.node)
        m.node = KnotenTabelle{};
    if (!m.beams)
        m.beams = StabTabelle{};
    Knoten mitte;
    mitte.x = 2000;
    for (int i = 0; i < 13; ++i) {
        Kraft last;
        last.id = 70 + i;
        last.magnitude = 2.0;
        last.angle = i % 2 == 0 ? 0.0 : 180.0;
        mitte.forces.push_back(last);
    }
    for (int i = 0; i < 11; ++i) {
        const Id stabId = 100 + i;
        Knoten ende;
        ende.x = 2100;
        ende.z = i;
        m.node->insert(200 + i, ende);
        Stab s;
        s.node1 = OffenerKnoten;
        s.node2 = 200 + i;
        s.angle = 0.0;
        s.force = 1.0;
        m.beams->insert(stabId, s);
        mitte.connections.push_back(stabId);
    }
    m.node->insert(OffenerKnoten, mitte);
}

// Deletes the windows closed so far.
void Aufraeumen()
{
    test::ereignisse();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A calculated Pratt truss of four panels; node 1 is a loaded bottom node.
void BaueBerechnetesPratt(TestFenster& haupt)
{
    test::BauePratt(haupt.modell(), 4);
    BerechneAlles(haupt.modell());
}

// A new force plan window over `haupt`, shown for `knoten`, after its first
// search has handed over its result.
KraeftePlanFenster* Oeffne(TestFenster& haupt, Id knoten, bool warten = true)
{
    auto* f = new KraeftePlanFenster(haupt, &haupt);
    f->selectedID = knoten;
    f->show();
    if (warten) {
        EXPECT_TRUE(warteBis([f] { return f->ÜbergebeneLäufe() >= 1; }, 30000));
    }
    return f;
}

} // namespace

// --- form and defaults ----------------------------------------------------------

TEST(KraeftePlanForm, NeuesFensterMitSeinenSteuerelementenUndVorgaben)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kräfteplan"));
    EXPECT_EQ(f.size(), QSize(900, 500));
    EXPECT_EQ(f.minimumSize(), QSize(900, 500));
    EXPECT_EQ(f.maximumSize(), QSize(32000, 32000));

    // Properties.
    EXPECT_EQ(f.aktuelleLösungsID, -1);
    EXPECT_EQ(f.selectedID, -1);
    EXPECT_EQ(f.MaxAnzahlSimulationen, 500);
    EXPECT_EQ(f.MaxPfeillänge, 60.0);
    EXPECT_EQ(f.ZoomFactor, 1.0);
    EXPECT_EQ(f.MinZoom, 0.1);
    EXPECT_EQ(f.MaxZoom, 10.0);
    EXPECT_EQ(f.OffsetX, 1.0);
    EXPECT_EQ(f.OffsetY, 1.0);
    EXPECT_TRUE(f.NurMaxWinkelLösungen);
    EXPECT_TRUE(f.NurOhneKreuzung);
    EXPECT_FALSE(f.SimulationBeendet);
    EXPECT_FALSE(f.Stoppen);
    EXPECT_FALSE(f.PopupKnotenZuID.has_value());
    EXPECT_TRUE(f.Lösungen.empty());
    // The canvas has opened with the form's width.
    EXPECT_EQ(f.CanvasWidth, 900);

    // Controls, texts and initial states.
    ASSERT_TRUE(f.Canvas1() && f.Separator1() && f.Button1() && f.SimulationsThread() && f.PopupMenu1()
                && f.Label2() && f.PopupMenu2() && f.Label3() && f.GroupBox1() && f.Label1() && f.TextField1()
                && f.CheckBox1() && f.CheckBox2() && f.CheckBox3() && f.ComboBox1() && f.Label4() && f.CheckBox4());
    EXPECT_EQ(f.Canvas1()->geometry(), QRect(0, 122, 900, 380));
    EXPECT_EQ(f.Button1()->text(), "Stop");
    EXPECT_TRUE(f.Button1()->isDefault());
    EXPECT_EQ(f.Button1()->geometry().right() + 1, 888);
    EXPECT_EQ(f.PopupMenu1()->count(), 0);
    EXPECT_EQ(f.PopupMenu1()->currentIndex(), -1);
    EXPECT_EQ(f.Label2()->text(), QStringLiteral("Knoten wählen:"));
    EXPECT_EQ(f.Label3()->text(), QStringLiteral("Simulationen:"));
    EXPECT_EQ(f.PopupMenu2()->count(), 5);
    EXPECT_EQ(f.PopupMenu2()->currentText(), "500");
    EXPECT_EQ(f.PopupMenu2()->itemText(4), "Alle");
    EXPECT_EQ(f.GroupBox1()->title(), "Optionen");
    EXPECT_EQ(f.GroupBox1()->geometry(), QRect(13, 30, 875, 87));
    EXPECT_EQ(f.TextField1()->text(), "60");
    EXPECT_EQ(f.Label1()->text(), "mm");
    EXPECT_EQ(f.CheckBox1()->text(), QStringLiteral("Proportional umrechnen und der längste Pfeil ist"));
    EXPECT_FALSE(f.CheckBox1()->isChecked());
    EXPECT_EQ(f.CheckBox2()->text(), QStringLiteral("Nur Polygone mit Max. Winkelsumme"));
    EXPECT_TRUE(f.CheckBox2()->isChecked());
    EXPECT_EQ(f.CheckBox3()->text(), QStringLiteral("Winkel anzeigen"));
    EXPECT_TRUE(f.CheckBox3()->isChecked());
    EXPECT_EQ(f.CheckBox4()->text(), QStringLiteral("Vermeide kreuzenden Pfeile"));
    EXPECT_TRUE(f.CheckBox4()->isChecked());
    EXPECT_EQ(f.Label4()->text(), QStringLiteral("Schriftgrösse"));
    EXPECT_EQ(f.ComboBox1()->currentText(), "12");
    EXPECT_EQ(f.ComboBox1()->count(), 7);
    EXPECT_TRUE(f.ComboBox1()->isEditable());
    // Options stand inside their group box, in window coordinates.
    EXPECT_EQ(f.TextField1()->mapTo(&f, QPoint(0, 0)), QPoint(353, 79));
    EXPECT_EQ(f.ComboBox1()->mapTo(&f, QPoint(0, 0)), QPoint(788, 53));
}

TEST(KraeftePlanForm, VergroessernZiehtLeinwandUndKnopfMit)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    f.show();
    f.resize(1350, 600);
    test::ereignisse();
    EXPECT_EQ(f.Canvas1()->geometry(), QRect(0, 122, 1350, 480));
    EXPECT_EQ(f.Separator1()->width(), 1350);
    EXPECT_EQ(f.Button1()->geometry(), QRect(1105, 8, 233, 20));
    EXPECT_EQ(f.GroupBox1()->geometry(), QRect(13, 30, 875, 87));
    // The next search takes its scale from the new width.
    EXPECT_EQ(f.CanvasWidth, 1350);
    f.close();
}

TEST(KraeftePlanForm, ZugriffLiefertEinFensterBisEsGeschlossenIst)
{
    TestFenster haupt;
    KraeftePlanFenster& a = KräftePlan(haupt);
    EXPECT_EQ(&KräftePlan(haupt), &a);
    a.selectedID = 3;
    QPointer<KraeftePlanFenster> alt(&a);
    a.close();
    KraeftePlanFenster& b = KräftePlan(haupt);
    EXPECT_NE(&b, alt.data());
    EXPECT_EQ(b.selectedID, -1);
    Aufraeumen();
    EXPECT_TRUE(alt.isNull());
    b.close();
    Aufraeumen();
}

// --- pure rules ------------------------------------------------------------------

TEST(KraeftePlanRegeln, HoechstzahlAusDemPopup)
{
    QComboBox box;
    box.setEditable(true);
    const struct {
        const char* text;
        std::int64_t anzahl;
    } faelle[] = {{"10", 10},         {"100", 100},       {"500", 500}, {"1000", 1000},
                  {"Alle", 99999999}, {"alle", 99999999}, {"ALLE", 99999999},
                  {" 10", 100},       {"", 100},          {"5000", 100}};
    for (const auto& f : faelle) {
        box.setEditText(QString::fromUtf8(f.text));
        EXPECT_EQ(KraeftePlanFenster::HoleMaxAnzahlLösungenAusPopup(&box), f.anzahl) << f.text;
    }
}

TEST(KraeftePlanRegeln, PfeillaengeAusDemFeld)
{
    const struct {
        const char* text;
        double laenge;
    } faelle[] = {{"0", 60}, {"-3", 60}, {"", 60}, {"abc", 60}, {".", 60}, {"12.5", 12.5}, {"60", 60}, {"7", 7}};
    for (const auto& f : faelle)
        EXPECT_EQ(KraeftePlanFenster::PfeillaengeAusText(QString::fromUtf8(f.text)), f.laenge) << f.text;
}

TEST(KraeftePlanRegeln, TastenfilterDerZahlenfelder)
{
    const QString rueck(QChar(8));
    const struct {
        QString taste;
        const char* text;
        bool schlucken;
    } faelle[] = {{"7", "60", false},  {"0", "", false},     {"-", "60", true},  {",", "60", true},
                  {".", "60", false},  {".", "60.5", true},  {"a", "60", true},  {" ", "60", true},
                  {rueck, "60", false}, {rueck, "", false}};
    for (const auto& f : faelle)
        EXPECT_EQ(KraeftePlanFenster::TasteSchlucken(f.taste, QString::fromUtf8(f.text)), f.schlucken)
            << f.taste.toStdString() << " in " << f.text;
}

TEST(KraeftePlanRegeln, RadSchrittUmEineZeile)
{
    const struct {
        int zeile, anzahl, delta, ziel;
    } faelle[] = {{4, 5, 1, 0},   {0, 5, -1, 4}, {2, 5, 3, 3},  {2, 5, -7, 1}, {2, 5, 0, 2},
                  {6, 7, 1, 0},   {0, 7, -1, 6}, {-1, 7, 1, 0}, {-1, 7, -1, 6}, {0, 1, 1, 0}, {0, 1, -1, 0}};
    for (const auto& f : faelle)
        EXPECT_EQ(KraeftePlanFenster::RadZiel(f.zeile, f.anzahl, f.delta), f.ziel)
            << f.zeile << " " << f.anzahl << " " << f.delta;
}

TEST(KraeftePlanRegeln, ZoomHaeltAnGenauenGrenzenUndDenPunktUnterDemZeiger)
{
    KraeftePlanFenster::Ansicht a{1.0, 1.0, 1.0};
    for (int i = 0; i < 9; ++i)
        a = KraeftePlanFenster::ZoomSchritt(a, 0, 0, 1, 900, 380, 0.1, 10.0);
    EXPECT_GT(a.zoom, 0.1);
    a = KraeftePlanFenster::ZoomSchritt(a, 0, 0, 1, 900, 380, 0.1, 10.0);
    EXPECT_EQ(a.zoom, 0.1);
    a = KraeftePlanFenster::ZoomSchritt(a, 0, 0, 5, 900, 380, 0.1, 10.0);
    EXPECT_EQ(a.zoom, 0.1);

    a = {1.0, 1.0, 1.0};
    for (int i = 0; i < 90; ++i)
        a = KraeftePlanFenster::ZoomSchritt(a, 0, 0, -1, 900, 380, 0.1, 10.0);
    EXPECT_LT(a.zoom, 10.0);
    a = KraeftePlanFenster::ZoomSchritt(a, 0, 0, -1, 900, 380, 0.1, 10.0);
    EXPECT_EQ(a.zoom, 10.0);

    // The drawing point under the pointer keeps its pixel.
    PlanGrenzen b;
    b.minX = -100;
    b.maxX = 300;
    b.minZ = -50;
    b.maxZ = 150;
    KraeftePlanFenster::Ansicht v{1.3, 17.0, -4.0};
    const QPointF zeiger(123, 77);
    const QPointF punkt = PlanTransform(900, 380, v.offsetX, v.offsetY, v.zoom, b).inverted().map(zeiger);
    for (int dy : {-1, 1, -1, -1, 1, 0}) {
        v = KraeftePlanFenster::ZoomSchritt(v, zeiger.x(), zeiger.y(), dy, 900, 380, 0.1, 10.0);
        const QPointF jetzt = PlanTransform(900, 380, v.offsetX, v.offsetY, v.zoom, b).map(punkt);
        EXPECT_NEAR(jetzt.x(), zeiger.x(), 1e-9);
        EXPECT_NEAR(jetzt.y(), zeiger.y(), 1e-9);
    }
}

// --- handlers on a window with solutions -------------------------------------------

TEST(KraeftePlanHandler, UebergabeSeitenMitKnopfUndRad)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    SuchErgebnis e;
    e.AnzahlGefundeneLösungen = 30;
    for (int i = 0; i < 3; ++i) {
        vantrel::Loesung l;
        l.innenwinkelSumme = 180;
        Pfeil p;
        p.endX = 10;
        p.name = QStringLiteral("P%1").arg(i);
        l.pfeile.push_back(p);
        e.Lösungen.push_back(l);
    }
    e.SimulationBeendet = true;
    f.SimulationsThread_Fertig(e);
    EXPECT_TRUE(f.SimulationBeendet);
    EXPECT_EQ(f.aktuelleLösungsID, 0);
    EXPECT_EQ(f.AnzahlGefundeneLösungen, 30);
    EXPECT_EQ(f.Button1()->text(), QStringLiteral("Nächste Lösung (1/3)"));

    for (const char* erwartet : {"Nächste Lösung (2/3)", "Nächste Lösung (3/3)", "Nächste Lösung (1/3)"}) {
        f.Button1()->click();
        EXPECT_EQ(f.Button1()->text(), QString::fromUtf8(erwartet));
    }
    EXPECT_FALSE(f.Stoppen);

    // Wheel without Control: up is the next, down the previous solution.
    f.aktuelleLösungsID = 2;
    EXPECT_TRUE(f.Canvas1_MouseWheel(5, 5, 0, -120, false));
    EXPECT_EQ(f.aktuelleLösungsID, 0);
    EXPECT_EQ(f.Button1()->text(), QStringLiteral("Nächste Lösung (1/3)"));
    EXPECT_TRUE(f.Canvas1_MouseWheel(5, 5, 0, 120, false));
    EXPECT_EQ(f.aktuelleLösungsID, 2);
    EXPECT_EQ(f.Button1()->text(), QStringLiteral("Nächste Lösung (3/3)"));
    EXPECT_TRUE(f.Canvas1_MouseWheel(5, 5, 40, 0, false));
    EXPECT_EQ(f.aktuelleLösungsID, 2);
    // With Control the wheel zooms and leaves the solution.
    EXPECT_TRUE(f.Canvas1_MouseWheel(5, 5, 0, -120, true));
    EXPECT_NEAR(f.ZoomFactor, 1.1, 1e-12);
    EXPECT_EQ(f.aktuelleLösungsID, 2);
    // No messages on the way.
    EXPECT_TRUE(haupt.meldungen.empty());
}

TEST(KraeftePlanHandler, OhneLoesungenTutDasRadNichtsUndStopBittetUmHalt)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    EXPECT_TRUE(f.Canvas1_MouseWheel(5, 5, 0, -120, false));
    EXPECT_EQ(f.aktuelleLösungsID, -1);
    EXPECT_EQ(f.Button1()->text(), "Stop");
    f.Button1()->click();
    EXPECT_TRUE(f.Stoppen);
    EXPECT_EQ(f.Button1()->text(), "Stop");
}

TEST(KraeftePlanHandler, SucheOhneErgebnisMeldetUndSperrtDenKnopf)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    SuchErgebnis e;
    e.SimulationBeendet = true;
    f.SimulationsThread_Fertig(e);
    ASSERT_EQ(haupt.meldungen.size(), 1u);
    EXPECT_EQ(haupt.meldungen[0], QStringLiteral("Es konnte keine gültige Lösung gefunden werden."));
    EXPECT_FALSE(f.Button1()->isEnabled());
    EXPECT_EQ(f.Button1()->text(), "Stop");
    // A new run makes the button usable again.
    f.StarteSuche();
    EXPECT_TRUE(f.Button1()->isEnabled());
}

// Counts the paint events a widget receives.
struct Malzaehler : QObject {
    int anzahl = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++anzahl;
        return false;
    }
};

TEST(KraeftePlanHandler, SucheOhneErgebnisNimmtDieFortschrittszeileVonDerLeinwand)
{
    // The progress line was painted while the run went on; a run that ends
    // without a polygon must repaint the canvas, or the line stays there as
    // if the search were still going.
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    f.show();
    test::ereignisse();
    Malzaehler zaehler;
    f.Canvas1()->installEventFilter(&zaehler);
    test::ereignisse();
    zaehler.anzahl = 0;
    SuchErgebnis e;
    e.SimulationBeendet = true;
    f.SimulationsThread_Fertig(e);
    test::ereignisse();
    EXPECT_EQ(haupt.meldungen.size(), 1u);
    EXPECT_GE(zaehler.anzahl, 1);
    EXPECT_FALSE(f.FortschrittsText().has_value());
}

TEST(KraeftePlanForm, BeschriftungenPassenInIhreFelder)
{
    // No caption of a check box or label is cut off at its right edge.
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    for (QCheckBox* c : f.findChildren<QCheckBox*>())
        EXPECT_LE(c->sizeHint().width(), c->width()) << c->text().toStdString();
    for (QLabel* l : f.findChildren<QLabel*>())
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
}

TEST(KraeftePlanHandler, ZiehenVerschiebtInPixelnBeiJedemZoom)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    for (double zoom : {0.1, 1.0, 10.0}) {
        f.ZoomFactor = zoom;
        const double x0 = f.OffsetX, y0 = f.OffsetY;
        EXPECT_TRUE(f.Canvas1_MouseDown(100, 100));
        f.Canvas1_MouseDrag(110, 96);
        f.Canvas1_MouseDrag(130, 88);
        f.Canvas1_MouseUp(500, 500);
        EXPECT_EQ(f.OffsetX, x0 + 30);
        EXPECT_EQ(f.OffsetY, y0 - 12);
        EXPECT_FALSE(f.isPanning);
        // A drag without a press moves nothing.
        f.Canvas1_MouseDrag(0, 0);
        EXPECT_EQ(f.OffsetX, x0 + 30);
    }
}

TEST(KraeftePlanHandler, ZeichenoptionenUndSchriftfeld)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    f.TextField1()->setText(QStringLiteral("12.5"));
    EXPECT_EQ(f.MaxPfeillänge, 12.5);
    f.TextField1()->setText(QStringLiteral("0"));
    EXPECT_EQ(f.MaxPfeillänge, 60.0);
    EXPECT_EQ(f.TextField1()->text(), "0");

    // The combo box steps with the wheel, wrapping at both ends.
    f.ComboBox1()->setCurrentIndex(6);
    EXPECT_TRUE(f.ComboBox1_MouseWheel(1));
    EXPECT_EQ(f.ComboBox1()->currentText(), "8");
    EXPECT_TRUE(f.ComboBox1_MouseWheel(-1));
    EXPECT_EQ(f.ComboBox1()->currentText(), "20");
    EXPECT_FALSE(f.ComboBox1_MouseWheel(0));

    // Ticking the drawing options starts no search.
    f.CheckBox1()->setChecked(true);
    f.CheckBox3()->setChecked(false);
    EXPECT_FALSE(f.SimulationsThread()->Läuft());
    EXPECT_TRUE(f.NurMaxWinkelLösungen);
}

// --- the search thread --------------------------------------------------------------

TEST(KraeftePlanSuche, EndeZuEndeAmBelastetenUntergurtknoten)
{
    TestFenster haupt;
    BaueBerechnetesPratt(haupt);
    QPointer<KraeftePlanFenster> f = Oeffne(haupt, 1);
    ASSERT_TRUE(f);
    EXPECT_TRUE(haupt.meldungen.empty());
    ASSERT_FALSE(f->Lösungen.empty());
    EXPECT_EQ(f->ÜbergebeneLäufe(), 1);
    // Exactly one run was started: filling the node selector started none.
    EXPECT_EQ(f->SimulationsThread()->Laufnummer(), 1u);
    EXPECT_EQ(f->aktuelleLösungsID, 0);
    EXPECT_TRUE(f->SimulationBeendet);
    EXPECT_EQ(f->Button1()->text(), QStringLiteral("Nächste Lösung (1/%1)").arg(f->Lösungen.size()));
    // The node selector shows node 1 and the search ran for it.
    EXPECT_EQ(f->selectedID, 1);
    EXPECT_EQ(f->PopupMenu1()->count(), 8);
    EXPECT_EQ(f->PopupMenu1()->currentText(), "2");

    // The first solution closes: the load, two chord members and the vertical,
    // each chained to the one before, ending at the start.
    const PlanLoesung& l = f->Lösungen.front();
    ASSERT_EQ(l.pfeile.size(), 4u);
    for (std::size_t i = 1; i < l.pfeile.size(); ++i) {
        EXPECT_DOUBLE_EQ(l.pfeile[i].startX, l.pfeile[i - 1].endX);
        EXPECT_DOUBLE_EQ(l.pfeile[i].startZ, l.pfeile[i - 1].endZ);
    }
    EXPECT_NEAR(l.pfeile.back().endX, 0.0, 1.0);
    EXPECT_NEAR(l.pfeile.back().endZ, 0.0, 1.0);
    ASSERT_TRUE(l.innenwinkelSumme);

    // And it is drawn: tension and compression sides in their colours, the
    // caption in grey.
    const QColor zug = ZuQColor(HoleFarbe(haupt.modell(), QStringLiteral("ZugStab"), Farbe{0, 0, 255, 255}));
    const QColor druck = ZuQColor(HoleFarbe(haupt.modell(), QStringLiteral("DruckStab"), Farbe{255, 0, 0, 255}));
    const QImage bild = f->Canvas1()->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("KRAEFTEPLAN_BILD"))
        f->grab().save(qEnvironmentVariable("KRAEFTEPLAN_BILD"));
    auto nahe = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
               && std::abs(a.blue() - b.blue()) < 12;
    };
    int stabPixel = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            stabPixel += nahe(c, zug) || nahe(c, druck);
        }
    EXPECT_GT(stabPixel, 500);
    f->close();
    Aufraeumen();
    EXPECT_TRUE(f.isNull());
}

TEST(KraeftePlanSuche, OhneAuswahlNimmtDerWaehlerDenErstenKnoten)
{
    TestFenster haupt;
    BaueBerechnetesPratt(haupt);
    QPointer<KraeftePlanFenster> f = Oeffne(haupt, -1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->PopupMenu1()->currentIndex(), 0);
    EXPECT_EQ(f->selectedID, 0);
    EXPECT_EQ(f->ÜbergebeneLäufe(), 1);
    // Activating the window again after the search starts nothing.
    f->Event_Activated();
    EXPECT_FALSE(f->SimulationsThread()->Läuft());
    f->close();
}

TEST(KraeftePlanSuche, OhneKnotenLaeuftNichtsUndNichtsWirdGemeldet)
{
    TestFenster haupt;
    QPointer<KraeftePlanFenster> f = Oeffne(haupt, -1, false);
    test::ereignisse();
    EXPECT_EQ(f->PopupMenu1()->count(), 0);
    EXPECT_FALSE(f->SimulationBeendet);
    EXPECT_FALSE(f->SimulationsThread()->Läuft());
    EXPECT_EQ(f->Button1()->text(), "Stop");
    EXPECT_TRUE(haupt.meldungen.empty());
    f->close();
}

TEST(KraeftePlanSuche, StopBeendetEineSucheOhneSchluss)
{
    TestFenster haupt;
    FuegeOffenenKnotenHinzu(haupt.modell());
    QPointer<KraeftePlanFenster> f = Oeffne(haupt, OffenerKnoten, false);
    ASSERT_TRUE(warteBis([&] { return f->SimulationsThread()->Läuft(); }));
    test::ereignisse();
    ASSERT_TRUE(f->SimulationsThread()->Läuft());
    EXPECT_EQ(f->selectedID, OffenerKnoten);
    EXPECT_EQ(f->Button1()->text(), "Stop");

    QElapsedTimer uhr;
    uhr.start();
    f->Button1()->click();
    EXPECT_TRUE(f->Stoppen);
    // Generous: the search looks at the request many times a millisecond.
    ASSERT_TRUE(warteBis([&] { return f->ÜbergebeneLäufe() == 1; }, 5000));
    EXPECT_LT(uhr.elapsed(), 5000);
    EXPECT_TRUE(f->SimulationBeendet);
    EXPECT_FALSE(f->Stoppen);
    EXPECT_TRUE(f->Lösungen.empty());
    ASSERT_EQ(haupt.meldungen.size(), 1u);
    EXPECT_EQ(haupt.meldungen[0], QStringLiteral("Es konnte keine gültige Lösung gefunden werden."));
    EXPECT_FALSE(f->Button1()->isEnabled());

    // The window stays usable: an option change searches again with the
    // button enabled.
    f->CheckBox4()->setChecked(false);
    EXPECT_FALSE(f->NurOhneKreuzung);
    EXPECT_TRUE(f->SimulationsThread()->Läuft());
    EXPECT_TRUE(f->Button1()->isEnabled());
    EXPECT_FALSE(f->SimulationBeendet);
    f->close();
}

TEST(KraeftePlanSuche, NeustartZeigtNurDieLoesungenDesNeuenLaufs)
{
    TestFenster haupt;
    BaueBerechnetesPratt(haupt);
    FuegeOffenenKnotenHinzu(haupt.modell());
    QPointer<KraeftePlanFenster> f = Oeffne(haupt, OffenerKnoten, false);
    ASSERT_TRUE(warteBis([&] { return f->SimulationsThread()->Läuft() && f->PopupMenu1()->count() > 0; }));
    ASSERT_EQ(f->ÜbergebeneLäufe(), 0);

    // The wheel on the limit pop-up restarts it; then the node changes to 1.
    EXPECT_TRUE(f->PopupMenu2_MouseWheel(1));
    EXPECT_EQ(f->MaxAnzahlSimulationen, 1000);
    EXPECT_TRUE(f->SimulationsThread()->Läuft());
    const int zeile = f->PopupMenu1()->findText("2");
    ASSERT_GE(zeile, 0);
    f->PopupMenu1()->setCurrentIndex(zeile);
    EXPECT_EQ(f->selectedID, 1);
    ASSERT_TRUE(warteBis([&] { return f->ÜbergebeneLäufe() >= 1; }, 30000));
    test::ereignisse();
    EXPECT_EQ(f->ÜbergebeneLäufe(), 1);
    ASSERT_FALSE(f->Lösungen.empty());
    for (const PlanLoesung& l : f->Lösungen)
        for (const PlanPfeil& p : l.pfeile)
            EXPECT_NE(p.name, QStringLiteral("F₇₁")) << "an arrow of the cancelled node";
    EXPECT_EQ(f->Lösungen.front().pfeile.size(), 4u);
    f->close();
}

TEST(KraeftePlanSuche, SchliessenWaehrendDerSuche)
{
    TestFenster haupt;
    FuegeOffenenKnotenHinzu(haupt.modell());
    QPointer<KraeftePlanFenster> f = Oeffne(haupt, OffenerKnoten, false);
    ASSERT_TRUE(warteBis([&] { return f->SimulationsThread()->Läuft(); }));
    QPointer<KraeftePlanThread> thread = f->SimulationsThread();
    f->close();
    EXPECT_FALSE(thread->isRunning());
    Aufraeumen();
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(thread.isNull());
    EXPECT_TRUE(haupt.meldungen.empty());
}

TEST(KraeftePlanSuche, VerwerfenDesHauptfenstersWaehrendDerSuche)
{
    auto haupt = std::make_unique<TestFenster>();
    FuegeOffenenKnotenHinzu(haupt->modell());
    QPointer<KraeftePlanFenster> f = Oeffne(*haupt, OffenerKnoten, false);
    ASSERT_TRUE(warteBis([&] { return f->SimulationsThread()->Läuft(); }));
    haupt.reset();
    EXPECT_TRUE(f.isNull());
}

// --- the thread on its own, with searches that only end when told --------------------

namespace {

// A search that finds nothing and runs until it is stopped or cancelled,
// posting its counters every millisecond.
SuchErgebnis EndloseSuche(const KraeftePlanSchnappschuss&, const SuchEinstellungen&, const SuchRückrufe& r,
                          SuchSignale* signale, std::uint64_t lauf)
{
    SuchErgebnis e;
    std::int64_t runden = 0;
    while (!signale->stoppen.load() && !signale->abbrechen.load()) {
        QThread::msleep(1);
        SuchFortschritt f;
        f.AnzahlPermutationen = ++runden;
        if (r.fortschritt)
            r.fortschritt(lauf, f);
    }
    e.abgebrochen = signale->abbrechen.load();
    e.gestoppt = signale->stoppen.load();
    e.SimulationBeendet = !e.abgebrochen;
    e.AnzahlPermutationen = runden;
    if (r.fertig)
        r.fertig(lauf, e);
    return e;
}

// A search that at once reports its counters and delivers one solution
// named after its node.
SuchErgebnis SofortigeSuche(const KraeftePlanSchnappschuss& s, const SuchEinstellungen&, const SuchRückrufe& r,
                            SuchSignale*, std::uint64_t lauf)
{
    if (r.fortschritt)
        r.fortschritt(lauf, SuchFortschritt{1, false, 1});
    SuchErgebnis e;
    vantrel::Loesung l;
    Pfeil p;
    p.name = QString::number(s.knotenId);
    l.pfeile.push_back(p);
    l.innenwinkelSumme = 0;
    e.Lösungen.push_back(l);
    e.aktuelleLösungsID = 0;
    e.SimulationBeendet = true;
    if (r.fertig)
        r.fertig(lauf, e);
    return e;
}

} // namespace

TEST(KraeftePlanThread, StopBeendetEineEndloseSucheUndLiefertIhrErgebnis)
{
    KraeftePlanThread t;
    t.Suche = EndloseSuche;
    int fertig = 0;
    SuchErgebnis letztes;
    t.Fertig = [&](std::uint64_t, const SuchErgebnis& e) {
        ++fertig;
        letztes = e;
    };
    t.Starte(KraeftePlanSchnappschuss{}, SuchEinstellungen{});
    QThread::msleep(50);
    EXPECT_TRUE(t.Läuft());
    QElapsedTimer uhr;
    uhr.start();
    t.Stoppe();
    ASSERT_TRUE(warteBis([&] { return fertig == 1; }, 5000));
    EXPECT_LT(uhr.elapsed(), 5000);
    EXPECT_TRUE(letztes.gestoppt);
    EXPECT_FALSE(t.Läuft());
    EXPECT_TRUE(t.wait(5000));
}

TEST(KraeftePlanThread, NeustartVerwirftDenAltenLauf)
{
    KraeftePlanThread t;
    t.Suche = EndloseSuche;
    std::vector<QString> gesehen;
    std::vector<std::uint64_t> fortschrittLäufe;
    t.Fortschritt = [&](std::uint64_t lauf, const SuchFortschritt&) { fortschrittLäufe.push_back(lauf); };
    t.Fertig = [&](std::uint64_t, const SuchErgebnis& e) {
        gesehen.push_back(e.Lösungen.empty() ? QStringLiteral("leer") : e.Lösungen[0].pfeile[0].name);
    };
    KraeftePlanSchnappschuss a;
    a.knotenId = 1;
    const std::uint64_t erster = t.Starte(a, {});
    QThread::msleep(30);
    // The first run's counters are queued; the restart drops them.
    t.Suche = SofortigeSuche;
    KraeftePlanSchnappschuss b;
    b.knotenId = 2;
    const std::uint64_t zweiter = t.Starte(b, {});
    EXPECT_GT(zweiter, erster);
    ASSERT_TRUE(warteBis([&] { return !gesehen.empty(); }, 5000));
    test::ereignisse();
    EXPECT_EQ(gesehen, std::vector<QString>{QStringLiteral("2")});
    // The second run's counters arrive; none of the first run's.
    EXPECT_EQ(fortschrittLäufe, std::vector<std::uint64_t>{zweiter});
}

TEST(KraeftePlanThread, FortschrittKommtZusammengefasst)
{
    KraeftePlanThread t;
    t.Suche = [](const KraeftePlanSchnappschuss&, const SuchEinstellungen&, const SuchRückrufe& r, SuchSignale*,
                 std::uint64_t lauf) {
        for (int i = 1; i <= 20000; ++i) {
            SuchFortschritt f;
            f.AnzahlGefundeneLösungen = i;
            r.fortschritt(lauf, f);
        }
        SuchErgebnis e;
        e.SimulationBeendet = true;
        r.fertig(lauf, e);
        return e;
    };
    int aufrufe = 0;
    std::int64_t zuletzt = 0;
    bool fertig = false;
    t.Fortschritt = [&](std::uint64_t, const SuchFortschritt& f) {
        ++aufrufe;
        zuletzt = f.AnzahlGefundeneLösungen;
    };
    t.Fertig = [&](std::uint64_t, const SuchErgebnis&) { fertig = true; };
    t.Starte({}, {});
    ASSERT_TRUE(warteBis([&] { return fertig; }, 5000));
    // Posted while the user-interface thread was busy, they arrive as a few
    // hand-overs carrying the newest counters, never a stale one after them.
    EXPECT_GE(aufrufe, 1);
    EXPECT_LT(aufrufe, 20000);
    EXPECT_EQ(zuletzt, 20000);
}

TEST(KraeftePlanThread, VerwerfenWaehrendDerSuche)
{
    bool fertig = false;
    {
        KraeftePlanThread t;
        t.Suche = EndloseSuche;
        t.Fertig = [&](std::uint64_t, const SuchErgebnis&) { fertig = true; };
        t.Starte({}, {});
        QThread::msleep(20);
    }
    test::ereignisse();
    EXPECT_FALSE(fertig);
}

TEST(KraeftePlanSuche, StopImFensterBeiEinerSucheDieNieEndet)
{
    TestFenster haupt;
    BaueBerechnetesPratt(haupt);
    auto* f = new KraeftePlanFenster(haupt, &haupt);
    f->SimulationsThread()->Suche = EndloseSuche;
    f->selectedID = 1;
    f->show();
    ASSERT_TRUE(warteBis([&] { return f->SimulationsThread()->Läuft() && f->PopupMenu1()->count() > 0; }));
    QThread::msleep(50);
    test::ereignisse();
    EXPECT_EQ(f->Button1()->text(), "Stop");
    QElapsedTimer uhr;
    uhr.start();
    f->Button1()->click();
    ASSERT_TRUE(warteBis([&] { return f->ÜbergebeneLäufe() == 1; }, 5000));
    EXPECT_LT(uhr.elapsed(), 5000);
    EXPECT_EQ(haupt.meldungen, std::vector<QString>{QStringLiteral("Es konnte keine gültige Lösung gefunden werden.")});
    EXPECT_FALSE(f->Button1()->isEnabled());
    // The next node searches again with the button usable and no stop left over.
    f->PopupMenu1()->setCurrentIndex(0);
    EXPECT_TRUE(f->Button1()->isEnabled());
    EXPECT_FALSE(f->Stoppen);
    EXPECT_TRUE(f->SimulationsThread()->Läuft());
    f->close();
}

// --- opened from the main window ------------------------------------------------------

TEST(KraeftePlanOeffnen, WerkzeugOeffnetDenPlanFuerDenGewaehltenKnotenModal)
{
    TestFenster haupt;
    BaueBerechnetesPratt(haupt);
    haupt.modell().selectedNodeID = 2;
    QPointer<KraeftePlanFenster> offen;
    Id gesucht = -1;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        offen = OffenerKräftePlan();
        ASSERT_TRUE(offen);
        modal = offen->isModal() && offen->isVisible();
        EXPECT_TRUE(warteBis([&] { return offen->ÜbergebeneLäufe() >= 1; }, 30000));
        gesucht = offen->selectedID;
        offen->close();
    });
    haupt.DrueckeWerkzeug(QStringLiteral("ToolItemKräftePlan"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(gesucht, 2);
    Aufraeumen();
    EXPECT_TRUE(offen.isNull());
    EXPECT_EQ(OffenerKräftePlan(), nullptr);
    EXPECT_TRUE(haupt.meldungen.empty());
}

TEST(KraeftePlanSuche, FortschrittszeileWaehrendDerSuche)
{
    TestFenster haupt;
    BaueBerechnetesPratt(haupt);
    auto* f = new KraeftePlanFenster(haupt, &haupt);
    // A search that posts nothing until it is told to end.
    f->SimulationsThread()->Suche = [](const KraeftePlanSchnappschuss& s, const SuchEinstellungen& e,
                                       const SuchRückrufe& r, SuchSignale* signale, std::uint64_t lauf) {
        return EndloseSuche(s, e, SuchRückrufe{{}, {}, r.fertig}, signale, lauf);
    };
    f->selectedID = 1;
    f->show();
    ASSERT_TRUE(warteBis([&] { return f->SimulationsThread()->Läuft() && f->PopupMenu1()->count() > 0; }));
    EXPECT_EQ(f->FortschrittsText(), QStringLiteral("0 von 500 möglichen Kräftepolygonen gefunden..."));
    // Node 1 has four arrows: 3! orders differ up to rotation.
    SuchFortschritt ordnen;
    ordnen.PermutationLäuft = true;
    f->SimulationsThread_Fortschritt(ordnen);
    EXPECT_EQ(f->FortschrittsText(), QStringLiteral("6 Reihenfolgen von Pfeilen sind möglich..."));

    // "Alle" from the list: the line shows the limit the new run has.
    f->PopupMenu2()->setCurrentIndex(4);
    EXPECT_EQ(f->MaxAnzahlSimulationen, 99999999);
    EXPECT_TRUE(f->SimulationsThread()->Läuft());
    EXPECT_EQ(f->FortschrittsText(), QStringLiteral("0 von 99999999 möglichen Kräftepolygonen gefunden..."));
    f->close();
    // A closed window shows no line.
    EXPECT_FALSE(f->SimulationsThread()->Läuft());
    EXPECT_FALSE(f->FortschrittsText().has_value());
}

TEST(KraeftePlanHandler, RadUndTastenAnDenEchtenSteuerelementen)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    f.SimulationsThread()->Suche = EndloseSuche;
    f.show();
    test::ereignisse();

    // Wheel turned toward the user (Qt: negative) over the limit list: the
    // next row, and only one, whatever the size of the turn.
    auto rad = [](QWidget* w, int qtDelta) {
        QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, qtDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    rad(f.PopupMenu2(), -360);
    EXPECT_EQ(f.PopupMenu2()->currentText(), "1000");
    EXPECT_EQ(f.MaxAnzahlSimulationen, 1000);
    rad(f.PopupMenu2(), -120);
    rad(f.PopupMenu2(), -120);
    EXPECT_EQ(f.PopupMenu2()->currentText(), "10");
    EXPECT_EQ(f.MaxAnzahlSimulationen, 10);
    rad(f.ComboBox1(), 120);
    EXPECT_EQ(f.ComboBox1()->currentText(), "10");

    // Keys typed into the arrow length: digits and one point, no minus.
    QLineEdit* feld = f.TextField1();
    feld->setFocus();
    feld->selectAll();
    for (const char* t : {"1", "-", "2", ".", "5", ".", "a", ","}) {
        const QString text = QString::fromUtf8(t);
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(feld, &druck);
    }
    EXPECT_EQ(feld->text(), "12.5");
    EXPECT_EQ(f.MaxPfeillänge, 12.5);
    QKeyEvent rueck(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    QApplication::sendEvent(feld, &rueck);
    EXPECT_EQ(feld->text(), "12.");

    // Return in the field applies the length and nothing else; elsewhere
    // it presses the window's default button: "Stop".
    ASSERT_EQ(f.Button1()->text(), "Stop");
    QKeyEvent eingabe(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(feld, &eingabe);
    EXPECT_FALSE(f.Stoppen);
    EXPECT_EQ(f.MaxPfeillänge, 12.0);
    QApplication::sendEvent(f.CheckBox2(), &eingabe);
    EXPECT_TRUE(f.Stoppen);
    f.close();
}

// --- keys that must not end the window or page it ----------------------------------------

namespace {

void Taste(QWidget* w, int taste, const QString& text = QString())
{
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

} // namespace

// Escape in any control leaves the window open with its search, its view
// and its options; it closes only by its close control.
TEST(KraeftePlanHandler, EscapeSchliesstDasFensterNicht)
{
    TestFenster haupt;
    BaueBerechnetesPratt(haupt);
    QPointer<KraeftePlanFenster> f = Oeffne(haupt, 1);
    ASSERT_TRUE(f);
    ASSERT_FALSE(f->Lösungen.empty());
    f->CheckBox3()->setChecked(false);
    f->OffsetX = 40;
    const std::size_t lösungen = f->Lösungen.size();
    for (QWidget* w : std::initializer_list<QWidget*>{f->TextField1(), f->ComboBox1()->lineEdit(), f->ComboBox1(),
                                                      f->Button1(), f->CheckBox2(), f->PopupMenu2(), f->Canvas1(),
                                                      f.data()}) {
        Taste(w, Qt::Key_Escape);
        test::ereignisse();
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isVisible()) << w->objectName().toStdString();
        EXPECT_FALSE(f->Geschlossen()) << w->objectName().toStdString();
    }
    EXPECT_EQ(f->Lösungen.size(), lösungen);
    EXPECT_FALSE(f->CheckBox3()->isChecked());
    EXPECT_EQ(f->OffsetX, 40);
    EXPECT_EQ(f->aktuelleLösungsID, 0);
    EXPECT_EQ(f->ÜbergebeneLäufe(), 1);
    f->close();
    EXPECT_TRUE(f->Geschlossen());
    Aufraeumen();
    EXPECT_TRUE(f.isNull());
}

namespace {

// `anzahl` solutions shown, as after a search that found as many polygons.
void ZeigeLoesungen(KraeftePlanFenster& f, int anzahl)
{
    f.SimulationsThread()->Abbrechen();
    SuchErgebnis e;
    for (int i = 0; i < anzahl; ++i) {
        vantrel::Loesung l;
        l.innenwinkelSumme = 180;
        Pfeil p;
        p.endX = 10;
        l.pfeile.push_back(p);
        e.Lösungen.push_back(l);
    }
    e.SimulationBeendet = true;
    f.SimulationsThread_Fertig(e);
}

// Shows `f` for node 0 of a calculated Pratt truss in `haupt`, with a
// search that runs until it is stopped; true once that search runs.
bool ZeigeMitEndloserSuche(TestFenster& haupt, KraeftePlanFenster& f)
{
    f.SimulationsThread()->Suche = EndloseSuche;
    f.selectedID = 0;
    BaueBerechnetesPratt(haupt);
    f.show();
    return warteBis([&] { return f.SimulationsThread()->Läuft(); });
}

} // namespace

// Return in the size box and the length field applies the typed value; it
// neither pages to the next solution nor stops a running search.
TEST(KraeftePlanHandler, ReturnInDenZahlenfeldernUebernimmtNurDenWert)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    ASSERT_TRUE(ZeigeMitEndloserSuche(haupt, f));
    test::ereignisse();
    Malzaehler zaehler;
    f.Canvas1()->installEventFilter(&zaehler);

    QLineEdit* feld = f.TextField1();
    QLineEdit* schrift = f.ComboBox1()->lineEdit();
    ASSERT_TRUE(schrift);
    feld->setFocus();
    feld->selectAll();
    for (const char* t : {"4", "5"})
        Taste(feld, 0, QString::fromUtf8(t));
    test::ereignisse();
    zaehler.anzahl = 0;
    for (int taste : {Qt::Key_Return, Qt::Key_Enter}) {
        Taste(feld, taste, QStringLiteral("\r"));
        Taste(schrift, taste, QStringLiteral("\r"));
    }
    test::ereignisse();
    EXPECT_EQ(f.MaxPfeillänge, 45.0);
    EXPECT_GE(zaehler.anzahl, 1); // drawn with it
    EXPECT_FALSE(f.Stoppen);
    EXPECT_TRUE(f.SimulationsThread()->Läuft());
    EXPECT_EQ(f.Button1()->text(), "Stop");

    // With solutions shown the same keys leave the shown one.
    ZeigeLoesungen(f, 3);
    ASSERT_EQ(f.Button1()->text(), QStringLiteral("Nächste Lösung (1/3)"));
    schrift->selectAll();
    for (const char* t : {"1", "6"})
        Taste(schrift, 0, QString::fromUtf8(t));
    Taste(schrift, Qt::Key_Return, QStringLiteral("\r"));
    Taste(feld, Qt::Key_Return, QStringLiteral("\r"));
    test::ereignisse();
    EXPECT_EQ(f.ComboBox1()->currentText(), "16");
    EXPECT_EQ(f.aktuelleLösungsID, 0);
    EXPECT_EQ(f.Button1()->text(), QStringLiteral("Nächste Lösung (1/3)"));
    EXPECT_TRUE(haupt.meldungen.empty());
    f.close();
}

// The same keys typed as a user types them: a click into the field, then
// each key to the widget that holds the focus (for the editable size box
// that is the box itself, which hands keys to its line edit unfiltered).
TEST(KraeftePlanHandler, ReturnWieGetipptUebernimmtNurDenWert)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    ASSERT_TRUE(ZeigeMitEndloserSuche(haupt, f));
    ZeigeLoesungen(f, 2);
    const QString erste = QStringLiteral("Nächste Lösung (1/2)");
    ASSERT_EQ(f.Button1()->text(), erste);

    // "Schriftgrösse": 14 and Return.
    ASSERT_TRUE(test::KlickeHinein(f.ComboBox1()->lineEdit()));
    ASSERT_EQ(QApplication::focusWidget(), f.ComboBox1());
    test::AllesAuswaehlenAmFokus();
    test::TippeAmFokus(QStringLiteral("14"));
    test::TasteAmFokus(Qt::Key_Return, QStringLiteral("\r"));
    test::ereignisse();
    EXPECT_EQ(f.ComboBox1()->currentText(), "14");
    EXPECT_EQ(f.aktuelleLösungsID, 0);
    EXPECT_EQ(f.Button1()->text(), erste);
    // Enter on the keypad, Escape and the filter's refusals as well.
    test::TasteAmFokus(Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
    test::TasteAmFokus(Qt::Key_Escape, QString(QChar(27)));
    test::TippeAmFokus(QStringLiteral("-a,"));
    test::ereignisse();
    EXPECT_EQ(f.ComboBox1()->currentText(), "14");
    EXPECT_EQ(f.aktuelleLösungsID, 0);
    EXPECT_EQ(f.Button1()->text(), erste);
    EXPECT_TRUE(f.isVisible());

    // "mm": 45 and Return.
    ASSERT_TRUE(test::KlickeHinein(f.TextField1()));
    ASSERT_EQ(QApplication::focusWidget(), f.TextField1());
    test::AllesAuswaehlenAmFokus();
    test::TippeAmFokus(QStringLiteral("4-5"));
    test::TasteAmFokus(Qt::Key_Return, QStringLiteral("\r"));
    test::ereignisse();
    EXPECT_EQ(f.TextField1()->text(), "45");
    EXPECT_EQ(f.MaxPfeillänge, 45.0);
    EXPECT_EQ(f.aktuelleLösungsID, 0);
    EXPECT_EQ(f.Button1()->text(), erste);

    // Elsewhere Return still presses the default button and pages on.
    f.CheckBox2()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), f.CheckBox2());
    test::TasteAmFokus(Qt::Key_Return, QStringLiteral("\r"));
    test::ereignisse();
    EXPECT_EQ(f.aktuelleLösungsID, 1);
    EXPECT_EQ(f.Button1()->text(), QStringLiteral("Nächste Lösung (2/2)"));
    EXPECT_TRUE(haupt.meldungen.empty());
    f.close();
}

// --- the canvas with a see-through background --------------------------------------------

// A see-through "Hintergrund" is laid over a cleared canvas: what the
// canvas held before (a panned polygon, an old progress line) does not
// show through it.
TEST(KraeftePlanHandler, DurchsichtigerHintergrundUeberGeleerterLeinwand)
{
    TestFenster haupt;
    if (!haupt.modell().ZeichenFarben)
        haupt.modell().ZeichenFarben.emplace();
    haupt.modell().ZeichenFarben->setze(QStringLiteral("Hintergrund"), FarbeRGBT(200, 220, 240, 128));
    KraeftePlanFenster f(haupt);
    auto male = [&](const QColor& vorher) {
        QImage bild(f.Canvas1()->size(), QImage::Format_ARGB32_Premultiplied);
        bild.fill(vorher);
        QPainter g(&bild);
        f.Canvas1_Paint(g);
        g.end();
        return bild;
    };
    const QImage überRot = male(Qt::red);
    const QImage überSchwarz = male(Qt::black);
    ASSERT_EQ(überRot.size(), f.Canvas1()->size());
    const int b = überRot.width(), h = überRot.height();
    for (const QPoint p : {QPoint(2, 2), QPoint(b - 3, h - 3), QPoint(b / 2, h - 3), QPoint(b - 3, 2)}) {
        const QColor c = überRot.pixelColor(p);
        EXPECT_EQ(c, überSchwarz.pixelColor(p)) << p.x() << "," << p.y();
        EXPECT_EQ(c.alpha(), 255);
        EXPECT_LT(std::abs(c.red() - c.green()), 30) << "red shows through at " << p.x() << "," << p.y();
    }
}

// --- a search that ends with an error ---------------------------------------------------

// An error after three stored polygons: the message is shown, and what was
// found is shown as every result is, filtered and sorted, never as a raw
// list.
TEST(KraeftePlanSuche, FehlerMittenInDerSucheZeigtMeldungUndGefiltertesErgebnis)
{
    for (bool nurMax : {true, false}) {
        TestFenster haupt;
        BaueBerechnetesPratt(haupt);
        auto* f = new KraeftePlanFenster(haupt, &haupt);
        f->CheckBox4()->setChecked(false);
        f->CheckBox2()->setChecked(nurMax);
        auto gespeichert = std::make_shared<std::vector<double>>();
        f->SimulationsThread()->Suche = [gespeichert](const KraeftePlanSchnappschuss& s, const SuchEinstellungen& e,
                                                      const SuchRückrufe& r, SuchSignale* signale,
                                                      std::uint64_t lauf) {
            SuchRückrufe mitFehler = r;
            mitFehler.lösung = [gespeichert, r](std::uint64_t l, const Loesung& lösung, std::int64_t anzahl) {
                if (r.lösung)
                    r.lösung(l, lösung, anzahl);
                gespeichert->push_back(*lösung.innenwinkelSumme);
                if (anzahl == 3)
                    throw std::runtime_error("Speicher voll");
            };
            gespeichert->clear();
            return SimuliereAllesOptimiert(s, e, mitFehler, signale, lauf);
        };
        f->selectedID = 3; // a top node: load free, four members
        f->show();
        ASSERT_TRUE(warteBis([f] { return f->ÜbergebeneLäufe() >= 1; }, 30000));
        test::ereignisse();
        EXPECT_EQ(haupt.meldungen, std::vector<QString>{QStringLiteral("Fehler: Speicher voll")}) << nurMax;
        ASSERT_EQ(gespeichert->size(), 3u);
        EXPECT_EQ(f->AnzahlGefundeneLösungen, 3);
        std::vector<double> erwartet;
        const double grösste = *std::max_element(gespeichert->begin(), gespeichert->end());
        for (double summe : *gespeichert)
            if (!nurMax || summe == grösste)
                erwartet.push_back(summe);
        std::sort(erwartet.rbegin(), erwartet.rend());
        std::vector<double> gezeigt;
        for (const PlanLoesung& l : f->Lösungen)
            gezeigt.push_back(*l.innenwinkelSumme);
        EXPECT_EQ(gezeigt, erwartet) << nurMax;
        EXPECT_TRUE(f->SimulationBeendet);
        EXPECT_TRUE(f->Button1()->isEnabled());
        EXPECT_EQ(f->Button1()->text(), QStringLiteral("Nächste Lösung (1/%1)").arg(erwartet.size()));
        // Paging does not show the message again.
        f->Button1()->click();
        f->SimulationsThread_UserInterfaceUpdate();
        EXPECT_EQ(haupt.meldungen.size(), 1u);
        f->close();
    }
}

// A run refused or failed without a polygon shows its message alone.
TEST(KraeftePlanHandler, MeldungDerSucheOhneLoesungKommtAllein)
{
    TestFenster haupt;
    KraeftePlanFenster f(haupt);
    SuchErgebnis e;
    e.SimulationBeendet = true;
    e.meldung = QStringLiteral("Zu viele Kräfte am Knoten: 30 Pfeile, davon 15 Stäbe. "
                               "Die Suche nach Kräftepolygonen ist auf 24 Pfeile und 14 Stäbe beschränkt.");
    f.SimulationsThread_Fertig(e);
    EXPECT_EQ(haupt.meldungen, std::vector<QString>{e.meldung});
    EXPECT_FALSE(f.Button1()->isEnabled());
}

// --- the search thread with the real search ---------------------------------------------

namespace {

KraeftePlanSchnappschuss SternMitVerdrehtemStab()
{
    // Its true senses do not close: every order tries the other settings,
    // and with "Alle" the search runs for a good while.
    auto s = test::SternKnoten(14, 10);
    s.beams[3].amNode2 = true;
    return s;
}

} // namespace

TEST(KraeftePlanThread, EchteSucheLaeuftNebenherUndMeldetIhrenFortschritt)
{
    KraeftePlanThread t;
    std::thread::id suchThread;
    t.Suche = [&](const KraeftePlanSchnappschuss& s, const SuchEinstellungen& e, const SuchRückrufe& r,
                  SuchSignale* signale, std::uint64_t lauf) {
        suchThread = std::this_thread::get_id();
        return SimuliereAllesOptimiert(s, e, r, signale, lauf);
    };
    std::vector<SuchFortschritt> fortschritte;
    std::vector<std::pair<std::uint64_t, SuchErgebnis>> fertig;
    t.Fortschritt = [&](std::uint64_t, const SuchFortschritt& f) { fortschritte.push_back(f); };
    t.Fertig = [&](std::uint64_t lauf, const SuchErgebnis& e) { fertig.emplace_back(lauf, e); };
    SuchEinstellungen e;
    e.NurOhneKreuzung = false;
    e.NurMaxWinkelLösungen = false;
    e.MaxAnzahlSimulationen = 40;
    e.seed = 3;
    const std::uint64_t lauf = t.Starte(test::SternKnoten(6, 3), e);
    ASSERT_TRUE(warteBis([&] { return !fertig.empty(); }, 30000));
    test::ereignisse();
    ASSERT_EQ(fertig.size(), 1u);
    EXPECT_EQ(fertig[0].first, lauf);
    const SuchErgebnis& r = fertig[0].second;
    EXPECT_TRUE(r.SimulationBeendet);
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 40);
    EXPECT_EQ(r.Lösungen.size(), 40u);
    EXPECT_NE(suchThread, std::this_thread::get_id());
    // Its counters arrived, the last with every stored polygon.
    ASSERT_GE(fortschritte.size(), 1u);
    EXPECT_EQ(fortschritte.back().AnzahlGefundeneLösungen, 40);
    EXPECT_FALSE(fortschritte.back().PermutationLäuft);
    EXPECT_FALSE(t.Läuft());
}

// Stop while the real search runs: it ends soon with what it stored; a new
// start cancels a run still going, whose result never arrives.
TEST(KraeftePlanThread, EchteSucheStoppUndNeustart)
{
    KraeftePlanThread t;
    std::vector<std::uint64_t> fertigLäufe;
    SuchErgebnis letztes;
    std::int64_t gefunden = 0;
    t.Fortschritt = [&](std::uint64_t, const SuchFortschritt& f) { gefunden = f.AnzahlGefundeneLösungen; };
    t.Fertig = [&](std::uint64_t lauf, const SuchErgebnis& e) {
        fertigLäufe.push_back(lauf);
        letztes = e;
    };
    SuchEinstellungen alle;
    alle.MaxAnzahlSimulationen = 99999999;
    alle.NurMaxWinkelLösungen = false;
    alle.seed = 5;
    alle.log = {};
    t.Starte(SternMitVerdrehtemStab(), alle);
    ASSERT_TRUE(warteBis([&] { return gefunden >= 1; }, 30000));
    EXPECT_TRUE(t.Läuft());
    QElapsedTimer uhr;
    uhr.start();
    t.Stoppe();
    ASSERT_TRUE(warteBis([&] { return !fertigLäufe.empty(); }, 5000));
    EXPECT_LT(uhr.elapsed(), 5000);
    EXPECT_TRUE(letztes.gestoppt);
    EXPECT_TRUE(letztes.SimulationBeendet);
    EXPECT_GE(letztes.AnzahlGefundeneLösungen, 1);
    EXPECT_EQ(static_cast<std::int64_t>(letztes.Lösungen.size()), letztes.AnzahlGefundeneLösungen);

    t.Starte(SternMitVerdrehtemStab(), alle);
    SuchEinstellungen wenige = alle;
    wenige.MaxAnzahlSimulationen = 10;
    const std::uint64_t dritter = t.Starte(test::SternKnoten(6, 3), wenige);
    ASSERT_TRUE(warteBis([&] { return fertigLäufe.size() >= 2; }, 30000));
    test::ereignisse();
    EXPECT_EQ(fertigLäufe, (std::vector<std::uint64_t>{1, dritter}));
    EXPECT_EQ(letztes.AnzahlGefundeneLösungen, 10);
}

// The report view: hand-over, progress page, the page of the latest report,
// the error page of a failed pass.
#include "ui/Berichtsanzeige.h"

#include "report/Berichtsseite.h"
#include "solver/Berechnung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace vantrel;

namespace {

template <typename F>
bool WarteBis(F fertig, int ms = 15000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig()) {
        if (uhr.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void LasseEreignisseLaufen(int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A report as the calculation run writes it: CR LF line ends, tabs, headings
// and coloured results.
QString Bericht(const QString& kennung)
{
    return QStringLiteral("┌── [TITEL_1]Schritt 1: Überprüfung der statischen Bestimmtheit[/TITEL_1]\r\n"
                          "│\t[TITEL_3]Ergebnis: [COLOR_START:25, 111, 61]Statisch bestimmt[/COLOR_END][/TITEL_3]\r\n"
                          "└───────────────────────────────\r\n"
                          "┌── [TITEL_1]Schritt 5: Berechnung der Stabkräfte:[/TITEL_1]\r\n"
                          "│ [TITEL_2]Knoten 1:[/TITEL_2] ")
        + kennung
        + QStringLiteral("\r\n│ [COLOR_START:255, 0, 0][TITEL_3]S₁ = -5.0 kN (Druck)[/TITEL_3][/COLOR_END]\r\n"
                         "└───────────────────────────────\r\n");
}

struct Anzeige : ::testing::Test {
    Modell m;
    Berichtsanzeige view{m, nullptr};
    int angezeigt = 0;
    void SetUp() override
    {
        QObject::connect(&view, &Berichtsanzeige::BerichtAngezeigt, &view, [this] { ++angezeigt; });
    }
};

TEST_F(Anzeige, EinstellungenUndLeerVorDemErstenLauf)
{
    EXPECT_EQ(view.objectName(), QStringLiteral("HTMLViewer1"));
    EXPECT_EQ(view.Thread1().objectName(), QStringLiteral("Thread1"));
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_TRUE(view.toPlainText().isEmpty());
    EXPECT_FALSE(view.Thread1().LaeuftGerade());
}

TEST_F(Anzeige, UebergabeZeigtErstFortschrittDannDenBericht)
{
    m.Ausgabestring = Bericht(QStringLiteral("erster Bericht"));
    view.BerichtUebergeben();

    // Normalised in place and handed over.
    EXPECT_FALSE(m.Ausgabestring.contains(QLatin1Char('\t')));
    EXPECT_FALSE(m.Ausgabestring.contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(m.Ausgabestring.contains(QStringLiteral("¶│ [TITEL_3]Ergebnis")));
    EXPECT_EQ(m.inputText, m.Ausgabestring);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Lösungsweg wird generiert…")));

    ASSERT_TRUE(WarteBis([&] { return angezeigt == 1; }));
    const QString text = view.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Schritt 1: Überprüfung der statischen Bestimmtheit")));
    EXPECT_TRUE(text.contains(QStringLiteral("Schritt 5: Berechnung der Stabkräfte:")));
    EXPECT_TRUE(text.contains(QStringLiteral("S₁ = -5.0 kN (Druck)")));
    EXPECT_TRUE(text.contains(QStringLiteral("erster Bericht")));
    EXPECT_FALSE(text.contains(QStringLiteral("[TITEL_")));
    EXPECT_FALSE(text.contains(QStringLiteral("Lösungsweg wird generiert")));
    EXPECT_TRUE(m.outputHTML.startsWith(BerichtKopf()));
    EXPECT_EQ(m.outputHTML, ErzeugeBerichtsseite(m.inputText));
    EXPECT_FALSE(view.Thread1().LaeuftGerade());
}

TEST_F(Anzeige, BlankfolgenUndZeilenmarkenBleibenSichtbar)
{
    m.Ausgabestring = QStringLiteral("a   b\r\n    [TITEL_3]c[/TITEL_3]\r\nd");
    view.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 1; }));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("a   b\n    c\nd"));
}

TEST_F(Anzeige, ZweiUebergabenKurzNacheinanderZeigenDieZweite)
{
    m.Ausgabestring = Bericht(QStringLiteral("erster Bericht"));
    view.BerichtUebergeben();
    m.Ausgabestring = Bericht(QStringLiteral("zweiter Bericht"));
    view.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return angezeigt >= 1; }));
    LasseEreignisseLaufen(100);
    EXPECT_EQ(angezeigt, 1);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("zweiter Bericht")));
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("erster Bericht")));
}

TEST_F(Anzeige, LangsamerErsterLaufWirdVomZweitenAbgeloest)
{
    // The first pass would take very long; the second hand-over stops it.
    view.Thread1().SetzeAuftrag([](const QString& text, const std::atomic<bool>& abbruch) {
        if (text.contains(QStringLiteral("erster Bericht"))) {
            while (!abbruch.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            throw BerichtAbgebrochen();
        }
        return ErzeugeBerichtsseite(text, &abbruch);
    });
    m.Ausgabestring = Bericht(QStringLiteral("erster Bericht"));
    view.BerichtUebergeben();
    LasseEreignisseLaufen(30);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Lösungsweg wird generiert…")));
    m.Ausgabestring = Bericht(QStringLiteral("zweiter Bericht"));
    view.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return angezeigt >= 1; }));
    LasseEreignisseLaufen(50);
    EXPECT_EQ(angezeigt, 1);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("zweiter Bericht")));
}

TEST_F(Anzeige, FehlgeschlagenerLaufZeigtFehlerseite)
{
    m.Ausgabestring = Bericht(QStringLiteral("erster Bericht"));
    view.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 1; }));
    const QString alteSeite = m.outputHTML;

    view.Thread1().SetzeAuftrag([](const QString&, const std::atomic<bool>&) -> QString {
        throw std::runtime_error("Speicher erschöpft");
    });
    m.Ausgabestring = Bericht(QStringLiteral("zweiter Bericht"));
    view.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 2; }));
    const QString text = view.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Der Lösungsweg konnte nicht erstellt werden.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fehler: Speicher erschöpft")));
    EXPECT_FALSE(text.contains(QStringLiteral("Lösungsweg wird generiert")));
    EXPECT_EQ(m.outputHTML, alteSeite);
}

TEST_F(Anzeige, SchliessenWaehrendEinesLaufs)
{
    auto* v = new Berichtsanzeige(m, nullptr);
    v->Thread1().SetzeAuftrag([](const QString&, const std::atomic<bool>& abbruch) -> QString {
        while (!abbruch.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        throw BerichtAbgebrochen();
    });
    m.Ausgabestring = Bericht(QStringLiteral("x"));
    v->BerichtUebergeben();
    delete v;
    LasseEreignisseLaufen(20);
    SUCCEED();
}

// The windows as the calculation run sees them: the hand-over goes to the view.
struct Fenster : Oberflaeche {
    Berichtsanzeige* view = nullptr;
    QStringList meldungen;
    void ZeigeMeldung(const QString& text) override { meldungen << text; }
    bool ZeigeBestaetigung(const Bestaetigung&) override { return false; }
    void BerichtUebergeben() override { view->BerichtUebergeben(); }
};

struct Rechnung : ::testing::Test {
    Fenster fenster;
    Modell m{&fenster};
    Berichtsanzeige view{m, nullptr};
    int angezeigt = 0;
    void SetUp() override
    {
        fenster.view = &view;
        QObject::connect(&view, &Berichtsanzeige::BerichtAngezeigt, &view, [this] { ++angezeigt; });
        // A triangle on two supports with one load at the top.
        m.node = KnotenTabelle{};
        m.beams = StabTabelle{};
        auto knoten = [&](Id id, double x, double z, const char* lager) {
            Knoten k;
            k.x = x * 40.0;
            k.z = z * 40.0;
            k.support = QString::fromUtf8(lager);
            m.node->insert(id, k);
        };
        knoten(0, 0, 0, "festlager_unten");
        knoten(1, 4, 0, "loslager_unten");
        knoten(2, 2, -2, "");
        auto stab = [&](Id id, Id a, Id b) {
            Stab s;
            s.node1 = a;
            s.node2 = b;
            m.beams->insert(id, s);
        };
        stab(0, 0, 1);
        stab(1, 1, 2);
        stab(2, 0, 2);
        Kraft f;
        f.id = 0;
        f.magnitude = 10.0;
        f.angle = 90.0;
        m.node->at(2).forces.push_back(f);
        m.GlobaleKraftNummer = 1;
    }
    static QString Klartext(const QString& seite)
    {
        QTextDocument d;
        d.setHtml(seite);
        return d.toPlainText();
    }
};

TEST_F(Rechnung, BerechnungEndetMitDemBerichtInDerAnzeige)
{
    BerechneAlles(m);
    ASSERT_TRUE(fenster.meldungen.isEmpty()) << fenster.meldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Lösungsweg wird generiert…")));
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 1; }));
    const QString text = view.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Schritt 3: Kraftzerlegung an den Knoten"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Schritt 4: Berechnung der Lagerreaktionen:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Schritt 5: Berechnung der Stabkräfte:")));
    EXPECT_FALSE(text.contains(QStringLiteral("[TITEL_")));
    EXPECT_EQ(m.outputHTML, ErzeugeBerichtsseite(m.Ausgabestring));
    EXPECT_EQ(text, Klartext(m.outputHTML));
}

TEST_F(Rechnung, ZweiBerechnungenKurzNacheinanderZeigenDieZweite)
{
    BerechneAlles(m);
    const QString ersterBericht = m.Ausgabestring;
    m.node->at(2).forces[0].magnitude = 25.0;
    BerechneAlles(m);
    ASSERT_NE(m.Ausgabestring, ersterBericht);
    ASSERT_TRUE(WarteBis([&] { return angezeigt >= 1; }));
    LasseEreignisseLaufen(100);
    EXPECT_EQ(angezeigt, 1);
    EXPECT_EQ(view.toPlainText(), Klartext(ErzeugeBerichtsseite(m.Ausgabestring)));
    EXPECT_NE(view.toPlainText(), Klartext(ErzeugeBerichtsseite(ersterBericht)));
}

} // namespace

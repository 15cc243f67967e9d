// The report view: hand-over, progress page, the page of the latest report,
// the error page of a failed pass.
#include "ui/Berichtsanzeige.h"

#include "report/Berichtsseite.h"
#include "solver/Berechnung.h"
#include "report/Berichtsdokument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

// The progress page's ring over the view.
struct Fortschritt : Anzeige {
    std::atomic<bool> frei{false};
    void SetUp() override
    {
        Anzeige::SetUp();
        view.resize(801, 272);
        view.show();
        // The report pass waits until the test lets it go.
        view.Thread1().SetzeAuftrag([this](const QString& text, const std::atomic<bool>& abbruch) {
            while (!frei.load() && !abbruch.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return ErzeugeBerichtsseite(text, &abbruch);
        });
        m.Ausgabestring = Bericht(QStringLiteral("Bericht"));
    }
    void TearDown() override { frei = true; }
    QRect KreisOrt() const { return const_cast<Berichtsanzeige&>(view).Kreis().geometry(); }
};

TEST_F(Fortschritt, GrauerRingMitBlauemViertelUeberDerZeile)
{
    EXPECT_FALSE(view.Kreis().isVisible());
    view.BerichtUebergeben();
    ASSERT_TRUE(view.Kreis().Laeuft());
    EXPECT_TRUE(view.Kreis().isVisible());
    // 76 × 76, centred, 50 px below the top of the view.
    const QRect ort = KreisOrt();
    EXPECT_EQ(ort.size(), QSize(76, 76));
    EXPECT_EQ(ort.top(), 50);
    EXPECT_LE(std::abs(ort.center().x() - view.viewport()->width() / 2), 1);
    // The progress line stands below the ring.
    const QTextBlock zeile = view.document()->begin();
    EXPECT_EQ(zeile.text(), QStringLiteral("Lösungsweg wird generiert…"));
    const QRect zeilenOrt = view.cursorRect(QTextCursor(zeile));
    EXPECT_GE(zeilenOrt.top(), ort.bottom() + 8);
    EXPECT_LE(zeilenOrt.top(), ort.bottom() + 30);

    // At the start the blue quarter is at the top, the rest of the ring light grey.
    const QImage bild = view.viewport()->grab().toImage();
    const int mx = ort.center().x();
    EXPECT_EQ(bild.pixelColor(mx, ort.top() + 4), QColor(0x34, 0x98, 0xdb));
    EXPECT_EQ(bild.pixelColor(mx, ort.bottom() - 4), QColor(0xf3, 0xf3, 0xf3));
    EXPECT_EQ(bild.pixelColor(ort.left() + 4, ort.center().y()), QColor(0xf3, 0xf3, 0xf3));
    EXPECT_EQ(bild.pixelColor(ort.right() - 4, ort.center().y()), QColor(0xf3, 0xf3, 0xf3));
    EXPECT_EQ(bild.pixelColor(mx, ort.center().y()), view.viewport()->palette().color(QPalette::Base));

    // The ring turns.
    QElapsedTimer uhr;
    uhr.start();
    std::vector<double> winkel;
    while (uhr.elapsed() < 400) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        winkel.push_back(view.Kreis().Winkel());
    }
    std::sort(winkel.begin(), winkel.end());
    winkel.erase(std::unique(winkel.begin(), winkel.end()), winkel.end());
    EXPECT_GE(winkel.size(), 3u);
    EXPECT_GT(winkel.back(), 20.0);
    EXPECT_LT(winkel.back(), 360.0);

    // The report replaces the page: the ring stops and goes.
    frei = true;
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 1; }));
    EXPECT_FALSE(view.Kreis().Laeuft());
    EXPECT_FALSE(view.Kreis().isVisible());
    // The report begins at the top again.
    EXPECT_LT(view.cursorRect(QTextCursor(view.document()->begin())).top(), 20);
}

TEST_F(Fortschritt, JedeAndereSeiteHaeltDenRingAn)
{
    // The error page of a failed pass.
    view.Thread1().SetzeAuftrag([this](const QString&, const std::atomic<bool>& abbruch) -> QString {
        while (!frei.load() && !abbruch.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        throw std::runtime_error("kaputt");
    });
    view.BerichtUebergeben();
    ASSERT_TRUE(view.Kreis().Laeuft());
    frei = true;
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 1; }));
    EXPECT_FALSE(view.Kreis().Laeuft());
    EXPECT_FALSE(view.Kreis().isVisible());

    // A page put into the view from elsewhere.
    frei = false;
    view.BerichtUebergeben();
    ASSERT_TRUE(view.Kreis().Laeuft());
    view.setPlainText(QStringLiteral("etwas anderes"));
    EXPECT_FALSE(view.Kreis().Laeuft());
    EXPECT_FALSE(view.Kreis().isVisible());

    // A second hand-over while the first runs keeps the ring turning.
    view.BerichtUebergeben();
    view.BerichtUebergeben();
    EXPECT_TRUE(view.Kreis().Laeuft());
    EXPECT_EQ(KreisOrt().top(), 50);
}

TEST_F(Fortschritt, RingFolgtDerBreiteUndDemBlaettern)
{
    view.BerichtUebergeben();
    view.resize(400, 272);
    QApplication::processEvents();
    EXPECT_LE(std::abs(KreisOrt().center().x() - view.viewport()->width() / 2), 1);
    // So low that the page scrolls: the ring moves with it.
    view.resize(400, 110);
    QApplication::processEvents();
    ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
    view.verticalScrollBar()->setValue(30);
    EXPECT_EQ(KreisOrt().top(), 50 - 30);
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

TEST_F(Rechnung, GrosseSeiteAlsDokumentWieDieKleine)
{
    // The same run shown as a prepared document: same text as the HTML page.
    view.SetzeGrenzeGrosseSeite(0);
    BerechneAlles(m);
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 1; }));
    EXPECT_TRUE(view.ZeigtGrossesDokument());
    EXPECT_EQ(m.outputHTML, ErzeugeBerichtsseite(m.Ausgabestring));
    EXPECT_EQ(view.toPlainText(), Klartext(m.outputHTML));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Schritt 5: Berechnung der Stabkräfte:")));

    // On screen, the report looks the same to the pixel as its HTML page.
    Modell m2;
    Berichtsanzeige klein{m2, nullptr};
    int kleinAngezeigt = 0;
    QObject::connect(&klein, &Berichtsanzeige::BerichtAngezeigt, &klein, [&] { ++kleinAngezeigt; });
    m2.Ausgabestring = m.Ausgabestring;
    klein.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return kleinAngezeigt == 1; }));
    ASSERT_FALSE(klein.ZeigtGrossesDokument());
    view.resize(700, 1500);
    klein.resize(700, 1500);
    LasseEreignisseLaufen(50);
    const QImage grossBild = view.grab().toImage();
    const QImage kleinBild = klein.grab().toImage();
    ASSERT_EQ(grossBild.size(), kleinBild.size());
    EXPECT_TRUE(grossBild == kleinBild);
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

// ---- Large pages: shown as a prepared document, one paragraph per line ----

// The character format of every character of a document; a paragraph end
// counts as one character with the format of the following paragraph's mark,
// as a line break of the HTML page does with its own.
std::vector<QTextCharFormat> Zeichenformate(const QTextDocument& d)
{
    std::vector<QTextCharFormat> formate;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (b != d.begin())
            formate.push_back(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (qsizetype i = 0; i < it.fragment().length(); ++i)
                formate.push_back(it.fragment().charFormat());
    }
    return formate;
}

// How a character looks: what the page's styles can change.
struct Aussehen {
    QStringList familien;
    int pixel;
    int gewicht;
    bool kursiv;
    bool unterstrichen;
    QColor farbe;
    bool operator==(const Aussehen&) const = default;
};

Aussehen AussehenVon(const QTextCharFormat& f)
{
    return {f.fontFamilies().toStringList(), f.intProperty(QTextFormat::FontPixelSize), f.fontWeight(),
            f.fontItalic(), f.fontUnderline(), f.foreground().style() == Qt::NoBrush ? QColor() : f.foreground().color()};
}

std::string Beschreibe(const Aussehen& a)
{
    return QStringLiteral("%1 %2px w%3 i%4 u%5 %6")
        .arg(a.familien.join(QLatin1Char(',')))
        .arg(a.pixel)
        .arg(a.gewicht)
        .arg(a.kursiv)
        .arg(a.unterstrichen)
        .arg(a.farbe.isValid() ? a.farbe.name() : QStringLiteral("-"))
        .toStdString();
}

// Shows `bericht` once through the HTML page and once as a prepared document
// and compares text and look character by character.
void VergleicheBeideWege(const QString& bericht)
{
    SCOPED_TRACE(bericht.left(200).toStdString());
    Modell m;
    Berichtsanzeige klein{m, nullptr};
    int kleinAngezeigt = 0;
    QObject::connect(&klein, &Berichtsanzeige::BerichtAngezeigt, &klein, [&] { ++kleinAngezeigt; });
    m.Ausgabestring = bericht;
    klein.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return kleinAngezeigt == 1; }));
    ASSERT_FALSE(klein.ZeigtGrossesDokument());
    const QString seite = m.outputHTML;

    Berichtsanzeige gross{m, nullptr};
    gross.SetzeGrenzeGrosseSeite(0);
    int grossAngezeigt = 0;
    QObject::connect(&gross, &Berichtsanzeige::BerichtAngezeigt, &gross, [&] { ++grossAngezeigt; });
    m.Ausgabestring = bericht;
    gross.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return grossAngezeigt == 1; }));
    ASSERT_TRUE(gross.ZeigtGrossesDokument());
    EXPECT_EQ(m.outputHTML, seite); // the page itself is the same either way
    EXPECT_EQ(gross.document()->thread(), QThread::currentThread());

    EXPECT_EQ(gross.toPlainText(), klein.toPlainText());
    const auto a = Zeichenformate(*klein.document());
    const auto b = Zeichenformate(*gross.document());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AussehenVon(a[i]) != AussehenVon(b[i])) {
            ADD_FAILURE() << "Zeichen " << i << ": " << Beschreibe(AussehenVon(a[i])) << " statt "
                          << Beschreibe(AussehenVon(b[i]));
            break;
        }
    }
    // Every line its own paragraph, in the page's line height.
    EXPECT_EQ(gross.document()->blockCount(), klein.toPlainText().count(QLatin1Char('\n')) + 1);
    if (!klein.toPlainText().isEmpty()) {
        EXPECT_EQ(gross.document()->lastBlock().blockFormat().lineHeight(),
                  klein.document()->begin().blockFormat().lineHeight());
    }
}

struct BeideWege : ::testing::TestWithParam<const char*> {};

TEST_P(BeideWege, GleicherTextUndGleichesAussehen)
{
    VergleicheBeideWege(QString::fromUtf8(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Berichte, BeideWege,
    ::testing::Values(
        "┌── [TITEL_1]Schritt 1: Überprüfung[/TITEL_1]\r\n│\t[TITEL_3]Ergebnis: [COLOR_START:25, 111, 61]Statisch "
        "bestimmt[/COLOR_END][/TITEL_3]\r\n└──\r\n",
        // nested and overlapping styles, a colour inside a heading, empty ranges
        "[TITEL_2]a[COLOR_START:255, 0, 0]b[/TITEL_2]c[/COLOR_END]d\r\n[UNDERLINE_START][ITALIC_START]e[/UNDERLINE_END]f"
        "[/ITALIC_END][TITEL_1][/TITEL_1]g[COLOR_START:#ff8000]h\r\n\r\ni[/COLOR_END]",
        // styles running over line ends, blank runs, characters the page escapes
        "   [TITEL_3]x & y\r\n<z>\r\n[/TITEL_3]  \r\n[COLOR_START:1, 2, 3][UNDERLINE_START]u[/UNDERLINE_END]",
        // a colour tag without its end, tags that never close, an empty report
        "[COLOR_START:0, 0, 255 blau\r\n[TITEL_1]offen\r\nweiter", "",
        // lone line ends of other kinds and a line mark in the text
        "a\nb\rc\r\nd¶e",
        // line ends as the calculation run writes them, first and last too
        "\n[TITEL_1]a[/TITEL_1]\nb\n\n", "\n", "\n\n", "\r\n\nx\n[TITEL_2]y\n[/TITEL_2]",
        "[TITEL_1][/TITEL_1]\nx\n[COLOR_START:1, 2, 3][/COLOR_END]", "[TITEL_1]x[/TITEL_1]\n", " \nx\n ",
        "[TITEL_3]a¶\n[/TITEL_3]\n[COLOR_START:9, 9, 9]\u2029b\rc[/COLOR_END]\n\n"));

// A report of `zeilen` numbered lines with headings and colours, marked with
// `kennung`; 30000 lines give a page of well over a million characters.
QString LangerBericht(int zeilen, const QString& kennung)
{
    QString text = QStringLiteral("[TITEL_1]Bericht ") + kennung + QStringLiteral("[/TITEL_1]\r\n");
    text.reserve(zeilen * 90);
    for (int i = 0; i < zeilen; ++i) {
        text += QStringLiteral("│ [TITEL_3]Knoten ") + QString::number(i)
            + QStringLiteral(":[/TITEL_3] [COLOR_START:255, 0, 0]S = -1.0 kN[/COLOR_END] "
                             "[UNDERLINE_START]Druck[/UNDERLINE_END]\r\n");
    }
    return text + kennung;
}

TEST_F(Anzeige, GrosserBerichtKommtAlsDokumentMitDemTextDerSeite)
{
    EXPECT_EQ(view.GrenzeGrosseSeite(), Berichtsanzeige::StandardGrenzeGrosseSeite);
    m.Ausgabestring = LangerBericht(30000, QStringLiteral("gross"));
    view.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 1; }, 60000));
    ASSERT_GT(m.outputHTML.size(), Berichtsanzeige::StandardGrenzeGrosseSeite);
    EXPECT_EQ(m.outputHTML, ErzeugeBerichtsseite(m.inputText));
    ASSERT_TRUE(view.ZeigtGrossesDokument());
    EXPECT_EQ(view.document()->blockCount(), 30002);
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_FALSE(view.document()->isUndoRedoEnabled());

    // The plain text of the page as the HTML reader gives it.
    QTextDocument seite;
    seite.setHtml(m.outputHTML);
    EXPECT_EQ(view.toPlainText(), seite.toPlainText());

    // A heading, a coloured and an underlined stretch look as on the page.
    const QString text = view.toPlainText();
    for (const QString& stelle : {QStringLiteral("Bericht gross"), QStringLiteral("Knoten 7:"),
                                  QStringLiteral("S = -1.0 kN"), QStringLiteral("Druck")}) {
        const qsizetype i = text.indexOf(stelle, 100);
        const qsizetype j = i >= 0 ? i : text.indexOf(stelle);
        ASSERT_GE(j, 0);
        QTextCursor c(view.document()), d(&seite);
        c.setPosition(int(j + 1));
        d.setPosition(int(j + 1));
        EXPECT_EQ(AussehenVon(c.charFormat()), AussehenVon(d.charFormat()))
            << stelle.toStdString() << ": " << Beschreibe(AussehenVon(c.charFormat())) << " statt "
            << Beschreibe(AussehenVon(d.charFormat()));
    }
    QTextCursor titel(view.document());
    titel.setPosition(2);
    EXPECT_EQ(titel.charFormat().fontWeight(), 700);
    EXPECT_EQ(titel.charFormat().intProperty(QTextFormat::FontPixelSize), 16);
    QTextCursor farbe(view.document());
    farbe.setPosition(int(text.indexOf(QStringLiteral("S = -1.0")) + 1));
    EXPECT_EQ(farbe.charFormat().foreground().color(), QColor(255, 0, 0));
    QTextCursor unter(view.document());
    unter.setPosition(int(text.indexOf(QStringLiteral("Druck")) + 1));
    EXPECT_TRUE(unter.charFormat().fontUnderline());

    // The next small report goes back to the HTML page.
    m.Ausgabestring = Bericht(QStringLiteral("klein danach"));
    view.BerichtUebergeben();
    EXPECT_FALSE(view.ZeigtGrossesDokument());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Lösungsweg wird generiert…")));
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 2; }));
    EXPECT_FALSE(view.ZeigtGrossesDokument());
    QTextDocument klein;
    klein.setHtml(m.outputHTML);
    EXPECT_EQ(view.toPlainText(), klein.toPlainText());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("klein danach")));
}

TEST_F(Anzeige, ZweiGrosseBerichteKurzNacheinanderZeigenDenZweiten)
{
    view.SetzeGrenzeGrosseSeite(100000);
    m.Ausgabestring = LangerBericht(5000, QStringLiteral("erster Bericht"));
    view.BerichtUebergeben();
    m.Ausgabestring = LangerBericht(5000, QStringLiteral("zweiter Bericht"));
    view.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return angezeigt >= 1; }));
    LasseEreignisseLaufen(100);
    EXPECT_EQ(angezeigt, 1);
    ASSERT_TRUE(view.ZeigtGrossesDokument());
    EXPECT_TRUE(view.toPlainText().endsWith(QStringLiteral("zweiter Bericht")));
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("erster Bericht")));

    // A third large report takes the place of the shown document.
    m.Ausgabestring = LangerBericht(5000, QStringLiteral("dritter Bericht"));
    view.BerichtUebergeben();
    ASSERT_TRUE(WarteBis([&] { return angezeigt == 2; }));
    ASSERT_TRUE(view.ZeigtGrossesDokument());
    EXPECT_TRUE(view.toPlainText().endsWith(QStringLiteral("dritter Bericht")));
}

TEST_F(Anzeige, ErgebnisseAeltererGrosserLaeufeWerdenVerworfen)
{
    // Each pass finishes and posts its document before the next start, the
    // event loop not running in between: only the last shows, the others go.
    view.SetzeGrenzeGrosseSeite(0);
    for (int i = 1; i <= 4; ++i) {
        m.Ausgabestring = LangerBericht(200, QStringLiteral("Bericht %1").arg(i));
        view.BerichtUebergeben();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(WarteBis([&] { return angezeigt >= 1; }));
    LasseEreignisseLaufen(50);
    EXPECT_EQ(angezeigt, 1);
    EXPECT_TRUE(view.toPlainText().endsWith(QStringLiteral("Bericht 4")));
}

TEST(GrosseSeite, SchliessenWaehrendEinesGrossenLaufs)
{
    // Closed while the pass parses, builds the page, builds the document, or
    // after it has posted its result: nothing crashes, nothing is left over.
    const QString bericht = LangerBericht(30000, QStringLiteral("x"));
    for (int warten : {0, 5, 30, 100, 300, 1500}) {
        Modell m;
        auto* v = new Berichtsanzeige(m, nullptr);
        m.Ausgabestring = bericht;
        v->BerichtUebergeben();
        std::this_thread::sleep_for(std::chrono::milliseconds(warten));
        delete v;
        LasseEreignisseLaufen(10);
    }
    SUCCEED();
}

TEST(GrosseSeite, DokumentbauLaesstSichAbbrechen)
{
    const GeparsterText markup = VerarbeiteTextformatierung(NormalisiereBericht(LangerBericht(2000, QStringLiteral("x"))));
    std::atomic<bool> abbruch{true};
    EXPECT_THROW(ErzeugeBerichtsdokument(markup, &abbruch), BerichtAbgebrochen);

    // Cancelled from another thread while it runs.
    const GeparsterText gross = VerarbeiteTextformatierung(NormalisiereBericht(LangerBericht(60000, QStringLiteral("x"))));
    std::atomic<bool> spaeter{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        spaeter = true;
    });
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_THROW(ErzeugeBerichtsdokument(gross, &spaeter), BerichtAbgebrochen);
    stopper.join();
}

TEST(GrosseSeite, DokumentOhneRueckgaengigUndOhneEltern)
{
    const auto d = ErzeugeBerichtsdokument(VerarbeiteTextformatierung(QStringLiteral("a¶[TITEL_1]b[/TITEL_1]")));
    EXPECT_FALSE(d->isUndoRedoEnabled());
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_EQ(d->blockCount(), 2);
    EXPECT_EQ(d->toPlainText(), QStringLiteral("a\nb"));
}

} // namespace

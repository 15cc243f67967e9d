// The report page built from parsed markup, the progress page and the error page.
#include "report/Berichtsseite.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Readable QString in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vantrel;

namespace {

// Expected opening spans of a level-3 and a level-1 heading and the closing tag, used to spell out
// expected bodies.
const QString T3 = QStringLiteral("<span style=\"font-weight:bold;font-size:12px;\">");
const QString T1 = QStringLiteral("<span style=\"font-weight:bold;font-size:16px;\">");
const QString ZU = QStringLiteral("</span>");

// Every rendered page is the fixed head, the body and the fixed foot, so expected pages are built
// the same way.
QString Seite(const QString& body)
{
    return BerichtKopf() + body + BerichtFuss();
}

// The path from markup to HTML: parse into plain text plus style ranges, then render.
QString AusMarkup(const QString& markup)
{
    return FormatStilZuHTML(VerarbeiteTextformatierung(markup));
}

TEST(Berichtsseite, KopfUndFussGenau)
{
    EXPECT_EQ(BerichtKopf(),
              QStringLiteral("<html><head><meta charset='utf-8'><style>body { font-family: -apple-system, "
                             "sans-serif; font-size: 13px; line-height: 1.4; white-space: pre-wrap; "
                             "}</style></head><body>"));
    EXPECT_EQ(BerichtFuss(), QStringLiteral("</body></html>"));
    // An empty parsed text still yields a complete page with nothing between head and foot.
    EXPECT_EQ(FormatStilZuHTML(GeparsterText{}), BerichtKopf() + BerichtFuss());
}

TEST(Berichtsseite, BeispielKnoten)
{
    // "Knoten 1: a<b¶x" with the first eight characters a level-3 heading.
    const auto tabelle = ErzeugeTagtabelle();
    GeparsterText g;
    g.plainText = QStringLiteral("Knoten 1: a<b¶x");
    // Fifteen characters, so the range from 0 with length 8 covers exactly "Knoten 1".
    ASSERT_EQ(g.plainText.size(), 15);
    // The aliasing constructor shares ownership of the whole tag table while pointing at its entry
    // 2, which renders as the level-3 heading style; the table stays alive as long as the range
    // does.
    g.styles.push_back({0, 8, std::shared_ptr<const TagDefinition>(tabelle, &(*tabelle)[2]), Farbe{}});
    const QString erwartet = QStringLiteral(
        "<html><head><meta charset='utf-8'><style>body { font-family: -apple-system, sans-serif; "
        "font-size: 13px; line-height: 1.4; white-space: pre-wrap; }</style></head><body>"
        "<span style=\"font-weight:bold;font-size:12px;\">Knoten 1</span>: a&lt;b<br>x</body></html>");
    // The "<" is escaped as &lt; and the pilcrow becomes <br>.
    EXPECT_EQ(FormatStilZuHTML(g), erwartet);
    // Parsing the markup must yield the same range as the hand-built one.
    EXPECT_EQ(AusMarkup(QStringLiteral("[TITEL_3]Knoten 1[/TITEL_3]: a<b¶x")), erwartet);
    // A single angle quotation mark is no markup and stays as it is.
    EXPECT_EQ(AusMarkup(QStringLiteral("[TITEL_3]Knoten 1[/TITEL_3]: a‹b¶x")),
              Seite(T3 + QStringLiteral("Knoten 1</span>: a‹b<br>x")));
}

TEST(Berichtsseite, FortschrittsSeite)
{
    const QString& s = FortschrittsSeite();
    // The exact length pins the whole page; the checks below pin its start, end and spinner style.
    EXPECT_EQ(s.size(), 474);
    EXPECT_TRUE(s.startsWith(QStringLiteral("<html><head><meta charset='utf-8'><style>body { font-family: "
                                            "-apple-system, sans-serif; text-align:center; padding-top:50px; }")));
    EXPECT_TRUE(s.endsWith(QStringLiteral(
        "</style></head><body><div class='spinner'></div><p>Lösungsweg wird generiert…</p></body></html>")));
    EXPECT_TRUE(s.contains(QStringLiteral(
        ".spinner { border: 8px solid #f3f3f3; border-top: 8px solid #3498db; border-radius: 50%; width: "
        "60px; height: 60px; animation: spin 1s linear infinite; margin:auto; }@keyframes spin { 0% { "
        "transform: rotate(0deg); } 100% { transform: rotate(360deg); } }")));
    // The first ellipsis is the character directly before </p>.
    EXPECT_EQ(s.indexOf(QChar(0x2026)), s.indexOf(QStringLiteral("</p>")) - 1);
    // The page is a single line.
    EXPECT_FALSE(s.contains(QLatin1Char('\n')));
}

TEST(Berichtsseite, StilTexteDerTags)
{
    const auto t = ErzeugeTagtabelle();
    auto def = [&](int i) { return std::shared_ptr<const TagDefinition>(t, &(*t)[i]); };
    // Entries 0 and 1 give bold headings of 16 and 14 pixels, 3 underline, 4 italic and 5 colour.
    EXPECT_EQ(StilText({0, 0, def(0), {}}), QStringLiteral("font-weight:bold;font-size:16px;"));
    EXPECT_EQ(StilText({0, 0, def(1), {}}), QStringLiteral("font-weight:bold;font-size:14px;"));
    EXPECT_EQ(StilText({0, 0, def(3), {}}), QStringLiteral("text-decoration:underline;"));
    EXPECT_EQ(StilText({0, 0, def(4), {}}), QStringLiteral("font-style:italic;"));
    // Only the red, green and blue parts are written; alpha is left out.
    EXPECT_EQ(StilText({0, 0, def(5), Farbe{255, 0, 7, 255}}), QStringLiteral("color:rgb(255,0,7);"));
    // The colour of a range whose tag has no colour is never written.
    EXPECT_EQ(StilText({0, 0, def(2), Farbe{9, 9, 9, 255}}), QStringLiteral("font-weight:bold;font-size:12px;"));
    // A definition with every style key.
    auto alle = std::make_shared<TagDefinition>();
    alle->bold = true;
    alle->italic = true;
    alle->underline = true;
    alle->size = 20;
    alle->color = true;
    // Keys come in a fixed order: weight, style, decoration, size, colour; an alpha of 0 does not
    // suppress the colour.
    EXPECT_EQ(StilText({0, 0, alle, Farbe{1, 2, 3, 0}}),
              QStringLiteral("font-weight:bold;font-style:italic;text-decoration:underline;font-size:20px;"
                             "color:rgb(1,2,3);"));
    // One without any.
    GeparsterText g;
    g.plainText = QStringLiteral("A");
    g.styles.push_back({0, 1, std::make_shared<TagDefinition>(), Farbe{}});
    // A definition with no key still gets a span, with an empty style attribute.
    EXPECT_EQ(FormatStilZuHTML(g), Seite(QStringLiteral("<span style=\"\">A</span>")));
    // A range without tag definition is refused.
    g.styles[0].properties.reset();
    EXPECT_THROW(FormatStilZuHTML(g), std::invalid_argument);
}

// One rendering case: markup in, and the expected body written with short placeholders.
struct SeitenFall {
    const char* markup;
    const char* body;
};

class Seitenkoerper : public ::testing::TestWithParam<SeitenFall> {};

TEST_P(Seitenkoerper, IstGenau)
{
    const auto& f = GetParam();
    QString body = QString::fromUtf8(f.body);
    // Placeholders are expanded into the real span tags before comparing; </> stands for any
    // closing tag.
    body.replace(QStringLiteral("<T1>"), T1).replace(QStringLiteral("<T3>"), T3);
    body.replace(QStringLiteral("<U>"), QStringLiteral("<span style=\"text-decoration:underline;\">"));
    body.replace(QStringLiteral("<ROT>"), QStringLiteral("<span style=\"color:rgb(255,0,0);\">"));
    body.replace(QStringLiteral("<GRUEN>"), QStringLiteral("<span style=\"color:rgb(25,111,61);\">"));
    body.replace(QStringLiteral("</>"), ZU);
    EXPECT_EQ(AusMarkup(QString::fromUtf8(f.markup)), Seite(body)) << f.markup;
}

// The escaping case shows &, < and > escaped while quotes, newline, carriage return and tab pass
// through unchanged, which the pre-wrap rule in the head keeps visible; only the pilcrow becomes
// <br>.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, Seitenkoerper,
    ::testing::Values(
        SeitenFall{"", ""},
        SeitenFall{"AB[TITEL_3]C[/TITEL_3]", "AB<T3>C</>"},
        // the solver's colour pattern: equal ranges, heading first
        SeitenFall{"[COLOR_START:255, 0, 0][TITEL_3]A[/TITEL_3][/COLOR_END]", "<T3><ROT>A</></>"},
        SeitenFall{"[TITEL_3]Ergebnis: [COLOR_START:25, 111, 61]Statisch bestimmt[/COLOR_END][/TITEL_3]",
                   "<T3>Ergebnis: <GRUEN>Statisch bestimmt</></>"},
        SeitenFall{"[TITEL_1]A[/TITEL_1][TITEL_3]B[/TITEL_3]", "<T1>A</><T3>B</>"},
        SeitenFall{"x<b>&amp;\"'\n\r\t¶y", "x&lt;b&gt;&amp;amp;\"'\n\r\t<br>y"},
        // an empty range gives an empty span
        SeitenFall{"A[TITEL_3][/TITEL_3]B", "A<T3></>B"},
        SeitenFall{"[TITEL_1][TITEL_3][/TITEL_3]A[/TITEL_1]", "<T1><T3></>A</>"},
        SeitenFall{"[TITEL_1]A[/TITEL_1][TITEL_3][/TITEL_3]", "<T1>A</><T3></>"},
        // ranges sharing a start: the longer one opens first
        SeitenFall{"[TITEL_1][UNDERLINE_START]AB[/UNDERLINE_END]C[/TITEL_1]", "<T1><U>AB</>C</>"},
        // overlapping ranges: the inner span is closed and opened again
        SeitenFall{"[TITEL_3]A[COLOR_START:255, 0, 0]B[/TITEL_3]C[/COLOR_END]", "<T3>A<ROT>B</></><ROT>C</>"}));

TEST(Berichtsseite, TabUndCrLfWerdenVorDemParsenNormalisiert)
{
    // Tabs become spaces and each CR LF pair a pilcrow, while a lone CR or LF stays: "e\r\r\n"
    // gives "e\r¶", since only the second CR is followed by LF.
    EXPECT_EQ(NormalisiereBericht(QStringLiteral("a\tb\r\nc\rd\ne\r\r\n")), QStringLiteral("a b¶c\rd\ne\r¶"));
    const QString einmal = NormalisiereBericht(QStringLiteral("x\t\r\n"));
    // Normalising twice changes nothing.
    EXPECT_EQ(NormalisiereBericht(einmal), einmal);
    // ErzeugeBerichtsseite normalises before parsing, so the tab inside the heading becomes a
    // space and the CR LF becomes <br>.
    EXPECT_EQ(ErzeugeBerichtsseite(QStringLiteral("[TITEL_3]a\tb[/TITEL_3]\r\nc")),
              Seite(T3 + QStringLiteral("a b</span><br>c")));
}

TEST(Berichtsseite, FehlerSeiteNenntDenGrund)
{
    const QString s = FehlerSeite(QStringLiteral("zu <groß>"));
    EXPECT_TRUE(s.contains(QStringLiteral("Der Lösungsweg konnte nicht erstellt werden.")));
    // The reason is HTML-escaped inside the page.
    EXPECT_TRUE(s.contains(QStringLiteral("Fehler: zu &lt;groß&gt;")));
}

TEST(Berichtsseite, AbbruchWirftUndLiefertNichts)
{
    // With the flag already set, both the renderer and the full page builder throw
    // BerichtAbgebrochen instead of returning a page.
    std::atomic<bool> abbruch{true};
    GeparsterText g;
    g.plainText = QString(10000, QLatin1Char('a'));
    EXPECT_THROW(FormatStilZuHTML(g, &abbruch), BerichtAbgebrochen);
    EXPECT_THROW(ErzeugeBerichtsseite(QStringLiteral("abc"), &abbruch), BerichtAbgebrochen);
}

// --- every character is shown with exactly the styles of its ranges --------

// Reads a page body back: for every plain character the sorted list of
// the styles of the spans open around it. Fails on unbalanced spans.
struct Gelesen {
    // Plain text recovered from the body, with <br> read back as a pilcrow and entities decoded.
    QString text;
    // For each character of text, the sorted style texts of the spans open around it.
    std::vector<std::vector<QString>> stile;
    // Cleared on a closing tag without an open span, a raw < or >, or a span still open at the
    // end.
    bool wohlgeformt = true;
};

Gelesen LiesKoerper(const QString& seite)
{
    Gelesen g;
    // Cuts off head and foot by their lengths, assuming the page starts and ends with them.
    QString body = seite.mid(BerichtKopf().size(), seite.size() - BerichtKopf().size() - BerichtFuss().size());
    std::vector<QString> stapel;
    qsizetype i = 0;
    auto zeichen = [&](QChar c) {
        g.text.append(c);
        std::vector<QString> s = stapel;
        std::sort(s.begin(), s.end());
        g.stile.push_back(s);
    };
    while (i < body.size()) {
        // 13 is the length of the span opener up to its quote; the style text runs to the next
        // closing quote and bracket, and is pushed onto the stack.
        if (body.mid(i, 13) == QStringLiteral("<span style=\"")) {
            const qsizetype ende = body.indexOf(QStringLiteral("\">"), i);
            stapel.push_back(body.mid(i + 13, ende - i - 13));
            i = ende + 2;
        } else if (body.mid(i, 7) == ZU) {
            if (stapel.empty())
                g.wohlgeformt = false;
            else
                stapel.pop_back();
            i += 7;
        } else if (body.mid(i, 4) == QStringLiteral("<br>")) {
            zeichen(QChar(0x00B6));
            i += 4;
        } else if (body.mid(i, 5) == QStringLiteral("&amp;")) {
            zeichen(QLatin1Char('&'));
            i += 5;
        } else if (body.mid(i, 4) == QStringLiteral("&lt;")) {
            zeichen(QLatin1Char('<'));
            i += 4;
        } else if (body.mid(i, 4) == QStringLiteral("&gt;")) {
            zeichen(QLatin1Char('>'));
            i += 4;
        } else {
            // Any other raw angle bracket means unescaped text or a tag this reader does not know.
            if (body[i] == QLatin1Char('<') || body[i] == QLatin1Char('>'))
                g.wohlgeformt = false;
            zeichen(body[i]);
            ++i;
        }
    }
    if (!stapel.empty())
        g.wohlgeformt = false;
    return g;
}

// Builds 3000 random markups of 1 to 24 pieces from a fixed seed, including unbalanced,
// overlapping and empty tags, and checks that the rendered body nests its spans properly,
// reproduces the plain text and shows each character with exactly the style texts of the ranges
// covering it.
TEST(Berichtsseite, ZufaelligeMarkupsGebenRichtigVerschachtelteSpans)
{
    const QStringList stuecke = {
        QStringLiteral("[TITEL_1]"),       QStringLiteral("[/TITEL_1]"),     QStringLiteral("[TITEL_2]"),
        QStringLiteral("[/TITEL_2]"),      QStringLiteral("[TITEL_3]"),      QStringLiteral("[/TITEL_3]"),
        QStringLiteral("[UNDERLINE_START]"), QStringLiteral("[/UNDERLINE_END]"), QStringLiteral("[ITALIC_START]"),
        QStringLiteral("[/ITALIC_END]"),   QStringLiteral("[COLOR_START:1,2,3]"), QStringLiteral("[COLOR_START:9, 8, 7]"),
        QStringLiteral("[/COLOR_END]"),    QStringLiteral("a"),              QStringLiteral("b"),
        QStringLiteral("<"),               QStringLiteral("¶"),              QStringLiteral("&"),
    };
    // Three thousand parses: keep their timing lines out of the output.
    const_cast<QLoggingCategory&>(lcBericht()).setEnabled(QtDebugMsg, false);
    QRandomGenerator zufall(12345);
    for (int versuch = 0; versuch < 3000; ++versuch) {
        QString markup;
        const int laenge = static_cast<int>(zufall.bounded(1, 25));
        for (int k = 0; k < laenge; ++k)
            markup += stuecke[static_cast<int>(zufall.bounded(stuecke.size()))];
        const GeparsterText p = VerarbeiteTextformatierung(markup);
        const Gelesen g = LiesKoerper(FormatStilZuHTML(p));
        ASSERT_TRUE(g.wohlgeformt) << markup.toStdString();
        ASSERT_EQ(g.text, p.plainText) << markup.toStdString();
        for (qsizetype i = 0; i < p.plainText.size(); ++i) {
            std::vector<QString> erwartet;
            // Ranges are half-open: the character at start plus length is outside.
            for (const auto& s : p.styles)
                if (s.start <= i && i < s.start + s.length)
                    erwartet.push_back(StilText(s));
            // Sorting on both sides makes the check independent of the order in which spans nest.
            std::sort(erwartet.begin(), erwartet.end());
            ASSERT_EQ(g.stile[static_cast<std::size_t>(i)], erwartet)
                << markup.toStdString() << " at " << i;
        }
    }
}

} // namespace

// The report markup parser and the colour tag values.
#include "report/Textformatierung.h"

#include <QRegularExpression>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Readable QString in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vantrel;

namespace {

// A style range written as "(start,length,TAG)" with the colour added for
// colour ranges: "(1,2,COLOR 50/205/50)".
std::string Beschreibe(const StilBereich& s)
{
    // Strips the brackets from the row's start tag, so "[TITEL_1]" becomes "TITEL_1". The colour
    // row's "[COLOR_START:" has no closing bracket and becomes "COLOR_START:". A range without
    // properties shows as "?".
    std::string tag = s.properties ? s.properties->startTag.toStdString() : "?";
    if (tag.size() > 2 && tag.front() == '[')
        tag = tag.substr(1, tag.size() - 1);
    if (!tag.empty() && tag.back() == ']')
        tag.pop_back();
    // Colour ranges show their own r/g/b. Any other range whose colour is not the default black
    // gets " mit Farbe", so a colour leaking onto a non-colour range changes the expected string.
    if (tag == "COLOR_START:")
        tag = "COLOR " + std::to_string(s.color.r) + "/" + std::to_string(s.color.g) + "/"
            + std::to_string(s.color.b);
    else if (!(s.color == Farbe{}))
        tag += " mit Farbe";
    return "(" + std::to_string(s.start) + "," + std::to_string(s.length) + "," + tag + ")";
}

// Keeps the order of g.styles, so comparing the result to a list also checks the order in which
// the parser emits the ranges.
std::vector<std::string> Bereiche(const GeparsterText& g)
{
    std::vector<std::string> aus;
    for (const auto& s : g.styles)
        aus.push_back(Beschreibe(s));
    return aus;
}

// One parser case: the markup, the plain text expected after the tags are removed, and the
// expected ranges in emitted order.
struct Fall {
    const char* markup;
    const char* plain;
    std::vector<std::string> bereiche;
};

class Markup : public ::testing::TestWithParam<Fall> {};

// Besides the exact text and ranges, every range must lie inside the plain text. An empty range
// such as (1,0) passes, since start + length may equal the size.
TEST_P(Markup, GibtTextUndBereicheInSchliessreihenfolge)
{
    const Fall& f = GetParam();
    const GeparsterText g = VerarbeiteTextformatierung(QString::fromUtf8(f.markup));
    EXPECT_EQ(g.plainText, QString::fromUtf8(f.plain)) << f.markup;
    EXPECT_EQ(Bereiche(g), f.bereiche) << f.markup;
    for (const auto& s : g.styles) {
        EXPECT_GE(s.start, 0);
        EXPECT_GE(s.length, 0);
        EXPECT_LE(s.start + s.length, g.plainText.size());
    }
}

// Inner ranges are listed before outer ones, and overlapping ranges are listed in closing order,
// e.g. (0,2,TITEL_1) before (1,2,TITEL_2). Unmatched closers and unclosed openers yield no range,
// but their tag text is removed. Tags match in any case, while unknown tags and stray brackets
// stay as text. Lengths count UTF-16 units, so "∑M:" gives 3. An empty colour text gives black. A
// colour tag without "]" keeps its colour text as plain text unless another tag follows.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, Markup,
    ::testing::Values(
        Fall{"[TITEL_1]ABC[/TITEL_1]", "ABC", {"(0,3,TITEL_1)"}},
        Fall{"A[TITEL_3][/TITEL_3]B", "AB", {"(1,0,TITEL_3)"}},
        Fall{"[TITEL_1]A[TITEL_2]B[/TITEL_2]C[/TITEL_1]", "ABC", {"(1,1,TITEL_2)", "(0,3,TITEL_1)"}},
        Fall{"[TITEL_1][UNDERLINE_START]AB[/UNDERLINE_END]C[/TITEL_1]", "ABC",
             {"(0,2,UNDERLINE_START)", "(0,3,TITEL_1)"}},
        Fall{"[COLOR_START:255, 0, 0][TITEL_3]A[/TITEL_3][/COLOR_END]", "A",
             {"(0,1,TITEL_3)", "(0,1,COLOR 255/0/0)"}},
        Fall{"[TITEL_3]A[COLOR_START:255, 0, 0]B[/TITEL_3]C[/COLOR_END]", "ABC",
             {"(0,2,TITEL_3)", "(1,2,COLOR 255/0/0)"}},
        Fall{"[TITEL_3]A[TITEL_3]B[/TITEL_3]C[/TITEL_3]", "ABC", {"(1,1,TITEL_3)", "(0,3,TITEL_3)"}},
        Fall{"A[/TITEL_2]B", "AB", {}},
        Fall{"[TITEL_1]A[/TITEL_2]B[/TITEL_1]", "AB", {"(0,2,TITEL_1)"}},
        Fall{"[TITEL_3]ABC", "ABC", {}},
        Fall{"[italic_start]A[/italic_end]", "A", {"(0,1,ITALIC_START)"}},
        Fall{"[TiTeL_2]x[/titel_2]", "x", {"(0,1,TITEL_2)"}},
        Fall{"[TITEL_2]∑M:[/TITEL_2]", "∑M:", {"(0,3,TITEL_2)"}},
        // a colour tag without "]"
        Fall{"[COLOR_START:255, 0, 0", "255, 0, 0", {}},
        Fall{"[COLOR_START:255, 0, 0[TITEL_1]A[/COLOR_END]", "A", {"(0,1,COLOR 255/0/0)"}},
        Fall{"[COLOR_START:255, 0, 0A[/COLOR_END]", "", {}},
        Fall{"[COLOR_START:]A[/COLOR_END]", "A", {"(0,1,COLOR 0/0/0)"}},
        Fall{"[color_start:1,2,3]A[/color_end]", "A", {"(0,1,COLOR 1/2/3)"}},
        // nested and overlapping colours keep the colour of their own tag
        Fall{"[COLOR_START:255, 0, 0]A[COLOR_START:50, 205, 50]B[/COLOR_END]C[/COLOR_END]", "ABC",
             {"(1,1,COLOR 50/205/50)", "(0,3,COLOR 255/0/0)"}},
        Fall{"[COLOR_START:1,1,1]A[TITEL_2]B[COLOR_START:2,2,2]C[/COLOR_END]D[/TITEL_2]E[/COLOR_END]",
             "ABCDE", {"(2,1,COLOR 2/2/2)", "(1,3,TITEL_2)", "(0,5,COLOR 1/1/1)"}},
        Fall{"[TITEL_1]A[TITEL_2]B[/TITEL_1]C[/TITEL_2]", "ABC", {"(0,2,TITEL_1)", "(1,2,TITEL_2)"}},
        Fall{"A¶B", "A¶B", {}},
        Fall{"[TITEL_3]A¶B[/TITEL_3]", "A¶B", {"(0,3,TITEL_3)"}},
        Fall{"[TITEL_4]x[/TITEL_4] [ ] [] [", "[TITEL_4]x[/TITEL_4] [ ] [] [", {}},
        Fall{"AB[/TITEL_1", "AB[/TITEL_1", {}},
        Fall{"", "", {}},
        Fall{"a\rb\nc", "a\rb\nc", {}}));

// Parses the same markup twice. Within one run, both TITEL_1 ranges must point to one shared
// properties object. The two runs must hold distinct objects, yet describe them identically.
TEST(Markup, BereicheEinesTagsTeilenDieDefinitionZweiLaeufeNicht)
{
    const QString markup = QStringLiteral("[TITEL_1]A[/TITEL_1][TITEL_1]B[/TITEL_1]");
    const GeparsterText a = VerarbeiteTextformatierung(markup);
    const GeparsterText b = VerarbeiteTextformatierung(markup);
    ASSERT_EQ(a.styles.size(), 2u);
    ASSERT_EQ(b.styles.size(), 2u);
    EXPECT_EQ(a.styles[0].properties.get(), a.styles[1].properties.get());
    EXPECT_NE(a.styles[0].properties.get(), b.styles[0].properties.get());
    EXPECT_EQ(Bereiche(a), Bereiche(b));
    EXPECT_EQ(a.styles[0].properties->startTag, b.styles[0].properties->startTag);
}

// Rows 0 to 2 are the three headings, bold with sizes 16, 14 and 12. Rows 3, 4 and 5 carry
// underline, italic and colour. Every field a row does not set stays empty, so applying a row adds
// only its own style. The colour row's start tag ends at the colon because the colour text follows
// it.
TEST(Markup, TagtabelleTraegtNurDieStileIhrerZeile)
{
    const auto t = ErzeugeTagtabelle();
    EXPECT_EQ((*t)[0].size, 16);
    EXPECT_EQ((*t)[1].size, 14);
    EXPECT_EQ((*t)[2].size, 12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*t)[i].bold, true);
        EXPECT_FALSE((*t)[i].underline.has_value());
        EXPECT_FALSE((*t)[i].italic.has_value());
        EXPECT_FALSE((*t)[i].color.has_value());
    }
    EXPECT_EQ((*t)[3].underline, true);
    EXPECT_FALSE((*t)[3].bold.has_value());
    EXPECT_FALSE((*t)[3].size.has_value());
    EXPECT_EQ((*t)[4].italic, true);
    EXPECT_EQ((*t)[5].color, true);
    EXPECT_EQ((*t)[5].startTag, QStringLiteral("[COLOR_START:"));
    EXPECT_EQ((*t)[5].endTag, QStringLiteral("[/COLOR_END]"));
}

// Each colour tag here has no "]", so only the "[COLOR_START:" prefix disappears and the rest,
// including "[/COLOR_END", stays as plain text. None of the 2000 headings is closed, so no range
// may come out.
TEST(Markup, GrosserTextMitVielenOffenenFarbtagsBleibtRichtig)
{
    // Many unclosed headings, then many colour tags with no "]" behind them.
    QString markup, erwartet;
    for (int i = 0; i < 2000; ++i) {
        markup += QStringLiteral("[TITEL_3]x");
        erwartet += QStringLiteral("x");
    }
    for (int i = 0; i < 2000; ++i) {
        markup += QStringLiteral("[COLOR_START:1, 2, 3[/COLOR_END");
        erwartet += QStringLiteral("1, 2, 3[/COLOR_END");
    }
    const GeparsterText g = VerarbeiteTextformatierung(markup);
    EXPECT_TRUE(g.styles.empty());
    EXPECT_EQ(g.plainText, erwartet);
}

// --- debug log line ---------------------------------------------------------

QStringList gLog;
// Message handler that collects every text into gLog, so the tests can count and match the log
// lines written during one call.
void Sammle(QtMsgType, const QMessageLogContext&, const QString& text)
{
    gLog.push_back(text);
}

// The logging category is switched on for debug output through a const_cast, because lcBericht()
// hands out a const reference. The old handler is restored before the ASSERT, so a failing
// assertion cannot leave Sammle installed. An empty input must still write exactly one timing line
// with two decimals.
TEST(Markup, SchreibtEineZeitzeileMitZweiNachkommastellen)
{
    gLog.clear();
    const_cast<QLoggingCategory&>(lcBericht()).setEnabled(QtDebugMsg, true);
    auto alt = qInstallMessageHandler(Sammle);
    VerarbeiteTextformatierung(QString());
    qInstallMessageHandler(alt);
    ASSERT_EQ(gLog.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Textformatierung vorbereitet in \\d+\\.\\d\\d ms$"))
                    .match(gLog[0])
                    .hasMatch())
        << gLog[0].toStdString();
}

// With the abort flag already set, the call must throw BerichtAbgebrochen and write no timing
// line. EXPECT_THROW does not return early, so the handler is always restored.
TEST(Markup, AbgebrochenGibtNichtsZurueckUndSchreibtKeineZeile)
{
    gLog.clear();
    const_cast<QLoggingCategory&>(lcBericht()).setEnabled(QtDebugMsg, true);
    auto alt = qInstallMessageHandler(Sammle);
    std::atomic<bool> abbruch{true};
    EXPECT_THROW(VerarbeiteTextformatierung(QStringLiteral("[TITEL_1]A[/TITEL_1]"), &abbruch),
                 BerichtAbgebrochen);
    qInstallMessageHandler(alt);
    EXPECT_TRUE(gLog.empty());
}

// --- colour tag values ------------------------------------------------------

struct FarbFall {
    const char* text;
    int r, g, b;
};

// Parameterised over FarbFall: the colour text and the three channels expected from ParseColor,
// with alpha always expected to be 255.
class Farbtext : public ::testing::TestWithParam<FarbFall> {};

TEST_P(Farbtext, GibtDieFarbe)
{
    const FarbFall& f = GetParam();
    const Farbe c = ParseColor(QString::fromUtf8(f.text));
    EXPECT_EQ(c, (Farbe{f.r, f.g, f.b, 255})) << '"' << f.text << "\" gave " << c.r << "," << c.g << ","
                                              << c.b << " alpha " << c.a;
}

// The cases clamp channels to 0..255 ("300" to 255, "-5" to 0, "1e999" to 255) and drop fractions
// ("255.9" to 255). A wrong number of commas gives black, while an empty piece gives 0 ("1,,3" to
// 1/0/3). Leading numbers are read from "12px", and "&H" is read as hex ("&HFF" to 255, a bare
// "&H" to 0). "#rrggbb" counts only at exactly seven characters without blanks. With that form,
// each pair keeps its leading hex digits: "f," gives 15, ",f" and "zz" give 0.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, Farbtext,
    ::testing::Values(FarbFall{"255, 0, 0", 255, 0, 0}, FarbFall{"153,51,255", 153, 51, 255},
                      FarbFall{"", 0, 0, 0}, FarbFall{"  12 ,34 ,  56  ", 12, 34, 56},
                      FarbFall{"300, 0, 0", 255, 0, 0}, FarbFall{"-5, -0.5, 7", 0, 0, 7},
                      FarbFall{"12.9, 255.9, 0.99", 12, 255, 0}, FarbFall{"1, 2", 0, 0, 0},
                      FarbFall{"1, 2, 3, 4", 0, 0, 0}, FarbFall{"1 2 3", 0, 0, 0},
                      FarbFall{"1,,3", 1, 0, 3}, FarbFall{"1,2,", 1, 2, 0}, FarbFall{"a, b, c", 0, 0, 0},
                      FarbFall{"12px, 7abc, 3", 12, 7, 3}, FarbFall{"&HFF, &h10, &H", 255, 16, 0},
                      FarbFall{"1e2, 2e9, 1e999", 100, 255, 255},
                      FarbFall{"99999999999999999999999, 0, 0", 255, 0, 0},
                      FarbFall{"#ff8000", 255, 128, 0}, FarbFall{"#FF8000", 255, 128, 0},
                      FarbFall{"#abc", 0, 0, 0}, FarbFall{"#ff800000", 0, 0, 0}, FarbFall{"#", 0, 0, 0},
                      FarbFall{" #ff8000", 0, 0, 0}, FarbFall{"#ff8000 ", 0, 0, 0},
                      FarbFall{"#1,2,3", 0, 2, 3}, FarbFall{"#f,8000", 15, 128, 0},
                      FarbFall{"#,f8000", 0, 128, 0}, FarbFall{"#zz80a0", 0, 128, 160},
                      FarbFall{"255;0;0", 0, 0, 0}));

// Text that is no colour gives the default Farbe, and that default is opaque black. This is the
// colour that Beschreibe treats as carrying no colour.
TEST(Farbtext, SchwarzIstDieStandardfarbeDerBereiche)
{
    EXPECT_EQ(ParseColor(QStringLiteral("kein Farbtext")), Farbe{});
    EXPECT_EQ(Farbe{}, (Farbe{0, 0, 0, 255}));
}

} // namespace

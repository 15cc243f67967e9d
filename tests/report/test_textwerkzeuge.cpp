// The help text on the canvas gestures and the markup conversions.
#include "report/Textwerkzeuge.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vantrel;

namespace {

// Minimal text field with only setPlainText. It records the text and counts the calls, so the test
// can check that the help text is set exactly once.
struct Textfeld {
    QString text;
    int gesetzt = 0;
    void setPlainText(const QString& t)
    {
        text = t;
        ++gesetzt;
    }
};

// The field must receive the help text without its tags, in twelve lines. HilfetextSteuerung
// itself keeps the markup: eleven line ends and none at the end, headings as TITEL_1/TITEL_2, and
// each key name as TITEL_3.
TEST(Hilfetext, ZwoelfZeilenOhneTags)
{
    Textfeld feld;
    ZeigeInteraktiveSteuerung(feld);
    EXPECT_EQ(feld.gesetzt, 1);
    const QString erwartet = QStringLiteral(
        "Steuerung:\n"
        "Mausaktionen:\n"
        "  ▪ Linksklick: Knoten auswählen oder Verbindung erstellen\n"
        "  ▪ Rechtsklick: Kontextmenü anzeigen\n"
        "  ▪ Mausrad: Vergrössern (nach oben) oder Verkleinern (nach unten)\n"
        "Maus + Tastenkombinationen:\n"
        "  ▪ Linksklick + Ziehen: Knoten verschieben\n"
        "    - Mit Umschalttaste (Shift): Nur entlang der Z-Achse\n"
        "    - Mit Strg-Taste (Ctrl): Nur entlang der X-Achse\n"
        "Tastenkombinationen:\n"
        "  ▪ Leertaste: Zoom zurücksetzen und Modell zentrieren\n"
        "  ▪ Strg + Mausrad: Schnellere Zoomanpassung");
    EXPECT_EQ(feld.text, erwartet);
    const QString markup = HilfetextSteuerung();
    EXPECT_EQ(markup.count(QLatin1Char('\n')), 11);
    EXPECT_FALSE(markup.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(markup.startsWith(QStringLiteral("[TITEL_1]Steuerung:[/TITEL_1]\n[TITEL_2]Mausaktionen:[/TITEL_2]\n")));
    EXPECT_TRUE(markup.contains(QStringLiteral("\n  ▪ [TITEL_3]Rechtsklick:[/TITEL_3] Kontextmenü anzeigen\n")));
    EXPECT_TRUE(markup.contains(QStringLiteral("\n    - Mit [TITEL_3]Strg-Taste (Ctrl):[/TITEL_3] Nur entlang der X-Achse\n")));
}

// EntferneTextTags removes one tag per pass, in list order. A tag pieced together by a later pass
// survives only if its own pass has already run.
TEST(EntferneTextTags, JederTagInEigenemDurchgangInListenreihenfolge)
{
    // "[TITEL_1]" forms only when "[/TITEL_1]" is removed, after its own turn.
    EXPECT_EQ(EntferneTextTags(QStringLiteral("[TITEL_[/TITEL_1]1]")), QStringLiteral("[TITEL_1]"));
    // "[/TITEL_1]" forms when "[TITEL_1]" is removed, before its own turn.
    EXPECT_EQ(EntferneTextTags(QStringLiteral("[/TITEL_[TITEL_1]1]")), QString());
    // Underline and italic pairs are removed like the headings, leaving only the text between
    // them.
    EXPECT_EQ(EntferneTextTags(QStringLiteral("[UNDERLINE_START]u[/UNDERLINE_END][ITALIC_START]i[/ITALIC_END]")),
              QStringLiteral("ui"));
}

// Colour start tags are removed only in the strict form "digits,digits,digits]", with blanks or
// tabs allowed only after a comma. "¶" becomes a line end and the end tag goes too.
TEST(EntferneTextTags, FarbtagsNachMusterUndZeilenmarken)
{
    EXPECT_EQ(EntferneTextTags(QStringLiteral("x[COLOR_START:255, 0, 0]y[/COLOR_END]¶z\nw")),
              QStringLiteral("xy\nz\nw"));
    EXPECT_EQ(EntferneTextTags(QStringLiteral("[COLOR_START:1,2,3]a[COLOR_START:4,\t5,   6]b")),
              QStringLiteral("ab"));
    // Each of these breaks the strict form: a blank before a number or before "]", a hex colour,
    // or two or four numbers. The whole text must come back unchanged.
    for (const char* bleibt : {"[COLOR_START: 1,2,3]", "[COLOR_START:1 ,2,3]", "[COLOR_START:1,2,3 ]",
                               "[COLOR_START:#ff0000]", "[COLOR_START:1,2]", "[COLOR_START:1,2,3,4]"}) {
        EXPECT_EQ(EntferneTextTags(QString::fromUtf8(bleibt)), QString::fromUtf8(bleibt));
    }
}

// A valid start tag becomes a span whose rgb() holds the colour text exactly as written, spacing
// included. "[/COLOR_END]" becomes "</span>" even with no span open. Other tags are left alone.
TEST(ErsetzeColorTags, SpansMitUnveraendertemFarbtext)
{
    EXPECT_EQ(ErsetzeColorTags(QStringLiteral("a[COLOR_START:255, 0, 0]b[/COLOR_END]c")),
              QStringLiteral("a<span style=\"color:rgb(255, 0, 0)\">b</span>c"));
    EXPECT_EQ(ErsetzeColorTags(QStringLiteral("[COLOR_START:1,2,3]x[/COLOR_END] [COLOR_START:4,5,6]y")),
              QStringLiteral("<span style=\"color:rgb(1,2,3)\">x</span> <span style=\"color:rgb(4,5,6)\">y"));
    EXPECT_EQ(ErsetzeColorTags(QStringLiteral("ohne [TITEL_1]Farbe[/COLOR_END]")),
              QStringLiteral("ohne [TITEL_1]Farbe</span>"));
    // No "]" after a colour tag ends the conversion there.
    EXPECT_EQ(ErsetzeColorTags(QStringLiteral("[COLOR_START:1,2,3]a[/COLOR_END][COLOR_START:9,9,9")),
              QStringLiteral("<span style=\"color:rgb(1,2,3)\">a</span>[COLOR_START:9,9,9"));
    // The input string must not be changed by the conversion; only the returned copy differs.
    const QString original = QStringLiteral("[COLOR_START:1,2,3]");
    ErsetzeColorTags(original);
    EXPECT_EQ(original, QStringLiteral("[COLOR_START:1,2,3]"));
}

// Only three integers from 0 to 255, with blanks allowed only after commas, become a span. Every
// refused colour text stays as a literal start tag while its end tag still turns into "</span>".
// In these cases, text with quotes, angle brackets, extra CSS or non-ASCII digits therefore never
// reaches the style attribute.
TEST(ErsetzeColorTags, NurDreiZahlenBisZweihundertfuenfundfuenfzigWerdenZumSpan)
{
    struct Fall {
        const char* farbe;
        bool span;
    };
    const Fall faelle[] = {
        {"0,0,0", true},
        {"255, 255, 255", true},
        {"12,\t3,   45", true},
        {"256,0,0", false},
        {"0,0,1000", false},
        {"-1,0,0", false},
        {"1.5,0,0", false},
        {" 1,2,3", false},
        {"1 ,2,3", false},
        {"1,2,3 ", false},
        {"1,2", false},
        {"1,2,3,4", false},
        {"#ff0000", false},
        {"", false},
        {"red", false},
        {"\u0661,2,3", false}, // a digit of another script
        {"1,2,3)\"><script>alert(1)</script><span x=\"", false},
        {"1,2,3);background:url(x", false},
    };
    for (const Fall& f : faelle) {
        const QString farbe = QString::fromUtf8(f.farbe);
        SCOPED_TRACE(f.farbe);
        const QString text = QStringLiteral("a[COLOR_START:") + farbe + QStringLiteral("]b[/COLOR_END]");
        const QString ergebnis = ErsetzeColorTags(text);
        if (f.span)
            EXPECT_EQ(ergebnis, QStringLiteral("a<span style=\"color:rgb(") + farbe + QStringLiteral(")\">b</span>"));
        else
            EXPECT_EQ(ergebnis, QStringLiteral("a[COLOR_START:") + farbe + QStringLiteral("]b</span>"));
    }
}

TEST(ErsetzeColorTags, NachEinemUngueltigenTagGehtEsWeiter)
{
    // A refused tag stays; the tags after it, also one starting inside it, are converted.
    EXPECT_EQ(ErsetzeColorTags(QStringLiteral("[COLOR_START:x]a[COLOR_START:1,2,3]b")),
              QStringLiteral("[COLOR_START:x]a<span style=\"color:rgb(1,2,3)\">b"));
    // The first tag has no "]" of its own before the next "[COLOR_START:", so it stays as text and
    // the inner tag is converted.
    EXPECT_EQ(ErsetzeColorTags(QStringLiteral("[COLOR_START:[COLOR_START:4,5,6]c")),
              QStringLiteral("[COLOR_START:<span style=\"color:rgb(4,5,6)\">c"));
    // The first tag is refused for 300. The second has no "]", which ends the conversion, so both
    // remain as written.
    EXPECT_EQ(ErsetzeColorTags(QStringLiteral("[COLOR_START:300,0,0][COLOR_START:7,8,9")),
              QStringLiteral("[COLOR_START:300,0,0][COLOR_START:7,8,9"));
}

} // namespace

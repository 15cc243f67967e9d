// The colour table file "farben.csv", the colour lookup and the darker colour.
#include "drawing/Farbdatei.h"
#include "drawing/Zeichenprimitive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Reads the whole file as raw bytes so tests can compare exact content. A failed open only records
// a non-fatal failure, so the comparison after it still runs and reports the mismatch.
QByteArray Lies(const QString& pfad)
{
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Replaces the file's content. Truncate matters when shorter content follows longer, as the empty
// file after the header-only one. A failing ASSERT here leaves only this helper, not the calling
// test.
void Schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

} // namespace

TEST(Farbdatei, FehlendeDateiWirdMitKopfUndStandardfarbenGeschrieben)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Modell m;
    // The folder is fresh and empty, so loading finds no colour file and has to write the
    // defaults.
    LadeZeichenFarbenAus(m, dir.path());

    // Exact bytes of the written file: a header line, then one line per colour with red, green,
    // blue and a transparency where 0 means opaque, each ending in a single LF.
    const QByteArray erwartet =
        "Name,Red Green Blue Alpha\n"
        "Hintergrund,245 245 235 0\n"
        "Raster,210 200 180 0\n"
        "ZugStab,107 188 200 0\n"
        "DruckStab,255 106 97 0\n"
        "NeutralStab,160 154 150 0\n"
        "KnotenStandard,200 190 185 0\n"
        "KnotenRand,73 68 65 0\n"
        "KnotenAktiv,255 205 0 128\n"
        "KnotenDrehpunkt,180 100 255 100\n"
        "LagerF\xC3\xBCllung,160 154 150 0\n"
        "LagerRand,73 68 65 0\n"
        "RolleF\xC3\xBCllung,255 255 255 0\n"
        "RolleRand,73 68 65 0\n"
        "Pfeil,0 0 0 0\n"
        "Hilfslinie,218 210 205 0\n"
        "Winkelbogen,174 214 241 0\n"
        "ZoomBox,132 125 120 0\n"
        "KnotenUngleichgewicht,247 220 111 0\n"
        "KnotenGleichgewicht,214 239 152 0\n";
    const QByteArray inhalt = Lies(dir.filePath("farben.csv"));
    EXPECT_EQ(inhalt, erwartet);
    // Twenty line ends: the header plus the 19 colours counted below.
    EXPECT_EQ(inhalt.count('\n'), 20);

    ASSERT_TRUE(m.ZeichenFarben.has_value());
    // The header is never read as a colour, so 20 lines give 19 entries.
    EXPECT_EQ(m.ZeichenFarben->eintraege().size(), 19u);
    // Transparency 128 and 100 become Qt alpha 127 and 155.
    EXPECT_EQ(m.ZeichenFarben->hole("KnotenAktiv"), (Farbe{255, 205, 0, 127}));
    EXPECT_EQ(m.ZeichenFarben->hole("KnotenDrehpunkt"), (Farbe{180, 100, 255, 155}));
    // Transparency 0 becomes Qt alpha 255, fully opaque.
    EXPECT_EQ(m.ZeichenFarben->hole("Hintergrund"), (Farbe{245, 245, 235, 255}));
    EXPECT_EQ(m.ZeichenFarben->hole("LagerFüllung"), (Farbe{160, 154, 150, 255}));
}

// A file that already exists is only read and never rewritten with defaults, even when it holds no
// colour.
TEST(Farbdatei, VorhandeneDateiWirdNieUeberschrieben)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("farben.csv");
    Schreibe(pfad, "Name,Red Green Blue Alpha\n");
    Modell m;
    LadeZeichenFarbenAus(m, dir.path());
    // The table is set but empty, so a header-only file counts as loaded and does not fall back to
    // the defaults.
    EXPECT_TRUE(m.ZeichenFarben->empty());
    EXPECT_EQ(Lies(pfad), QByteArray("Name,Red Green Blue Alpha\n"));

    // An empty file gives an empty table too, and the first line is never a colour.
    Schreibe(pfad, "");
    LadeZeichenFarbenAus(m, dir.path());
    EXPECT_TRUE(m.ZeichenFarben->empty());
    // A single colour line is taken as the header, so it yields no entry either.
    Schreibe(pfad, "Raster,1 2 3 0\n");
    LadeZeichenFarbenAus(m, dir.path());
    EXPECT_TRUE(m.ZeichenFarben->empty());
}

// A second load starts from an empty table instead of merging into the first.
TEST(Farbdatei, JederLadevorgangErsetztDieTabelle)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("farben.csv");
    Schreibe(pfad, "Kopf\nA,1 2 3 0\n");
    Modell m;
    LadeZeichenFarbenAus(m, dir.path());
    Schreibe(pfad, "Kopf\nB,4 5 6 0\nB,7 8 9 0\r\n");
    LadeZeichenFarbenAus(m, dir.path());
    EXPECT_FALSE(m.ZeichenFarben->hole("A").has_value());
    // The later line with the same name wins; a CR LF line end is no part of the value.
    EXPECT_EQ(m.ZeichenFarben->hole("B"), (Farbe{7, 8, 9, 255}));
}

// When the folder cannot be created, the defaults still go into the model and only the file is
// missing.
TEST(Farbdatei, OhneSchreibrechtBleibenDieStandardfarbenImSpeicher)
{
    Modell m;
    LadeZeichenFarbenAus(m, QStringLiteral("/nonexistent-vantrel-folder/sub"));
    ASSERT_TRUE(m.ZeichenFarben.has_value());
    EXPECT_EQ(m.ZeichenFarben->eintraege().size(), 19u);
    EXPECT_EQ(m.ZeichenFarben->hole("ZugStab"), (Farbe{107, 188, 200, 255}));
    EXPECT_FALSE(QFile::exists("/nonexistent-vantrel-folder/sub/farben.csv"));
}

// One row: the input line, whether it should parse, and the expected name and colour, which are
// checked only for valid rows.
struct ZeilenFall {
    const char* zeile;
    bool gueltig;
    const char* name;
    Farbe farbe;
};

class Farbzeile : public ::testing::TestWithParam<ZeilenFall> {};

TEST_P(Farbzeile, WirdGelesen)
{
    const ZeilenFall& f = GetParam();
    // Gives no value for a skipped line, otherwise a pair of name and colour.
    const auto ergebnis = LeseFarbzeile(QString::fromUtf8(f.zeile));
    ASSERT_EQ(ergebnis.has_value(), f.gueltig) << f.zeile;
    if (f.gueltig) {
        EXPECT_EQ(ergebnis->first, QString::fromUtf8(f.name));
        EXPECT_EQ(ergebnis->second, f.farbe) << f.zeile;
    }
}

// In valid rows the fourth value is a transparency, clamped and turned into alpha as 255 minus it:
// 4 gives 251, 999 clamps to 255 and gives 0, and a missing fourth value gives 255.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Farbzeile,
    ::testing::Values(
        ZeilenFall{"Hintergrund,245 245 235 0", true, "Hintergrund", {245, 245, 235, 255}},
        // fractions are truncated toward zero
        ZeilenFall{"Raster,210.9 200.5 180.1 0", true, "Raster", {210, 200, 180, 255}},
        // blanks around the name and the values
        ZeilenFall{" Hintergrund , 1 2 3 4", true, "Hintergrund", {1, 2, 3, 251}},
        // runs of blanks separate like one blank
        ZeilenFall{"Raster,10  20   30 0", true, "Raster", {10, 20, 30, 255}},
        // three values: opaque
        ZeilenFall{"Raster,10 20 30", true, "Raster", {10, 20, 30, 255}},
        // channels outside 0..255 are clamped
        ZeilenFall{"Raster,300 -5 128 999", true, "Raster", {255, 0, 128, 0}},
        ZeilenFall{"Raster,1 2 3 255", true, "Raster", {1, 2, 3, 0}},
        // what follows a second comma is ignored
        ZeilenFall{"Raster,1 2 3 0,Kommentar", true, "Raster", {1, 2, 3, 255}},
        // not a number reads as 0
        ZeilenFall{"Raster,abc 2 3 0", true, "Raster", {0, 2, 3, 255}},
        // skipped: two values, no comma, empty line
        ZeilenFall{"Raster,1 2", false, "", {}},
        ZeilenFall{"Raster 1 2 3 0", false, "", {}},
        ZeilenFall{"", false, "", {}}));

// HoleFarbe returns the table entry for a name, or the given default when there is no table or no
// entry of that name.
TEST(Farbe, NachschlagenMitStandard)
{
    Modell m;
    const Farbe standard{1, 2, 3, 4};
    // No table loaded yet: the default.
    EXPECT_EQ(HoleFarbe(m, "Raster", standard), standard);
    m.ZeichenFarben = Farbtabelle{};
    m.ZeichenFarben->setze("Raster", Farbe{173, 216, 230, 205});
    EXPECT_EQ(HoleFarbe(m, "Raster", standard), (Farbe{173, 216, 230, 205}));
    // A loaded table without this name still yields the default.
    EXPECT_EQ(HoleFarbe(m, "Hintergrund", standard), standard);
}

// Each channel is scaled by one minus the factor and cut to a whole number. The result is opaque
// whatever alpha or transparency went in.
TEST(Farbe, DunklereFarbe)
{
    // (180, 100, 255, transparency 100) with 0.3: 180 x 0.7 falls just below 126.
    EXPECT_EQ(ZeichneDunklereFarbe(FarbeRGBT(180, 100, 255, 100), 0.3), (Farbe{125, 70, 178, 255}));
    // 210 x 0.5 = 105, 200 x 0.5 = 100, 180 x 0.5 = 90.
    EXPECT_EQ(ZeichneDunklereFarbe(FarbeRGBT(210, 200, 180, 0), 0.5), (Farbe{105, 100, 90, 255}));
    // 173 x 0.5 = 86.5 becomes 86, 230 x 0.5 = 115, and the transparency 50 is dropped.
    EXPECT_EQ(ZeichneDunklereFarbe(FarbeRGBT(173, 216, 230, 50), 0.5), (Farbe{86, 108, 115, 255}));
    EXPECT_EQ(ZeichneDunklereFarbe(FarbeRGBT(214, 239, 152, 0), 0.3), (Farbe{149, 167, 106, 255}));
    // 255 x 0.7 = 178.5 becomes 178 and 205 x 0.7 = 143.5 becomes 143.
    EXPECT_EQ(ZeichneDunklereFarbe(FarbeRGBT(255, 205, 0, 128), 0.3), (Farbe{178, 143, 0, 255}));
    // Factor 0 keeps the channels but still forces alpha to 255; factor 1 on the next line gives
    // black.
    EXPECT_EQ(ZeichneDunklereFarbe(Farbe{10, 20, 30, 40}, 0.0), (Farbe{10, 20, 30, 255}));
    EXPECT_EQ(ZeichneDunklereFarbe(Farbe{10, 20, 30, 40}, 1.0), (Farbe{0, 0, 0, 255}));
}

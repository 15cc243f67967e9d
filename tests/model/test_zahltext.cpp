/*
 * Checks FormatiereMitDezimalstellen, which rounds a number to the given places and writes it with
 * an apostrophe between groups of three digits, a point as decimal mark, trailing zeros dropped
 * and at least one fractional digit. Worked cases, a locale test and NaN and infinity checks fix
 * the exact text. Referenz rebuilds the same text from Qt's fixed-point output, so a table, 60000
 * seeded random draws and hand-picked edge values can be compared against it. A last test covers
 * EntferneUnerlaubteZeichen.
 */
#include "model/Modell.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <ios>
#include <limits>
#include <random>

using namespace vantrel;

namespace {

// One worked case: the value, the requested decimal places (negative counts included) and the
// exact expected text.
struct Zahlfall {
    double wert;
    std::int64_t stellen;
    const char* text;
};

// Traced examples: 2.6 at 0 places rounds to 3 and, with no fraction left, gets ".0". -0.004 at 2
// places rounds to zero yet keeps its minus because the value is below zero, while -0.0 is not
// below zero and gets none. 999.996 rounds up across a group to 1'000.0. Place counts of -1 and -7
// act as 0.
const Zahlfall zahlfaelle[] = {
    {1234.5, 2, "1'234.5"},
    {2.6, 0, "3.0"},
    {2.4, 0, "2.0"},
    {-0.004, 2, "-0.0"},
    {1000000, 3, "1'000'000.0"},
    {0, 2, "0.0"},
    {-0.0, 2, "0.0"},
    {-1234.567, 2, "-1'234.57"},
    {-1234.5, 1, "-1'234.5"},
    {999.996, 2, "1'000.0"},
    {12.3, 3, "12.3"},
    {2, 2, "2.0"},
    {1.5, 3, "1.5"},
    {999, 2, "999.0"},
    {1000, 0, "1'000.0"},
    {123456, 5, "123'456.0"},
    {1234567.891, 2, "1'234'567.89"},
    {-12, 2, "-12.0"},
    {-123, 2, "-123.0"},
    {0.125, 14, "0.125"},
    {1234.5678, -1, "1'235.0"},
    {1234.5678, -7, "1'235.0"},
};

} // namespace

TEST(Zahltext, WorkedExamples)
{
    for (const Zahlfall& f : zahlfaelle) {
        // Names the failing value and place count, since one loop covers every case.
        SCOPED_TRACE(testing::Message() << f.wert << " / " << f.stellen);
        EXPECT_EQ(FormatiereMitDezimalstellen(f.wert, f.stellen), QString::fromUtf8(f.text));
    }
}

TEST(Zahltext, LocaleDoesNotChangeTheDecimalMark)
{
    const QLocale vorher;
    // German writes a comma as decimal mark and a point between groups, but the text must still
    // use point and apostrophe. The old default is restored afterwards, and a failed EXPECT_EQ
    // does not skip that because it does not return.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatiereMitDezimalstellen(1234.56, 2), QStringLiteral("1'234.56"));
    QLocale::setDefault(vorher);
}

TEST(Zahltext, NotANumberHasNoSignAndInfinityDoesNotCrash)
{
    const QString nan = FormatiereMitDezimalstellen(std::numeric_limits<double>::quiet_NaN(), 2);
    // NaN must carry no minus sign; for infinity only a non-empty text and, when negative, a
    // leading minus are required.
    EXPECT_FALSE(nan.startsWith(QLatin1Char('-')));
    EXPECT_FALSE(FormatiereMitDezimalstellen(std::numeric_limits<double>::infinity(), 2).isEmpty());
    EXPECT_TRUE(FormatiereMitDezimalstellen(-std::numeric_limits<double>::infinity(), 2).startsWith(QLatin1Char('-')));
}

namespace {

// The number text as first written (Qt's fixed-point text, trimmed and
// grouped by string operations): the reference for the faster version.
QString Referenz(double wert, std::int64_t dezimalstellen)
{
    if (std::isnan(wert))
        return QStringLiteral("NaN");
    if (std::isinf(wert))
        return wert < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");

    // Negative place counts become 0 and counts above 17 are cut to 17.
    const int d = dezimalstellen < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(dezimalstellen, 17));
    // The magnitude is formatted and the sign added at the end, so a value that rounds to zero,
    // like -0.004 at 2 places giving 0.00, still reads -0.0.
    QString gerundet = QString::number(std::fabs(wert), 'f', d);
    QString ganz = gerundet;
    QString bruch;
    const qsizetype punkt = gerundet.indexOf(QLatin1Char('.'));
    if (punkt >= 0) {
        ganz = gerundet.left(punkt);
        bruch = gerundet.mid(punkt + 1);
        // Trailing zeros go: 1.500 becomes 1.5, and 3.000 leaves an empty fraction, which the next
        // line turns into ".0".
        while (bruch.endsWith(QLatin1Char('0')))
            bruch.chop(1);
    }
    const QString bruchTeil = bruch.isEmpty() ? QStringLiteral(".0") : QStringLiteral(".") + bruch;

    QString gruppiert;
    int zaehler = 0;
    // Walks the integer digits from the right and puts an apostrophe after every third one unless
    // it was the first digit: 1234567 becomes 1'234'567, while 999 gets no separator because i is
    // 0 at its third digit.
    for (qsizetype i = ganz.size() - 1; i >= 0; --i) {
        gruppiert.prepend(ganz.at(i));
        ++zaehler;
        if (zaehler == 3 && i > 0) {
            gruppiert.prepend(QLatin1Char('\''));
            zaehler = 0;
        }
    }
    const QString vorzeichen = wert < 0 ? QStringLiteral("-") : QString();
    return vorzeichen + gruppiert + bruchTeil;
}

void VergleicheMitReferenz(double wert, std::int64_t stellen, int& fehler)
{
    const QString ist = FormatiereMitDezimalstellen(wert, stellen);
    const QString soll = Referenz(wert, stellen);
    // Every mismatch is counted, but only the first 20 are reported, with the value also in
    // hexfloat so its exact bits can be reproduced.
    if (ist != soll && ++fehler <= 20)
        ADD_FAILURE() << std::hexfloat << wert << std::defaultfloat << " (" << wert << ") / " << stellen << ": "
                      << ist.toStdString() << " != " << soll.toStdString();
}

} // namespace

TEST(Zahltext, TabelleWieReferenz)
{
    int fehler = 0;
    for (const Zahlfall& f : zahlfaelle)
        VergleicheMitReferenz(f.wert, f.stellen, fehler);
    EXPECT_EQ(fehler, 0);
}

TEST(Zahltext, ZufallszahlenWieReferenz)
{
    // A fixed seed keeps the draws the same on every run.
    std::mt19937_64 zufall(20261217);
    std::uniform_real_distribution<double> hochzahl(-9.0, 19.0);
    // From -2 to 20, so negative counts and counts past the clamp at 17 are drawn too.
    std::uniform_int_distribution<int> stellen(-2, 20);
    std::uniform_int_distribution<std::int64_t> ganz(-2'000'000, 2'000'000);
    std::uniform_int_distribution<int> zweierpotenz(0, 12);
    std::uniform_int_distribution<std::uint64_t> bits;
    int fehler = 0;
    for (int i = 0; i < 60000; ++i) {
        const int d = stellen(zufall);
        // Any magnitude, either sign.
        const double betrag = std::pow(10.0, hochzahl(zufall));
        VergleicheMitReferenz(i % 2 ? betrag : -betrag, d, fehler);
        // Exact binary fractions: many of them lie exactly halfway.
        VergleicheMitReferenz(std::ldexp(static_cast<double>(ganz(zufall)), -zweierpotenz(zufall)), d, fehler);
        // Decimal halves at the rounding digit and their neighbours.
        const int dd = std::clamp(d, 0, 17);
        // Halfway at dd places, e.g. 12 with dd 2 gives 0.125; most such values are not exact in
        // binary, so the adjacent doubles checked next cover both sides of the rounding boundary.
        const double halb = (static_cast<double>(ganz(zufall)) + 0.5) / std::pow(10.0, dd);
        VergleicheMitReferenz(halb, d, fehler);
        VergleicheMitReferenz(std::nextafter(halb, 0.0), d, fehler);
        VergleicheMitReferenz(std::nextafter(halb, 1e300), d, fehler);
        // Values the calculation writes: sums of a few products of
        // trigonometric values and loads.
        VergleicheMitReferenz(std::cos(i * 0.001) * ganz(zufall) / 7.0 + std::sin(i * 0.37), d, fehler);
        // Arbitrary bit patterns (NaN and infinity included).
        if (i % 8 == 0)
            VergleicheMitReferenz(std::bit_cast<double>(bits(zufall)), d, fehler);
    }
    // Rounding up across a group of three, and around the fast path's limit.
    for (double w : {999.995, 999.9949999, 999'999.9999, 99'999'999.99999, 9.9999999999999999e14, 999'999'999'999'999.0,
                     1e15, 1e15 - 0.25, 1e15 + 2, 1.5e16, 1e17, 1e20, 1e300, 5e-324, 2.2250738585072014e-308, -0.0,
                     0.5, 1.5, 2.5, 0.125, 0.0625, 1e-18, 4.9e-18})
        for (int d = -1; d <= 19; ++d) {
            // Each edge value is tried at places -1 to 19 and with both signs; negating -0.0 gives
            // +0.0.
            VergleicheMitReferenz(w, d, fehler);
            VergleicheMitReferenz(-w, d, fehler);
        }
    EXPECT_EQ(fehler, 0);
}

// Per the cases, letters outside ASCII such as ä, Ö and ß are removed along with whitespace,
// punctuation, subscript digits and an emoji, whose two halves both go.
TEST(Namensreinigung, KeepsOnlyLettersDigitsAndUnderscore)
{
    const struct {
        const char* ein;
        const char* aus;
    } faelle[] = {
        {"Stab 1-a", "Stab1a"},
        {"Knoten_ä2", "Knoten_2"},
        {"   ", ""},
        {"", ""},
        {"abc_XYZ_09", "abc_XYZ_09"},
        {"Größe\n\tÜ!ß", "Gre"},
        {"F₁ (kN)", "FkN"},
        {"a😀b", "ab"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ein);
        EXPECT_EQ(EntferneUnerlaubteZeichen(QString::fromUtf8(f.ein)), QString::fromUtf8(f.aus));
    }
}

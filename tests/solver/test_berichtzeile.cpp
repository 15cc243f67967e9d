// The pieces of a report line: numbers appended in place give the same text
// as FormatiereMitDezimalstellen, and a line is the same as SchreibeZeile's.
#include "solver/Berichtzeile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <ios>
#include <limits>
#include <optional>
#include <random>

using namespace vantrel;

namespace {

// Appends to "x" so that a result replacing the text instead of appending to it fails. Every
// mismatch is counted, but only the first 20 are reported; hexfloat shows the exact bits of the
// value.
void Vergleiche(double wert, std::int64_t stellen, int& fehler)
{
    QString ist = QStringLiteral("x");
    Anfuegen(ist, Zahlwert{wert, stellen});
    const QString soll = QStringLiteral("x") + FormatiereMitDezimalstellen(wert, stellen);
    if (ist != soll && ++fehler <= 20)
        ADD_FAILURE() << std::hexfloat << wert << std::defaultfloat << " (" << wert << ") / " << stellen << ": "
                      << ist.toStdString() << " != " << soll.toStdString();
}

} // namespace

TEST(Berichtzeile, ZahlWieZahltext)
{
    // A fixed seed (4711) makes every run test the same values.
    std::mt19937_64 zufall(4711);
    std::uniform_real_distribution<double> hochzahl(-9.0, 17.0);
    // Decimal counts from -2 to 20 include negative and very large counts.
    std::uniform_int_distribution<int> stellen(-2, 20);
    std::uniform_int_distribution<std::int64_t> ganz(-2'000'000, 2'000'000);
    std::uniform_int_distribution<int> zweierpotenz(0, 12);
    std::uniform_int_distribution<std::uint64_t> bits;
    int fehler = 0;
    for (int i = 0; i < 40000; ++i) {
        const int d = stellen(zufall);
        // Magnitudes range from 10^-9 to 10^17, with the sign alternating by i.
        const double betrag = std::pow(10.0, hochzahl(zufall));
        Vergleiche(i % 2 ? betrag : -betrag, d, fehler);
        // Binary fractions that are exact in a double, e.g. 3 · 2^-2 = 0.75.
        Vergleiche(std::ldexp(static_cast<double>(ganz(zufall)), -zweierpotenz(zufall)), d, fehler);
        // The count is clamped to 0..17 for the divisor below, since stellen can be -2..20.
        const int dd = std::clamp(d, 0, 17);
        // Values near a rounding tie at dd decimals, e.g. dd = 2 and 1234 give (1234 + 0.5) / 100
        // = 12.345; the next two lines test the doubles one step either side.
        const double halb = (static_cast<double>(ganz(zufall)) + 0.5) / std::pow(10.0, dd);
        Vergleiche(halb, d, fehler);
        Vergleiche(std::nextafter(halb, 0.0), d, fehler);
        Vergleiche(std::nextafter(halb, 1e300), d, fehler);
        Vergleiche(std::cos(i * 0.001) * ganz(zufall) / 7.0, d, fehler);
        if (i % 8 == 0)
            Vergleiche(std::bit_cast<double>(bits(zufall)), d, fehler);
    }
    for (double w : {0.0, -0.0, 0.5, 2.5, 999.995, 999'999.9999, 1e15, 1e15 - 0.25, 1e20, 5e-324,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()})
        for (int d = -1; d <= 19; ++d) {
            Vergleiche(w, d, fehler);
            // -w is also checked for NaN and for 0.0, giving -0.0.
            Vergleiche(-w, d, fehler);
        }
    EXPECT_EQ(fehler, 0);
}

TEST(Berichtzeile, ZeileWieSchreibeZeile)
{
    QString soll;
    SchreibeZeile(soll, 40, QStringLiteral("▪ Fx: ") + FormatiereMitDezimalstellen(-1234.5678, 2) + QStringLiteral(" kN "),
                  QStringLiteral("←"));
    SchreibeZeile(soll, 0, QStringLiteral("ohne"));
    QString ist;
    // Indent 40 gives 40 spaces; -1234.5678 with 2 decimals prints as -1'234.57, and each line
    // ends with \n.
    Zeile(ist, 40, u"▪ Fx: ", Zahlwert{-1234.5678, 2}, u" kN ", QStringLiteral("←"));
    Zeile(ist, 0, QStringLiteral("ohne"));
    EXPECT_EQ(ist, soll);
    EXPECT_EQ(ist, QString(40, QLatin1Char(' ')) + QStringLiteral("▪ Fx: -1'234.57 kN ←\nohne\n"));
}

TEST(Berichtzeile, NamenWieImModell)
{
    Modell m;
    // The ids include 0, negatives and values beyond 32 bits, e.g. 4·10^12.
    const Id ids[] = {0, 1, 8, 9, 10, 99, 1234, 999'999, 123'456'788, -1, -2, -12'346, 4'000'000'000'000};
    // The names are: none, empty, blank, padded with spaces, and containing a tab.
    const std::optional<QString> namen[] = {std::nullopt, QString(), QStringLiteral("  "), QStringLiteral(" Gurt "),
                                           QStringLiteral("Ä\tB")};
    // Both numbering styles, since Bestimmtheit's test shows node names changing to III under
    // isRömisch.
    for (bool römisch : {false, true}) {
        m.isRömisch = römisch;
        for (Id id : ids)
            for (const auto& name : namen) {
                SCOPED_TRACE(testing::Message() << id << " " << römisch << " " << name.value_or(QStringLiteral("-")).toStdString());
                Stab s;
                s.name = name;
                QString ist;
                Anfuegen(ist, StabNameTeil(m, s, id));
                EXPECT_EQ(ist, m.HoleStabName(s, id));
                Knoten k;
                k.name = name;
                ist.clear();
                Anfuegen(ist, KnotenNameTeil(m, &k, id));
                EXPECT_EQ(ist, m.HoleKnotenName(&k, id));
                ist.clear();
                // A null node pointer must also match HoleKnotenName.
                Anfuegen(ist, KnotenNameTeil(m, nullptr, id));
                EXPECT_EQ(ist, m.HoleKnotenName(nullptr, id));
            }
    }
}

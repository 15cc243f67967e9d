#include "model/Modell.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantrel;

namespace {

struct Zahlfall {
    double wert;
    std::int64_t stellen;
    const char* text;
};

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
        SCOPED_TRACE(testing::Message() << f.wert << " / " << f.stellen);
        EXPECT_EQ(FormatiereMitDezimalstellen(f.wert, f.stellen), QString::fromUtf8(f.text));
    }
}

TEST(Zahltext, LocaleDoesNotChangeTheDecimalMark)
{
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatiereMitDezimalstellen(1234.56, 2), QStringLiteral("1'234.56"));
    QLocale::setDefault(vorher);
}

TEST(Zahltext, NotANumberHasNoSignAndInfinityDoesNotCrash)
{
    const QString nan = FormatiereMitDezimalstellen(std::numeric_limits<double>::quiet_NaN(), 2);
    EXPECT_FALSE(nan.startsWith(QLatin1Char('-')));
    EXPECT_FALSE(FormatiereMitDezimalstellen(std::numeric_limits<double>::infinity(), 2).isEmpty());
    EXPECT_TRUE(FormatiereMitDezimalstellen(-std::numeric_limits<double>::infinity(), 2).startsWith(QLatin1Char('-')));
}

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

// The memory of the report text: a large replaced report lends its memory to
// the next one, but never while another text still holds it.
#include "solver/Berichtspuffer.h"

#include <gtest/gtest.h>

#include <utility>

using namespace vantrel;

namespace {

constexpr qsizetype Gross = qsizetype{5} << 20;

} // namespace

TEST(Berichtspuffer, LeerMitPlatz)
{
    QString t = QStringLiteral("alter Bericht");
    BereiteBerichtVor(t, 1000);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_GE(t.capacity(), 1000);
    BereiteBerichtVor(t, Gross);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_GE(t.capacity(), Gross);
}

TEST(Berichtspuffer, GrosserBerichtLeihtSeinenSpeicher)
{
    QString alt(Gross, QLatin1Char('a'));
    const QChar* speicher = alt.constData();
    GibBerichtZurueck(std::move(alt));
    QString neu;
    BereiteBerichtVor(neu, Gross);
    EXPECT_TRUE(neu.isEmpty());
    EXPECT_EQ(neu.constData(), speicher);
    neu.append(QStringLiteral("neu"));
    EXPECT_EQ(neu, QStringLiteral("neu"));
}

TEST(Berichtspuffer, GeteilterTextBleibtUnberuehrt)
{
    QString alt(Gross, QLatin1Char('a'));
    const QString kopie = alt; // e.g. the report view still holds it
    GibBerichtZurueck(std::move(alt));
    QString neu;
    BereiteBerichtVor(neu, Gross);
    EXPECT_NE(neu.constData(), kopie.constData());
    neu.fill(QLatin1Char('b'), Gross);
    EXPECT_EQ(kopie, QString(Gross, QLatin1Char('a')));
}

TEST(Berichtspuffer, RaumImRaum)
{
    // A run inside a run empties the same text: the outer room's helper has
    // stopped by then, and both rooms leave a usable text.
    QString t;
    {
        const Berichtsraum aussen(t, Gross);
        t.append(QStringLiteral("aussen"));
        {
            const Berichtsraum innen(t, Gross);
            EXPECT_TRUE(t.isEmpty());
            EXPECT_GE(t.capacity(), Gross);
            t.fill(QLatin1Char('i'), Gross);
        }
        EXPECT_EQ(t.size(), Gross);
    }
    const Berichtsraum danach(t, 100);
    EXPECT_TRUE(t.isEmpty());
}

// The room of the report text: empty, with the asked-for capacity.
#include "solver/Berichtspuffer.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(Berichtspuffer, LeerMitPlatz)
{
    constexpr qsizetype Gross = qsizetype{5} << 20;
    QString t = QStringLiteral("alter Bericht");
    // geteilt shares t's text; the check below requires it to keep that text after t is prepared.
    const QString geteilt = t;
    BereiteBerichtVor(t, 1000);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_GE(t.capacity(), 1000);
    EXPECT_EQ(geteilt, QStringLiteral("alter Bericht"));
    BereiteBerichtVor(t, Gross);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_GE(t.capacity(), Gross);
    // Filling 5·2^20 = 5242880 characters must work within the reserved room.
    t.fill(QLatin1Char('b'), Gross);
    EXPECT_EQ(t.size(), Gross);
}

/*
 * Tests the naming helpers. Tiefgestellt and RömischeZahl turn integers into subscript digits and
 * Roman numerals, and ZuRömischerZahl picks decimal or Roman by the isRömisch option.
 * HoleKnotenName, HoleStabName and HoleKraftName return a given name. When the name is missing or
 * blank, they build a fallback from an id plus one; members and loads get an S or F prefix with
 * subscript digits. HoleKraftID and HoleStabID map a displayed name back to a load position or
 * member id at one node. They ignore case and return −1 when nothing matches.
 */
#include "ModellHilfen.h"

using namespace vantrel;
using vantrel::test::ModellTest;

TEST(Tiefgestellt, SubscriptDigits)
{
    const struct {
        std::int64_t n;
        const char* text;
    } faelle[] = {{0, "₀"}, {1, "₁"}, {11, "₁₁"}, {105, "₁₀₅"}, {9876543210, "₉₈₇₆₅₄₃₂₁₀"}};
    for (const auto& f : faelle)
        EXPECT_EQ(Tiefgestellt(f.n), QString::fromUtf8(f.text)) << f.n;
}

TEST(RoemischeZahl, Numerals)
{
    const struct {
        std::int64_t n;
        const char* text;
    } faelle[] = {
        {1, "I"},     {4, "IV"},     {9, "IX"},       {14, "XIV"},      {40, "XL"},
        {49, "XLIX"}, {99, "XCIX"}, {444, "CDXLIV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"},
        {5000, "MMMMM"}, {0, ""},   {-3, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(RömischeZahl(f.n), QString::fromUtf8(f.text)) << f.n;
}

TEST_F(ModellTest, NodeNumberFollowsTheRomanOption)
{
    EXPECT_EQ(m.ZuRömischerZahl(4), QStringLiteral("4"));
    // With the option off, numbers print in plain decimal, including 0 and negatives. With it on,
    // 0 and −3 give an empty string, as in RömischeZahl.
    EXPECT_EQ(m.ZuRömischerZahl(0), QStringLiteral("0"));
    EXPECT_EQ(m.ZuRömischerZahl(-3), QStringLiteral("-3"));
    EXPECT_EQ(m.ZuRömischerZahl(12345), QStringLiteral("12345"));
    m.isRömisch = true;
    EXPECT_EQ(m.ZuRömischerZahl(4), QStringLiteral("IV"));
    EXPECT_EQ(m.ZuRömischerZahl(0), QString());
    EXPECT_EQ(m.ZuRömischerZahl(-3), QString());
}

TEST_F(ModellTest, UnnamedNodesShowIdPlusOne)
{
    Knoten k;
    const struct {
        Id id;
        const char* dezimal;
        const char* roemisch;
    } faelle[] = {{0, "1", "I"}, {3, "4", "IV"}, {8, "9", "IX"}, {13, "14", "XIV"}, {39, "40", "XL"}, {48, "49", "XLIX"}};
    for (const auto& f : faelle) {
        m.isRömisch = false;
        EXPECT_EQ(m.HoleKnotenName(&k, f.id), QString::fromUtf8(f.dezimal));
        // A null node pointer is accepted and gives the same fallback as an unnamed node.
        EXPECT_EQ(m.HoleKnotenName(nullptr, f.id), QString::fromUtf8(f.dezimal));
        m.isRömisch = true;
        EXPECT_EQ(m.HoleKnotenName(&k, f.id), QString::fromUtf8(f.roemisch));
    }
}

TEST_F(ModellTest, NamesTrimmedForNodesOnlyAndBlankNamesCountAsNone)
{
    Knoten k;
    Stab s;
    Kraft f;
    f.id = 4;

    k.name = QStringLiteral("  Auflager A ");
    s.name = QStringLiteral("  Auflager A ");
    f.name = QStringLiteral("  Auflager A ");
    // Only node names are trimmed; member and load names come back with their spaces.
    EXPECT_EQ(m.HoleKnotenName(&k, 4), QStringLiteral("Auflager A"));
    EXPECT_EQ(m.HoleStabName(s, 4), QStringLiteral("  Auflager A "));
    EXPECT_EQ(m.HoleKraftName(f, 9), QStringLiteral("  Auflager A "));

    k.name = QStringLiteral("   ");
    s.name = QStringLiteral("   ");
    f.name = QStringLiteral("   ");
    EXPECT_EQ(m.HoleKnotenName(&k, 4), QStringLiteral("5"));
    EXPECT_EQ(m.HoleStabName(s, 4), QStringLiteral("S₅"));
    EXPECT_EQ(m.HoleKraftName(f, 9), QStringLiteral("F₅"));
    m.isRömisch = true;
    EXPECT_EQ(m.HoleKnotenName(&k, 4), QStringLiteral("V"));
    // Member and load fallbacks stay decimal subscripts even with the Roman option on.
    EXPECT_EQ(m.HoleStabName(s, 4), QStringLiteral("S₅"));
    EXPECT_EQ(m.HoleKraftName(f, 9), QStringLiteral("F₅"));
}

TEST_F(ModellTest, MemberAndForceFallbacks)
{
    Stab s;
    EXPECT_EQ(m.HoleStabName(s, 0), QStringLiteral("S₁"));
    EXPECT_EQ(m.HoleStabName(s, 10), QStringLiteral("S₁₁"));

    Kraft f;
    f.id = 11;
    // A set load id gives that id plus one and ignores the second argument, so 11 gives F₁₂, and
    // −1 gives F₀. Without an id, the second argument is used as is, without adding one.
    EXPECT_EQ(m.HoleKraftName(f, 3), QStringLiteral("F₁₂"));
    f.id = -1;
    EXPECT_EQ(m.HoleKraftName(f, 3), QStringLiteral("F₀"));
    f.id.reset();
    EXPECT_EQ(m.HoleKraftName(f, 3), QStringLiteral("F₃"));
    EXPECT_EQ(m.HoleKraftName(f, 0), QStringLiteral("F₀"));
}

TEST_F(ModellTest, ReverseLookupsOfLoadsAndMembersAtANode)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    knoten(2, 0, 40);
    stab(0, 0, 1);
    stab(1, 2, 0);
    stab(2, 1, 2);
    m.beams->at(1).name = QStringLiteral("Diagonale");
    last(0, 5);
    last(0, 7);
    m.node->at(0).forces[1].name = QStringLiteral("Wind");

    // F₆ is load id 5, the first load in node 0's list, so it maps to position 0. "wind" matches
    // the name Wind regardless of case and gives position 1.
    EXPECT_EQ(m.HoleKraftID(QStringLiteral("F₆"), 0), 0);
    EXPECT_EQ(m.HoleKraftID(QStringLiteral("wind"), 0), 1);
    EXPECT_EQ(m.HoleKraftID(QStringLiteral("F₈"), 0), -1);
    EXPECT_EQ(m.HoleKraftID(QStringLiteral("F₆"), 1), -1);
    EXPECT_EQ(m.HoleKraftID(QStringLiteral("F₆"), 42), -1);

    // Lowercase s₁ still matches member 0's fallback name S₁.
    EXPECT_EQ(m.HoleStabID(QStringLiteral("s₁"), 0), 0);
    EXPECT_EQ(m.HoleStabID(QStringLiteral("DIAGONALE"), 0), 1);
    EXPECT_EQ(m.HoleStabID(QStringLiteral("S₃"), 0), -1); // not attached to node 0
    EXPECT_EQ(m.HoleStabID(QStringLiteral("S₃"), 1), 2);
    EXPECT_EQ(m.HoleStabID(QStringLiteral("S₁"), 42), -1);
}

TEST_F(ModellTest, AbsurdRomanNumberDoesNotStall)
{
    m.isRömisch = true;
    // The largest int64 must give a short, non-empty text, so ZuRömischerZahl does not write one M
    // per thousand the way RömischeZahl(5000) does.
    const QString text = m.ZuRömischerZahl(std::numeric_limits<std::int64_t>::max());
    EXPECT_LT(text.size(), 100);
    EXPECT_FALSE(text.isEmpty());
}

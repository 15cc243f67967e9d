// Report steps 1 and 2: the determinacy block and the three zero-force rules.
#include "solver/Bestimmtheit.h"

#include "FakeOberflaeche.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace vantrel;

namespace {

// A truss built straight into the tables (world units), then rebuilt.
struct Bau {
    test::FakeOberflaeche ui;
    Modell m{&ui};

    // The report is emptied so that each test sees only what the call under test writes.
    Bau()
    {
        m.node = KnotenTabelle{};
        m.beams = StabTabelle{};
        m.Ausgabestring.clear();
    }
    // Ids are given explicitly and coordinates are already in world units, unlike the golden
    // test's metre-based builder.
    void k(Id id, double x, double z, const char* lager = "")
    {
        Knoten kn;
        kn.x = x;
        kn.z = z;
        kn.support = QString::fromUtf8(lager);
        m.node->insert(id, kn);
    }
    void s(Id id, Id a, Id b)
    {
        Stab st;
        st.node1 = a;
        st.node2 = b;
        m.beams->insert(id, st);
    }
    // The load id defaults to 0 and, being optional, can also be left empty.
    void last(Id knoten, double betrag, double winkel, std::optional<Id> kraftId = 0)
    {
        Kraft f;
        f.id = kraftId;
        f.magnitude = betrag;
        f.angle = winkel;
        m.node->at(knoten).forces.push_back(f);
    }
    // Tests call this once the table is built, before checking.
    void fertig() { m.AktualisierenAlleElemente(); }
    // A member whose mark was never set counts as not zero-force.
    bool null(Id stab) const { return m.beams->at(stab).isNullBeam.value_or(false); }
};

QStringList Zeilen(const QString& text)
{
    // A text ending in \n yields an empty last element.
    return text.split(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------
// Step 1

TEST(Bestimmtheit, StatischBestimmtGanzerBlock)
{
    // A triangle: 3 members on 3 nodes, and 2·3-3 = 3.
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 80, 0, "loslager_unten");
    b.k(2, 40, -40);
    b.s(0, 0, 1);
    b.s(1, 1, 2);
    b.s(2, 2, 0);
    b.fertig();

    const QString erwartet = QStringLiteral(
        "┌── [TITEL_1]Schritt 1: Statische Bestimmtheit des Fachwerks[/TITEL_1]\n"
        "        Die Gleichung für die statische Bestimmtheit eines **ebenen Fachwerks mit zwei Auflagern** lautet:\n"
        "        [TITEL_3]s = 2k - 3[/TITEL_3]\n"
        "          ▪ s = Anzahl der Stäbe\n"
        "          ▪ k = Anzahl der Knoten\n"
        "          ▪ 2k: Zwei Gleichgewichtsbedingungen pro Knoten (∑Fx, ∑Fz)\n"
        "          ▪ −3: Anzahl der Auflagerreaktionen (∑Fx, ∑Fz, ∑M)\n"
        "        [TITEL_3]Gegebene Werte:[/TITEL_3]\n"
        "          ▪ s = 3 (Anzahl der Stäbe)\n"
        "          ▪ k = 3 (Anzahl der Knoten)\n"
        "        [TITEL_3]Berechnung:[/TITEL_3]\n"
        "          ▪ Links: s = 3\n"
        "          ▪ Rechts: 2k - 3 = 2 × 3 - 3 = 3\n"
        "        [TITEL_3]Ergebnis: [COLOR_START:25, 111, 61]Statisch bestimmt[/COLOR_END][/TITEL_3]\n"
        "          Das Fachwerk ist statisch bestimmt, da die Gleichung erfüllt ist.\n"
        "└───────────────────────────────\n");
    EXPECT_EQ(PrüfeFachwerkBestimmtheit(b.m), erwartet);
}

TEST(Bestimmtheit, UeberbestimmtUndUnterbestimmt)
{
    // A square frame: 4 members against 2·4-3 = 5, so one member is missing; the two diagonals
    // added below give 6, one too many.
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 80, 0, "loslager_unten");
    b.k(2, 80, -80);
    b.k(3, 0, -80);
    b.s(0, 0, 1);
    b.s(1, 1, 2);
    b.s(2, 2, 3);
    b.s(3, 3, 0);
    b.fertig();
    {
        const QStringList z = Zeilen(PrüfeFachwerkBestimmtheit(b.m));
        ASSERT_EQ(z.size(), 18); // 17 lines and the empty rest after the last line end
        EXPECT_EQ(z[12], QStringLiteral("          ▪ Rechts: 2k - 3 = 2 × 4 - 3 = 5"));
        EXPECT_EQ(z[13], QStringLiteral("        [TITEL_3]Ergebnis: [COLOR_START:146, 43, 33]Unterbestimmt[/COLOR_END][/TITEL_3]"));
        EXPECT_EQ(z[14], QStringLiteral("          Das Fachwerk ist unterbestimmt – es fehlen tragende Verbindungen."));
        EXPECT_EQ(z[15], QStringLiteral("          ▪ Es fehlen 1 Stäbe."));
    }
    b.s(4, 0, 2);
    b.s(5, 1, 3);
    b.fertig();
    {
        const QStringList z = Zeilen(PrüfeFachwerkBestimmtheit(b.m));
        ASSERT_EQ(z.size(), 18);
        EXPECT_EQ(z[13], QStringLiteral("        [TITEL_3]Ergebnis: [COLOR_START:186, 74, 0]Überbestimmt[/COLOR_END][/TITEL_3]"));
        EXPECT_EQ(z[14], QStringLiteral("          Das Fachwerk ist überbestimmt – es sind zu viele Stäbe vorhanden."));
        EXPECT_EQ(z[15], QStringLiteral("          ▪ Es gibt 1 zusätzliche Stäbe."));
    }
}

TEST(Bestimmtheit, ZaehltLagerNachVorsilbe)
{
    Bau b;
    // The uppercase name still counts as a fixed support, while "festlage" matches neither prefix.
    // Two fixed supports turn the formula into 2k - 4, and the line without ∑M follows.
    b.k(0, 0, 0, "FESTLAGER_LINKS");
    b.k(1, 80, 0, "festlager_unten");
    b.k(2, 40, 0, "festlage"); // neither prefix
    b.s(0, 0, 1);
    b.fertig();
    const QStringList z = Zeilen(PrüfeFachwerkBestimmtheit(b.m));
    EXPECT_EQ(z[2], QStringLiteral("        [TITEL_3]s = 2k - 4[/TITEL_3]"));
    EXPECT_EQ(z[6], QStringLiteral("          ▪ −4: Anzahl der Auflagerreaktionen (∑Fx, ∑Fz)"));
}

// ---------------------------------------------------------------------------
// Rule 1

TEST(Nullstabregel1, ZweiStaebeImWinkelAmFreienKnoten)
{
    Bau b;
    // Node 2 at the origin joins members towards (40, 0) and (0, 40) at a right angle, with no
    // load or support.
    b.k(0, 40, 0);
    b.k(1, 0, 40);
    b.k(2, 0, 0);
    b.s(0, 2, 0);
    b.s(4, 2, 1);
    b.fertig();
    EXPECT_TRUE(PrüfeNullstabRegel1(b.m, 2));
    EXPECT_TRUE(b.null(0));
    EXPECT_TRUE(b.null(4));
    // Ids are shown plus one: members 0 and 4 appear as S₁ and S₅, and node 2 as Knoten 3.
    EXPECT_EQ(b.m.Ausgabestring,
              QStringLiteral("          ▪ Regel 1: Die Stäbe S₁ und S₅ sind Nullstäbe, da Knoten 3 unbelastet ist und die "
                             "Stäbe nicht kollinear sind.\n"));

    b.m.isRömisch = true;
    b.m.Ausgabestring.clear();
    EXPECT_TRUE(PrüfeNullstabRegel1(b.m, 2));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("da Knoten III unbelastet")));
}

TEST(Nullstabregel1, KollinearGestuetztOderBelastetNicht)
{
    // Each case breaks one condition of rule 1, and neither members nor the report may change.
    struct Fall {
        double x2, z2; // far end of the second member
        const char* lager;
        bool last;
    };
    const Fall faelle[] = {
        {-40, 0, "", false},        // 0 and 180: one line
        {40, 0.0, "", false},       // 0 and 0
        {0, 40, "festlager_unten", false},
        {0, 40, "", true},
    };
    for (const Fall& f : faelle) {
        Bau b;
        b.k(0, 40, 0);
        b.k(1, f.x2, f.z2);
        b.k(2, 0, 0, f.lager);
        b.s(0, 2, 0);
        b.s(1, 2, 1);
        if (f.last)
            b.last(2, 5, 90);
        b.fertig();
        EXPECT_FALSE(PrüfeNullstabRegel1(b.m, 2));
        EXPECT_FALSE(b.null(0));
        EXPECT_TRUE(b.m.Ausgabestring.isEmpty());
    }
}

TEST(Nullstabregel1, KraftGroesserAlsToleranzStoppt)
{
    Bau b;
    b.k(0, 40, 0);
    b.k(1, 0, 40);
    b.k(2, 0, 0);
    b.s(0, 2, 0);
    b.s(1, 2, 1);
    b.fertig();
    // A force of 0.02 already on member 1 stops the rule, but -0.01 does not.
    b.m.beams->at(1).force = 0.02;
    EXPECT_FALSE(PrüfeNullstabRegel1(b.m, 2));
    b.m.beams->at(1).force = -0.01;
    EXPECT_TRUE(PrüfeNullstabRegel1(b.m, 2));
}

TEST(Linie, ToleranzUndKeineReduktion)
{
    // A difference of 0.005° still counts as one line, while 0.02° and 0.01° do not, so the
    // tolerance lies between them. Opposite directions count too (10 against -170.005 differ by
    // 180.005). Angles are not reduced modulo 360: 179.995 and -179.995 differ by 359.99 and fail.
    EXPECT_TRUE(AufEinerLinie(10, 10.005));
    EXPECT_FALSE(AufEinerLinie(10, 10.02));
    EXPECT_TRUE(AufEinerLinie(10, -170.005));
    EXPECT_FALSE(AufEinerLinie(10, -169.98));
    EXPECT_FALSE(AufEinerLinie(179.995, -179.995));
    EXPECT_FALSE(AufEinerLinie(0, 0.01));
}

// ---------------------------------------------------------------------------
// Rule 2

// Node 2 at the origin, member 0 to the right (angle 0), member 1 downward
// (angle 90) to node 1.
Bau Regel2Knoten(double lastWinkel, const char* lager = "")
{
    Bau b;
    b.k(0, 40, 0);
    b.k(1, 0, 40);
    b.k(2, 0, 0, lager);
    b.s(0, 2, 0);
    b.s(1, 2, 1);
    b.last(2, 10, lastWinkel);
    b.fertig();
    return b;
}

TEST(Nullstabregel2, LastLaengsEinesStabs)
{
    // The load at 180° acts along member 0 (angle 0), so member 1 carries nothing. The load's id 0
    // appears as F₁, with 2 decimals.
    Bau b = Regel2Knoten(180);
    EXPECT_TRUE(PrüfeNullstabRegel2(b.m, 2));
    EXPECT_TRUE(b.null(1));
    EXPECT_FALSE(b.null(0));
    EXPECT_EQ(b.m.Ausgabestring,
              QStringLiteral("          ▪ Regel 2: Stab S₂ ist ein Nullstab, da Knoten 3 belastet ist und die Kraft (F₁, "
                             "10.00 kN, Winkel: 180.00°) auf Stab S₁ wirkt, während der andere Knoten unbelastet ist.\n"));
}

TEST(Nullstabregel2, NichtAnEinemLagerknoten)
{
    // The support's reaction is another force at the node: the other member
    // is not force-free there.
    Bau b = Regel2Knoten(180, "festlager_unten");
    EXPECT_FALSE(PrüfeNullstabRegel2(b.m, 2));
    EXPECT_FALSE(b.null(1));
    EXPECT_TRUE(b.m.Ausgabestring.isEmpty());
}

TEST(Nullstabregel2, LastrichtungAlsReelleZahl)
{
    // A load at 0.7 degrees does not act along a horizontal member.
    Bau b = Regel2Knoten(180.7);
    EXPECT_FALSE(PrüfeNullstabRegel2(b.m, 2));

    // A member rising 2 over 1 and a load drawn exactly along it.
    Bau c;
    c.k(0, 40, -80);
    c.k(1, 40, 0);
    c.k(2, 0, 0);
    c.s(0, 2, 0);
    c.s(1, 2, 1);
    // The report prints this angle with two decimals, 63.43.
    const double richtung = std::atan2(2.0, 1.0) * 180.0 / M_PI; // about 63.43
    c.last(2, 10, richtung);
    c.fertig();
    EXPECT_TRUE(PrüfeNullstabRegel2(c.m, 2));
    EXPECT_TRUE(c.null(1));
    EXPECT_TRUE(c.m.Ausgabestring.contains(QStringLiteral("Winkel: 63.43°) auf Stab S₁")));
}

TEST(Nullstabregel2, FernerKnotenMitLastQuerZurLinie)
{
    Bau b = Regel2Knoten(180);
    // A load at 90° on the far end of member 1, across the 0°/180° line, stops the rule; at 0°
    // (below) it does not.
    b.m.node->at(1).forces.push_back(Kraft{1, 5, 90, {}});
    EXPECT_FALSE(PrüfeNullstabRegel2(b.m, 2));
    EXPECT_FALSE(b.null(1));

    Bau c = Regel2Knoten(180);
    c.m.node->at(1).forces.push_back(Kraft{1, 5, 0, {}}); // on the load's line
    EXPECT_TRUE(PrüfeNullstabRegel2(c.m, 2));
}

TEST(Nullstabregel2, ZweiLastenOderParalleleStaebe)
{
    Bau b = Regel2Knoten(180);
    // A second load on node 2, with id 1, stops the rule.
    b.last(2, 1, 90, 1);
    EXPECT_FALSE(PrüfeNullstabRegel2(b.m, 2));

    Bau c;
    c.k(0, 40, 0);
    // The two members point in opposite directions, so they are parallel and the load cannot be
    // assigned to one of them.
    c.k(1, -40, 0);
    c.k(2, 0, 0);
    c.s(0, 2, 0);
    c.s(1, 2, 1);
    c.last(2, 10, 180);
    c.fertig();
    EXPECT_FALSE(PrüfeNullstabRegel2(c.m, 2));
}

TEST(FernerKnoten, LastenAufDerLinie)
{
    Bau b;
    b.k(0, 0, 0);
    b.k(1, 40, 0);
    b.s(0, 0, 1);
    b.fertig();
    const Stab s = b.m.beams->at(0);
    // The checks use direction 30° from node 0 along member s. Loads on node 1 pile up: 30.009 is
    // within tolerance and 210 is opposite, so both pass, but 30.02 fails.
    EXPECT_TRUE(PrüfeKnotenUnbelastet(b.m, 0, s, 30));
    b.last(1, 5, 30.009);
    EXPECT_TRUE(PrüfeKnotenUnbelastet(b.m, 0, s, 30));
    b.last(1, 5, 210);
    EXPECT_TRUE(PrüfeKnotenUnbelastet(b.m, 0, s, 30));
    b.last(1, 5, 30.02);
    EXPECT_FALSE(PrüfeKnotenUnbelastet(b.m, 0, s, 30));
    // A member that does not touch the node.
    EXPECT_FALSE(PrüfeKnotenUnbelastet(b.m, 7, s, 30));
}

// ---------------------------------------------------------------------------
// Rule 3

Bau Regel3Knoten(double w0, double w1, double w2, const char* lager = "")
{
    // Centre node id 1, and end node 10+i placed 40 units away at each given angle; member i joins
    // them.
    Bau b;
    b.k(1, 0, 0, lager);
    const double winkel[3] = {w0, w1, w2};
    for (int i = 0; i < 3; ++i) {
        const double r = winkel[i] * M_PI / 180.0;
        b.k(10 + i, 40 * std::cos(r), 40 * std::sin(r)); // z downward, as member angles
        b.s(i, 1, 10 + i);
    }
    b.fertig();
    return b;
}

TEST(Nullstabregel3, DritterStabQuerZurLinie)
{
    // Members at 0° and 180° are collinear, so the one at 90° is zero-force. Node id 1 is shown as
    // Knoten 2.
    Bau b = Regel3Knoten(0, 180, 90);
    EXPECT_TRUE(PrüfeNullstabRegel3(b.m, 1));
    EXPECT_TRUE(b.null(2));
    EXPECT_FALSE(b.null(0));
    EXPECT_FALSE(b.null(1));
    EXPECT_EQ(b.m.Ausgabestring,
              QStringLiteral("          ▪ Regel 3: Stab S₃ ist ein Nullstab, da Knoten 2 unbelastet ist und die beiden "
                             "anderen Stäbe (Stab S₁, Stab S₂) auf derselben Wirkungslinie liegen.\n"));
}

TEST(Nullstabregel3, ReihenfolgeDerPaare)
{
    Bau b = Regel3Knoten(90, 0, 180);
    EXPECT_TRUE(PrüfeNullstabRegel3(b.m, 1));
    EXPECT_TRUE(b.null(0));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("Stab S₁ ist ein Nullstab")));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("(Stab S₂, Stab S₃)")));

    Bau c = Regel3Knoten(0, 90, 180);
    EXPECT_TRUE(PrüfeNullstabRegel3(c.m, 1));
    EXPECT_TRUE(c.null(1));
    EXPECT_TRUE(c.m.Ausgabestring.contains(QStringLiteral("(Stab S₁, Stab S₃)")));

    // No two of 0°, 90° and -135° are collinear, so nothing is marked.
    Bau d = Regel3Knoten(0, 90, -135);
    EXPECT_FALSE(PrüfeNullstabRegel3(d.m, 1));
    EXPECT_TRUE(d.m.Ausgabestring.isEmpty());
}

TEST(Nullstabregel3, NichtAnLagerOderBelastetemKnoten)
{
    // A support or a load on the centre node each stops rule 3.
    Bau b = Regel3Knoten(0, 180, 90, "loslager_unten");
    EXPECT_FALSE(PrüfeNullstabRegel3(b.m, 1));
    EXPECT_FALSE(b.null(2));

    Bau c = Regel3Knoten(0, 180, 90);
    c.last(1, 5, 90);
    EXPECT_FALSE(PrüfeNullstabRegel3(c.m, 1));
}

// ---------------------------------------------------------------------------
// Step 2

TEST(Nullstabpruefung, KeinFundGanzerBlock)
{
    Bau b;
    // A loaded triangle that no rule applies to; the block is appended after the existing text.
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 80, 0, "loslager_unten");
    b.k(2, 40, -40);
    b.s(0, 0, 1);
    b.s(1, 1, 2);
    b.s(2, 2, 0);
    b.last(2, 10, 90);
    b.fertig();
    b.m.Ausgabestring = QStringLiteral("vorher\n");
    PrüfeNullstäbeAlle(b.m);
    EXPECT_EQ(b.m.Ausgabestring,
              QStringLiteral("vorher\n"
                             "┌── [TITEL_1]Schritt 2: Nullstäbe bestimmen[/TITEL_1]\n"
                             "    Es gibt drei Regeln, um Nullstäbe zu erkennen, die vor der Berechnung angewendet werden, "
                             "um diese zu erleichtern.\n"
                             "    ┌─ [TITEL_3]Folgende Stäbe wurden als Nullstäbe erkannt:[/TITEL_3]\n"
                             "          ▪ Mit den drei Regeln wurden keine Nullstäbe gefunden, jedoch können durch "
                             "nachfolgende Berechnungen noch Nullstäbe bestimmt werden.\n"
                             "    └─────\n"
                             "└───────────────────────────────\n"
                             "\n"));
}

TEST(Nullstabpruefung, FundeInKnotenfolgeOhneKeinFundZeile)
{
    Bau b;
    // Node 0: rule 3 (members 0 and 1 in one line, member 2 across);
    // node 5: rule 1 (two members at a right angle).
    b.k(0, 0, 0);
    b.k(1, 40, 0);
    b.k(2, -40, 0);
    b.k(3, 0, 40);
    b.k(4, 200, 0);
    b.k(5, 200, 40);
    b.k(6, 240, 40);
    b.s(0, 0, 1);
    b.s(1, 0, 2);
    b.s(2, 0, 3);
    b.s(3, 5, 4);
    b.s(4, 5, 6);
    b.fertig();
    PrüfeNullstäbeAlle(b.m);
    const QStringList z = Zeilen(b.m.Ausgabestring);
    // Nine parts: three header lines, two findings, two closing lines, the blank line, and the
    // empty rest.
    ASSERT_EQ(z.size(), 9);
    // Findings follow node order, so node 0's rule 3 comes before node 5's rule 1; S₃ is member id
    // 2.
    EXPECT_TRUE(z[3].startsWith(QStringLiteral("          ▪ Regel 3: Stab S₃")));
    EXPECT_TRUE(z[4].startsWith(QStringLiteral("          ▪ Regel 1: Die Stäbe S₄ und S₅")));
    EXPECT_EQ(z[5], QStringLiteral("    └─────"));
    EXPECT_TRUE(b.null(2));
    EXPECT_TRUE(b.null(3));
    EXPECT_TRUE(b.null(4));
    EXPECT_FALSE(b.null(0));
}

TEST(Nullstabpruefung, OhneTabellenEineFehlerzeile)
{
    // A default Modell has no tables, so only the error line is written.
    Modell m;
    m.Ausgabestring.clear();
    PrüfeNullstäbeAlle(m);
    EXPECT_EQ(m.Ausgabestring, QStringLiteral("Fehler: 'node' oder 'beams' ist nicht initialisiert!\n"));
}

} // namespace

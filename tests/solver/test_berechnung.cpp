// The calculation run: validation, pivot choice, report steps 3 to 5, the
// final equilibrium check with the pivot change, and the completion.
#include "solver/Berechnung.h"
#include "solver/BerechnungSchritte.h"

#include "FakeOberflaeche.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <stdexcept>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace vantrel;

namespace {

// Closing line of every report step. Block uses it as the end of a step, and the tests use it to
// check how a report ends.
const QString Abschluss = QStringLiteral("└───────────────────────────────\n");

// A truss built in metres (40 world units per metre at the default grid).
struct Bau {
    test::FakeOberflaeche ui;
    Modell m{&ui};
    // Incremented for each load added, so loads get ids 0, 1, 2, ... in the order they are added
    // to the truss.
    Id kraftId = 0;

    Bau()
    {
        // The node and member tables start empty and present, so k() and s() can insert into them
        // right away.
        m.node = KnotenTabelle{};
        m.beams = StabTabelle{};
    }
    void k(Id id, double x, double z, const char* lager = "")
    {
        Knoten kn;
        // Coordinates are given in metres and stored as world units at 40 per metre; a node at 2 m
        // lies at x = 80.
        kn.x = x * 40.0;
        kn.z = z * 40.0;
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
    void last(Id knoten, double betrag, double winkel)
    {
        Kraft f;
        f.id = kraftId++;
        f.magnitude = betrag;
        f.angle = winkel;
        m.node->at(knoten).forces.push_back(f);
    }
    // Runs the whole calculation on the model. Results are read back from m (report, reactions,
    // forces, colours) and from the recorded ui calls.
    void rechne() { BerechneAlles(m); }
    const Knoten& knoten(Id id) const { return m.node->at(id); }
};

// The text from the first line that begins with `anfang` up to and including
// the next closing line of a step.
QString Block(const QString& text, const QString& anfang)
{
    const qsizetype a = text.indexOf(anfang);
    if (a < 0)
        return QString();
    // Searches for the closing line only after the start, so a block ends at its own step's
    // closing line. Without one, the rest of the text is returned.
    const qsizetype e = text.indexOf(Abschluss, a);
    return e < 0 ? text.mid(a) : text.mid(a, e - a + Abschluss.size());
}

// Node 0 (0, 0) and node 1 (4, 0) carry the supports, node 2 is on the
// bottom chord, node 3 on top; five members.
Bau Balken(double xLast, const char* lagerA = "festlager_unten", const char* lagerB = "loslager_unten")
{
    // Members: 0 joins nodes 0–2, 1 joins 2–1, 2 joins 0–3, 3 joins 3–1, and 4 joins 2–3. The
    // report numbers nodes from 1, so node 2 appears as "Knoten 3".
    Bau b;
    b.k(0, 0, 0, lagerA);
    b.k(1, 4, 0, lagerB);
    b.k(2, xLast, 0);
    b.k(3, 2, -2);
    b.s(0, 0, 2);
    b.s(1, 2, 1);
    b.s(2, 0, 3);
    b.s(3, 3, 1);
    b.s(4, 2, 3);
    return b;
}

// ---------------------------------------------------------------------------
// Validation

TEST(Lauf, FehlgeschlageneVorpruefungWirdAlsBerichtGezeigt)
{
    // Each case passes the checks before its own, so the case list also fixes the order of checks.
    // With a support but no member and no load, the member message wins, and a missing support is
    // reported before a missing load.
    struct Fall {
        std::function<void(Bau&)> bau;
        QString meldung;
    };
    const std::vector<Fall> faelle = {
        {[](Bau& b) { b.k(0, 0, 0, "festlager_unten"); }, QStringLiteral("Es müssen mindestens zwei Knoten vorhanden sein.")},
        {[](Bau& b) {
             b.k(0, 0, 0, "festlager_unten");
             b.k(1, 1, 0);
         },
         QStringLiteral("Es muss mindestens ein Stab vorhanden sein.")},
        {[](Bau& b) {
             b.k(0, 0, 0);
             b.k(1, 1, 0);
             b.s(0, 0, 1);
         },
         QStringLiteral("Es muss mindestens ein Lager vorhanden sein.")},
        {[](Bau& b) {
             b.k(0, 0, 0, "festlager_unten");
             b.k(1, 1, 0);
             b.s(0, 0, 1);
         },
         QStringLiteral("Es muss mindestens eine Kraft vorhanden sein.")},
    };
    for (const Fall& f : faelle) {
        Bau b;
        f.bau(b);
        b.rechne();
        // A failed validation yields a report of just the message and a line end. It is copied to
        // inputText, handed over once, and shown in no message box.
        EXPECT_EQ(b.m.Ausgabestring, f.meldung + QStringLiteral("\n"));
        EXPECT_EQ(b.m.inputText, b.m.Ausgabestring);
        EXPECT_EQ(b.ui.berichtUebergaben, 1);
        EXPECT_TRUE(b.ui.meldungen.empty());
    }
}

TEST(Lauf, VieleKnotenOhneStabEinzeiligerBerichtOhneReserve)
{
    // The report room (thousands of characters per node) is reserved only
    // once the truss has passed the validation.
    Bau b;
    // 20000 nodes and one load but no member, so the validation fails. A capacity under 1000 shows
    // that no room per node was reserved before it.
    for (Id i = 0; i < 20000; ++i)
        b.k(i, static_cast<double>(i), 0, i == 0 ? "festlager_unten" : "");
    b.last(1, 10, 90);
    b.rechne();
    EXPECT_EQ(b.m.Ausgabestring, QStringLiteral("Es muss mindestens ein Stab vorhanden sein.\n"));
    EXPECT_LT(b.m.Ausgabestring.capacity(), 1000);
    EXPECT_TRUE(b.ui.meldungen.empty());
}

TEST(Lauf, GleicheRichtungBeendetOhneBericht)
{
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 1, 0);
    b.k(2, 2, 0, "loslager_unten");
    // Both members leave node 0 in the same direction along the x axis. The run must stop with a
    // conflict message, write no report and hand nothing over.
    b.s(0, 0, 1);
    b.s(1, 0, 2);
    b.last(1, 5, 90);
    b.rechne();
    ASSERT_EQ(b.ui.meldungen.size(), 1u);
    EXPECT_TRUE(b.ui.meldungen[0].startsWith(QStringLiteral("Konflikte gefunden:")));
    EXPECT_TRUE(b.m.Ausgabestring.isEmpty());
    EXPECT_EQ(b.ui.berichtUebergaben, 0);
}

TEST(Lauf, FehlerImLaufWirdGemeldet)
{
    // Redrawing the canvas throws. The run must catch it and show exactly one message: "Fehler: "
    // followed by the exception text.
    struct Werfend : test::FakeOberflaeche {
        void CanvasNeuZeichnen() override { throw std::runtime_error("Zeichenfläche nicht verfügbar"); }
    };
    Werfend ui;
    Modell m(&ui);
    BerechneAlles(m);
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0], QStringLiteral("Fehler: Zeichenfläche nicht verfügbar"));
}

// ---------------------------------------------------------------------------
// A whole run

TEST(Lauf, BerichtBeginntMitSchritt1UndWirdUebergeben)
{
    Bau b = Balken(2);
    b.last(2, 10, 90);
    b.rechne();
    const QString& t = b.m.Ausgabestring;
    // The report starts with a blank line and step 1, and consecutive steps are separated by a
    // closing line and an empty line. It ends with a closing line and contains no warning.
    EXPECT_TRUE(t.startsWith(QStringLiteral("\n┌── [TITEL_1]Schritt 1: Statische Bestimmtheit des Fachwerks[/TITEL_1]\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("└───────────────────────────────\n\n┌── [TITEL_1]Schritt 2: Nullstäbe bestimmen")));
    EXPECT_TRUE(t.contains(QStringLiteral("\n\n┌── [TITEL_1]Schritt 5: Berechnung der Stabkräfte:[/TITEL_1]\n")));
    EXPECT_TRUE(t.endsWith(Abschluss));
    EXPECT_FALSE(t.contains(QStringLiteral("Warnung")));
    EXPECT_EQ(b.m.inputText, t);
    EXPECT_EQ(b.ui.berichtUebergaben, 1);
    EXPECT_GE(b.ui.canvasRefreshes, 1);
    EXPECT_TRUE(b.ui.meldungen.empty());
    EXPECT_TRUE(b.ui.fragen.empty());
    // After a balanced run, every node carries the light green equilibrium colour 214/239/152.
    for (const auto& [id, k] : *b.m.node)
        EXPECT_EQ(k.color, (Farbe{214, 239, 152, 255})) << id;
}

TEST(Lauf, OhneNullstabpruefungKeinSchritt2)
{
    Bau b = Balken(2);
    b.last(2, 10, 90);
    // With the zero-force check off, step 2 is left out entirely and the closing line of step 1 is
    // followed directly by step 3.
    b.m.NullStabPrüfung = false;
    b.rechne();
    EXPECT_FALSE(b.m.Ausgabestring.contains(QStringLiteral("Schritt 2")));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("└───────────────────────────────\n\n┌── [TITEL_1]Schritt 3")));
}

TEST(Lauf, NormalisiertTabulatorUndCrLf)
{
    Bau b = Balken(2);
    b.last(2, 10, 90);
    b.m.node->at(2).name = QStringLiteral("A\tB");
    b.m.node->at(3).name = QStringLiteral("X\r\nY");
    // Names are normalised for the report: a tab becomes a blank and CR LF becomes "¶". No tab may
    // remain anywhere in the report.
    b.rechne();
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("Knoten A B")));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("X¶Y")));
    EXPECT_FALSE(b.m.Ausgabestring.contains(QLatin1Char('\t')));
}

// ---------------------------------------------------------------------------
// Pivot

TEST(Drehpunkt, SpaeteresLagerWirdGewaehlt)
{
    Bau b = Balken(2);
    b.last(2, 10, 90);
    // Neither support is marked, so the later support (node 1, shown as "Knoten 2") becomes the
    // pivot. The mark on the unsupported node 3 must be cleared.
    b.m.node->at(3).istDrehpunkt = true; // a stray mark on a node without support
    b.rechne();
    EXPECT_FALSE(b.knoten(0).istDrehpunkt.value_or(false));
    EXPECT_TRUE(b.knoten(1).istDrehpunkt.value_or(false));
    EXPECT_FALSE(b.knoten(3).istDrehpunkt.value_or(false));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("(Drehpunkt: Lager von Knoten 2):")));
}

TEST(Drehpunkt, MarkiertesLagerBleibt)
{
    Bau b = Balken(2);
    b.last(2, 10, 90);
    // A support that is already marked stays the pivot, and the other support stays unmarked.
    b.m.node->at(0).istDrehpunkt = true;
    b.rechne();
    EXPECT_TRUE(b.knoten(0).istDrehpunkt.value_or(false));
    EXPECT_FALSE(b.knoten(1).istDrehpunkt.value_or(false));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("(Drehpunkt: Lager von Knoten 1):")));
}

// ---------------------------------------------------------------------------
// Step 3

TEST(Kraftzerlegung, BeispielLastNach180Grad)
{
    Bau b;
    b.k(0, 2, -2);
    b.k(1, 0, 0, "festlager_unten");
    b.k(2, 4, 0, "loslager_unten");
    b.s(0, 1, 0);
    b.s(1, 0, 2);
    b.s(2, 1, 2);
    b.last(0, 10, 180);
    b.rechne();
    // Pins the whole step 3 block character for character. Node 0 at the top, shown as "Knoten 1",
    // carries a load of 10 at 180°, and the block lists its components, the node sums and the sums
    // over all nodes.
    EXPECT_EQ(Block(b.m.Ausgabestring, QStringLiteral("┌── [TITEL_1]Schritt 3")),
              QStringLiteral("┌── [TITEL_1]Schritt 3: Kraftzerlegung an den Knoten[/TITEL_1]\n"
                             "    An jedem einzelnen Knoten werden alle Kräfte in ihre X- und Z-Komponenten zerlegt.\n"
                             "    ┌─ [TITEL_2]Knoten 1[/TITEL_2]\n"
                             "          [TITEL_3] Kraft F₁ mit einem Wert von 10.0 und einem Winkel von 180.0° (0.0 Radiant)[/TITEL_3]\n"
                             "            ▪ Formeln für Fx = F * cos(α)\n"
                             "            ▪ Formeln für Fz = F * sin(α)\n"
                             "            ▪ Fx: 10.0 kN →\n"
                             "            ▪ Fz: 0.00 kN\n"
                             "          [TITEL_3]Summen am Knoten 1:[/TITEL_3]\n"
                             "            ▪ Fx: 10.0 kN →\n"
                             "            ▪ Fz: 0.00 kN\n"
                             "    └──────────\n"
                             "          [TITEL_2]Summen aller Knotenkräfte:[/TITEL_2]\n"
                             "            ▪ ∑Fx: 10.0 kN →\n"
                             "            ▪ ∑Fz: 0.0 kN \n"
                             "└───────────────────────────────\n"));
}

TEST(Kraftzerlegung, LastNach90GradUndAufgehobeneLasten)
{
    Bau b = Balken(2);
    b.last(2, 10, 90);
    // The two loads at node 3 cancel each other. A node whose loads sum to zero gets no block, so
    // "Knoten 4" must not appear.
    b.last(3, 5, 0); // cancel each other: node 4 gets no block
    b.last(3, 5, 180);
    b.rechne();
    const QString block = Block(b.m.Ausgabestring, QStringLiteral("┌── [TITEL_1]Schritt 3"));
    const QStringList z = block.split(QLatin1Char('\n'));
    ASSERT_GE(z.size(), 16);
    EXPECT_EQ(z[2], QStringLiteral("    ┌─ [TITEL_2]Knoten 3[/TITEL_2]"));
    EXPECT_EQ(z[3], QStringLiteral("          [TITEL_3] Kraft F₁ mit einem Wert von 10.0 und einem Winkel von 90.0° (4.71 Radiant)[/TITEL_3]"));
    EXPECT_EQ(z[6], QStringLiteral("            ▪ Fx: 0.00 kN"));
    // A load at 90° gives a negative z component drawn with a downward arrow: Fz = -10 kN.
    EXPECT_EQ(z[7], QStringLiteral("            ▪ Fz: -10.0 kN ↓"));
    EXPECT_FALSE(block.contains(QStringLiteral("Knoten 4")));
    EXPECT_TRUE(block.contains(QStringLiteral("            ▪ ∑Fz: -10.0 kN ↓\n")));
}

// ---------------------------------------------------------------------------
// Step 4

TEST(Lagerreaktionen, MomentUndVertikaleReaktionen)
{
    Bau b = Balken(2);
    b.last(2, 10, 90);
    b.m.node->at(0).istDrehpunkt = true;
    b.rechne();
    // With node 0 as pivot, the lever arm of the load at x = 2 m is -2.0 m. Its moment is -10 kN *
    // -2.0 m = 20 kNm clockwise. The roller takes 20 kNm / 4.0 m = 5 kN, and the pivot takes the
    // rest, 10 - 5 = 5 kN.
    EXPECT_EQ(Block(b.m.Ausgabestring, QStringLiteral("\n┌── [TITEL_1]Schritt 4")),
              QStringLiteral("\n┌── [TITEL_1]Schritt 4: Berechnung der Lagerreaktionen:[/TITEL_1]\n"
                             "    Die Lagerreaktionen werden unter Berücksichtigung der Kräfte und ihrer Hebelarme ermittelt.\n"
                             "\n"
                             "     ┌─ [TITEL_2]∑M:[/TITEL_2] (Drehpunkt: Lager von Knoten 1):\n"
                             "         ┌─ [TITEL_3]Knoten 3: Kraft F₁[/TITEL_3]\n"
                             "             Moment durch Kraft F₁z: -10.0 kN * -2.0 m = 20.0 kNm ↻\n"
                             "             Moment durch Kraft F₁x: 0.00 kNm\n"
                             "             Gesamtmoment durch Kraft F₁: 20.0 kNm ↻\n"
                             "         └─────\n"
                             "        [TITEL_3]Summe aller Lasten:[/TITEL_3] 20.0 kNm ↻\n"
                             "     └──────────\n"
                             "     ┌─ [TITEL_2]∑V:[/TITEL_2] Berechnung der vertikalen (↑/↓) Lagerkräfte:\n"
                             "        Lagerkraft am Knoten 2 aus Momentengleichung: 20.0 kNm / 4.0 m = 5.0 kN ↑\n"
                             "        Lagerkraft am Knoten 1 aus vertikalem Gleichgewicht: 10.0 kN - 5.0 kN = 5.0 kN ↑\n"
                             "     └──────────\n"
                             "     ┌─ [TITEL_2]Auflagerreaktionen:[/TITEL_2]\n"
                             "        Lagerkraft am Knoten 1:\n"
                             "          ▪ Z-Richtung: 5.0 kN ↑\n"
                             "        Lagerkraft am Knoten 2:\n"
                             "          ▪ Z-Richtung: 5.0 kN ↑\n"
                             "     └──────────\n"
                             "└───────────────────────────────\n"));
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionZ, 5.0);
    EXPECT_DOUBLE_EQ(b.knoten(1).reactionZ, 5.0);
}

TEST(Lagerreaktionen, LastLinksVomDrehpunktDrehtGegenUhrzeigersinn)
{
    Bau b = Balken(2);
    b.last(2, 10, 90);
    b.m.node->at(1).istDrehpunkt = true;
    b.rechne();
    // With the pivot at x = 4 m, the same load has a lever arm of 2.0 m. Its moment is -20 kNm
    // counter-clockwise, and -20 / -4.0 m still gives 5 kN upward.
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("             Moment durch Kraft F₁z: -10.0 kN * 2.0 m = -20.0 kNm ↺\n")));
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("        Lagerkraft am Knoten 1 aus Momentengleichung: -20.0 kNm / -4.0 m = 5.0 kN ↑\n")));
}

TEST(Lagerreaktionen, HorizontalerBlockZuerst)
{
    Bau b = Balken(1);
    b.last(2, 10, 90);
    b.last(2, 3, 180);
    b.m.node->at(0).istDrehpunkt = true;
    b.rechne();
    // A horizontal load of 3 at 180° adds a ∑H block before the ∑V block, and the pivot alone
    // takes -3 kN. The load at x = 1 m gives 10 kNm, so the roller takes 2.5 kN and the pivot 10 -
    // 2.5 = 7.5 kN.
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("        [TITEL_3]Summe aller Lasten:[/TITEL_3] 10.0 kNm ↻\n"
                       "     └──────────\n"
                       "     ┌─ [TITEL_2]∑H:[/TITEL_2] Berechnung der horizontalen (→/←) Lagerkräfte:\n"
                       "        Lagerkraft am Knoten 1 aus horizontalem Gleichgewicht: 0.0 kN - 3.0 kN = -3.0 kN ←\n"
                       "     └──────────\n"
                       "     ┌─ [TITEL_2]∑V:[/TITEL_2] Berechnung der vertikalen (↑/↓) Lagerkräfte:\n"
                       "        Lagerkraft am Knoten 2 aus Momentengleichung: 10.0 kNm / 4.0 m = 2.5 kN ↑\n"
                       "        Lagerkraft am Knoten 1 aus vertikalem Gleichgewicht: 10.0 kN - 2.5 kN = 7.5 kN ↑\n"
                       "     └──────────\n"
                       "     ┌─ [TITEL_2]Auflagerreaktionen:[/TITEL_2]\n"
                       "        Lagerkraft am Knoten 1:\n"
                       "          ▪ X-Richtung: -3.0 kN ←\n"
                       "          ▪ Z-Richtung: 7.5 kN ↑\n"
                       "        Lagerkraft am Knoten 2:\n"
                       "          ▪ Z-Richtung: 2.5 kN ↑\n"
                       "     └──────────\n"
                       "└───────────────────────────────\n")));
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionX, -3.0);
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionZ, 7.5);
    // The roller at node 1 gets no horizontal reaction; its x reaction stays 0.
    EXPECT_DOUBLE_EQ(b.knoten(1).reactionX, 0.0);
    EXPECT_DOUBLE_EQ(b.knoten(1).reactionZ, 2.5);
}

TEST(Lagerreaktionen, NegativeReaktionInKlammern)
{
    // The load hangs 0.8 m left of the pivot, beyond the span.
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 4, 0, "loslager_unten");
    b.k(2, -0.8, 0);
    b.k(3, 2, -2);
    b.s(0, 2, 0);
    b.s(1, 0, 1);
    b.s(2, 0, 3);
    b.s(3, 3, 1);
    b.s(4, 2, 3);
    b.last(2, 10, 90);
    b.m.node->at(0).istDrehpunkt = true;
    b.rechne();
    // The load at -0.8 m gives -8 kNm, so the roller takes -8 / 4 = -2 kN downward. The negative
    // value is written in brackets in the pivot's equation: 10 - (-2) = 12 kN.
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("        Lagerkraft am Knoten 2 aus Momentengleichung: -8.0 kNm / 4.0 m = -2.0 kN ↓\n"
                       "        Lagerkraft am Knoten 1 aus vertikalem Gleichgewicht: 10.0 kN - (-2.0) kN = 12.0 kN ↑\n")));
}

TEST(Lagerreaktionen, AufwaertsLastGleichungStimmt)
{
    // The pivot's line shows the negated load sum, so that the equation holds
    // for a load pointing up (or to the right) as well.
    Bau b = Balken(2);
    b.last(2, 10, 270);
    b.m.node->at(0).istDrehpunkt = true;
    b.rechne();
    // A load at 270° points upward: -20 kNm / 4.0 m = -5 kN at the roller and -10 - (-5) = -5 kN
    // at the pivot. Both reactions are stored as -5.
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("        Lagerkraft am Knoten 2 aus Momentengleichung: -20.0 kNm / 4.0 m = -5.0 kN ↓\n"
                       "        Lagerkraft am Knoten 1 aus vertikalem Gleichgewicht: -10.0 kN - (-5.0) kN = -5.0 kN ↓\n")))
        << b.m.Ausgabestring.toStdString();
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionZ, -5.0);
    EXPECT_DOUBLE_EQ(b.knoten(1).reactionZ, -5.0);
}

TEST(Lagerreaktionen, LastNachRechtsGleichungStimmt)
{
    // Supports above each other at a wall, the roller pushing horizontally:
    // the horizontal reactions come from the moment equation.
    Bau b;
    b.k(0, 0, 0, "festlager_links");
    b.k(1, 0, 2, "loslager_links");
    b.k(2, 3, 1);
    b.s(0, 0, 1);
    b.s(1, 1, 2);
    b.s(2, 2, 0);
    b.last(2, 10, 180);
    b.m.node->at(0).istDrehpunkt = true;
    b.rechne();
    // With both supports at x = 0, the load of 10 at 180° on node 2 at z = 1 m gives -10 kNm. The
    // roller 2.0 m away takes -5 kN horizontally, and so does the pivot.
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("        Lagerkraft am Knoten 2 aus Momentengleichung: -10.0 kNm / 2.0 m = -5.0 kN ←\n"
                       "        Lagerkraft am Knoten 1 aus horizontalem Gleichgewicht: -10.0 kN - (-5.0) kN = -5.0 kN ←\n")))
        << b.m.Ausgabestring.toStdString();
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionX, -5.0);
    EXPECT_DOUBLE_EQ(b.knoten(1).reactionX, -5.0);
}

TEST(Lagerreaktionen, UeberlaufEigenerSatzReaktionenNull)
{
    // A finite load whose moment about the pivot exceeds the range of a
    // double (loads at two nodes would already overflow the load sums).
    Bau b = Balken(2);
    b.last(2, 1.5e308, 90);
    b.m.node->at(0).istDrehpunkt = true;
    b.rechne();
    const QString& t = b.m.Ausgabestring;
    EXPECT_TRUE(t.contains(QStringLiteral("     Die Lagerreaktionen können nicht bestimmt werden, da sie den darstellbaren "
                                          "Zahlenbereich überschreiten.\n"
                                          "└───────────────────────────────\n")))
        << t.toStdString();
    // The overflow sentence replaces the reactions, and the lever-arm sentence must not appear in
    // its place.
    EXPECT_FALSE(t.contains(QStringLiteral("Hebelarm zwischen den Lagern")));
    // After the overflow, every stored reaction is exactly 0, and the report is still handed over
    // once.
    for (const auto& [id, k] : *b.m.node) {
        EXPECT_EQ(k.reactionX, 0.0) << id;
        EXPECT_EQ(k.reactionZ, 0.0) << id;
    }
    EXPECT_EQ(b.ui.berichtUebergaben, 1);
}

TEST(Lagerreaktionen, NichtGenauZweiLager)
{
    Bau b = Balken(2);
    // A third support makes step 4 impossible. The sentence follows step 3's closing line, step 5
    // comes next, and no support is marked as pivot.
    b.m.node->at(3).support = QStringLiteral("loslager_unten");
    b.last(2, 10, 90);
    b.rechne();
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("            ▪ ∑Fz: -10.0 kN ↓\n"
                       "└───────────────────────────────\n"
                       "  Es sind nicht genau zwei Lager vorhanden. Berechnung nicht möglich.\n"
                       "\n┌── [TITEL_1]Schritt 5")));
    for (Id id : {0, 1, 3})
        EXPECT_FALSE(b.knoten(id).istDrehpunkt.value_or(false));
}

TEST(Lagerreaktionen, ZweiFestlagerOhneSchritt4)
{
    // Two fixed supports leave out step 4 with no sentence at all, so step 3's closing line is
    // followed directly by step 5.
    Bau b = Balken(2, "festlager_unten", "festlager_links");
    b.last(2, 10, 90);
    b.rechne();
    EXPECT_FALSE(b.m.Ausgabestring.contains(QStringLiteral("Schritt 4")));
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("            ▪ ∑Fz: -10.0 kN ↓\n"
                       "└───────────────────────────────\n"
                       "\n┌── [TITEL_1]Schritt 5")));
}

TEST(Lagerreaktionen, FestlagerTieferAlsDrehpunktMitZusatzterm)
{
    // The fixed support's horizontal reaction has a lever arm of 1 m about
    // the roller that is the pivot.
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 4, -1, "loslager_unten");
    b.k(2, 2, -2);
    b.s(0, 0, 1);
    b.s(1, 1, 2);
    b.s(2, 2, 0);
    b.last(2, 10, 180);
    b.rechne();
    // The extra term is the lever arm times the fixed support's horizontal reaction. The moment
    // equation divides by -4.0 m: (10 + -1.0 * -10) / -4.0 = -5 kN. The fixed support takes -10 kN
    // horizontally, and the roller takes 5 kN.
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("        Lagerkraft am Knoten 1 aus Momentengleichung: (10.0 kNm + -1.0 m * -10.0 kN) / -4.0 m = -5.0 kN ↓\n")));
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionX, -10.0);
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionZ, -5.0);
    EXPECT_DOUBLE_EQ(b.knoten(1).reactionZ, 5.0);
    EXPECT_TRUE(b.ui.fragen.empty()); // every node in equilibrium
}

TEST(Lagerreaktionen, SenkrechteRolleNutztWaagerechtenAbstand)
{
    // A roller with a horizontal reaction as pivot and a roller with a
    // vertical reaction 3 m to the right and 2 m higher.
    Bau b;
    b.k(0, 3, -2, "loslager_unten");
    b.k(1, 0, 0, "loslager_links");
    b.k(2, 1.5, -2);
    b.s(0, 0, 1);
    b.s(1, 1, 2);
    b.s(2, 2, 0);
    b.last(2, 10, 90);
    b.rechne();
    // The load at x = 1.5 m gives 15 kNm about the pivot at x = 0. Only the 3 m horizontal
    // distance counts, not the 2 m height difference.
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionZ, 5.0); // 15 kNm / 3 m
    EXPECT_DOUBLE_EQ(b.knoten(0).reactionX, 0.0);
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("        Lagerkraft am Knoten 1 aus Momentengleichung: 15.0 kNm / 3.0 m = 5.0 kN ↑\n")));
}

TEST(Lagerreaktionen, HebelarmNullWirdGemeldet)
{
    // The fixed support right below the roller that is the pivot: a vertical
    // reaction has no lever arm about it.
    Bau b;
    b.k(0, 0, 2, "festlager_unten");
    b.k(1, 0, 0, "loslager_unten");
    b.k(2, 3, 1);
    b.s(0, 0, 1);
    b.s(1, 1, 2);
    b.s(2, 2, 0);
    b.last(2, 10, 90);
    b.rechne();
    // The zero lever-arm sentence follows the ∑M block and closes step 4. No NaN or infinity may
    // appear, and every reaction and member force must stay finite.
    EXPECT_TRUE(b.m.Ausgabestring.contains(
        QStringLiteral("     └──────────\n"
                       "     Die Lagerreaktionen können nicht bestimmt werden, da der Hebelarm zwischen den Lagern von "
                       "Knoten 2 und Knoten 1 null ist.\n"
                       "└───────────────────────────────\n")));
    EXPECT_FALSE(b.m.Ausgabestring.contains(QStringLiteral("NaN")));
    EXPECT_FALSE(b.m.Ausgabestring.contains(QStringLiteral("∞")));
    EXPECT_EQ(b.knoten(1).reactionZ, 0.0);
    for (const auto& [id, k] : *b.m.node) {
        EXPECT_TRUE(std::isfinite(k.reactionX) && std::isfinite(k.reactionZ)) << id;
    }
    for (const auto& [id, s] : *b.m.beams)
        EXPECT_TRUE(!s.force || std::isfinite(*s.force)) << id;
    EXPECT_EQ(b.ui.berichtUebergaben, 1);
}

TEST(Lagerreaktionen, ZweiLagerAmSelbenPunkt)
{
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 0, 0, "loslager_unten");
    b.k(2, 3, -1);
    b.k(3, -3, -1);
    b.s(0, 0, 2);
    b.s(1, 1, 3);
    b.s(2, 2, 3);
    b.last(2, 10, 90);
    b.rechne();
    // Two supports at one point cannot give the reactions. The run must report this without
    // writing NaN and keep every reaction finite.
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("Die Lagerreaktionen können nicht bestimmt werden")));
    EXPECT_FALSE(b.m.Ausgabestring.contains(QStringLiteral("NaN")));
    for (const auto& [id, k] : *b.m.node)
        EXPECT_TRUE(std::isfinite(k.reactionX) && std::isfinite(k.reactionZ)) << id;
}

// ---------------------------------------------------------------------------
// Step 5 and the completion

// Two fixed supports (no step 4) and a loaded top node with three members:
// nothing can be solved.
Bau Unloesbar()
{
    // The top node 2 joins nodes 0, 1 and 3, and node 3 on the bottom chord joins nodes 0, 1 and
    // 2.
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 6, 0, "festlager_unten");
    b.k(2, 3, -3);
    b.k(3, 3, 0);
    b.s(0, 0, 2);
    b.s(1, 2, 1);
    b.s(2, 0, 3);
    b.s(3, 3, 1);
    b.s(4, 2, 3);
    b.last(2, 10, 90);
    return b;
}

TEST(Stabkraefte, UngeloesteStaebeWarnungUndEinmaligeMeldung)
{
    Bau b = Unloesbar();
    b.m.NullStabPrüfung = false;
    b.rechne();
    const QString& t = b.m.Ausgabestring;
    // Member ids 0 to 4 appear as S₁ to S₅. Each unsolved member gets one warning line, in id
    // order, just before the closing line of step 5.
    EXPECT_TRUE(t.endsWith(QStringLiteral("┌── [TITEL_1]Schritt 5: Berechnung der Stabkräfte:[/TITEL_1]\n"
                                          "Warnung: Stab S₁ wurde nicht berechnet.\n"
                                          "Warnung: Stab S₂ wurde nicht berechnet.\n"
                                          "Warnung: Stab S₃ wurde nicht berechnet.\n"
                                          "Warnung: Stab S₄ wurde nicht berechnet.\n"
                                          "Warnung: Stab S₅ wurde nicht berechnet.\n"
                                          "└───────────────────────────────\n")));
    // A pass and a widened pass that solve nothing end the loop: no cap message.
    ASSERT_EQ(b.ui.meldungen.size(), 1u);
    // A single message lists the reason; no question is asked and no node is coloured, because the
    // run did not finish.
    EXPECT_EQ(b.ui.meldungen[0], QStringLiteral("Die Berechnungen wurden nicht abgeschlossen. Gründe:\n"
                                                "- Knoten mit zu vielen unbekannten Stäben\n"));
    EXPECT_TRUE(b.ui.fragen.empty());
    EXPECT_EQ(b.ui.berichtUebergaben, 1);
    for (const auto& [id, k] : *b.m.node)
        EXPECT_FALSE(k.color.has_value());
}

// A strip of four triangles on a fixed support and a roller, loaded on top,
// solved a node or two per pass; node 9 hangs below bottom node 1 on a
// vertical member and holds node 10 below it on a second one, with node 10
// tied back to the fixed support. Node 9 carries a horizontal load, so its two
// collinear members form a singular system.
Bau BandMitSingulaeremKnoten()
{
    Bau b;
    // Bottom nodes 0 to 4 lie at x = 0, 2, 4, 6 and 8; top nodes 5 to 8 lie at x = 1, 3, 5 and 7
    // at z = -2. Each triangle adds a bottom member and two diagonals, plus a top chord member
    // except the last, giving members 0 to 14. Members 15 to 17 follow.
    for (int i = 0; i <= 4; ++i)
        b.k(i, 2.0 * i, 0, i == 0 ? "festlager_unten" : (i == 4 ? "loslager_unten" : ""));
    for (int i = 0; i < 4; ++i)
        b.k(5 + i, 2.0 * i + 1, -2);
    Id s = 0;
    for (int i = 0; i < 4; ++i) {
        b.s(s++, i, i + 1);
        b.s(s++, i, 5 + i);
        b.s(s++, 5 + i, i + 1);
        if (i < 3)
            b.s(s++, 5 + i, 6 + i);
        b.last(5 + i, 10, 90);
    }
    b.k(9, 2, 2);
    b.k(10, 2, 4);
    b.s(s++, 1, 9);
    b.s(s++, 9, 10);
    b.s(s++, 10, 0);
    b.last(9, 5, 0);
    b.m.NullStabPrüfung = false;
    return b;
}

TEST(Stabkraefte, SingulaererKnotenNurEinmalGeschrieben)
{
    Bau b = BandMitSingulaeremKnoten();
    b.rechne();
    const QString t = b.m.Ausgabestring.mid(b.m.Ausgabestring.indexOf(QStringLiteral("Schritt 5")));
    // Written once when its system is singular, and once more after the
    // member to node 11 has been solved at node 11.
    EXPECT_EQ(t.count(QStringLiteral("[FEHLER]")), 1) << t.toStdString();
    // Node 9 appears as "Knoten 10" and node 10 as "Knoten 11". The error line must precede the
    // second heading of node 10, and node 11's block must come before that heading.
    EXPECT_EQ(t.count(QStringLiteral(" [TITEL_2]Knoten 10[/TITEL_2]\n")), 2);
    const qsizetype fehler = t.indexOf(QStringLiteral("[FEHLER]"));
    const qsizetype zweiter = t.lastIndexOf(QStringLiteral(" [TITEL_2]Knoten 10[/TITEL_2]\n"));
    EXPECT_LT(fehler, zweiter);
    EXPECT_TRUE(t.indexOf(QStringLiteral(" [TITEL_2]Knoten 11[/TITEL_2]\n")) < zweiter);
    // Both collinear members at node 9 (15 to node 1, 16 to node 10) must end up with a force.
    EXPECT_TRUE(b.m.beams->at(15).force.has_value());
    EXPECT_TRUE(b.m.beams->at(16).force.has_value());
}

TEST(Stabkraefte, GurtMitNegativerNullKeinNullstab)
{
    // The bottom chord runs from node 3 (z = 0) right to left through node 2
    // to node 1, both at z = -0.0. Its two members at the unloaded node 2 are
    // collinear and carry the chord force; they are no zero-force members.
    Bau b;
    b.k(0, 0, -0.0, "festlager_unten");
    b.k(1, 2, -0.0);
    b.k(2, 4, 0, "loslager_unten");
    b.k(3, 2, -2);
    b.s(0, 2, 1);
    b.s(1, 1, 0);
    b.s(2, 0, 3);
    b.s(3, 3, 2);
    b.last(3, 10, 90);
    b.rechne();
    EXPECT_FALSE(b.m.Ausgabestring.contains(QStringLiteral("Regel 1"))) << b.m.Ausgabestring.toStdString();
    for (Id id : {0, 1}) {
        const Stab& s = b.m.beams->at(id);
        // Both chord members run at 180° and must carry 5 kN within 1e-9, without being marked as
        // zero-force members.
        EXPECT_EQ(s.angle, 180.0) << id;
        EXPECT_FALSE(s.isNullBeam.value_or(false)) << id;
        ASSERT_TRUE(s.force.has_value()) << id;
        EXPECT_NEAR(*s.force, 5.0, 1e-9) << id;
    }
}

TEST(Stabkraefte, VorabErkannterNullstabOhneWarnung)
{
    Bau b = Unloesbar();
    b.rechne();
    // With the zero-force check on, S₅ is found by rule 3 and gets no warning. S₄ is still
    // unsolved, and its warning is the last line before the closing line.
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("Regel 3: Stab S₅ ist ein Nullstab")));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("Warnung: Stab S₄ wurde nicht berechnet.\n└")));
    EXPECT_FALSE(b.m.Ausgabestring.contains(QStringLiteral("Warnung: Stab S₅")));
}

TEST(Stabkraefte, IterationsgrenzeMeldungUndWarnung)
{
    test::FakeOberflaeche ui;
    Modell m(&ui);
    m.node = KnotenTabelle{};
    m.beams = StabTabelle{};
    m.beams->insert(4, Stab{});
    m.Ausgabestring.clear();
    StabkraftErgebnis e;
    // Calls the completion directly with the iteration count at its cap and member 4 open. The
    // first of the two messages must be the cap message; the report gets the warning for S₅ and a
    // closing line, and is handed over once.
    e.iterationen = 10;
    e.grenze = 10;
    e.offeneStaebe = {4};
    SchliesseBerechnungAb(m, e);
    ASSERT_EQ(ui.meldungen.size(), 2u);
    EXPECT_EQ(ui.meldungen[0], QStringLiteral("Die Berechnung wurde gestoppt, da die maximale Anzahl von 10 Iterationen "
                                              "erreicht wurde. Überprüfe die Struktur auf mögliche Inkonsistenzen."));
    EXPECT_EQ(m.Ausgabestring, QStringLiteral("Warnung: Stab S₅ wurde nicht berechnet.\n") + Abschluss);
    EXPECT_EQ(ui.berichtUebergaben, 1);
}

TEST(Stabkraefte, NurNullstaebeFestlagerBekommtReaktionen)
{
    // Both members are zero-force members by rule 1; the loaded fixed
    // support still gets its reactions.
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 4, 0, "festlager_unten");
    b.k(2, 2, -2);
    b.s(0, 0, 2);
    b.s(1, 2, 1);
    b.last(0, 10, 90);
    b.last(0, 4, 0);
    b.rechne();
    // The reactions balance the loads at the support: 10 kN against the load at 90° and 4 kN
    // against the load at 0°. The support still takes the equilibrium colour.
    EXPECT_NEAR(b.knoten(0).reactionZ, 10.0, 1e-9);
    EXPECT_NEAR(b.knoten(0).reactionX, 4.0, 1e-9);
    EXPECT_TRUE(b.ui.meldungen.empty());
    EXPECT_TRUE(b.ui.fragen.empty());
    EXPECT_EQ(b.knoten(0).color, (Farbe{214, 239, 152, 255}));
}

// ---------------------------------------------------------------------------
// Final equilibrium check

// A fixed support, a second support without members, and a loaded node that
// its single horizontal member cannot hold.
Bau Ungleichgewicht()
{
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 2, 0);
    b.k(2, 10, 0, "loslager_unten");
    b.s(0, 0, 1);
    b.last(1, 10, 90);
    return b;
}

TEST(Endpruefung, AbgelehntesAngebotFaerbtUndSchliesstAb)
{
    Bau b = Ungleichgewicht();
    // A colour table with its own entry for unbalanced nodes, so the test can tell which nodes the
    // check flagged.
    b.m.ZeichenFarben = Farbtabelle{};
    b.m.ZeichenFarben->setze(QStringLiteral("KnotenUngleichgewicht"), Farbe{1, 2, 3, 255});
    b.rechne();
    // No answer is queued, and the test counts on the single offer to switch the pivot being
    // declined. The run then colours the nodes and finishes with one handover.
    ASSERT_EQ(b.ui.fragen.size(), 1u);
    const Bestaetigung& f = b.ui.fragen[0];
    EXPECT_TRUE(f.message.endsWith(QStringLiteral(" ist nicht im Gleichgewicht!")));
    EXPECT_TRUE(f.explanation.startsWith(QStringLiteral("Fx = ")));
    EXPECT_TRUE(f.explanation.endsWith(QStringLiteral("\nMöchtest du versuchen, den Drehpunkt auf das andere Lager "
                                                      "umzuschalten?\nDas kann manchmal das Gleichgewicht herstellen.")));
    EXPECT_EQ(f.actionCaption, QStringLiteral("Ja (Drehpunkt wechseln)"));
    EXPECT_EQ(f.cancelCaption, QStringLiteral("Abbrechen"));
    EXPECT_TRUE(f.cancelVisible);
    EXPECT_EQ(b.ui.berichtUebergaben, 1);
    int ungleich = 0;
    // Each node is coloured: at least one with the table's imbalance colour, and every other one
    // with the equilibrium colour. The switch counter ends at 0.
    for (const auto& [id, k] : *b.m.node) {
        ASSERT_TRUE(k.color.has_value()) << id;
        if (*k.color == Farbe{1, 2, 3, 255})
            ++ungleich;
        else
            EXPECT_EQ(*k.color, (Farbe{214, 239, 152, 255}));
    }
    EXPECT_GE(ungleich, 1);
    EXPECT_EQ(b.m.DrehpunktWechselVersuche, 0);
}

TEST(Endpruefung, RiesigeLastenSindImGleichgewichtTrotzRundung)
{
    // A Pratt truss with a load of 1e300 kN beside one of 10 kN: the member
    // forces are right, but the sums at a node keep a rounding rest far
    // above 0.001 kN. That rest is no imbalance: nothing is asked and every
    // node takes the colour of equilibrium.
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 5, 0);
    b.k(2, 10, 0);
    b.k(3, 15, 0, "loslager_unten");
    b.k(4, 5, -5);
    b.k(5, 10, -5);
    b.s(0, 0, 1);
    b.s(1, 1, 2);
    b.s(2, 2, 3);
    b.s(3, 0, 4);
    b.s(4, 4, 5);
    b.s(5, 5, 3);
    b.s(6, 1, 4);
    b.s(7, 2, 5);
    b.s(8, 1, 5);
    b.last(1, 1e300, 90);
    b.last(2, 10, 90);
    b.rechne();
    EXPECT_TRUE(b.ui.fragen.empty());
    for (const auto& [id, k] : *b.m.node) {
        ASSERT_TRUE(k.color.has_value()) << id;
        EXPECT_EQ(*k.color, (Farbe{214, 239, 152, 255})) << id;
    }
}

TEST(Endpruefung, AngenommenerWechselRechnetNeu)
{
    Bau b = Ungleichgewicht();
    // Accepting the offer switches the pivot and calculates again. The repeated imbalance then
    // brings a second question that only informs, with an "Ok" button and no cancel button.
    b.ui.antworten = {true};
    b.rechne();
    ASSERT_EQ(b.ui.fragen.size(), 2u);
    EXPECT_EQ(b.ui.fragen[1].message, QStringLiteral("Gleichgewicht nicht erreichbar!"));
    EXPECT_TRUE(b.ui.fragen[1].explanation.endsWith(
        QStringLiteral(" nicht hergestellt werden.\nBitte überprüfe deine Struktur (z.B. fehlende Lager oder fehlerhafte "
                       "Stäbe).\nDie Berechnung wird fortgesetzt, aber Ungleichgewichte werden nicht mehr gemeldet.")));
    EXPECT_EQ(b.ui.fragen[1].actionCaption, QStringLiteral("Ok"));
    EXPECT_FALSE(b.ui.fragen[1].cancelVisible);
    // Only the nested run hands its report over; the pivot moved.
    EXPECT_EQ(b.ui.berichtUebergaben, 1);
    // The pivot ends on node 0 ("Knoten 1"), the nested run's report names it, and the switch
    // counter is back to 0.
    EXPECT_TRUE(b.knoten(0).istDrehpunkt.value_or(false));
    EXPECT_FALSE(b.knoten(2).istDrehpunkt.value_or(false));
    EXPECT_TRUE(b.m.Ausgabestring.contains(QStringLiteral("(Drehpunkt: Lager von Knoten 1):")));
    EXPECT_EQ(b.m.DrehpunktWechselVersuche, 0);
}

TEST(Endpruefung, OhneAlternativesLagerEigenerBericht)
{
    Bau b;
    b.k(0, 0, 0, "festlager_unten");
    b.k(1, 2, 0);
    b.s(0, 0, 1);
    b.last(1, 10, 90);
    // Only one support exists, so accepting the switch ends with a message that there is no
    // alternative support. The report is still closed and handed over once.
    b.m.node->at(0).istDrehpunkt = true;
    b.ui.antworten = {true};
    b.rechne();
    ASSERT_EQ(b.ui.fragen.size(), 1u);
    ASSERT_EQ(b.ui.meldungen.size(), 1u);
    EXPECT_EQ(b.ui.meldungen[0], QStringLiteral("Kein alternatives Lager zum Wechseln des Drehpunkts gefunden."));
    EXPECT_EQ(b.ui.berichtUebergaben, 1);
    EXPECT_TRUE(b.m.Ausgabestring.endsWith(Abschluss));
    // The loaded node that stays unbalanced gets the colour 247/220/111, since this model sets no
    // colour table, and the switch counter is back to 0.
    EXPECT_EQ(b.knoten(1).color, (Farbe{247, 220, 111, 255}));
    EXPECT_EQ(b.m.DrehpunktWechselVersuche, 0);
}

} // namespace

// Loads near the largest double: a sum, a moment, a reaction or a member force
// beyond the range ends the run with one sentence, and no value that is no
// finite number is stored or written.
#include "solver/Berechnung.h"
#include "solver/BerechnungSchritte.h"
#include "solver/Zahlenbereich.h"

#include "FakeOberflaeche.h"
#include "Ueberlauffaelle.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantrel;

namespace {

const QString Abschluss = QStringLiteral("└───────────────────────────────\n");

class Ueberlauf : public testing::TestWithParam<test::Ueberlauffall> {};

TEST_P(Ueberlauf, LaufEndetMitSatzOhneNichtEndlicheWerte)
{
    const test::Ueberlauffall& fall = GetParam();
    test::FakeOberflaeche ui;
    Modell m(&ui);
    fall.bau(m);
    BerechneAlles(m);
    const QString& t = m.Ausgabestring;

    // The sentence closes the run's last step and is the last thing the
    // report says.
    EXPECT_TRUE(t.endsWith(fall.zeile + QStringLiteral("\n") + Abschluss)) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("darstellbaren Zahlenbereich")), 1) << t.toStdString();
    EXPECT_FALSE(test::ZeigtNichtEndlich(t)) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Warnung:")));

    // The sentence alone in one message box; the report is handed over and
    // the canvas refreshed, as at the end of every run.
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0], fall.zeile.trimmed());
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_EQ(ui.berichtUebergaben, 1);
    EXPECT_GE(ui.canvasRefreshes, 1);
    EXPECT_EQ(m.inputText, t);

    QString wo;
    EXPECT_TRUE(test::AlleWerteEndlich(m, &wo)) << wo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faelle, Ueberlauf, testing::ValuesIn(test::Ueberlauffaelle()),
                         [](const testing::TestParamInfo<test::Ueberlauffall>& info) { return info.param.name; });

TEST(Ueberlauf, StabkraftLaeuftUeberBehaeltDenSatzInSchritt5)
{
    // The flat triangle: steps 3 and 4 are complete, the sentence stands in
    // step 5 where the node block of the failing node would have been, and
    // the reactions of step 4 stay.
    test::FakeOberflaeche ui;
    Modell m(&ui);
    for (const auto& f : test::Ueberlauffaelle())
        if (std::string(f.name) == "StabkraftLaeuftUeberFlacherWinkel")
            f.bau(m);
    BerechneAlles(m);
    const QString& t = m.Ausgabestring;
    EXPECT_TRUE(t.contains(QStringLiteral("[TITEL_2]Auflagerreaktionen:[/TITEL_2]")));
    EXPECT_TRUE(t.contains(QStringLiteral("┌── [TITEL_1]Schritt 5: Berechnung der Stabkräfte:[/TITEL_1]\n"
                                          "    Die Stabkräfte am Knoten 1 können nicht")))
        << t.toStdString();
    EXPECT_DOUBLE_EQ(m.node->at(0).reactionZ, 5e306);
    EXPECT_DOUBLE_EQ(m.node->at(1).reactionZ, 5e306);
    for (const auto& [id, s] : *m.beams)
        EXPECT_FALSE(s.force.has_value()) << id;
}

TEST(Ueberlauf, MomentLaeuftUeberNimmtDenMomentenblockZurueck)
{
    test::FakeOberflaeche ui;
    Modell m(&ui);
    for (const auto& f : test::Ueberlauffaelle())
        if (std::string(f.name) == "MomentLaeuftUeber")
            f.bau(m);
    BerechneAlles(m);
    const QString& t = m.Ausgabestring;
    EXPECT_TRUE(t.endsWith(QStringLiteral("    Die Lagerreaktionen werden unter Berücksichtigung der Kräfte und ihrer "
                                          "Hebelarme ermittelt.\n\n     Die Lagerreaktionen können nicht bestimmt "
                                          "werden, da sie den darstellbaren Zahlenbereich überschreiten.\n")
                           + Abschluss))
        << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("∑M:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Schritt 5")));
}

TEST(Ueberlauf, NachDemUeberlaufRechnetDerNaechsteLaufNormal)
{
    // The same truss with a sensible load: the run completes as usual.
    test::FakeOberflaeche ui;
    Modell m(&ui);
    test::ueberlauf::Balken(m);
    test::ueberlauf::Last(m, 2, 1.5e308, 90);
    test::ueberlauf::Last(m, 2, 1.5e308, 90);
    BerechneAlles(m);
    ASSERT_EQ(ui.meldungen.size(), 1u);
    for (Kraft& f : m.node->at(2).forces)
        f.magnitude = 5;
    BerechneAlles(m);
    EXPECT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.berichtUebergaben, 2);
    EXPECT_FALSE(m.Ausgabestring.contains(QStringLiteral("Zahlenbereich")));
    for (const auto& [id, s] : *m.beams)
        EXPECT_TRUE(s.force.has_value()) << id;
    EXPECT_NEAR(m.node->at(0).reactionZ, 5.0, 1e-9);
}

TEST(Ueberlauf, LastOhneEndlichenWertWirdAbgewiesen)
{
    // Documents and dialogs refuse such loads; a record made otherwise is
    // refused by the run's validation before any step.
    struct Fall {
        double betrag;
        double winkel;
    };
    const double unendlich = std::numeric_limits<double>::infinity();
    const double keineZahl = std::numeric_limits<double>::quiet_NaN();
    for (const Fall& f : {Fall{unendlich, 90}, Fall{-unendlich, 90}, Fall{keineZahl, 90}, Fall{10, keineZahl},
                          Fall{10, unendlich}}) {
        SCOPED_TRACE(testing::Message() << f.betrag << " " << f.winkel);
        test::FakeOberflaeche ui;
        Modell m(&ui);
        test::ueberlauf::Balken(m);
        test::ueberlauf::Last(m, 3, 10, 90);
        test::ueberlauf::Last(m, 2, f.betrag, f.winkel);
        BerechneAlles(m);
        EXPECT_EQ(m.Ausgabestring,
                  QStringLiteral("Die Kraft F₂ am Knoten 3 hat keinen gültigen Betrag oder Winkel.\n"));
        EXPECT_EQ(ui.berichtUebergaben, 1);
        EXPECT_TRUE(ui.meldungen.empty());
        for (const auto& [id, k] : *m.node) {
            EXPECT_EQ(k.reactionX, 0.0);
            EXPECT_EQ(k.reactionZ, 0.0);
        }
        for (const auto& [id, s] : *m.beams)
            EXPECT_FALSE(s.force.has_value()) << id;
    }
}

TEST(Ueberlauf, SchrittDreiSchreibtDenKnotenblockNicht)
{
    // Step 3 alone: the finite node before the overflowing one keeps its
    // block, the overflowing node has none.
    test::FakeOberflaeche ui;
    Modell m(&ui);
    test::ueberlauf::Balken(m);
    test::ueberlauf::Last(m, 2, 10, 90);
    test::ueberlauf::Last(m, 3, 1.5e308, 90);
    test::ueberlauf::Last(m, 3, 1.5e308, 90);
    m.Ausgabestring.clear();
    try {
        SchreibeKraftzerlegung(m);
        ADD_FAILURE() << "kein Überlauf gemeldet";
    } catch (const Zahlenbereichsueberlauf& u) {
        EXPECT_EQ(u.zeile(), QStringLiteral("    Die Kräftesumme am Knoten 4 kann nicht gebildet werden, da sie den "
                                            "darstellbaren Zahlenbereich überschreitet."));
        EXPECT_EQ(QString::fromUtf8(u.what()), u.zeile().trimmed());
    }
    EXPECT_TRUE(m.Ausgabestring.contains(QStringLiteral("[TITEL_2]Knoten 3[/TITEL_2]")));
    EXPECT_FALSE(m.Ausgabestring.contains(QStringLiteral("[TITEL_2]Knoten 4[/TITEL_2]")));
    EXPECT_FALSE(test::ZeigtNichtEndlich(m.Ausgabestring));
}

TEST(Ueberlauf, EndpruefungMitUnendlicherKnotensumme)
{
    // Two solved members whose finite forces add up beyond the range at
    // node 1: the final check ends the run before it judges that node.
    test::FakeOberflaeche ui;
    Modell m(&ui);
    test::ueberlauf::Leer(m);
    test::ueberlauf::Knoten_(m, 0, 0, 0, "festlager_unten");
    test::ueberlauf::Knoten_(m, 1, 1, 0);
    test::ueberlauf::Knoten_(m, 2, 1, 1);
    test::ueberlauf::Stab_(m, 0, 0, 1);
    test::ueberlauf::Stab_(m, 1, 0, 2);
    m.AktualisierenAlleElemente();
    m.beams->at(0).force = 1.5e308;
    m.beams->at(1).force = 1.5e308;
    try {
        PrüfeEndgleichgewicht(m, StabkraftErgebnis{});
        ADD_FAILURE() << "kein Überlauf gemeldet";
    } catch (const Zahlenbereichsueberlauf& u) {
        EXPECT_EQ(u.zeile(), QStringLiteral("    Die Kräftesumme am Knoten 1 kann nicht gebildet werden, da sie den "
                                            "darstellbaren Zahlenbereich überschreitet."));
    }
    EXPECT_FALSE(m.node->at(0).color.has_value());
    EXPECT_TRUE(ui.fragen.empty());
}

TEST(Ueberlauf, WaechterEntferntNichtEndlicheErgebnisse)
{
    Modell m;
    test::ueberlauf::Balken(m);
    const double unendlich = std::numeric_limits<double>::infinity();
    m.node->at(0).reactionX = unendlich;
    m.node->at(1).reactionZ = std::numeric_limits<double>::quiet_NaN();
    m.node->at(1).reactionX = 3.0;
    m.beams->at(0).force = -unendlich;
    m.beams->at(0).isNullBeam = false;
    m.beams->at(0).berechnetAnKnoten = 0;
    m.beams->at(1).force = 7.0;
    m.beams->at(2).angle1 = std::numeric_limits<double>::quiet_NaN();
    m.beams->at(2).angle2 = 90.0;
    EXPECT_TRUE(EntferneNichtEndlicheErgebnisse(m));
    EXPECT_EQ(m.node->at(0).reactionX, 0.0);
    EXPECT_EQ(m.node->at(1).reactionZ, 0.0);
    EXPECT_EQ(m.node->at(1).reactionX, 3.0);
    EXPECT_FALSE(m.beams->at(0).force.has_value());
    EXPECT_FALSE(m.beams->at(0).isNullBeam.has_value());
    EXPECT_FALSE(m.beams->at(0).berechnetAnKnoten.has_value());
    EXPECT_EQ(m.beams->at(1).force, 7.0);
    EXPECT_FALSE(m.beams->at(2).angle1.has_value());
    EXPECT_EQ(m.beams->at(2).angle2, 90.0);
    EXPECT_TRUE(test::AlleWerteEndlich(m));
    EXPECT_FALSE(EntferneNichtEndlicheErgebnisse(m));
}

} // namespace

namespace {

TEST(Ueberlauf, PruefungDerTexteErkenntNichtEndlicheZahlen)
{
    for (const char* text : {"NaN kN", "= -inf kN", "nan", "(INF)", "Infinity", "-∞ kNm"})
        EXPECT_TRUE(test::ZeigtNichtEndlich(QString::fromUtf8(text))) << text;
    for (const char* text : {"Determinante der Matrix", "einfach", "Informationen", "10.0 kN ↓", "Spannung"})
        EXPECT_FALSE(test::ZeigtNichtEndlich(QString::fromUtf8(text))) << text;
}

} // namespace

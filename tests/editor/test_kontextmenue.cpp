// The node context menu: its entries for a node's loads, members, support
// and pivot mark, their captions, and the actions behind them.
#include "EditorHilfen.h"

#include <stdexcept>

using namespace vantrel;

namespace {

// Builds node context menus and carries out their entries straight on the model, with the
// fixture's fake window and fake interface.
class Kontextmenue : public test::EditorTest {
protected:
    // Selects the node and builds its menu. If no menu is built, the test fails and an empty entry
    // is returned, so later checks fail instead of dereferencing nothing.
    MenueEintrag menue(Id knoten)
    {
        m.selectedNodeID = knoten;
        std::optional<MenueEintrag> e = BaueKnotenKontextmenue(m);
        EXPECT_TRUE(e.has_value());
        return e.value_or(MenueEintrag{});
    }

    // Carries out an entry built by hand.
    void waehle(const QString& text, std::optional<MenueAktionTag> tag = std::nullopt)
    {
        // A single entry with no parent is enough, because the action is chosen by its text and
        // tag alone.
        MenueEintrag e;
        e.Text = text;
        e.Tag = tag;
        KontextmenüaktionVerarbeiten(m, fenster, e);
    }
};

// Turns UTF-8 literals into a QStringList that can be compared with `texte()`.
QStringList T(std::initializer_list<const char*> texte)
{
    QStringList l;
    for (const char* t : texte)
        l << QString::fromUtf8(t);
    return l;
}

} // namespace

// There is no menu without a selection, or when the selected id is not in the node table.
TEST_F(Kontextmenue, OhneAuswahlKeinMenue)
{
    knoten(0, 0, 0);
    m.selectedNodeID = -1;
    EXPECT_FALSE(BaueKnotenKontextmenue(m).has_value());
    m.selectedNodeID = 5; // not in the table
    EXPECT_FALSE(BaueKnotenKontextmenue(m).has_value());
}

// A bare node gets five entries. "Lager hinzufügen" opens a submenu of both kinds, each in four
// directions. Top-level entries carry no tag, so their action is chosen by caption.
TEST_F(Kontextmenue, NackterKnotenHatFuenfEintraege)
{
    knoten(0, 0, 0);
    const MenueEintrag w = menue(0);
    EXPECT_EQ(w.texte(), T({"Kraft hinzufügen", "Lager hinzufügen", "Knoten Bearbeiten", "Knoten Löschen",
                            "Kräftepolygon anzeigen"}));
    const MenueEintrag* lager = w.finde(QStringLiteral("Lager hinzufügen"));
    ASSERT_NE(lager, nullptr);
    EXPECT_EQ(lager->texte(), T({"Festlager", "Loslager"}));
    EXPECT_EQ(lager->eintraege[0].texte(),
              T({"Festlager rechts ◀", "Festlager links ▶", "Festlager oben ▼", "Festlager unten ▲"}));
    EXPECT_EQ(lager->eintraege[1].texte(),
              T({"Loslager rechts ◀", "Loslager links ▶", "Loslager oben ▼", "Loslager unten ▲"}));
    for (const MenueEintrag& e : w.eintraege)
        EXPECT_FALSE(e.Tag.has_value()) << e.Text.toStdString();
}

// With a support, a member and loads, the node gets eight entries. Load captions show F with the
// load id plus one as a subscript (7 gives F₈, 9 gives F₁₀) and the magnitude to two decimals.
// They keep the node's load order, and each tag "kraft" holds the load's position, 0 to 2.
TEST_F(Kontextmenue, VolleKnotenHabenAchtEintraegeMitLastPositionen)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 80, 0);
    stab(0, 0, 1);
    last(0, 7, 1.0);
    last(0, 3, 2.0);
    last(0, 9, 3.0);
    const MenueEintrag w = menue(0);
    EXPECT_EQ(w.texte(), T({"Kraft hinzufügen", "Kraft löschen", "Stab löschen", "Lager löschen", "Drehpunkt setzen",
                            "Knoten Bearbeiten", "Knoten Löschen", "Kräftepolygon anzeigen"}));
    const MenueEintrag& kraefte = w.eintraege[1];
    EXPECT_EQ(kraefte.texte(), T({"F₈ (1.00 kN)", "F₄ (2.00 kN)", "F₁₀ (3.00 kN)"}));
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(kraefte.eintraege[i].Tag.has_value());
        EXPECT_EQ(kraefte.eintraege[i].Tag->typ, QStringLiteral("kraft"));
        EXPECT_EQ(kraefte.eintraege[i].Tag->id, static_cast<Id>(i));
    }
}

TEST_F(Kontextmenue, DrehpunktNurFuerLagerknotenDieEsNochNichtSind)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    // An existing pivot hides "Drehpunkt setzen". A support always swaps "Lager hinzufügen" for
    // "Lager löschen".
    m.node->at(0).istDrehpunkt = true;
    EXPECT_EQ(menue(0).texte(),
              T({"Kraft hinzufügen", "Lager löschen", "Knoten Bearbeiten", "Knoten Löschen", "Kräftepolygon anzeigen"}));
    m.node->at(0).istDrehpunkt = false;
    EXPECT_TRUE(menue(0).finde(QStringLiteral("Drehpunkt setzen")));

    // Blanks only: no support for the support entry, but the pivot gate
    // does not trim.
    knoten(1, 80, 0, QStringLiteral("  "));
    const MenueEintrag w = menue(1);
    EXPECT_TRUE(w.finde(QStringLiteral("Lager hinzufügen")));
    EXPECT_FALSE(w.finde(QStringLiteral("Lager löschen")));
    EXPECT_TRUE(w.finde(QStringLiteral("Drehpunkt setzen")));

    // Any other text counts as a support.
    knoten(2, 160, 0, QStringLiteral("irgendwas"));
    EXPECT_TRUE(menue(2).finde(QStringLiteral("Lager löschen")));
}

// Captions. A load without a name, or whose name is only blanks, is called F with its id plus one.
// A load with no id (here the fourth) shows F₄. Other names are used as they stand, so " Wind " is
// followed by a double space. Member captions show S with the key plus one, the force and the
// length in metres, all to two decimals. A missing force, and a missing end node for the length,
// show as 0.00.
TEST_F(Kontextmenue, Beschriftungen)
{
    knoten(0, 0, 0);
    knoten(1, 0, 80);
    knoten(2, 40, 0);
    last(0, 0, 12.5);
    last(0, 1, 12.345678, QStringLiteral("   "));
    last(0, 2, 0.004, QStringLiteral(" Wind "));
    last(0, std::nullopt, 1234.5);
    stab(2, 0, 1);
    m.beams->at(2).force = 12.5;
    stab(3, 0, 2);
    m.beams->at(3).force = -3.456;
    stab(4, 0, 9); // end node missing
    m.beams->at(4).force = -0.001;
    const MenueEintrag w = menue(0);
    EXPECT_EQ(w.eintraege[1].texte(),
              T({"F₁ (12.50 kN)", "F₂ (12.35 kN)", " Wind  (0.00 kN)", "F₄ (1234.50 kN)"}));
    // -0.001 rounds to "0.00", with no minus sign.
    EXPECT_EQ(w.eintraege[2].texte(), T({"S₃ (12.50 kN, 2.00 m)", "S₄ (-3.46 kN, 1.00 m)", "S₅ (0.00 kN, 0.00 m)"}));
    EXPECT_EQ(w.eintraege[2].eintraege[0].Tag->typ, QStringLiteral("stab"));
    // Member tags carry the member key (2), not its position in the list.
    EXPECT_EQ(w.eintraege[2].eintraege[0].Tag->id, 2);

    m.beams->at(2).force.reset();
    EXPECT_EQ(menue(0).eintraege[2].eintraege[0].Text, QStringLiteral("S₃ (0.00 kN, 2.00 m)"));
}

TEST_F(Kontextmenue, LaengeFolgtDemRaster)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    stab(0, 0, 1);
    const std::pair<std::int64_t, const char*> faelle[] = {{1, "S₁ (0.00 kN, 0.01 m)"},
                                                           {100, "S₁ (0.00 kN, 1.00 m)"},
                                                           {1000, "S₁ (0.00 kN, 10.00 m)"}};
    for (const auto& [raster, text] : faelle) {
        m.Raster = raster;
        EXPECT_EQ(menue(0).eintraege[1].eintraege[0].Text, QString::fromUtf8(text));
    }
}

// Connections that name members missing from the table still produce the "Stab löschen" entry, but
// with an empty submenu.
TEST_F(Kontextmenue, VerwaisteVerbindungenGebenEinLeeresStabMenue)
{
    knoten(0, 0, 0, QStringLiteral("loslager_unten"));
    m.node->at(0).connections = {4, 5};
    const MenueEintrag w = menue(0);
    EXPECT_EQ(w.texte(), T({"Kraft hinzufügen", "Stab löschen", "Lager löschen", "Drehpunkt setzen",
                            "Knoten Bearbeiten", "Knoten Löschen", "Kräftepolygon anzeigen"}));
    EXPECT_TRUE(w.eintraege[1].eintraege.empty());
    // Choosing it does nothing but repaint.
    const int vorher = ui.canvasRefreshes;
    KontextmenüaktionVerarbeiten(m, fenster, w.eintraege[1]);
    EXPECT_EQ(ui.canvasRefreshes, vorher + 1);
    EXPECT_TRUE(ui.meldungen.empty());
}

// --- the actions ---------------------------------------------------------------------

TEST_F(Kontextmenue, LagerEintraegeSetzenIhreArt)
{
    // The captions map to support kinds whatever their case, as "LOSLAGER UNTEN ▲" shows.
    const std::pair<const char*, const char*> faelle[] = {
        {"Festlager rechts ◀", "festlager_rechts"}, {"Festlager links ▶", "festlager_links"},
        {"Festlager oben ▼", "festlager_oben"},     {"Festlager unten ▲", "festlager_unten"},
        {"Loslager rechts ◀", "loslager_rechts"},   {"Loslager links ▶", "loslager_links"},
        {"Loslager oben ▼", "loslager_oben"},       {"LOSLAGER UNTEN ▲", "loslager_unten"},
    };
    for (const auto& [text, art] : faelle) {
        // A fresh table keeps each case at one support, well below the limit of two.
        m.node.reset();
        knoten(3, 0, 0);
        m.selectedNodeID = 3;
        waehle(QString::fromUtf8(text));
        EXPECT_EQ(m.node->at(3).support, QString::fromUtf8(art)) << text;
    }
    EXPECT_TRUE(ui.meldungen.empty());
}

// A third support is refused with a message, the node stays without a support, and the canvas is
// repainted once.
TEST_F(Kontextmenue, DrittesLagerWirdAbgewiesenOhneFehlermeldung)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 80, 0, QStringLiteral("loslager_unten"));
    knoten(2, 160, 0);
    m.selectedNodeID = 2;
    const int vorher = ui.canvasRefreshes;
    waehle(QStringLiteral("Festlager unten ▲"));
    EXPECT_EQ(ui.meldungen, std::vector<QString>{QStringLiteral("Es sind bereits zwei Lager definiert.")});
    EXPECT_TRUE(m.node->at(2).support.isEmpty());
    EXPECT_EQ(ui.canvasRefreshes, vorher + 1);
}

TEST_F(Kontextmenue, LastNachPositionStabNachSchluessel)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    last(0, 20, 1.0);
    last(0, 21, 2.0);
    last(0, 22, 3.0);
    stab(7, 0, 1);
    m.selectedNodeID = 0;

    ui.antworten = {true};
    // `antworten` queues the answers to confirmation questions. A "kraft" tag removes the load at
    // position 1, here the load with id 21. The caption text plays no part.
    waehle(QStringLiteral("F₂₂ (2.00 kN)"), MenueAktionTag{QStringLiteral("kraft"), 1});
    ASSERT_EQ(m.node->at(0).forces.size(), 2u);
    EXPECT_EQ(m.node->at(0).forces[0].id, 20);
    EXPECT_EQ(m.node->at(0).forces[1].id, 22);

    m.selectedNodeID = 1;
    ui.antworten = {true};
    // A "stab" tag names the member key. The question shows the key plus one (S₈), and the member
    // leaves the table.
    waehle(QStringLiteral("S₈ (0.00 kN, 2.00 m)"), MenueAktionTag{QStringLiteral("STAB"), 7});
    ASSERT_FALSE(ui.fragen.empty());
    EXPECT_EQ(ui.fragen.back().message, QStringLiteral("Möchten Sie den Stab S₈ wirklich löschen?"));
    EXPECT_FALSE(m.beams->contains(7));

    // Case of typ is ignored.
    m.selectedNodeID = 0;
    ui.antworten = {true};
    // "Kraft" at position 0 removes load 20, leaving one load.
    waehle(QStringLiteral("egal"), MenueAktionTag{QStringLiteral("Kraft"), 0});
    EXPECT_EQ(m.node->at(0).forces.size(), 1u);
}

// Submenu headings, unknown captions and a tag of any other type do nothing but repaint: five
// choices give five repaints, with no message and no question.
TEST_F(Kontextmenue, UnbekanntesTutNichtsAlsNeuZuZeichnen)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    last(0, 0, 1.0);
    m.selectedNodeID = 0;
    const int vorher = ui.canvasRefreshes;
    waehle(QStringLiteral("Kraft löschen"));
    waehle(QStringLiteral("Lager hinzufügen"));
    waehle(QStringLiteral("Festlager"));
    waehle(QStringLiteral("irgendwas"));
    waehle(QStringLiteral("x"), MenueAktionTag{QStringLiteral("knoten"), 0});
    EXPECT_EQ(ui.canvasRefreshes, vorher + 5);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_EQ(m.node->at(0).forces.size(), 1u);
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
}

TEST_F(Kontextmenue, KnotenLagerUndDrehpunkt)
{
    knoten(0, 0, 0, QStringLiteral("festlager_unten"));
    knoten(1, 80, 0, QStringLiteral("loslager_unten"));
    m.node->at(1).istDrehpunkt = true;
    stab(0, 0, 1);

    // The pivot: no question asked.
    m.selectedNodeID = 0;
    // Setting the pivot asks nothing and moves the mark from node 1 to node 0.
    waehle(QStringLiteral("Drehpunkt setzen"));
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_TRUE(m.node->at(0).istDrehpunkt.value_or(false));
    EXPECT_FALSE(m.node->at(1).istDrehpunkt.value_or(false));

    // Declined: nothing happens, the canvas is repainted.
    m.selectedNodeID = 0;
    const int vorher = ui.canvasRefreshes;
    // With no queued answer the fake declines, so the support stays.
    waehle(QStringLiteral("Lager löschen"));
    EXPECT_EQ(ui.fragen.back().message, QStringLiteral("Möchten Sie das Lager wirklich löschen?"));
    EXPECT_EQ(m.node->at(0).support, QStringLiteral("festlager_unten"));
    EXPECT_EQ(ui.canvasRefreshes, vorher + 1);

    m.selectedNodeID = 0;
    ui.antworten = {true};
    waehle(QStringLiteral("Lager löschen"));
    EXPECT_TRUE(m.node->at(0).support.isEmpty());

    m.selectedNodeID = 0;
    ui.antworten = {true};
    waehle(QStringLiteral("Knoten Löschen"));
    EXPECT_FALSE(m.node->contains(0));
    // Deleting the node also removes its member.
    EXPECT_TRUE(m.beams->empty());
}

TEST_F(Kontextmenue, FensterEintraegeOeffnenIhrFensterUndZeichnenDanachNeu)
{
    knoten(4, 0, 0);
    int beimOeffnen = -1;
    // Records the repaint count at the moment a window opens, to show that the repaint comes after
    // it.
    fenster.beimFenster = [&] { beimOeffnen = ui.canvasRefreshes; };
    const std::pair<const char*, const char*> faelle[] = {{"Kraft hinzufügen", "NeueKraft"},
                                                          {"Knoten Bearbeiten", "KnotenBearbeiten"},
                                                          {"Kräftepolygon anzeigen", "KräftePlan"}};
    for (const auto& [text, name] : faelle) {
        m.selectedNodeID = 4;
        waehle(QString::fromUtf8(text));
        ASSERT_FALSE(fenster.fenster.empty());
        EXPECT_EQ(fenster.fenster.back(), QString::fromUtf8(name));
        // Each window entry repaints exactly once, after its window returns.
        EXPECT_EQ(ui.canvasRefreshes, beimOeffnen + 1) << text;
    }
    // The force plan is opened for the selected node.
    EXPECT_EQ(fenster.kraeftePlanKnoten, 4);
}

TEST_F(Kontextmenue, FehlerImFensterWirdGemeldetUndZurueckgenommen)
{
    knoten(0, 0, 0);
    m.selectedNodeID = 0;
    // The window adds a load and then fails.
    fenster.beimFenster = [&] {
        m.FügehinzuKraft(0, 5.0, 90.0, QString());
        throw std::runtime_error("kaputt");
    };
    const int vorher = ui.canvasRefreshes;
    // The action is wrapped so that the window's exception is caught, reported and rolled back.
    // The added load and its undo entry are gone, and the selection is kept.
    EXPECT_NO_THROW(waehle(QStringLiteral("Kraft hinzufügen")));
    EXPECT_EQ(ui.meldungen, std::vector<QString>{QStringLiteral("Fehler: kaputt")});
    EXPECT_TRUE(m.node->at(0).forces.empty());
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_EQ(m.selectedNodeID, 0);
    // Only the add's own repaint: none after the failure.
    EXPECT_EQ(ui.canvasRefreshes, vorher + 1);
}

TEST_F(Kontextmenue, EntfallenerKnotenWirdVonDerOperationBehandelt)
{
    knoten(0, 0, 0);
    m.selectedNodeID = 9;
    // Node 9 does not exist. The support operation reports that itself. The load removal that
    // follows adds no second message.
    waehle(QStringLiteral("Festlager unten ▲"));
    waehle(QStringLiteral("x"), MenueAktionTag{QStringLiteral("kraft"), 0});
    EXPECT_EQ(ui.meldungen, std::vector<QString>{QStringLiteral("Der angegebene Knoten existiert nicht.")});
    EXPECT_TRUE(m.node->at(0).support.isEmpty());
}

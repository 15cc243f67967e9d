// Unsaved changes: what counts as a change of the truss, how reading and
// saving settle it, the question before another document replaces a changed
// truss, and the message after a read that passed lines over.
#include "Fachwerke.h"
#include "FakeOberflaeche.h"
#include "document/Dokumentdatei.h"
#include "model/Modell.h"
#include "solver/Berechnung.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Lets GoogleTest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vantrel;
using Antwort = Bestaetigung::Antwort;

namespace {

// Four nodes: a fixed support at 0, a free node 1 beside it, a loaded top
// node 2 and a lone node 3; members 0-1, 1-2, 0-2.
const QString kDokument = QStringLiteral(
    "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
    "0,0,0,festlager_unten,,A\n"
    "1,80,0,,,\n"
    "2,40,-40,,0|10|90|F,\n"
    "3,160,0,,,\n"
    "\n"
    "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
    "0,0,1,80,0,Untergurt\n"
    "1,1,2,0,0,\n"
    "2,0,2,0,0,\n"
    "\n"
    "Einstellungen\n"
    "Raster,100\n");

// The message expected after a read that skipped two lines or entries, in the plural form.
const QString kUebersprungenZwei =
    QStringLiteral("2 Zeilen oder Einträge des Dokuments konnten nicht gelesen werden und wurden übersprungen.");
// The singular form of the message, for exactly one skipped line or entry.
const QString kUebersprungenEins =
    QStringLiteral("Eine Zeile oder ein Eintrag des Dokuments konnte nicht gelesen werden und wurde übersprungen.");

class Aenderungen : public ::testing::Test {
protected:
    // The temporary directory holds every file the tests write and is removed with the fixture.
    QTemporaryDir dir;
    test::FakeOberflaeche ui;
    // ui is declared before m, so it is built first and outlives the model that reports to it.
    Modell m{&ui};

    // Writes the text in the on-disk form these tests use, UTF-8 encoded as Base64 plus a newline,
    // and returns the full path for reading.
    QString schreibe(const QString& text, const QString& name = QStringLiteral("d.vtrl"))
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8().toBase64() + "\n");
        return f.fileName();
    }
    // Reads the four-node document; afterwards nothing is unsaved.
    void oeffne()
    {
        DateiImportieren(m, schreibe(kDokument));
        ASSERT_EQ(m.node->size(), 4u);
        ASSERT_FALSE(IstGeaendert(m));
        // Clearing the recorded messages and questions lets each step check only what it caused
        // itself.
        ui.meldungen.clear();
        ui.fragen.clear();
    }
    static QByteArray lies(const QString& pfad)
    {
        QFile f(pfad);
        // A file that cannot be opened yields an empty byte array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A named edit for the table-driven tests; the name labels a failing expectation.
struct Schritt {
    const char* name;
    std::function<void(Modell&, test::FakeOberflaeche&)> tue;
};

} // namespace

// ---------------------------------------------------------------------------
// What counts as a change

TEST_F(Aenderungen, EveryEditThatASaveWouldKeepIsAChange)
{
    // Deleting steps queue a yes answer because they ask for confirmation, and the fake would
    // otherwise decline. The step that removes all of node 2's loads (index -1) gets no queued
    // answer.
    const Schritt schritte[] = {
        {"Knoten hinzufügen", [](Modell& m, auto&) { m.FügehinzuKnoten(false); }},
        {"Stab hinzufügen", [](Modell& m, auto&) { m.FügehinzuStab(1, 3); }},
        {"Lager hinzufügen", [](Modell& m, auto&) { m.FügehinzuLager(1, QStringLiteral("loslager_unten")); }},
        {"Kraft hinzufügen", [](Modell& m, auto&) { m.FügehinzuKraft(2, 5.0, 0.0, QString()); }},
        {"Knoten löschen", [](Modell& m, auto& ui) { ui.antworten = {true}; m.LöschenKnoten(3); }},
        {"Stab löschen", [](Modell& m, auto& ui) { ui.antworten = {true}; m.LöscheStab(0); }},
        {"Lager löschen", [](Modell& m, auto& ui) { ui.antworten = {true}; m.LöscheLager(0); }},
        {"Kraft löschen", [](Modell& m, auto& ui) { ui.antworten = {true}; m.LöscheKraft(2, 0); }},
        {"Alle Kräfte eines Knotens", [](Modell& m, auto&) { m.LöscheKraft(2, -1); }},
        {"Alles Löschen", [](Modell& m, auto& ui) { ui.antworten = {true}; m.LöscheAlles(); }},
        // Written straight into the records, as a node drag, the edit node
        // dialog and the component list's names do.
        {"Knoten verschoben", [](Modell& m, auto&) { m.node->at(3).x = 200; m.AktualisierenAlleElemente(); }},
        {"Lager gedreht", [](Modell& m, auto&) { m.node->at(0).support = QStringLiteral("festlager_links"); }},
        {"Knoten umbenannt", [](Modell& m, auto&) { m.node->at(1).name = QStringLiteral("B"); }},
        {"Stab umbenannt", [](Modell& m, auto&) { m.beams->at(0).name = QStringLiteral("U1"); }},
        {"Kraft umbenannt", [](Modell& m, auto&) { m.node->at(2).forces[0].name = QStringLiteral("G"); }},
        {"Raster", [](Modell& m, auto&) { m.Raster = 50; }},
    };
    for (const Schritt& s : schritte) {
        // Rereading before each step keeps the edits from piling up; each step starts from an
        // unchanged truss.
        oeffne();
        s.tue(m, ui);
        EXPECT_TRUE(IstGeaendert(m)) << s.name;
    }
}

TEST_F(Aenderungen, WhatNoDocumentHoldsIsNoChange)
{
    // None of these edits touches what a save writes: the pivot, the view, the selection, display
    // options and a plain rebuild.
    const Schritt schritte[] = {
        {"Drehpunkt", [](Modell& m, auto&) { m.FügehinzuDrehpunktZuLager(0); }},
        {"Ansicht", [](Modell& m, auto&) { m.ZoomFactor = 3; m.OffsetX = 70; m.ZeichneZoomZurücksetzenUndZentrieren(); }},
        {"Auswahl", [](Modell& m, auto&) { m.selectedNodeID = 2; }},
        {"Anzeigeoptionen", [](Modell& m, auto&) { m.isRömisch = true; m.StabWertAnzeigen = false; m.Dezimalstellen = 5; }},
        {"Neuaufbau", [](Modell& m, auto&) { m.AktualisierenAlleElemente(); }},
        // Refused or declined edits change nothing.
        {"Stab doppelt", [](Modell& m, auto&) { m.FügehinzuStab(1, 0); }},
        {"Knoten löschen abgelehnt", [](Modell& m, auto& ui) { ui.antworten = {false}; m.LöschenKnoten(3); }},
        {"Alles Löschen abgelehnt", [](Modell& m, auto& ui) { ui.antworten = {false}; m.LöscheAlles(); }},
        {"Kraft an fehlendem Knoten", [](Modell& m, auto&) { m.FügehinzuKraft(42, 5.0, 0.0, QString()); }},
    };
    for (const Schritt& s : schritte) {
        oeffne();
        s.tue(m, ui);
        EXPECT_FALSE(IstGeaendert(m)) << s.name;
    }
}

TEST_F(Aenderungen, ACalculationRunIsNoChange)
{
    // The Pratt truss is built straight into the tables, so MerkeGesichertenStand has to mark it
    // as the saved state.
    test::BauePratt(m, 4);
    m.AktualisierenAlleElemente();
    MerkeGesichertenStand(m);
    // The calculation writes member forces into the model, yet these results do not count as a
    // change.
    BerechneAlles(m);
    ASSERT_TRUE(ui.meldungen.empty());
    ASSERT_TRUE(m.beams->at(0).force.has_value()); // solved, pivot marked
    EXPECT_FALSE(IstGeaendert(m));
    // A grid size chosen from its menu runs the calculation again; the grid
    // size itself is stored in the document.
    m.Raster = 200;
    BerechneAlles(m);
    EXPECT_TRUE(IstGeaendert(m));
}

TEST_F(Aenderungen, UndoAndRedoChangeTheTruss)
{
    oeffne();
    m.FügehinzuKnoten(false);
    ASSERT_TRUE(DateiExportieren(m, dir.filePath(QStringLiteral("mit.vtrl"))));
    ASSERT_FALSE(IstGeaendert(m));

    // After the save, the undo returns to the four-node truss, which differs from the saved
    // five-node state.
    ASSERT_TRUE(EditUndo_Action(m));
    EXPECT_TRUE(IstGeaendert(m));
    ASSERT_TRUE(DateiExportieren(m, dir.filePath(QStringLiteral("ohne.vtrl"))));
    ASSERT_FALSE(IstGeaendert(m));

    ASSERT_TRUE(EditRedo_Action(m));
    EXPECT_TRUE(IstGeaendert(m));
    // Undone once more, the truss is the saved one again: nothing to lose.
    ASSERT_TRUE(EditUndo_Action(m));
    EXPECT_FALSE(IstGeaendert(m));
}

TEST_F(Aenderungen, ANewWindowsEmptyTrussIsUnchangedUntilSomethingIsDrawn)
{
    // A new empty truss counts as saved until something is added.
    EXPECT_FALSE(IstGeaendert(m));
    m.FügehinzuKnoten(false);
    EXPECT_TRUE(IstGeaendert(m));
    ASSERT_TRUE(EditUndo_Action(m));
    EXPECT_FALSE(IstGeaendert(m));
    // Even with no nodes, a grid size that differs from the start value is a change.
    m.Raster = 25;
    EXPECT_TRUE(IstGeaendert(m));
}

TEST_F(Aenderungen, ReadingAndSavingSettleTheChanges)
{
    oeffne();
    m.FügehinzuKnoten(false);
    ASSERT_TRUE(IstGeaendert(m));

    // A read that fails keeps the changes.
    DateiImportieren(m, dir.filePath(QStringLiteral("fehlt.vtrl")));
    EXPECT_TRUE(IstGeaendert(m));
    DateiImportieren(m, schreibe(QStringLiteral("kein Dokument"), QStringLiteral("x.vtrl")));
    EXPECT_TRUE(IstGeaendert(m));

    // So does a save that fails.
    EXPECT_FALSE(DateiExportieren(m, dir.filePath(QStringLiteral("gibt/es/nicht/d.vtrl"))));
    EXPECT_TRUE(IstGeaendert(m));

    const QString pfad = dir.filePath(QStringLiteral("gesichert.vtrl"));
    EXPECT_TRUE(DateiExportieren(m, pfad));
    EXPECT_FALSE(IstGeaendert(m));

    m.FügehinzuKnoten(false);
    ASSERT_TRUE(IstGeaendert(m));
    DateiImportieren(m, pfad);
    EXPECT_FALSE(IstGeaendert(m));
    // Five nodes: the four read earlier plus the one added before the successful save.
    EXPECT_EQ(m.node->size(), 5u);

    // The desktop's road reads and then rebuilds, lists and centres once more.
    m.FügehinzuKnoten(false);
    // DokumentGeoeffnet reads the file and redraws, and it also settles the changes.
    DokumentGeoeffnet(m, pfad);
    EXPECT_FALSE(IstGeaendert(m));
}

// ---------------------------------------------------------------------------
// The question before another document replaces the truss

TEST_F(Aenderungen, AnUnchangedTrussIsReplacedWithoutAQuestion)
{
    int gefragt = 0;
    // Counts how often a save location would be asked for; an unchanged truss must not ask.
    const auto ort = [&] { ++gefragt; return QString(); };
    EXPECT_TRUE(FrageVorDemErsetzen(m, ort));
    oeffne();
    EXPECT_TRUE(FrageVorDemErsetzen(m, ort));
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_EQ(gefragt, 0);
}

TEST_F(Aenderungen, TheQuestionOffersSaveDiscardAndCancel)
{
    oeffne();
    m.FügehinzuKnoten(false);
    // With no answer queued, the fake returns Abbrechen, so the empty save-location function is
    // never called.
    EXPECT_FALSE(FrageVorDemErsetzen(m, {})); // runs dry: cancelled
    ASSERT_EQ(ui.fragen.size(), 1u);
    const Bestaetigung& f = ui.fragen[0];
    EXPECT_EQ(f.message, QStringLiteral("Möchten Sie die Änderungen am Fachwerk speichern?"));
    EXPECT_EQ(f.explanation, QStringLiteral("Das Dokument, das geöffnet wird, ersetzt das aktuelle Fachwerk. "
                                            "Nicht gespeicherte Änderungen gehen verloren."));
    EXPECT_EQ(f.actionCaption, QStringLiteral("Speichern"));
    EXPECT_EQ(f.alternativeCaption, QStringLiteral("Verwerfen"));
    EXPECT_EQ(f.cancelCaption, QStringLiteral("Abbrechen"));
    EXPECT_TRUE(f.cancelVisible);
    EXPECT_EQ(f.symbol, Bestaetigung::Symbol::Vorsicht);
}

TEST_F(Aenderungen, AnswersToTheQuestion)
{
    const QString ziel = dir.filePath(QStringLiteral("ziel.vtrl"));
    // A path under folders that do not exist, so a save there fails.
    const QString kaputt = dir.filePath(QStringLiteral("gibt/es/nicht/ziel.vtrl"));
    struct Fall {
        const char* name;
        Antwort antwort;
        QString ort;     // the save dialog's answer; empty: cancelled
        bool weiter;     // the replacement may go on
        int ortGefragt;  // save dialogs shown
        bool gespeichert;
    };
    // Only Speichern with a valid location both saves and lets the replacement go on. A cancelled
    // or failed save stops it, and Verwerfen goes on without opening the save dialog.
    const Fall faelle[] = {
        {"Abbrechen", Antwort::Abbrechen, ziel, false, 0, false},
        {"Verwerfen", Antwort::Alternative, ziel, true, 0, false},
        {"Speichern", Antwort::Aktion, ziel, true, 1, true},
        {"Speichern abgebrochen", Antwort::Aktion, QString(), false, 1, false},
        {"Speichern fehlgeschlagen", Antwort::Aktion, kaputt, false, 1, false},
    };
    for (const Fall& f : faelle) {
        // Removing the target first keeps the file from an earlier Speichern case from satisfying
        // a later exists check.
        QFile::remove(ziel);
        oeffne();
        m.FügehinzuKnoten(false);
        // The document text from before the question shows that answering it never alters the
        // truss.
        const QString vorher = DokumentText(m);
        ui.auswahlen = {f.antwort};
        int gefragt = 0;
        const bool weiter = FrageVorDemErsetzen(m, [&] { ++gefragt; return f.ort; });
        EXPECT_EQ(weiter, f.weiter) << f.name;
        EXPECT_EQ(ui.fragen.size(), 1u) << f.name;
        EXPECT_EQ(gefragt, f.ortGefragt) << f.name;
        EXPECT_EQ(QFile::exists(ziel), f.gespeichert) << f.name;
        // Nothing of the truss changes on the way.
        EXPECT_EQ(DokumentText(m), vorher) << f.name;
        // The truss stays unsaved in every case except a successful save.
        EXPECT_EQ(IstGeaendert(m), !f.gespeichert) << f.name;
        if (f.gespeichert) {
            // The file's bytes must equal the full on-disk form of the model.
            EXPECT_EQ(lies(ziel), DokumentInhalt(m)) << f.name;
            EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Export erfolgreich abgeschlossen.")}));
        }
        // The failed save reports the export error as its only message.
        if (QString::fromUtf8(f.name) == QStringLiteral("Speichern fehlgeschlagen")) {
            ASSERT_EQ(ui.meldungen.size(), 1u);
            EXPECT_TRUE(ui.meldungen[0].startsWith(QStringLiteral("Fehler beim Exportieren der Datei: ")));
        }
    }
}

// ---------------------------------------------------------------------------
// Lines and entries a read passes over

TEST_F(Aenderungen, ReadPassesOverAnUnreadableNodeLineAndLoadEntryAndSaysSo)
{
    // Two things are skipped: node line "1,80" has too few fields, and the load entry "1|5" is too
    // short. Node 2 keeps load F, and member 0-2 is read because both of its nodes exist.
    DateiImportieren(m, schreibe(QStringLiteral("Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
                                                "0,0,0,festlager_unten,,\n"
                                                "1,80\n"
                                                "2,40,-40,,0|10|90|F;1|5,\n"
                                                "\n"
                                                "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
                                                "0,0,2,0,0,\n"
                                                "\n"
                                                "Einstellungen\n"
                                                "Raster,50\n")));
    // The rest is read.
    ASSERT_EQ(m.node->size(), 2u);
    EXPECT_FALSE(m.node->contains(1));
    ASSERT_EQ(m.node->at(2).forces.size(), 1u);
    EXPECT_EQ(m.node->at(2).forces[0].name, QStringLiteral("F"));
    EXPECT_EQ(m.beams->size(), 1u);
    EXPECT_EQ(m.Raster, 50);
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{kUebersprungenZwei}));
    // The message comes once the truss is on screen.
    EXPECT_GT(ui.listRefreshes, 0);
}

TEST_F(Aenderungen, OneSkippedEntryIsToldInTheSingular)
{
    // Member 0 refers to node 7, which does not exist, so exactly one entry is skipped.
    DateiImportieren(m, schreibe(QStringLiteral("Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
                                                "0,0,0,,,\n"
                                                "\n"
                                                "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
                                                "0,0,7,0,0,\n"
                                                "\n"
                                                "Einstellungen\n"
                                                "Raster,100\n")));
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{kUebersprungenEins}));
    // For counts other than one, the plural form starts with the number itself.
    EXPECT_EQ(UebersprungenText(12),
              QStringLiteral("12 Zeilen oder Einträge des Dokuments konnten nicht gelesen werden und wurden übersprungen."));
}

TEST_F(Aenderungen, ASavedDocumentReadsWithoutAMessage)
{
    // With n = 6, node 3 is the middle bottom node, and node 2 is a loaded bottom node whose load
    // has index 0.
    test::BauePratt(m, 6);
    m.node->at(3).name = QStringLiteral("Mitte");
    m.node->at(2).forces[0].name = QStringLiteral("Last");
    m.AktualisierenAlleElemente();
    const QString pfad = dir.filePath(QStringLiteral("pratt.vtrl"));
    ASSERT_TRUE(DateiExportieren(m, pfad));
    ui.meldungen.clear();

    Modell neu{&ui};
    DateiImportieren(neu, pfad);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(neu.node->size(), m.node->size());
    // The round trip keeps the names and gives the same document text.
    EXPECT_EQ(DokumentText(neu), DokumentText(m));

    // The hand-written four-node document also reads without skipping anything.
    DateiImportieren(neu, schreibe(kDokument));
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST(Uebersprungen, WhatCountsAsASkippedLineOrEntry)
{
    struct Fall {
        const char* name;
        const char* knoten;
        const char* staebe;
        const char* einstellungen;
        std::int64_t anzahl;
    };
    // Each case's count is the number of skipped lines or entries. For example, "Stab zu fehlendem
    // Knoten" has two members pointing at the missing node 9, which gives 2. "verworfener Knoten
    // mit Kräften" counts only the dropped node, not its two loads. "Raster ohne Wert" counts both
    // "Raster,0" and "Raster".
    const Fall faelle[] = {
        {"sauber", "0,0,0,,,\n1,40,0,,3|1|0|;4|2|0|A,\n", "0,0,1,0,0,\n", "Raster,100\n", 0},
        {"Leerzeilen und Kopfzeilen", "  \n\t\nknoten-id,x\n0,0,0,,,\n", "\n stab-id,0,1\n", "\n", 0},
        {"leere Kräfteeinträge", "0,0,0,,3|1|0|A;;  ;,\n", "", "", 0},
        {"drei Felder", "0,0,0,,,\n1,1,2\n", "", "", 1},
        {"Text statt Knoten", "0,0,0,,,\nirgendwas\n", "", "", 1},
        {"Koordinate ohne Zahlwert", "0,1e999,0,,,\n", "", "", 1},
        {"kurze Kräfteeinträge", "0,0,0,,||;3|10|90;x;5|1|0|A|B;;,\n", "", "", 3},
        {"unendlicher Betrag", "0,0,0,,4|1e999|0|;5|1|0|,\n", "", "", 1},
        {"verworfener Knoten mit Kräften", "0,1e999,0,,4|1|0|;5|1|0|,\n", "", "", 1},
        {"Stab mit vier Feldern", "0,0,0,,,\n1,40,0,,,\n", "0,0,1,0\n", "", 1},
        {"Stab zu fehlendem Knoten", "0,0,0,,,\n", "0,0,9,0,0,\n1,9,0,0,0,\n", "", 2},
        {"Raster ohne Wert", "", "", "Raster,0\nRaster\n", 2},
        {"andere Einstellung", "", "", "Gitter,5\n", 1},
        {"späteres Raster gilt", "", "", "Raster,50\nRaster,200\n", 0},
        {"Knotenzeile nach den Einstellungen", "", "", "Raster,100\n0,0,0,,,\n", 1},
    };
    for (const Fall& f : faelle) {
        // Each case is wrapped in the three section headers separated by blank lines, the same
        // layout as a saved document.
        const QString text = QStringLiteral("Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n")
            + QString::fromUtf8(f.knoten) + QStringLiteral("\nStab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n")
            + QString::fromUtf8(f.staebe) + QStringLiteral("\nEinstellungen\n") + QString::fromUtf8(f.einstellungen);
        // LeseDokumentText parses the text directly, with no file and no Base64 step.
        const std::optional<GelesenesDokument> d = LeseDokumentText(text);
        ASSERT_TRUE(d.has_value()) << f.name;
        EXPECT_EQ(d->uebersprungen, f.anzahl) << f.name;
    }
}

// The toolbar's and the menus' commands on the main window.
#include "FensterHilfen.h"

#include "ui/App.h"
#include "ui/Leinwand.h"
#include "ui/Werkzeugleiste.h"

#include <QAction>
#include <QApplication>
#include <QFileOpenEvent>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

std::size_t knotenAnzahl(Modell& m)
{
    return m.node ? m.node->size() : 0;
}

} // namespace

TEST(Werkzeuge, PdfItemShowsItsNotice)
{
    TestFenster w;
    w.CustomToolbar11()->ToolItemPDF->trigger();
    ASSERT_EQ(w.meldungen.size(), 1u);
    EXPECT_EQ(w.meldungen[0], QStringLiteral("Diese Funktion (PDF-Export) ist aktuell noch in Entwicklung."));
}

TEST(Werkzeuge, AboutItemSwitchesTheOverlayOnAndOff)
{
    TestFenster w;
    EXPECT_FALSE(w.Canvas1()->overlayAktiv());
    w.DrueckeWerkzeug(QStringLiteral("ToolItemAbout"));
    EXPECT_TRUE(w.Canvas1()->overlayAktiv());
    w.DrueckeWerkzeug(QStringLiteral("toolitemabout")); // names compare without case
    EXPECT_FALSE(w.Canvas1()->overlayAktiv());
}

TEST(Werkzeuge, AddItemPlacesANodeAtTheCanvasCentre)
{
    TestFenster w;
    Modell& m = w.modell();
    m.OffsetX = 0;
    m.OffsetY = 0;
    w.CustomToolbar11()->ToolItemAdd->trigger();
    ASSERT_EQ(knotenAnzahl(m), 1u);
    const Knoten& k = m.node->front().second;
    EXPECT_EQ(k.x, Modell::SnapToGrid(550));
    EXPECT_EQ(k.z, Modell::SnapToGrid(208));
}

TEST(Werkzeuge, ClearItemDeletesOnlyAfterConfirmation)
{
    TestFenster w;
    Modell& m = w.modell();
    m.FügehinzuKnoten(false);
    m.FügehinzuKnoten(false);
    ASSERT_EQ(knotenAnzahl(m), 2u);

    w.antworten = {false};
    w.DrueckeWerkzeug(QStringLiteral("ToolItemClear"));
    EXPECT_EQ(w.fragen.size(), 1u);
    EXPECT_EQ(knotenAnzahl(m), 2u);

    w.antworten = {true};
    w.DrueckeWerkzeug(QStringLiteral("ToolItemClear"));
    EXPECT_EQ(w.fragen.size(), 2u);
    EXPECT_EQ(knotenAnzahl(m), 0u);
}

TEST(Werkzeuge, ResetItemCentresTheView)
{
    TestFenster w;
    Modell& m = w.modell();
    m.ZoomFactor = 3.0;
    m.OffsetX = 17;
    w.DrueckeWerkzeug(QStringLiteral("ToolItemReset"));
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_NE(m.OffsetX, 17);
}

TEST(Werkzeuge, SaveItemOffersTheDocumentTypeAndSuggestedName)
{
    TestFenster w;
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("probe.vtrl"));

    w.DrueckeWerkzeug(QStringLiteral("ToolItemSpeichern")); // cancelled
    ASSERT_EQ(w.auswahl->speichern, 1);
    EXPECT_EQ(w.auswahl->filter.back(), QStringLiteral("Vantra-Fachwerkdatei (*.vtrl)"));
    EXPECT_EQ(w.auswahl->vorschlaege.back(), QStringLiteral("struktur.vtrl"));
    EXPECT_FALSE(QFile::exists(pfad));

    w.modell().FügehinzuKnoten(false);
    w.auswahl->antworten = {pfad};
    w.DrueckeWerkzeug(QStringLiteral("ToolItemSpeichern"));
    EXPECT_EQ(w.auswahl->vorschlaege.back(), QStringLiteral("struktur.vtrl")); // always the same proposal
    EXPECT_TRUE(QFile::exists(pfad));
    for (const QString& meldung : w.meldungen)
        EXPECT_FALSE(meldung.startsWith(QStringLiteral("Fehler"))) << meldung.toStdString();
}

TEST(Werkzeuge, OpenItemCancelledChangesNothing)
{
    TestFenster w;
    w.modell().FügehinzuKnoten(false);
    // The drawn node is given up, then the file dialog is cancelled.
    w.auswahlen = {Bestaetigung::Antwort::Alternative};
    w.DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen"));
    EXPECT_EQ(w.fragen.size(), 1u);
    ASSERT_EQ(w.auswahl->oeffnen, 1);
    EXPECT_EQ(w.auswahl->filter.back(), QStringLiteral("Vantra-Fachwerkdatei (*.vtrl)"));
    EXPECT_EQ(knotenAnzahl(w.modell()), 1u);
    EXPECT_TRUE(w.meldungen.empty());
}

TEST(Werkzeuge, AnExceptionInAHandlerIsShownAndDoesNotEscape)
{
    TestFenster w;
    w.auswahl->werfen = true;
    EXPECT_NO_THROW(w.DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen")));
    ASSERT_EQ(w.meldungen.size(), 1u);
    EXPECT_EQ(w.meldungen[0], QStringLiteral("Fehler: Dateiauswahl nicht verfügbar"));
    EXPECT_NO_THROW(w.CustomToolbar11()->ToolItemSpeichern->trigger());
    EXPECT_EQ(w.meldungen.size(), 2u);
}

TEST(Werkzeuge, ItemsWithoutACommandChangeNothing)
{
    TestFenster w;
    w.modell().FügehinzuKnoten(false);
    for (const char* name : {"ToolItem5", "ToolItem6", "GibtEsNicht"})
        EXPECT_NO_THROW(w.DrueckeWerkzeug(QString::fromUtf8(name)));
    EXPECT_EQ(knotenAnzahl(w.modell()), 1u);
    EXPECT_TRUE(w.meldungen.empty());
    EXPECT_TRUE(w.fragen.empty());
}

TEST(Menuebefehle, SupportEntriesActOnTheSelectedNodeOnly)
{
    TestFenster w;
    Modell& m = w.modell();
    m.FügehinzuKnoten(false);
    m.selectedNodeID = -1;
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("AnsichtFestlagerhinzufügen")));
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("AnsichtLoslagerhinzufügen")));
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("AnsichtKrafthinzufügen")));
    EXPECT_TRUE(m.node->front().second.support.isEmpty());

    const Id id = m.node->front().first;
    m.selectedNodeID = id;
    EXPECT_TRUE(w.MenueBefehl(QStringLiteral("AnsichtFestlagerhinzufügen")));
    EXPECT_EQ(m.node->at(id).support, QStringLiteral("festlager_unten"));
    m.selectedNodeID = id;
    EXPECT_TRUE(w.MenueBefehl(QStringLiteral("AnsichtLoslagerhinzufügen")));
    EXPECT_EQ(m.node->at(id).support, QStringLiteral("loslager_unten"));
}

TEST(Menuebefehle, NodeEntryAddsAtTheCursorAndCentreEntryResetsTheView)
{
    TestFenster w;
    Modell& m = w.modell();
    m.OffsetX = 0;
    m.OffsetY = 0;
    m.cursorX = 200;
    m.cursorY = 120;
    // Reached by the item's name, not its caption "Knoten".
    w.MenueBefehl(QStringLiteral("AnsichtKnotenhinzufügen"));
    ASSERT_EQ(knotenAnzahl(m), 1u);
    EXPECT_EQ(m.node->front().second.x, 200);
    EXPECT_EQ(m.node->front().second.z, 120);

    m.ZoomFactor = 2.5;
    EXPECT_TRUE(w.MenueBefehl(QStringLiteral("AnsichtGrafikzentrieren")));
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("GibtEsNicht")));
}

TEST(Menuebefehle, MenuItemsReachTheirHandlers)
{
    TestFenster w;
    w.modell().ZoomFactor = 4.0;
    QAction* zentrieren = w.menuBar()->findChild<QAction*>(QStringLiteral("AnsichtGrafikzentrieren"));
    ASSERT_NE(zentrieren, nullptr);
    zentrieren->trigger();
    EXPECT_EQ(w.modell().ZoomFactor, 1.0);
}

TEST(Anwendung, VersionAndDocumentType)
{
    EXPECT_EQ(VersionsTitel(), QStringLiteral("Vantrel - Version 2.1.59"));
    EXPECT_EQ(App::MajorVersion, 2);
    EXPECT_EQ(App::MinorVersion, 1);
    EXPECT_EQ(App::BugVersion, 0);
    EXPECT_EQ(App::NonReleaseVersion, 59);
}

TEST(Anwendung, DocumentEventWithoutAnExistingFileDoesNothing)
{
    App app;
    EXPECT_EQ(HoleApp(), &app);
    // Neither an empty path nor a missing file creates a window or shows anything.
    app.Event_DocumentOpened(QString());
    app.Event_DocumentOpened(QStringLiteral("/gibt/es/nicht.vtrl"));
    QFileOpenEvent ereignis(QStringLiteral("/gibt/es/nicht.vtrl"));
    QCoreApplication::sendEvent(QCoreApplication::instance(), &ereignis);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<VantrelFenster*>(w) != nullptr; }));
}

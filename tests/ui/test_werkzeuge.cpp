// The toolbar's and the menus' commands on the main window, and the
// application's documents handed over by the desktop. With VANTREL_BILD set
// to a folder, a screenshot of the question before "Öffnen" on a changed
// truss is saved there as frage_vor_oeffnen.png.
#include "FensterHilfen.h"

#include "document/Dokumentdatei.h"
#include "ui/App.h"
#include "ui/Leinwand.h"
#include "ui/Werkzeugleiste.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

std::size_t knotenAnzahl(Modell& m)
{
    // The node table may be absent, and an absent table counts as zero nodes.
    return m.node ? m.node->size() : 0;
}

// Watches for the real message boxes of a window and presses the button of
// the given caption in each (or closes it when it has none), recording what
// each box showed. `beimZeigen` runs once per box before the press.
class BoxAntwort : public QObject {
public:
    // Polling starts at once every 10 ms and ends when the object is destroyed together with its
    // timer. The object must therefore live across the call that shows the boxes, which is why the
    // tests keep each one inside its own scope.
    explicit BoxAntwort(QString knopf, std::function<void(QMessageBox*)> beimZeigen = {})
        : knopf_(std::move(knopf))
        , beimZeigen_(std::move(beimZeigen))
    {
        uhr_.setInterval(10);
        connect(&uhr_, &QTimer::timeout, this, [this] { schritt(); });
        uhr_.start();
    }

    // Number of distinct boxes handled so far.
    int gezeigt = 0;
    QStringList texte;   // text and explanation of each box
    QStringList knoepfe; // the button captions of the last box

private:
    // Handles at most one box per tick: the first visible QMessageBox that is not the one handled
    // last. letzte_ stops a box that is still closing from being counted or pressed twice. Because
    // QPointer becomes null when that box is deleted, a later box is never mistaken for it.
    void schritt()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || box == letzte_)
                continue;
            letzte_ = box;
            ++gezeigt;
            // Text and informative text are joined by " | ", the form the tests compare against.
            texte << box->text() + QStringLiteral(" | ") + box->informativeText();
            knoepfe.clear();
            for (QAbstractButton* b : box->buttons())
                knoepfe << b->text();
            // The callback runs while the box is still visible, before any button is pressed.
            if (beimZeigen_)
                beimZeigen_(box);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == knopf_) {
                    b->click();
                    return;
                }
            // When no button carries the caption, the box is rejected instead.
            box->reject();
            return;
        }
    }

    QString knopf_;
    std::function<void(QMessageBox*)> beimZeigen_;
    QTimer uhr_;
    QPointer<QMessageBox> letzte_;
};

// Writes a document with a node section, an empty bar section and the settings, all Base64-encoded
// and followed by a newline. Each node row follows the header, so "1,40,0,,," is id 1 at x 40, z 0
// with no support, forces or name. Returns the path, or an empty string when the file cannot be
// opened.
QString schreibeDokument(const QTemporaryDir& ordner, const QString& name, const QString& knotenzeilen)
{
    QFile f(ordner.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    const QString text = QStringLiteral("Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n") + knotenzeilen
        + QStringLiteral("\nStab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n\nEinstellungen\nRaster,100\n");
    f.write(text.toUtf8().toBase64() + "\n");
    return f.fileName();
}

} // namespace

TEST(Werkzeuge, PdfItemShowsItsNotice)
{
    TestFenster w;
    w.CustomToolbar11()->ToolItemPDF->trigger();
    // The PDF item produces only this notice, which TestFenster records in meldungen.
    ASSERT_EQ(w.meldungen.size(), 1u);
    EXPECT_EQ(w.meldungen[0], QStringLiteral("Diese Funktion (PDF-Export) ist aktuell noch in Entwicklung."));
}

TEST(Werkzeuge, AboutItemSwitchesTheOverlayOnAndOff)
{
    TestFenster w;
    EXPECT_FALSE(w.Canvas1()->overlayAktiv());
    w.DrueckeWerkzeug(QStringLiteral("ToolItemAbout"));
    EXPECT_TRUE(w.Canvas1()->overlayAktiv());
    // The lowercase name reaches the same item and switches the overlay back off.
    w.DrueckeWerkzeug(QStringLiteral("toolitemabout")); // names compare without case
    EXPECT_FALSE(w.Canvas1()->overlayAktiv());
}

TEST(Werkzeuge, AddItemPlacesANodeAtTheCanvasCentre)
{
    TestFenster w;
    Modell& m = w.modell();
    // With both offsets at zero, the node's model coordinates are compared with SnapToGrid of 550
    // and 208. This keeps the expectation independent of the grid step.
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

    // antworten queues the replies of the faked confirmation. false declines, so the truss stays,
    // and every press adds one entry to fragen.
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
    // Only a change of offset is checked, not its new value.
    EXPECT_NE(m.OffsetX, 17);
}

TEST(Werkzeuge, SaveItemOffersTheDocumentTypeAndSuggestedName)
{
    TestFenster w;
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("probe.vtrl"));

    // No path is queued in auswahl, so the faked save dialog returns as cancelled and nothing is
    // written.
    w.DrueckeWerkzeug(QStringLiteral("ToolItemSpeichern")); // cancelled
    ASSERT_EQ(w.auswahl->speichern, 1);
    EXPECT_EQ(w.auswahl->filter.back(), QStringLiteral("Vantra-Fachwerkdatei (*.vtrl)"));
    EXPECT_EQ(w.auswahl->vorschlaege.back(), QStringLiteral("struktur.vtrl"));
    EXPECT_FALSE(QFile::exists(pfad));

    w.modell().FügehinzuKnoten(false);
    w.auswahl->antworten = {pfad};
    w.DrueckeWerkzeug(QStringLiteral("ToolItemSpeichern"));
    // The suggestion stays "struktur.vtrl" even after the truss was saved as probe.vtrl.
    EXPECT_EQ(w.auswahl->vorschlaege.back(), QStringLiteral("struktur.vtrl")); // always the same proposal
    EXPECT_TRUE(QFile::exists(pfad));
    // A message starting with "Fehler" would mean that writing failed.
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
    // werfen makes the fake file selection throw. The handler catches the exception and shows its
    // text prefixed with "Fehler: ".
    w.auswahl->werfen = true;
    EXPECT_NO_THROW(w.DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen")));
    ASSERT_EQ(w.meldungen.size(), 1u);
    EXPECT_EQ(w.meldungen[0], QStringLiteral("Fehler: Dateiauswahl nicht verfügbar"));
    // Saving uses the same throwing selection, which adds a second message instead of an
    // exception.
    EXPECT_NO_THROW(w.CustomToolbar11()->ToolItemSpeichern->trigger());
    EXPECT_EQ(w.meldungen.size(), 2u);
}

TEST(Werkzeuge, ItemsWithoutACommandChangeNothing)
{
    TestFenster w;
    w.modell().FügehinzuKnoten(false);
    // Two items without a command and an unknown name: none of them throws, asks or changes the
    // truss.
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
    // With -1 nothing is selected, so each support and force command returns false and leaves the
    // node unchanged.
    m.selectedNodeID = -1;
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("AnsichtFestlagerhinzufügen")));
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("AnsichtLoslagerhinzufügen")));
    EXPECT_FALSE(w.MenueBefehl(QStringLiteral("AnsichtKrafthinzufügen")));
    EXPECT_TRUE(m.node->front().second.support.isEmpty());

    const Id id = m.node->front().first;
    m.selectedNodeID = id;
    EXPECT_TRUE(w.MenueBefehl(QStringLiteral("AnsichtFestlagerhinzufügen")));
    EXPECT_EQ(m.node->at(id).support, QStringLiteral("festlager_unten"));
    // The selection is set again so the second command does not depend on what the first left
    // selected.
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
    // With zero offsets, the cursor position 200/120 becomes exactly the new node's x/z.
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
    // The action is found by object name in the menu bar. Triggering it goes through its signal
    // connection rather than through MenueBefehl.
    QAction* zentrieren = w.menuBar()->findChild<QAction*>(QStringLiteral("AnsichtGrafikzentrieren"));
    ASSERT_NE(zentrieren, nullptr);
    zentrieren->trigger();
    EXPECT_EQ(w.modell().ZoomFactor, 1.0);
}

TEST(Anwendung, VersionAndDocumentType)
{
    // The title shows major, minor and non-release number (2.1.59), while BugVersion 0 does not
    // appear in it.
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
    // Passes when there are no top-level widgets or when none of them is a main window.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<VantrelFenster*>(w) != nullptr; }));
}

TEST(Anwendung, DocumentsHandedOverAskBeforeReplacingAChangedTruss)
{
    QTemporaryDir ordner;
    // "zwei" holds two nodes, "drei" three nodes at x 0, 40 and 80.
    const QString zwei = schreibeDokument(ordner, QStringLiteral("zwei.vtrl"), QStringLiteral("0,0,0,,,\n1,40,0,,,\n"));
    const QString drei =
        schreibeDokument(ordner, QStringLiteral("drei.vtrl"), QStringLiteral("0,0,0,,,\n1,40,0,,,\n2,80,0,,,\n"));
    ASSERT_FALSE(zwei.isEmpty());
    ASSERT_FALSE(drei.isEmpty());

    App app;
    {
        // The document named on the command line at start meets the new
        // window's empty truss: nothing to lose, no question.
        BoxAntwort keine(QStringLiteral("Abbrechen"));
        app.Event_DocumentOpened(zwei);
        EXPECT_EQ(keine.gezeigt, 0) << keine.texte.join(QStringLiteral("; ")).toStdString();
    }
    // The window created by the first document event.
    VantrelFenster& w = Vantrel();
    Modell& m = w.modell();
    ASSERT_EQ(knotenAnzahl(m), 2u);

    m.FügehinzuKnoten(false);
    // The drawn third node marks the truss as changed.
    ASSERT_TRUE(IstGeaendert(m));
    {
        // The desktop's file-open event on the changed truss: cancelled.
        BoxAntwort abbrechen(QStringLiteral("Abbrechen"));
        QFileOpenEvent ereignis(drei);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &ereignis);
        ASSERT_EQ(abbrechen.gezeigt, 1);
        EXPECT_EQ(abbrechen.texte[0],
                  QStringLiteral("Möchten Sie die Änderungen am Fachwerk speichern? | Das Dokument, das geöffnet wird, "
                                 "ersetzt das aktuelle Fachwerk. Nicht gespeicherte Änderungen gehen verloren."));
        QStringList knoepfe = abbrechen.knoepfe;
        knoepfe.sort();
        // Sorted so the check does not depend on the order in which the style lays out the
        // buttons.
        EXPECT_EQ(knoepfe, (QStringList{"Abbrechen", "Speichern", "Verwerfen"}));
        // After cancelling, the truss still holds the two loaded nodes plus the drawn one and
        // stays changed.
        EXPECT_EQ(knotenAnzahl(m), 3u);
        EXPECT_TRUE(IstGeaendert(m));
    }
    {
        // A path handed over after start: the drawn node is given up.
        BoxAntwort verwerfen(QStringLiteral("Verwerfen"));
        app.Event_DocumentOpened(drei);
        EXPECT_EQ(verwerfen.gezeigt, 1);
        EXPECT_EQ(knotenAnzahl(m), 3u);
        // Node 2 at x 80 shows that "drei" was loaded, and loading clears the changed state.
        EXPECT_EQ(m.node->at(2).x, 80.0);
        EXPECT_FALSE(IstGeaendert(m));
    }
    {
        // Unchanged now: the next document asks nothing.
        BoxAntwort keine(QStringLiteral("Abbrechen"));
        app.Event_DocumentOpened(zwei);
        EXPECT_EQ(keine.gezeigt, 0);
        EXPECT_EQ(knotenAnzahl(m), 2u);
    }
    w.SchliessenErlaubt = true;
    VantrelFreigeben();
}

TEST(Anwendung, ScreenshotOfTheQuestionBeforeOpening)
{
    // Runs only when VANTREL_BILD names a target folder.
    const QByteArray ziel = qgetenv("VANTREL_BILD");
    if (ziel.isEmpty())
        GTEST_SKIP() << "VANTREL_BILD not set";
    App app;
    app.Event_Opening();
    VantrelFenster& w = Vantrel();
    Modell& m = w.modell();
    // Replaces the node table with a triangle: supports at x 0 and 160 and a top node at (80,
    // -80).
    m.node = KnotenTabelle{};
    for (auto [id, x, z, lager] : {std::tuple{0, 0.0, 0.0, "festlager_unten"}, std::tuple{1, 160.0, 0.0, "loslager_unten"},
                                   std::tuple{2, 80.0, -80.0, ""}}) {
        Knoten k;
        k.x = x;
        k.z = z;
        k.support = QString::fromUtf8(lager);
        m.node->insert(id, k);
    }
    // Runs after the direct inserts and before the bars are added between ids 0, 1 and 2.
    m.AktualisierenAlleElemente();
    m.FügehinzuStab(0, 1);
    m.FügehinzuStab(0, 2);
    m.FügehinzuStab(1, 2);
    m.FügehinzuKraft(2, 12.5, 90.0, QString());
    w.DrueckeWerkzeug(QStringLiteral("ToolItemRechne"));
    m.ZeichneZoomZurücksetzenUndZentrieren();
    w.raise();
    w.activateWindow();
    // The condition is never true, so this waits the full 800 ms and lets the window paint.
    test::warteBis([] { return false; }, 800);

    const QDir ordner(QString::fromLocal8Bit(ziel));
    QDir().mkpath(ordner.path());
    bool gespeichert = false;
    BoxAntwort antwort(QStringLiteral("Abbrechen"), [&](QMessageBox*) {
        test::warteBis([] { return false; }, 600);
        // grabWindow(0) captures the whole primary screen. It is taken in the callback after 600
        // ms, while the box is still shown.
        const QPixmap foto = QGuiApplication::primaryScreen()->grabWindow(0);
        gespeichert = foto.save(ordner.filePath(QStringLiteral("frage_vor_oeffnen.png")));
    });
    w.DrueckeWerkzeug(QStringLiteral("ToolItemOeffnen"));
    EXPECT_EQ(antwort.gezeigt, 1);
    EXPECT_TRUE(gespeichert);
    // Cancelling the question keeps the three-node truss.
    EXPECT_EQ(knotenAnzahl(m), 3u);
    w.SchliessenErlaubt = true;
    VantrelFreigeben();
}

// A name taken from a document shows in the real message boxes as written,
// never as markup.
TEST(Werkzeuge, RealMessageBoxesShowNamesAsWritten)
{
    VantrelFenster w;
    // Markup and an ampersand: shown as rich text, the <b> tags would disappear.
    const QString name = QStringLiteral("<b>Eis</b>&Schnee");
    std::vector<Qt::TextFormat> formate;
    // "Nein" is pressed in every box, and the text format of each box is recorded before the
    // press.
    BoxAntwort antwort(QStringLiteral("Nein"), [&](QMessageBox* box) { formate.push_back(box->textFormat()); });

    w.ZeigeMeldung(name);
    Bestaetigung frage;
    frage.message = name;
    frage.actionCaption = QStringLiteral("Ja");
    frage.cancelCaption = QStringLiteral("Nein");
    frage.cancelVisible = true;
    // With "Nein" as the cancel caption, pressing it makes the confirmation return false.
    EXPECT_FALSE(w.ZeigeBestaetigung(frage));
    frage.alternativeCaption = QStringLiteral("Verwerfen");
    // Adding an alternative caption turns it into the three-way question, where "Nein" maps to
    // Abbrechen.
    EXPECT_EQ(w.ZeigeFrage(frage), Bestaetigung::Antwort::Abbrechen);

    ASSERT_EQ(antwort.gezeigt, 3);
    for (const QString& text : antwort.texte)
        EXPECT_TRUE(text.startsWith(name)) << text.toStdString();
    // All three boxes have to use plain text.
    EXPECT_EQ(formate, std::vector<Qt::TextFormat>(3, Qt::PlainText));
    w.SchliessenErlaubt = true;
}

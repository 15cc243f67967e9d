/*
 * Builds the main window around the truss model and routes every toolbar press, toolbar submenu
 * choice and menu-bar command to model operations. Each of these runs inside `sicher`, so an
 * exception ends as a message box and not outside the window. The window also implements
 * `Oberflaeche`, through which the model asks for messages, confirmations, redraws and list
 * updates. Controls are found again by the object names given in `CreateControls`, so those names
 * and the accessors must stay in step. The constructor's order is fixed: controls, window size,
 * the opening handlers, menu handlers, then `Event_Opening`.
 */
#include "ui/VantrelFenster.h"

#include "document/Dokumentdatei.h"
#include "drawing/Szene.h"
#include "solver/Berechnung.h"
#include "ui/App.h"
#include "ui/Berichtsanzeige.h"
#include "ui/Inhaltsflaeche.h"
#include "ui/Komponentenliste.h"
#include "ui/Leinwand.h"
#include "ui/Menueleiste.h"
#include "ui/PaneSplitter.h"
#include "ui/Sicher.h"
#include "ui/Werkzeugleiste.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include <exception>

namespace vantrel {

namespace {

// Becomes null by itself once the window is deleted. `Vantrel()` then creates a new one, and
// `VantrelFreigeben` deletes nothing.
QPointer<VantrelFenster> g_fenster;

// Object names of the toolbar items that carry submenus. `CustomToolbar11_MenuItemSelected` tells
// them apart by these names.
const QString kRaster = QStringLiteral("ToolItemRaster");
const QString kDezimal = QStringLiteral("ToolItemDezimal");
const QString kStab = QStringLiteral("ToolItemStab");

bool gleich(const QString& a, const QString& b)
{
    // Case-insensitive, so "toolitemrechne" matches "ToolItemRechne".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// --- file dialogs ------------------------------------------------------------

QString DialogDateiauswahl::Oeffnen(QWidget* eltern, const QString& filter)
{
    QFileDialog dialog(eltern, QStringLiteral("Öffnen"), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog); // Qt's own, in German
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Returns an empty string on cancel or an empty selection, which is the `Dateiauswahl`
    // contract for "cancelled".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// Pre-fills the suggested name. A typed name without a suffix gets ".vtrl" added by the dialog,
// e.g. "bruecke" becomes "bruecke.vtrl".
QString DialogDateiauswahl::Speichern(QWidget* eltern, const QString& filter, const QString& vorschlag)
{
    QFileDialog dialog(eltern, QStringLiteral("Speichern"), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog); // Qt's own, in German
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("vtrl"));
    dialog.selectFile(vorschlag);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// --- construction ---------------------------------------------------------------

VantrelFenster::VantrelFenster(QWidget* parent)
    : QMainWindow(parent)
    , modell_(this)
    , dateiauswahl_(std::make_unique<DialogDateiauswahl>())
{
    setObjectName(QStringLiteral("Vantrel"));
    setWindowTitle(QStringLiteral("Vantrel"));

    // The application's menu bar; a second window (only in tests) gets its own.
    MainMenuBar* leiste = HoleMainMenuBar();
    // The first window adopts the shared bar. A later window finds it already parented to another
    // window and builds its own.
    if (leiste->parentWidget() && leiste->parentWidget() != this)
        leiste = new MainMenuBar();
    setMenuBar(leiste);

    CreateControls();

    // Clears any size limits before the window is sized from the 1100×700 content design size.
    setMinimumSize(0, 0);
    setMaximumSize(32000, 32000);
    setzeInhaltsgroesse(Breite, Hoehe);

    // Opening: the toolbar's menus, the splitter's neighbours, the list's
    // columns, then the window's own opening.
    sicher([this] { CustomToolbar11_Opening(); });
    // Each opening step is wrapped separately, so a throw in one (e.g. a missing splitter) is
    // shown and the later steps still run.
    sicher([this] { PaneSplitter1_Opening(); });
    sicher([this] { Komponenten_Opening(); });
    AddMenuHandlers();
    Event_Opening();
}

// Members are destroyed before the `QMainWindow` base deletes the remaining children. Deleting the
// content area and toolbar here makes them go while `modell_` still exists.
VantrelFenster::~VantrelFenster()
{
    // The controls hold references to the model: they go first.
    delete takeCentralWidget();
    if (CustomToolbar1* leiste = CustomToolbar11())
        delete leiste;
    // Detaches the model from this window as its surface before the model is destroyed.
    modell_.setzeOberflaeche(nullptr);
}

void VantrelFenster::CreateControls()
{
    inhalt_ = new Inhaltsflaeche(QSize(Breite, Hoehe), this);
    inhalt_->setObjectName(QStringLiteral("Inhalt"));
    inhalt_->setMinimumSize(MinBreite, MinHoehe);
    setCentralWidget(inhalt_);

    // 1. the canvas
    auto* canvas = new Leinwand(modell_, inhalt_);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    // The design layout is: canvas 0–416, splitter 416–428 (12 px), viewer and list 428–700 (272
    // px). That gives 416+12+272 = 700 in height, and the viewer's 801 plus the list's 299 give
    // the 1100 width.
    canvas->setGeometry(0, 0, 1100, 416);
    canvas->setToolTip(QString());
    inhalt_->verankere(canvas, true, true, true, true);

    // 2. the toolbar, outside the content area
    auto* werkzeuge = new CustomToolbar1(this);
    werkzeuge->setObjectName(QStringLiteral("CustomToolbar11"));
    werkzeuge->setWindowTitle(QStringLiteral("Werkzeuge"));
    addToolBar(Qt::TopToolBarArea, werkzeuge);
    // Toolbar signals go to the handlers by lambda, which keeps the `QAction` arguments as they
    // come.
    connect(werkzeuge, &Toolbar1::Pressed, this, [this](QAction* item) { CustomToolbar11_Pressed(item); });
    connect(werkzeuge, &Toolbar1::MenuItemSelected, this,
            [this](QAction* item, QAction* eintrag) { CustomToolbar11_MenuItemSelected(item, eintrag); });

    // 3. the pane splitter
    auto* splitter = new PaneSplitter(inhalt_);
    splitter->setObjectName(QStringLiteral("PaneSplitter1"));
    splitter->setGeometry(0, 416, 1100, 12);
    // Each side of the bar keeps at least 100 px of the 272 px below or 416 px above when dragged.
    splitter->MinBefore = 100;
    splitter->MinAfter = 100;
    inhalt_->verankere(splitter, true, false, true, true);
    inhalt_->setzeSplitter(splitter);

    // 4. the separator line along the top edge, in front of the canvas
    auto* trenner = new QFrame(inhalt_);
    trenner->setObjectName(QStringLiteral("Separator1"));
    trenner->setFrameShape(QFrame::HLine);
    trenner->setFrameShadow(QFrame::Sunken);
    // Created after the canvas, so as a later sibling it is stacked above it.
    trenner->setGeometry(0, 0, 1100, 2);
    inhalt_->verankere(trenner, true, true, true, false);

    // 5. the overlay timer belongs to the canvas.

    // 6. the component list
    auto* liste = new Komponentenliste(modell_, inhalt_);
    liste->setObjectName(QStringLiteral("Komponenten"));
    liste->setGeometry(801, 428, 299, 272);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    liste->verticalHeader()->setVisible(false);
    liste->horizontalHeader()->setSectionsMovable(false);
    liste->setDragEnabled(false);
    inhalt_->verankere(liste, false, false, true, true);

    // 7. the report viewer (with its report thread)
    auto* bericht = new Berichtsanzeige(modell_, inhalt_);
    bericht->setObjectName(QStringLiteral("HTMLViewer1"));
    bericht->setGeometry(0, 428, 801, 272);
    inhalt_->verankere(bericht, true, false, true, true);

    // Tab order: the list, then the viewer; canvas, splitter and separator
    // take no focus.
    trenner->setFocusPolicy(Qt::NoFocus);
    // Only the list and the viewer are linked in the tab chain.
    QWidget::setTabOrder(liste, bericht);
}

// --- control accessors -------------------------------------------------------------

Leinwand* VantrelFenster::Canvas1() const
{
    // `findChild` searches all descendants and returns null when no child has the name, so every
    // caller checks for null.
    return findChild<Leinwand*>(QStringLiteral("Canvas1"));
}
CustomToolbar1* VantrelFenster::CustomToolbar11() const
{
    // The toolbar is a child of the window, not of the content area, and is still found by the
    // recursive search.
    return findChild<CustomToolbar1*>(QStringLiteral("CustomToolbar11"));
}
PaneSplitter* VantrelFenster::PaneSplitter1() const
{
    return findChild<PaneSplitter*>(QStringLiteral("PaneSplitter1"));
}
QFrame* VantrelFenster::Separator1() const
{
    return findChild<QFrame*>(QStringLiteral("Separator1"));
}
QTableWidget* VantrelFenster::Komponenten() const
{
    return findChild<QTableWidget*>(QStringLiteral("Komponenten"));
}
Berichtsanzeige* VantrelFenster::HTMLViewer1() const
{
    return findChild<Berichtsanzeige*>(QStringLiteral("HTMLViewer1"));
}

// Activating the layout first makes the content area's current size reflect the menu bar and
// toolbar. The difference to the window size is the frame to add. E.g. window 1100×760 with
// content 1100×700 gives a frame of 0×60, so a 1100×700 target resizes the window to 1100×760.
void VantrelFenster::setzeInhaltsgroesse(int breite, int hoehe)
{
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    const QSize rahmen = size() - inhalt_->size();
    resize(QSize(breite, hoehe) + rahmen);
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    // A hidden window gets no resize events: lay the controls out now.
    inhalt_->ordneAn();
}

void VantrelFenster::setzeDateiauswahl(std::unique_ptr<Dateiauswahl> auswahl)
{
    // A null chooser is ignored, and the previous one stays in use.
    if (auswahl)
        dateiauswahl_ = std::move(auswahl);
}

// --- handlers ----------------------------------------------------------------------

void VantrelFenster::sicher(const std::function<void()>& handler)
{
    // Every exception escaping a handler becomes a message box over `MeldungsElternFenster()`.
    Sicher(handler, [this](const QString& text) { ZeigeMeldung(text); });
}

void VantrelFenster::Event_Opening()
{
    // The title is set before the colours load, so it stays even if loading throws.
    setWindowTitle(VersionsTitel());
    sicher([this] { LadeZeichenFarben(modell_); });
}

void VantrelFenster::DrueckeWerkzeug(const QString& name)
{
    // Presses every item whose name matches; an unknown name does nothing.
    if (CustomToolbar1* leiste = CustomToolbar11())
        for (QAction* item : leiste->Items())
            if (gleich(item->objectName(), name))
                CustomToolbar11_Pressed(item);
}

void VantrelFenster::CustomToolbar11_Pressed(QAction* item)
{
    if (!item)
        return;
    const QString name = item->objectName();
    // Captures by reference, which holds because `sicher` runs the lambda at once.
    sicher([&] {
        if (gleich(name, QStringLiteral("ToolItemRechne"))) {
            BerechneAlles(modell_);
        } else if (gleich(name, QStringLiteral("ToolItemReset"))) {
            modell_.ZeichneZoomZurücksetzenUndZentrieren();
        } else if (gleich(name, QStringLiteral("ToolItemKräftePlan"))) {
            ZeigeKräftePlan(modell_.selectedNodeID);
        } else if (gleich(name, QStringLiteral("ToolItemOeffnen"))) {
            // Unsaved changes are saved or given up before the file dialog.
            if (!DarfFachwerkErsetzen())
                return;
            // An empty path means the user cancelled, and nothing is imported.
            const QString pfad = dateiauswahl_->Oeffnen(this, DateiFilter());
            if (!pfad.isEmpty())
                DateiImportieren(modell_, pfad);
        } else if (gleich(name, QStringLiteral("ToolItemSpeichern"))) {
            const QString pfad = dateiauswahl_->Speichern(this, DateiFilter(), QString::fromUtf8(kVorgeschlagenerDateiname));
            if (!pfad.isEmpty())
                DateiExportieren(modell_, pfad);
        } else if (gleich(name, QStringLiteral("ToolItemClear"))) {
            modell_.LöscheAlles();
        } else if (gleich(name, QStringLiteral("ToolItemAdd"))) {
            modell_.FügehinzuKnoten(false);
        } else if (gleich(name, QStringLiteral("ToolItemAbout"))) {
            if (Leinwand* canvas = Canvas1()) {
                // Toggles the canvas overlay and repaints at once.
                canvas->setzeOverlayAktiv(!canvas->overlayAktiv());
                canvas->update();
            }
        } else if (gleich(name, QStringLiteral("ToolItemPDF"))) {
            ZeigeMeldung(QStringLiteral("Diese Funktion (PDF-Export) ist aktuell noch in Entwicklung."));
        }
    });
}

void VantrelFenster::CustomToolbar11_MenuItemSelected(QAction* item, QAction* eintrag)
{
    // Both the toolbar item and the chosen submenu entry are needed to act.
    if (!item || !eintrag)
        return;
    const QString name = item->objectName();
    sicher([&] {
        if (gleich(name, kRaster)) {
            // The value comes from the entry's data set when the menu was built. The menu is
            // rebuilt so the check mark moves, then everything is recalculated with the new grid.
            modell_.Raster = eintrag->data().toLongLong();
            AktualisiereRasterMenu();
            BerechneAlles(modell_);
        } else if (gleich(name, kDezimal)) {
            modell_.Dezimalstellen = eintrag->data().toLongLong();
            AktualisiereDezimalMenu();
            BerechneAlles(modell_);
        } else if (gleich(name, kStab)) {
            // The entry's data holds its text, which `EinstellungsFlag` maps to a model flag. An
            // unmatched text toggles nothing, but the menu is still rebuilt and the canvas
            // redrawn.
            const QString text = eintrag->data().toString();
            if (bool* flag = EinstellungsFlag(text)) {
                *flag = !*flag;
                // Node numbers also stand in the list.
                if (flag == &modell_.isRömisch)
                    AktualisiereKomponentenListe();
            }
            AktualisiereEinstellungsMenu();
            CanvasNeuZeichnen();
        }
    });
}

// Builds all three submenus from the model's current values.
void VantrelFenster::CustomToolbar11_Opening()
{
    AktualisiereRasterMenu();
    AktualisiereDezimalMenu();
    AktualisiereEinstellungsMenu();
}

void VantrelFenster::AktualisiereRasterMenu()
{
    CustomToolbar1* leiste = CustomToolbar11();
    if (!leiste)
        return;
    // A fresh menu is built on each call and handed to the toolbar item. If the model's grid is
    // not one of the listed values, no entry is checked.
    auto* menue = new QMenu(leiste);
    for (int wert : {1, 5, 10, 25, 50, 100, 200, 500, 1000}) {
        QAction* a = menue->addAction(QString::number(wert));
        a->setData(static_cast<qlonglong>(wert));
        a->setCheckable(true);
        a->setChecked(wert == modell_.Raster);
    }
    leiste->setzeMenue(leiste->ToolItemRaster, menue);
    // E.g. a grid of 25 gives the label "Raster (25cm)".
    leiste->ToolItemRaster->setText(QStringLiteral("Raster (%1cm)").arg(modell_.Raster));
}

void VantrelFenster::AktualisiereDezimalMenu()
{
    CustomToolbar1* leiste = CustomToolbar11();
    if (!leiste)
        return;
    auto* menue = new QMenu(leiste);
    // Offers 15 entries, 0 to 14 decimal places.
    for (int wert = 0; wert <= 14; ++wert) {
        QAction* a = menue->addAction(QString::number(wert));
        a->setData(static_cast<qlonglong>(wert));
        a->setCheckable(true);
        a->setChecked(wert == modell_.Dezimalstellen);
    }
    leiste->setzeMenue(leiste->ToolItemDezimal, menue);
    leiste->ToolItemDezimal->setText(QStringLiteral("Dezimalstellen (%1)").arg(modell_.Dezimalstellen));
}

QStringList VantrelFenster::EinstellungsTexte()
{
    // The order matters: `EinstellungsFlag` pairs each text with the flag at the same index.
    return {QStringLiteral("Wert anzeigen"),
            QStringLiteral("Distanz anzeigen (wenn berechnet)"),
            QStringLiteral("Distanz anzeigen (wenn unberechnet)"),
            QStringLiteral("Schatten anzeigen (Test)"),
            QStringLiteral("Knotenzahl römisch anzeigen"),
            QStringLiteral("Prüfe auf Nullstäbe vor Berechnung"),
            QStringLiteral("Einheiten anzeigen")};
}

bool* VantrelFenster::EinstellungsFlag(const QString& text)
{
    // Seven flags in the same order as the seven texts. Editing one list without the other would
    // toggle the wrong setting.
    bool* flags[] = {&modell_.StabWertAnzeigen,  &modell_.StabDistanzAnzeigen,
                     &modell_.StabDistanzAnzeigenUnberechnet, &modell_.StabSchattenAnzeigen,
                     &modell_.isRömisch,        &modell_.NullStabPrüfung,
                     &modell_.EinheitenAnzeigen};
    const QStringList texte = EinstellungsTexte();
    // Matched case-insensitively; a text not in the list yields null.
    for (int i = 0; i < texte.size(); ++i)
        if (gleich(texte[i], text))
            return flags[i];
    return nullptr;
}

void VantrelFenster::AktualisiereEinstellungsMenu()
{
    CustomToolbar1* leiste = CustomToolbar11();
    if (!leiste)
        return;
    auto* menue = new QMenu(leiste);
    for (const QString& text : EinstellungsTexte()) {
        QAction* a = menue->addAction(text);
        a->setData(text);
        a->setCheckable(true);
        // Dereferenced without a check, which holds because each text here comes from the same
        // list that `EinstellungsFlag` searches.
        a->setChecked(*EinstellungsFlag(text));
    }
    leiste->setzeMenue(leiste->ToolItemStab, menue);
}

void VantrelFenster::PaneSplitter1_Opening()
{
    PaneSplitter* splitter = PaneSplitter1();
    // Thrown inside the constructor's `sicher`, so it shows as "Fehler: PaneSplitter1 fehlt".
    if (!splitter)
        throw std::runtime_error("PaneSplitter1 fehlt");
    // The canvas lies above the bar; the viewer and the list lie below it, so a drag resizes all
    // three.
    splitter->AddControlBefore(Canvas1(), 0);
    splitter->AddControlAfter(HTMLViewer1(), 0);
    splitter->AddControlAfter(Komponenten(), 0);
}

void VantrelFenster::Komponenten_Opening()
{
    // Does nothing when the named table is not a `Komponentenliste`.
    if (auto* liste = qobject_cast<Komponentenliste*>(Komponenten()))
        liste->Komponenten_Opening();
}

void VantrelFenster::AktualisiereKomponentenListe()
{
    if (auto* liste = qobject_cast<Komponentenliste*>(Komponenten()))
        liste->AktualisiereKomponentenListe();
}

// --- menu handlers -----------------------------------------------------------------

void VantrelFenster::AddMenuHandlers()
{
    // The handlers keep references to the model and this window and are stored in this window, so
    // they live no longer than both.
    Modell& m = modell_;
    menueHandler_[QStringLiteral("AnsichtGrafikzentrieren")] = [&m] {
        m.ZeichneZoomZurücksetzenUndZentrieren();
        return true;
    };
    menueHandler_[QStringLiteral("AnsichtKnotenhinzufügen")] = [&m] {
        m.FügehinzuKnoten(true);
        return true;
    };
    menueHandler_[QStringLiteral("AnsichtFestlagerhinzufügen")] = [&m] {
        // With no node selected (id below 0) the command is not taken and returns false.
        if (m.selectedNodeID < 0)
            return false;
        m.FügehinzuLager(m.selectedNodeID, QStringLiteral("festlager_unten"));
        return true;
    };
    menueHandler_[QStringLiteral("AnsichtLoslagerhinzufügen")] = [&m] {
        if (m.selectedNodeID < 0)
            return false;
        m.FügehinzuLager(m.selectedNodeID, QStringLiteral("loslager_unten"));
        return true;
    };
    // The new force dialog opens for the selected node only.
    menueHandler_[QStringLiteral("AnsichtKrafthinzufügen")] = [this, &m] {
        if (m.selectedNodeID < 0)
            return false;
        ZeigeNeueKraftFenster();
        return true;
    };
    menueHandler_[QStringLiteral("EditUndo")] = [&m] { return EditUndo_Action(m); };
    menueHandler_[QStringLiteral("EditRedo")] = [&m] { return EditRedo_Action(m); };

    // Quitting passes through the closing confirmation.
    menueHandler_[QStringLiteral("FileQuit")] = [this] {
        close();
        return true;
    };

    // The standard editing commands go to the text control with the focus.
    auto bearbeite = [](const char* methode) {
        return [methode] {
            QWidget* fokus = QApplication::focusWidget();
            if (!qobject_cast<QTextEdit*>(fokus) && !qobject_cast<QLineEdit*>(fokus))
                return false;
            return QMetaObject::invokeMethod(fokus, methode);
        };
    };
    menueHandler_[QStringLiteral("EditCut")] = bearbeite("cut");
    menueHandler_[QStringLiteral("EditCopy")] = bearbeite("copy");
    menueHandler_[QStringLiteral("EditPaste")] = bearbeite("paste");
    menueHandler_[QStringLiteral("EditSelectAll")] = bearbeite("selectAll");
    menueHandler_[QStringLiteral("EditClear")] = [] {
        QWidget* fokus = QApplication::focusWidget();
        // Deletes the selection or the character after the cursor in a line edit. In a text edit
        // it removes only the selection, and only when editable.
        if (auto* zeile = qobject_cast<QLineEdit*>(fokus)) {
            zeile->del();
            return true;
        }
        if (auto* text = qobject_cast<QTextEdit*>(fokus); text && !text->isReadOnly()) {
            text->textCursor().removeSelectedText();
            return true;
        }
        return false;
    };

    if (auto* leiste = qobject_cast<MainMenuBar*>(menuBar()))
        for (QAction* a : leiste->Eintraege()) {
            // Each action is wired by its object name. A name without a registered handler makes
            // `MenueBefehl` return false.
            if (a->isSeparator())
                continue;
            const QString name = a->objectName();
            connect(a, &QAction::triggered, this, [this, name] { MenueBefehl(name); });
        }
}

bool VantrelFenster::MenueBefehl(const QString& name)
{
    // Exact, case-sensitive lookup, unlike the toolbar's `gleich`.
    auto it = menueHandler_.find(name);
    if (it == menueHandler_.end())
        return false;
    bool erledigt = false;
    // A throwing handler leaves `erledigt` false, so the command counts as not taken after the
    // message.
    sicher([&] { erledigt = it->second(); });
    return erledigt;
}

void VantrelFenster::DokumentOeffnen(const QString& pfad)
{
    sicher([&] {
        // A file that is not there asks nothing and changes nothing.
        if (pfad.isEmpty() || !QFileInfo::exists(QDir::fromNativeSeparators(pfad)))
            return;
        if (!DarfFachwerkErsetzen())
            return;
        DokumentGeoeffnet(modell_, pfad);
    });
}

bool VantrelFenster::DarfFachwerkErsetzen()
{
    // The callback supplies the save path when the user chooses to save first; an empty path
    // stands for cancelling the save.
    return FrageVorDemErsetzen(modell_, [this] {
        return dateiauswahl_->Speichern(this, DateiFilter(), QString::fromUtf8(kVorgeschlagenerDateiname));
    });
}

// --- Oberflaeche -------------------------------------------------------------------

// Message boxes open over the dialog that is running a handler, else over the
// main window, so the keyboard focus goes back there when they close. Their
// texts are shown as written: a name from a document is never markup.
QWidget* VantrelFenster::MeldungsElternFenster()
{
    // Falls back to this window when no dialog is set, or when the dialog has been deleted and the
    // `QPointer` is null.
    return MeldungsEltern ? MeldungsEltern.data() : this;
}

void VantrelFenster::ZeigeMeldung(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, MeldungsElternFenster());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool VantrelFenster::ZeigeBestaetigung(const Bestaetigung& frage)
{
    // Works on a copy with the alternative button removed, so only Aktion yields true.
    Bestaetigung zweiKnoepfe = frage;
    zweiKnoepfe.alternativeCaption.clear();
    return ZeigeFrage(zweiKnoepfe) == Bestaetigung::Antwort::Aktion;
}

Bestaetigung::Antwort VantrelFenster::ZeigeFrage(const Bestaetigung& frage)
{
    QMessageBox box(MeldungsElternFenster());
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(frage.message);
    box.setInformativeText(frage.explanation);
    box.setIcon(frage.symbol == Bestaetigung::Symbol::Vorsicht ? QMessageBox::Warning : QMessageBox::NoIcon);
    QPushButton* aktion = box.addButton(frage.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternative = nullptr;
    // The alternative button appears only with a caption.
    if (!frage.alternativeCaption.isEmpty())
        alternative = box.addButton(frage.alternativeCaption, QMessageBox::DestructiveRole);
    QPushButton* abbrechen = nullptr;
    if (frage.cancelVisible) {
        abbrechen = box.addButton(frage.cancelCaption, QMessageBox::RejectRole);
        // Escape maps to cancel only when cancel is shown.
        box.setEscapeButton(abbrechen);
    }
    box.setDefaultButton(aktion);
    box.exec();
    // Any other way of closing, including no button clicked, counts as Abbrechen.
    if (box.clickedButton() == aktion)
        return Bestaetigung::Antwort::Aktion;
    if (alternative && box.clickedButton() == alternative)
        return Bestaetigung::Antwort::Alternative;
    return Bestaetigung::Antwort::Abbrechen;
}

void VantrelFenster::CanvasNeuZeichnen()
{
    if (Leinwand* canvas = Canvas1())
        canvas->update();
}

int VantrelFenster::CanvasBreite() const
{
    const Leinwand* canvas = Canvas1();
    // Without a canvas, the design sizes 1100 and 416 stand in.
    return canvas ? canvas->width() : Breite;
}

int VantrelFenster::CanvasHoehe() const
{
    const Leinwand* canvas = Canvas1();
    return canvas ? canvas->height() : 416;
}

void VantrelFenster::BerichtUebergeben()
{
    if (Berichtsanzeige* bericht = HTMLViewer1())
        bericht->BerichtUebergeben();
}

void VantrelFenster::RasterMenueAktualisieren()
{
    AktualisiereRasterMenu();
}

void VantrelFenster::closeEvent(QCloseEvent* e)
{
    // Once confirmed, the flag stays set, so later close events pass without asking. Setting it
    // beforehand skips the question.
    if (!SchliessenErlaubt) {
        Bestaetigung frage;
        frage.message = QStringLiteral("Möchten Sie Vantrel wirklich beenden?");
        frage.explanation = QStringLiteral("Nicht gespeicherte Änderungen gehen verloren.");
        frage.actionCaption = QStringLiteral("Beenden");
        frage.cancelCaption = QStringLiteral("Abbrechen");
        frage.symbol = Bestaetigung::Symbol::Vorsicht;
        if (!ZeigeBestaetigung(frage)) {
            // Ignoring the event keeps the window open.
            e->ignore();
            return;
        }
        SchliessenErlaubt = true;
    }
    e->accept();
}

void VantrelFenster::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The canvas has its new size before the view is centred in it.
    inhalt_->ordneAn();
    // Wrapped so a failure while centring shows a message instead of escaping the event.
    sicher([this] { modell_.ZeichneZoomZurücksetzenUndZentrieren(); });
}

// --- the single instance -----------------------------------------------------------

VantrelFenster& Vantrel()
{
    // Creates the window on first use, or again after it has been deleted.
    if (!g_fenster)
        g_fenster = new VantrelFenster();
    return *g_fenster;
}

void VantrelFreigeben()
{
    // Deleting through `data()` does nothing when the window is already gone.
    delete g_fenster.data();
}

} // namespace vantrel

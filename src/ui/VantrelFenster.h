// The main window: owns the truss model and shows canvas, report and list.
#pragma once

#include "model/Modell.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QFrame;
class QMenu;
class QTableWidget;

namespace vantrel {

class Berichtsanzeige;
class CustomToolbar1;
class Inhaltsflaeche;
class Leinwand;
class PaneSplitter;

// Asks the user for a document to open or a place to save one. An empty
// path means the user cancelled.
class Dateiauswahl {
public:
    virtual ~Dateiauswahl() = default;
    virtual QString Oeffnen(QWidget* eltern, const QString& filter) = 0;
    virtual QString Speichern(QWidget* eltern, const QString& filter, const QString& vorschlag) = 0;
};

// The desktop's file dialogs.
class DialogDateiauswahl final : public Dateiauswahl {
public:
    QString Oeffnen(QWidget* eltern, const QString& filter) override;
    QString Speichern(QWidget* eltern, const QString& filter, const QString& vorschlag) override;
};

class VantrelFenster : public QMainWindow, public Oberflaeche {
    Q_OBJECT
public:
    // Design size of the content area and its minimum.
    static constexpr int Breite = 1100;
    static constexpr int Hoehe = 700;
    static constexpr int MinBreite = 1000;
    static constexpr int MinHoehe = 700;

    explicit VantrelFenster(QWidget* parent = nullptr);
    ~VantrelFenster() override;

    Modell& modell() { return modell_; }

    // The controls, looked up by their names.
    Leinwand* Canvas1() const;
    CustomToolbar1* CustomToolbar11() const;
    PaneSplitter* PaneSplitter1() const;
    QFrame* Separator1() const;
    QTableWidget* Komponenten() const;
    Berichtsanzeige* HTMLViewer1() const;
    Inhaltsflaeche* Inhalt() const { return inhalt_; }

    // Resizes the window so that its content area (below menu and toolbar)
    // gets the given size.
    void setzeInhaltsgroesse(int breite, int hoehe);

    // The file chooser of the open and save items (tests script it).
    void setzeDateiauswahl(std::unique_ptr<Dateiauswahl> auswahl);

    // Set once the user confirmed quitting.
    bool SchliessenErlaubt = false;

    // --- handlers -----------------------------------------------------
    void CustomToolbar11_Pressed(QAction* item);
    void CustomToolbar11_MenuItemSelected(QAction* item, QAction* eintrag);
    void CustomToolbar11_Opening();
    void PaneSplitter1_Opening();
    void Komponenten_Opening();
    void Event_Opening();
    // Presses the toolbar item of the given name.
    void DrueckeWerkzeug(const QString& name);
    // Runs the handler registered for the named menu item; false when the
    // item has none or it did not take the command.
    bool MenueBefehl(const QString& name);
    // A document handed over by the desktop. A missing file changes nothing;
    // a truss with unsaved changes is saved or given up first, as on "Öffnen".
    void DokumentOeffnen(const QString& pfad);
    // Asks before another document replaces a truss with unsaved changes
    // ("Speichern", "Verwerfen", "Abbrechen"); true when it may go on.
    bool DarfFachwerkErsetzen();

    // The windows opened from the toolbar, the menus and the node context
    // menu. Each waits until its window is closed.
    void ZeigeNeueKraftFenster();
    void ZeigeKnotenBearbeitenFenster();
    void ZeigeKräftePlan(Id knotenId);

    // The three option menus, built anew.
    void AktualisiereRasterMenu();
    void AktualisiereDezimalMenu();
    void AktualisiereEinstellungsMenu();

    // Texts of the display-option entries, in menu order.
    static QStringList EinstellungsTexte();

    // The open dialog whose handler is running: message boxes go over it,
    // so the keyboard focus returns there. None: over this window.
    QPointer<QWidget> MeldungsEltern;
    QWidget* MeldungsElternFenster();

    // --- Oberflaeche ----------------------------------------------------
    void ZeigeMeldung(const QString& text) override;
    bool ZeigeBestaetigung(const Bestaetigung& frage) override;
    Bestaetigung::Antwort ZeigeFrage(const Bestaetigung& frage) override;
    void CanvasNeuZeichnen() override;
    void AktualisiereKomponentenListe() override;
    int CanvasBreite() const override;
    int CanvasHoehe() const override;
    void BerichtUebergeben() override;
    void RasterMenueAktualisieren() override;

    // No context menu on the menu bar or the toolbar: the toolbar cannot be hidden.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override;
    // Every resize resets the zoom and centres the truss.
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    // Runs a handler; an exception is shown as "Fehler: " and its message.
    void sicher(const std::function<void()>& handler);
    bool* EinstellungsFlag(const QString& text);

    Modell modell_;
    Inhaltsflaeche* inhalt_ = nullptr;
    std::unique_ptr<Dateiauswahl> dateiauswahl_;
    std::map<QString, std::function<bool()>> menueHandler_;
};

// The single main window, created on first use.
VantrelFenster& Vantrel();
// Releases the single main window (at program end).
void VantrelFreigeben();

} // namespace vantrel

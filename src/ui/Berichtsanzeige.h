// The report view `HTMLViewer1` with its report thread `Thread1`.
#pragma once

#include "model/Modell.h"
#include "report/Berichtsthread.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

namespace vantrel {

// The turning ring of the progress page: a light grey ring whose top quarter
// is blue, turned clockwise once a second at constant speed while it runs.
class Ladekreis : public QWidget {
    Q_OBJECT
public:
    static constexpr int Innen = 60;                 // inner size of the ring
    static constexpr int Rand = 8;                   // width of the ring
    static constexpr int Groesse = Innen + 2 * Rand; // outer size, 76
    static constexpr int Takt = 25;                  // ms between two pictures

    explicit Ladekreis(QWidget* parent = nullptr);

    void Starte();
    void Stoppe();
    bool Laeuft() const { return timer_.isActive(); }
    // The current turn in degrees, clockwise from the blue quarter at the top.
    double Winkel() const { return winkel_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Schritt() noexcept;

    QTimer timer_;
    QElapsedTimer uhr_;
    double winkel_ = 0.0;
};

class Berichtsanzeige : public QTextBrowser {
    Q_OBJECT
public:
    // Pages longer than this (in characters) are not loaded as HTML: the
    // report pass also builds a text document that looks like the page, one
    // paragraph per line, which the view lays out bit by bit.
    static constexpr qsizetype StandardGrenzeGrosseSeite = 1'000'000;

    explicit Berichtsanzeige(Modell& m, QWidget* parent = nullptr);
    ~Berichtsanzeige() override;

    // Hand-over at the end of a calculation run: normalises m.Ausgabestring in
    // place (a tab becomes a blank, CR LF becomes "¶"), shows the progress
    // page, copies the report into m.inputText and starts the report pass in
    // the background; a pass still running is cancelled.
    void BerichtUebergeben();

    // The report thread (for the window and for tests).
    Berichtsthread& Thread1() { return *thread1_; }

    // Sets the page length above which the report pass prepares a document
    // (for tests); puts back the view's own work of the report thread.
    void SetzeGrenzeGrosseSeite(qsizetype zeichen);
    qsizetype GrenzeGrosseSeite() const { return grenze_; }

    // True while a prepared document of a large page is shown.
    bool ZeigtGrossesDokument() const { return grossesDokument_ != nullptr; }

    // The progress page's ring: shown and turning only while the progress
    // page is shown; it stops as soon as any other page replaces it.
    Ladekreis& Kreis() { return *kreis_; }
    // Space above the ring, and between the ring and the progress line.
    static constexpr int AbstandOben = 50;
    static constexpr int AbstandText = 16;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

signals:
    // A report page (or the error page of a failed pass) has been loaded.
    void BerichtAngezeigt();

private:
    void Thread1_UserInterfaceUpdate(quint64 lauf, const QString& seite);
    void Thread1_Fehler(quint64 lauf, const QString& meldung);

    // Loads `html` into the view's own document.
    void ZeigeHtml(const QString& html);
    // Shows the progress page with its turning ring.
    void ZeigeFortschritt();
    // Places the ring centred above the progress line.
    void SetzeKreis();
    // Shows a prepared document; the view owns it from now on.
    void ZeigeDokument(std::unique_ptr<QTextDocument> dokument);
    // Puts the view's own document back in place of a prepared one.
    void ZurueckZumSeitendokument();

    Modell& m_;
    Berichtsthread* thread1_;
    qsizetype grenze_ = StandardGrenzeGrosseSeite;
    QPointer<QTextDocument> seitendokument_;          // the view's own document, for HTML pages
    std::unique_ptr<QTextDocument> grossesDokument_;  // the prepared document shown, if any
    Ladekreis* kreis_ = nullptr;
};

} // namespace vantrel

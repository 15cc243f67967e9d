// The report view `HTMLViewer1` with its report thread `Thread1`.
#pragma once

#include "model/Modell.h"
#include "report/Berichtsthread.h"

#include <QTextBrowser>

namespace vantrel {

class Berichtsanzeige : public QTextBrowser {
    Q_OBJECT
public:
    explicit Berichtsanzeige(Modell& m, QWidget* parent = nullptr);
    ~Berichtsanzeige() override;

    // Hand-over at the end of a calculation run: normalises m.Ausgabestring in
    // place (a tab becomes a blank, CR LF becomes "¶"), shows the progress
    // page, copies the report into m.inputText and starts the report pass in
    // the background; a pass still running is cancelled.
    void BerichtUebergeben();

    // The report thread (for the window and for tests).
    Berichtsthread& Thread1() { return *thread1_; }

signals:
    // A report page (or the error page of a failed pass) has been loaded.
    void BerichtAngezeigt();

private:
    void Thread1_UserInterfaceUpdate(quint64 lauf, const QString& seite);
    void Thread1_Fehler(quint64 lauf, const QString& meldung);

    Modell& m_;
    Berichtsthread* thread1_;
};

} // namespace vantrel

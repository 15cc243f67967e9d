// The report view `HTMLViewer1` with its report thread `Thread1`.
#pragma once

#include "model/Modell.h"

#include <QTextBrowser>

namespace vantrel {

class Berichtsanzeige : public QTextBrowser {
    Q_OBJECT
public:
    explicit Berichtsanzeige(Modell& m, QWidget* parent = nullptr);
    ~Berichtsanzeige() override;

    // Hand-over at the end of a calculation run: takes m.Ausgabestring, shows
    // the progress page and starts the report pass in the background.
    void BerichtUebergeben();

private:
    Modell& m_;
};

} // namespace vantrel

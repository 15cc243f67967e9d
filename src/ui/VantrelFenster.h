// The main window: owns the truss model and shows canvas, report and list.
#pragma once

#include "model/Modell.h"

#include <QMainWindow>

namespace vantrel {

class VantrelFenster : public QMainWindow, public Oberflaeche {
    Q_OBJECT
public:
    explicit VantrelFenster(QWidget* parent = nullptr);
    ~VantrelFenster() override;

    Modell& modell() { return modell_; }

    // Oberflaeche
    void ZeigeMeldung(const QString& text) override;
    bool ZeigeBestaetigung(const Bestaetigung& frage) override;

private:
    Modell modell_;
};

// The single main window, created on first use.
VantrelFenster& Vantrel();
// Releases the single main window (at program end).
void VantrelFreigeben();

} // namespace vantrel

// The main canvas `Canvas1`: paints the scene and runs the overlay timer `Timer1`.
#pragma once

#include "model/Modell.h"

#include <QWidget>

namespace vantrel {

class Leinwand : public QWidget {
    Q_OBJECT
public:
    explicit Leinwand(Modell& m, QWidget* parent = nullptr);

    // Switches the animated overlay label on or off (the toolbar's about item).
    void setzeOverlayAktiv(bool aktiv);
    bool overlayAktiv() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Modell& m_;
    bool overlayAktiv_ = false;
};

} // namespace vantrel

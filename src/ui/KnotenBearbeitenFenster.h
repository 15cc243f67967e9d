// The edit node dialog: shows the selected node's position in centimetres
// (x to the right, y upward) and writes a typed position back into the node.
#pragma once

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantrel {

class VantrelFenster;

class KnotenBearbeitenDialog : public QDialog {
    Q_OBJECT
public:
    // The fixed content size.
    static constexpr int Breite = 242;
    static constexpr int Hoehe = 148;

    // Builds the form, then runs the opening, which fills the fields from
    // the node selected in `haupt`.
    explicit KnotenBearbeitenDialog(VantrelFenster& haupt);
    ~KnotenBearbeitenDialog() override;

    // --- controls, looked up by their names ---------------------------------
    QGroupBox* GroupBox1() const;
    QLineEdit* TextField1() const;
    QLabel* Label1() const;
    QLineEdit* TextField2() const;
    QLabel* Label2() const;
    QPushButton* Button1() const;
    QPushButton* Button2() const;

    // --- handlers -------------------------------------------------------------
    // Key filters: true swallows the key.
    bool TextField1_KeyDown(QLineEdit* feld, const QString& taste);
    bool TextField2_KeyDown(QLineEdit* feld, const QString& taste);
    // "Übernehmen": applies the fields, then closes (also after a refusal).
    void Button1_Pressed();
    // "Abbrechen": closes; nothing is written.
    void Button2_Pressed();
    void Event_Opening();

    // Fills the two fields from the selected node.
    void KnotenPositionAnzeigen();
    // Writes the two fields into the selected node and rebuilds the model.
    void KnotenPositionÄndern();

    // Ends the dialog and discards it; the accessor never hands it out again.
    void Close();
    bool geschlossen() const { return geschlossen_; }

    // Escape outside the fields and the window manager's close act as
    // "Abbrechen".
    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    QPointer<VantrelFenster> haupt_;
    bool geschlossen_ = false;
};

// The single edit node dialog: the open one, else a new one over `haupt`
// (the main window `Vantrel()` when none is given). It is not shown.
KnotenBearbeitenDialog& KnotenBearbeitenFenster(VantrelFenster* haupt = nullptr);

} // namespace vantrel

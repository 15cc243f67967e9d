/*
 * Implements the edit node dialog as a single window-modal instance. KnotenBearbeitenFenster hands
 * out the open dialog or builds a new one, whose constructor lays out the form and fills the
 * fields from the selected node. Keys typed into the two coordinate fields pass through the
 * dialog's event filter to the shared coordinate key filter. "Übernehmen" converts the typed
 * centimetres back to world units, writes them into the node, rebuilds the model and then closes.
 * Close marks the dialog closed, clears g_offen and schedules deletion, so the next request builds
 * a fresh dialog.
 */
#include "ui/KnotenBearbeitenFenster.h"

#include "ui/DialogEingaben.h"
#include "ui/Sicher.h"
#include "ui/VantrelFenster.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

namespace vantrel {

namespace {

// The dialog currently handed out. As a QPointer it reads null once the dialog is deleted, and the
// destructor and Close also clear it.
QPointer<KnotenBearbeitenDialog> g_offen;

const QString kKeinKnoten = QStringLiteral("Kein Knoten ausgewählt oder keine Knoten vorhanden.");
const QString kKnotenFehlt = QStringLiteral("Ausgewählter Knoten existiert nicht.");
const QString kUngueltigX = QStringLiteral("Bitte eine gültige X-Koordinate eingeben.");
const QString kUngueltigZ = QStringLiteral("Bitte eine gültige Z-Koordinate eingeben.");
// Farther out than this (in world units, 40 to a grid cell) the canvas can
// no longer place a node or the pointer to a grid point, and the view that
// follows such a node stays useless even after everything is deleted.
constexpr double kWeitesteKoordinate = Modell::WEITESTE_KOORDINATE;
const QString kRasterNull =
    QStringLiteral("Die Rastergröße ist 0 cm: die Position kann nicht in Koordinaten umgerechnet werden.");

// The caught exception's what() text, read as UTF-8, becomes the tail of the error message.
QString fehlertext(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Fixes the colours in all three palette groups, so text stays black (on white in fields) whether
// the dialog is active, inactive or disabled. `feld` chooses Base and Text for line edits,
// WindowText for labels.
void setzeFarben(QWidget* w, bool feld)
{
    QPalette p = w->palette();
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (feld) {
            p.setColor(gruppe, QPalette::Base, QColor(255, 255, 255));
            p.setColor(gruppe, QPalette::Text, QColor(0, 0, 0));
        } else {
            p.setColor(gruppe, QPalette::WindowText, QColor(0, 0, 0));
        }
    }
    w->setPalette(p);
}

} // namespace

// --- construction -----------------------------------------------------------------

KnotenBearbeitenDialog::KnotenBearbeitenDialog(VantrelFenster& haupt)
    : QDialog(&haupt)
    , haupt_(&haupt)
{
    setObjectName(QStringLiteral("KnotenBearbeitenFenster"));
    // The order matters: the opening writes into TextField1 and TextField2, which it looks up by
    // name, so the controls must exist first.
    Layout();
    CreateControls();
    Event_Opening();
}

KnotenBearbeitenDialog::~KnotenBearbeitenDialog()
{
    // Clears g_offen only while it still points here, so a newer dialog stays registered.
    if (g_offen == this)
        g_offen = nullptr;
}

void KnotenBearbeitenDialog::Layout()
{
    setWindowTitle(QStringLiteral("Knoten Bearbeiten"));
    // Title bar without close, minimise or maximise button; fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    // Pins the dialog to Breite × Hoehe (242 × 148), the size the control frames below are laid
    // out for.
    setFixedSize(Breite, Hoehe);
}

void KnotenBearbeitenDialog::CreateControls()
{
    _CreateControls0();
}

void KnotenBearbeitenDialog::_CreateControls0()
{
    // Positions are in the dialog's coordinates; the group box's children
    // are placed relative to the box at (7, 0).
    auto* gruppe = new QGroupBox(QStringLiteral("Position"), this);
    gruppe->setObjectName(QStringLiteral("GroupBox1"));
    gruppe->setGeometry(7, 0, 228, 101);

    // Fields are children of the group box, so each designed left is shifted by the box's 7. The
    // installed filter sends their keys to eventFilter below.
    auto feld = [&](const char* name, int left, int top) {
        auto* f = new QLineEdit(gruppe);
        f->setObjectName(QString::fromUtf8(name));
        setzeFarben(f, true);
        // A designed left of 137 becomes 130 inside the box; the top needs no shift because the
        // box sits at 0.
        f->setGeometry(left - 7, top, 80, 22);
        f->setFocusPolicy(Qt::StrongFocus);
        f->installEventFilter(this);
        return f;
    };
    auto beschriftung = [&](const char* name, int left, int top, const QString& text) {
        auto* l = new QLabel(text, gruppe);
        l->setObjectName(QString::fromUtf8(name));
        setzeFarben(l, false);
        l->setGeometry(left - 7, top, 100, 20);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        return l;
    };
    QLineEdit* x = feld("TextField1", 137, 25);
    beschriftung("Label1", 27, 27, QStringLiteral("Postiton X"));
    QLineEdit* y = feld("TextField2", 137, 59);
    beschriftung("Label2", 27, 59, QStringLiteral("Postiton Y"));

    auto* uebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    uebernehmen->setObjectName(QStringLiteral("Button1"));
    uebernehmen->setGeometry(7, 113, 87, 22);
    uebernehmen->setDefault(true);
    connect(uebernehmen, &QPushButton::clicked, this, [this] { Button1_Pressed(); });

    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("Button2"));
    abbrechen->setGeometry(155, 113, 80, 22);
    // Return presses the focused button; in a field, "Übernehmen".
    abbrechen->setAutoDefault(true);
    connect(abbrechen, &QPushButton::clicked, this, [this] { Button2_Pressed(); });

    // Tab and Shift+Tab: X, Y, "Übernehmen", "Abbrechen", and round again.
    QWidget::setTabOrder(uebernehmen, abbrechen);
    QWidget::setTabOrder(abbrechen, x);
    QWidget::setTabOrder(x, y);
    // X has the focus when the dialog opens.
    x->setFocus();
}

// --- controls ------------------------------------------------------------------------

QGroupBox* KnotenBearbeitenDialog::GroupBox1() const
{
    // Each accessor searches the dialog's children by the names set in _CreateControls0 on every
    // call.
    return findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
}
QLineEdit* KnotenBearbeitenDialog::TextField1() const
{
    return findChild<QLineEdit*>(QStringLiteral("TextField1"));
}
QLabel* KnotenBearbeitenDialog::Label1() const
{
    return findChild<QLabel*>(QStringLiteral("Label1"));
}
QLineEdit* KnotenBearbeitenDialog::TextField2() const
{
    return findChild<QLineEdit*>(QStringLiteral("TextField2"));
}
QLabel* KnotenBearbeitenDialog::Label2() const
{
    return findChild<QLabel*>(QStringLiteral("Label2"));
}
QPushButton* KnotenBearbeitenDialog::Button1() const
{
    return findChild<QPushButton*>(QStringLiteral("Button1"));
}
QPushButton* KnotenBearbeitenDialog::Button2() const
{
    return findChild<QPushButton*>(QStringLiteral("Button2"));
}

// --- key filter ------------------------------------------------------------------------

bool KnotenBearbeitenDialog::TextField1_KeyDown(QLineEdit* feld, const QString& taste)
{
    // Without a field the key is judged against empty text with the cursor at 0, where a "-"
    // counts as a leading sign.
    return KoordinatenfeldTasteSchlucken(taste, feld ? TippstelleIn(*feld) : Tippstelle{});
}

bool KnotenBearbeitenDialog::TextField2_KeyDown(QLineEdit* feld, const QString& taste)
{
    return KoordinatenfeldTasteSchlucken(taste, feld ? TippstelleIn(*feld) : Tippstelle{});
}

bool KnotenBearbeitenDialog::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Shortcuts are handed on before any key text is computed, so they never reach the
        // coordinate filter.
        if (IstKurzbefehl(*taste))
            return QDialog::eventFilter(objekt, ereignis);
        QLineEdit* x = TextField1();
        QLineEdit* y = TextField2();
        if (objekt == x || objekt == y) {
            const QString text = Tastentext(*taste);
            // The verdict uses the field's text as the key meets it. TasteGefiltert then drops a
            // swallowed key, or sends "." in place of a passed ",".
            const bool geschluckt = objekt == x ? TextField1_KeyDown(x, text) : TextField2_KeyDown(y, text);
            return TasteGefiltert(objekt, *taste, geschluckt);
        }
    }
    // Other events, and keys aimed at the buttons, keep the dialog's default handling.
    return QDialog::eventFilter(objekt, ereignis);
}

// --- opening and the two buttons ----------------------------------------------------------

void KnotenBearbeitenDialog::Event_Opening()
{
    KnotenPositionAnzeigen();
}

void KnotenBearbeitenDialog::KnotenPositionAnzeigen()
{
    // haupt_ is a QPointer: with the main window gone, the fields simply stay empty.
    if (!haupt_)
        return;
    VantrelFenster& haupt = *haupt_;
    const Modell& m = haupt.modell();
    // A negative selection id and a missing node table give the same message, and the fields stay
    // empty.
    if (m.selectedNodeID < 0 || !m.node) {
        haupt.ZeigeMeldung(kKeinKnoten);
        return;
    }
    const Knoten* k = m.node->find(m.selectedNodeID);
    if (!k) {
        haupt.ZeigeMeldung(kKnotenFehlt);
        return;
    }
    // Centimetres come from Raster cm per grid cell and GRID_SIZE world units per cell. z grows
    // downward and is shown as y upward, with two decimals.
    const QString x = PositionXText(k->x, m.Raster, Modell::GRID_SIZE);
    const QString y = PositionYText(k->z, m.Raster, Modell::GRID_SIZE);
    TextField1()->setText(x);
    TextField2()->setText(y);
}

void KnotenBearbeitenDialog::KnotenPositionÄndern()
{
    if (!haupt_)
        return;
    VantrelFenster& haupt = *haupt_;
    Modell& m = haupt.modell();
    // The selection is checked again at apply time rather than relying on what the opening found.
    if (m.selectedNodeID < 0 || !m.node) {
        haupt.ZeigeMeldung(kKeinKnoten);
        return;
    }
    if (!m.node->contains(m.selectedNodeID)) {
        haupt.ZeigeMeldung(kKnotenFehlt);
        return;
    }
    try {
        // The whole field must be one number ("+250", "-12,5"); a blank
        // field, any other text and a number no double holds are refused.
        const std::optional<double> X = LeseZahl(TextField1()->text(), true);
        const std::optional<double> Y = LeseZahl(TextField2()->text(), true);
        // X is judged before Y, so when both are bad only the X message appears.
        if (!X) {
            haupt.ZeigeMeldung(kUngueltigX);
            return;
        }
        if (!Y) {
            haupt.ZeigeMeldung(kUngueltigZ);
            return;
        }
        // A grid size of 0 is refused with its own message before converting. Otherwise WeltX
        // would return nothing and the X message would show.
        if (m.Raster == 0) {
            haupt.ZeigeMeldung(kRasterNull);
            return;
        }
        const std::optional<double> x = WeltX(*X, m.Raster, Modell::GRID_SIZE);
        // The world value must also lie within ±kWeitesteKoordinate. A failed conversion and a too
        // distant value both give the field's message.
        if (!x || std::abs(*x) > kWeitesteKoordinate) {
            haupt.ZeigeMeldung(kUngueltigX);
            return;
        }
        const std::optional<double> z = WeltZ(*Y, m.Raster, Modell::GRID_SIZE);
        if (!z || std::abs(*z) > kWeitesteKoordinate) {
            haupt.ZeigeMeldung(kUngueltigZ);
            return;
        }
        // The node is fetched again for writing. contains() passed above, so this throw only
        // reports a node gone in between, and the catch below turns it into a message.
        Knoten* k = m.node->find(m.selectedNodeID);
        if (!k)
            throw std::runtime_error("Knoten fehlt");
        // Both coordinates are written only after both passed, so a refusal never leaves the node
        // half moved.
        k->x = *x;
        k->z = *z;
        // Rebuilds every element from the moved node. Anything it throws also ends in the catch
        // below as a message.
        m.AktualisierenAlleElemente();
    } catch (const std::exception& e) {
        haupt.ZeigeMeldung(QStringLiteral("Ein Fehler ist aufgetreten: ") + fehlertext(e));
    } catch (...) {
        haupt.ZeigeMeldung(QStringLiteral("Ein Fehler ist aufgetreten: unbekannter Fehler"));
    }
}

void KnotenBearbeitenDialog::Button1_Pressed()
{
    // A press arriving after Close does nothing.
    if (geschlossen_)
        return;
    // The messages of the apply go over the dialog.
    std::optional<MeldungenUeber> ueber;
    if (haupt_)
        ueber.emplace(haupt_->MeldungsEltern, this);
    // What escapes the apply routine leaves the dialog open, with a message.
    Sicher(
        [this] {
            KnotenPositionÄndern();
            // Close runs even after the apply refused the input with a message. The accessor
            // returns the open dialog g_offen holds.
            KnotenBearbeitenFenster(haupt_.data()).Close();
        },
        [this](const QString& text) {
            if (haupt_)
                haupt_->ZeigeMeldung(text);
        });
}

void KnotenBearbeitenDialog::Button2_Pressed()
{
    if (geschlossen_)
        return;
    // Closes without reading the fields, so the node keeps its position.
    KnotenBearbeitenFenster(haupt_.data()).Close();
}

void KnotenBearbeitenDialog::reject()
{
    // Escape and the window manager's close go through Close, so the dialog is deleted, not merely
    // hidden.
    Button2_Pressed();
}

void KnotenBearbeitenDialog::Close()
{
    if (geschlossen_)
        return;
    // Set first, so a second Close or a button press arriving later returns at once.
    geschlossen_ = true;
    if (g_offen == this)
        g_offen = nullptr;
    // done() ends the exec() in ZeigeKnotenBearbeitenFenster with Rejected. deleteLater defers the
    // deletion to the event loop, so code of this dialog still on the stack keeps a live object.
    done(QDialog::Rejected);
    deleteLater();
}

// --- the single instance -----------------------------------------------------------------

KnotenBearbeitenDialog& KnotenBearbeitenFenster(VantrelFenster* haupt)
{
    // A dialog marked closed but not yet deleted is not reused; a new one is built instead.
    if (g_offen && !g_offen->geschlossen())
        return *g_offen;
    // Without a given window the dialog goes over Vantrel(), which becomes its parent.
    auto* dialog = new KnotenBearbeitenDialog(haupt ? *haupt : Vantrel());
    g_offen = dialog;
    return *dialog;
}

void VantrelFenster::ZeigeKnotenBearbeitenFenster()
{
    bool gezeigt = false;
    sicher([this, &gezeigt] {
        // Held as a QPointer, so a dialog deleted while this runs reads as null instead of
        // dangling.
        QPointer<KnotenBearbeitenDialog> dialog = &KnotenBearbeitenFenster(this);
        // An already visible dialog is only brought to the front: no second exec and no redraw.
        if (dialog->isVisible()) {
            dialog->raise();
            dialog->activateWindow();
            return;
        }
        // exec() blocks until Close calls done(). Only a dialog that ran this far triggers the
        // canvas redraw, which shows a moved node.
        dialog->exec();
        gezeigt = true;
    });
    if (gezeigt)
        CanvasNeuZeichnen();
}

} // namespace vantrel

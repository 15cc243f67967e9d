/*
 * Provides the dialog that adds a force to the model's selected node. It has a magnitude field, a
 * direction field, an optional name field, and a drawing area where a left drag draws an arrow
 * whose angle fills the direction field, while a right or Control drag pans the grid. The
 * direction comes either from typed text (getippt_) or from the stored arrow. The mouse gestures,
 * the paint and the field's edit handler keep CurrentAngle and the field in step. Apply checks the
 * inputs, adds the force and closes. g_offen keeps a single open dialog, reused by
 * NeueKraftFenster.
 */
#include "ui/NeueKraftFenster.h"

#include "document/Dokumentdatei.h"
#include "drawing/Zeichenprimitive.h"
#include "ui/DialogEingaben.h"
#include "ui/Inhaltsflaeche.h"
#include "ui/PaneSplitter.h"
#include "ui/Sicher.h"
#include "ui/VantrelFenster.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace vantrel {

namespace {

// Points to the open dialog, or is null. Close and the destructor clear it, and the QPointer also
// turns null when the dialog is deleted.
QPointer<NeueKraftDialog> g_offen;

const QString kBetragMeldung = QStringLiteral("Bitte geben Sie eine positive Zahl für den Betrag ein.");
const QString kNameMeldung = QStringLiteral(
    "Der Anzeigename darf kein Komma, kein Semikolon, keinen senkrechten Strich und keinen Zeilenumbruch "
    "enthalten.");
const QString kFehlerMeldung = QStringLiteral("Ein unerwarteter Fehler ist aufgetreten.");
const QString kRichtungMeldung =
    QStringLiteral("Bitte geben Sie für die Richtung eine Zahl in Grad ein "
                   "(zum Beispiel 90 für eine Last nach unten).");

// One control of the form: where it lies at the design size and the edges it
// keeps its distance to.
struct Platz {
    // The control's rectangle at the design size, in the coordinates of the content area.
    int left, top, width, height;
    // The edges the control keeps its distance to when the content area changes size; handed to
    // Inhaltsflaeche::verankere.
    bool links, oben, rechts, unten;
};

// For fields (feld true), sets a white base and black text in the active, inactive and disabled
// groups, so the colours do not change when the window loses focus. For labels, sets only the
// window text to black.
void setzeFarben(QWidget* w, bool feld)
{
    QPalette p = w->palette();
    if (feld) {
        for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(gruppe, QPalette::Base, QColor(255, 255, 255));
            p.setColor(gruppe, QPalette::Text, QColor(0, 0, 0));
        }
    } else {
        for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(gruppe, QPalette::WindowText, QColor(0, 0, 0));
    }
    w->setPalette(p);
}

// A solid pen with square caps, as every line of the drawing area uses.
void setzeStift(QPainter& g, const QColor& farbe, double breite)
{
    QPen stift(farbe);
    stift.setWidthF(breite);
    stift.setCapStyle(Qt::SquareCap);
    stift.setStyle(Qt::SolidLine);
    g.setPen(stift);
}

// A dashed pen: 6 points drawn, 3 left out.
void setzeGestricheltenStift(QPainter& g, const QColor& farbe)
{
    QPen stift(farbe);
    stift.setWidthF(1.0);
    stift.setCapStyle(Qt::FlatCap);
    stift.setDashPattern({6.0, 3.0});
    g.setPen(stift);
}

// The labels are sized for a narrower system font than some desktops use:
// a caption that does not fit its label gets a smaller font rather than
// losing its last characters.
void passeSchriftAn(QLabel* l)
{
    QFont schrift = l->font();
    // Runs at most six steps and stops as soon as the text fits. A point-sized font thus shrinks
    // by at most 3 points, for example 13 to 10; a pixel-sized font shrinks by at most 6 pixels.
    for (int schritt = 0; schritt < 6 && QFontMetrics(schrift).horizontalAdvance(l->text()) > l->width(); ++schritt) {
        // pointSizeF() is negative for a font set in pixels, so such a font is shrunk by its pixel
        // size instead.
        if (schrift.pointSizeF() > 0)
            schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
        else
            schrift.setPixelSize(schrift.pixelSize() - 1);
    }
    l->setFont(schrift);
}

QColor mitDeckkraft(QColor farbe, double anteil)
{
    // Scales the existing alpha. An opaque colour with 0.15 gives alpha 0.15; a half-transparent
    // one gives 0.075.
    farbe.setAlphaF(static_cast<float>(farbe.alphaF() * anteil));
    return farbe;
}

} // namespace

// --- the drawing area -------------------------------------------------------------

KraftLeinwand::KraftLeinwand(NeueKraftDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , dialog_(dialog)
{
    // The area never takes focus, so the tab key stays among the fields.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void KraftLeinwand::paintEvent(QPaintEvent*)
{
    // A paint never throws: what fails stays undrawn.
    try {
        QPainter g(this);
        dialog_.Canvas1_Paint(g, width(), height());
    } catch (...) {
    }
}

void KraftLeinwand::mousePressEvent(QMouseEvent* e)
{
    // The right button, or the left button with Control held, counts as the contextual press that
    // pans.
    const bool kontext = e->button() == Qt::RightButton
                         || (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier));
    const QPointF p = e->position();
    try {
        dialog_.Canvas1_MouseDown(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())), kontext);
    } catch (...) {
    }
    e->accept();
}

void KraftLeinwand::mouseMoveEvent(QMouseEvent* e)
{
    // Only drags reach the dialog; plain moves change nothing.
    if (e->buttons() == Qt::NoButton)
        return;
    const QPointF p = e->position();
    try {
        dialog_.Canvas1_MouseDrag(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    } catch (...) {
    }
    e->accept();
}

void KraftLeinwand::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF p = e->position();
    try {
        dialog_.Canvas1_MouseUp(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    } catch (...) {
    }
    e->accept();
}

void KraftLeinwand::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The top separator lies along the area's top edge, across its width.
    if (QFrame* trenner = findChild<QFrame*>(QStringLiteral("Separator1"), Qt::FindDirectChildrenOnly))
        trenner->setGeometry(0, 0, width(), 1);
}

// --- construction -----------------------------------------------------------------------

NeueKraftDialog::NeueKraftDialog(VantrelFenster& haupt)
    : QDialog(&haupt)
    , haupt_(&haupt)
{
    // The object name the dialog is known by.
    setObjectName(QStringLiteral("NeueKraftFenster"));
    Layout();
    CreateControls();
    // The drawing area opens before it is painted or gets a mouse event.
    Canvas1_Opening();
}

NeueKraftDialog::~NeueKraftDialog()
{
    // Clears the global also for a dialog deleted without Close, for example together with its
    // parent.
    if (g_offen == this)
        g_offen = nullptr;
}

void NeueKraftDialog::Layout()
{
    setWindowTitle(QStringLiteral("Neue Kraft hinzufügen"));
    // A dialog over the main window, with a close box but no minimise,
    // maximise or full-screen button; modal to the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // WindowModal blocks input only to the main window the dialog belongs to.
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    setMinimumSize(MinBreite, MinHoehe);
    setMaximumSize(32000, 32000);
    resize(Breite, Hoehe);
}

void NeueKraftDialog::CreateControls()
{
    _CreateControls0();
}

void NeueKraftDialog::_CreateControls0()
{
    // A margin-free layout fills the dialog with the content area, so the design coordinates below
    // line up with the dialog's corner.
    auto* rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins(0, 0, 0, 0);
    rahmen->setSpacing(0);
    // The content area is given the design size; controls are placed in its coordinates and moved
    // or stretched by their anchors.
    inhalt_ = new Inhaltsflaeche(QSize(Breite, Hoehe), this);
    inhalt_->setObjectName(QStringLiteral("Inhalt"));
    inhalt_->setMinimumSize(MinBreite, MinHoehe);
    rahmen->addWidget(inhalt_);

    // Sets the design rectangle first, then registers the anchors against it.
    auto platziere = [this](QWidget* w, const Platz& p) {
        w->setGeometry(p.left, p.top, p.width, p.height);
        inhalt_->verankere(w, p.links, p.oben, p.rechts, p.unten);
    };
    auto feld = [&](const char* name, const Platz& p, const char* platzhalter) {
        auto* f = new QLineEdit(inhalt_);
        f->setObjectName(QString::fromUtf8(name));
        setzeFarben(f, true);
        f->setPlaceholderText(QString::fromUtf8(platzhalter));
        // StrongFocus lets the field take focus by both tab and click.
        f->setFocusPolicy(Qt::StrongFocus);
        platziere(f, p);
        return f;
    };
    auto beschriftung = [&](const char* name, const Platz& p, const QString& text) {
        auto* l = new QLabel(text, inhalt_);
        l->setObjectName(QString::fromUtf8(name));
        setzeFarben(l, false);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        l->setWordWrap(false);
        l->setFocusPolicy(Qt::NoFocus);
        platziere(l, p);
        passeSchriftAn(l);
        return l;
    };

    // 1, 2: the magnitude and the angle field
    QLineEdit* betrag = feld("TextFieldMagnitude", {91, 20, 159, 22, true, true, false, false}, "Kraft");
    // Routes the field's key presses through eventFilter, where the magnitude rule can swallow
    // them.
    betrag->installEventFilter(this);
    QLineEdit* winkel = feld("TextFieldAngle", {347, 20, 159, 22, true, true, false, false}, "Winkel");
    // A drawn arrow writes its direction here; a typed direction counts
    // in its place.
    winkel->installEventFilter(this);
    // textEdited fires only for user edits, not for setText. SchreibeRichtung can therefore write
    // the field without the text being taken as a typed direction.
    connect(winkel, &QLineEdit::textEdited, this, [this](const QString& text) { TextFieldAngle_TextEdited(text); });

    // 3, 4: the buttons
    auto* uebernehmen = new QPushButton(QStringLiteral("Übernehmen"), inhalt_);
    uebernehmen->setObjectName(QStringLiteral("Button1"));
    // As the default button, Apply is pressed by Enter. Without auto-default, no other button
    // takes that role when focused.
    uebernehmen->setDefault(true);
    uebernehmen->setAutoDefault(false);
    // The buttons take no focus, so the tab order stays among the three fields.
    uebernehmen->setFocusPolicy(Qt::NoFocus);
    platziere(uebernehmen, {8, 574, 104, 22, true, false, false, true});
    connect(uebernehmen, &QPushButton::clicked, this, [this] { Button1_Pressed(); });

    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), inhalt_);
    abbrechen->setObjectName(QStringLiteral("Button2"));
    abbrechen->setAutoDefault(false);
    abbrechen->setFocusPolicy(Qt::NoFocus);
    platziere(abbrechen, {124, 574, 80, 22, true, false, false, true});
    connect(abbrechen, &QPushButton::clicked, this, [this] { Button2_Pressed(); });

    // 5, 6: the labels of the first two fields
    beschriftung("Label1", {20, 20, 59, 20, true, true, false, false}, QStringLiteral("Kraftwert:"));
    // passeSchriftAn runs inside beschriftung after placing, so each label shrinks its font to fit
    // its design width.
    beschriftung("Label2", {269, 20, 73, 20, true, true, false, false}, QStringLiteral("Richtung (°):"));

    // 7: the drawing area, 8: the separator along its top edge
    auto* leinwand = new KraftLeinwand(*this, inhalt_);
    leinwand->setObjectName(QStringLiteral("Canvas1"));
    // Anchored on all four edges, the area grows with the dialog; at the design size it spans 54
    // to 567 vertically.
    platziere(leinwand, {0, 54, 912, 513, true, true, true, true});
    // This separator is a child of the drawing area, so KraftLeinwand::resizeEvent finds it and
    // stretches it to the area's width.
    auto* oben = new QFrame(leinwand);
    oben->setObjectName(QStringLiteral("Separator1"));
    oben->setFrameShape(QFrame::HLine);
    oben->setFrameShadow(QFrame::Plain);
    oben->setFocusPolicy(Qt::NoFocus);
    // Starts at the area's design width; later widths come from the resize handler.
    oben->setGeometry(0, 0, 912, 1);

    // 9: the separator along the drawing area's bottom edge
    auto* unten = new QFrame(inhalt_);
    unten->setObjectName(QStringLiteral("Separator2"));
    unten->setFrameShape(QFrame::HLine);
    unten->setFrameShadow(QFrame::Plain);
    unten->setFocusPolicy(Qt::NoFocus);
    // Anchored left, right and bottom, it stays on the area's lower edge just above the buttons.
    platziere(unten, {0, 566, 912, 1, true, false, true, true});

    // 10, 11: the name field and its label, kept at the right edge
    QLineEdit* name = feld("TextFieldName", {733, 20, 159, 22, false, true, true, false}, "Anzeigename");
    // Anchored top and right like its field, so both keep to the right edge.
    beschriftung("Label3", {583, 20, 138, 20, false, true, true, false}, QStringLiteral("Optional, Anzeigename:"));

    // Tab moves among the three fields only.
    QWidget::setTabOrder(betrag, winkel);
    QWidget::setTabOrder(winkel, name);
    // The magnitude field holds the keyboard when the dialog opens.
    betrag->setFocus();
}

// --- controls ------------------------------------------------------------------------------

QLineEdit* NeueKraftDialog::TextFieldMagnitude() const
{
    // Each accessor searches the children by object name on every call and gives null when no
    // child has that name.
    return findChild<QLineEdit*>(QStringLiteral("TextFieldMagnitude"));
}
QLineEdit* NeueKraftDialog::TextFieldAngle() const
{
    return findChild<QLineEdit*>(QStringLiteral("TextFieldAngle"));
}
QPushButton* NeueKraftDialog::Button1() const
{
    return findChild<QPushButton*>(QStringLiteral("Button1"));
}
QPushButton* NeueKraftDialog::Button2() const
{
    return findChild<QPushButton*>(QStringLiteral("Button2"));
}
KraftLeinwand* NeueKraftDialog::Canvas1() const
{
    return findChild<KraftLeinwand*>(QStringLiteral("Canvas1"));
}
QFrame* NeueKraftDialog::Separator1() const
{
    return findChild<QFrame*>(QStringLiteral("Separator1"));
}
QFrame* NeueKraftDialog::Separator2() const
{
    return findChild<QFrame*>(QStringLiteral("Separator2"));
}
QLineEdit* NeueKraftDialog::TextFieldName() const
{
    return findChild<QLineEdit*>(QStringLiteral("TextFieldName"));
}
QLabel* NeueKraftDialog::Label1() const
{
    return findChild<QLabel*>(QStringLiteral("Label1"));
}
QLabel* NeueKraftDialog::Label2() const
{
    return findChild<QLabel*>(QStringLiteral("Label2"));
}
QLabel* NeueKraftDialog::Label3() const
{
    return findChild<QLabel*>(QStringLiteral("Label3"));
}

// --- key filters ---------------------------------------------------------------------------

bool NeueKraftDialog::TextFieldMagnitude_KeyDown(QLineEdit* feld, const QString& taste)
{
    // A null field is judged with empty text; KraftfeldTasteSchlucken decides from the key and
    // that text whether the key is swallowed.
    return KraftfeldTasteSchlucken(taste, feld ? TippstelleIn(*feld).text : QString());
}

bool NeueKraftDialog::TextFieldAngle_KeyDown(QLineEdit* feld, const QString& taste)
{
    return KraftfeldTasteSchlucken(taste, feld ? TippstelleIn(*feld).text : QString());
}

bool NeueKraftDialog::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Shortcut keys take the normal path, so menu shortcuts still work while a field has
        // focus.
        if (IstKurzbefehl(*taste))
            return QDialog::eventFilter(objekt, ereignis);
        QLineEdit* betrag = TextFieldMagnitude();
        QLineEdit* winkel = TextFieldAngle();
        if (objekt == betrag || objekt == winkel) {
            const QString text = Tastentext(*taste);
            const bool geschluckt =
                objekt == betrag ? TextFieldMagnitude_KeyDown(betrag, text) : TextFieldAngle_KeyDown(winkel, text);
            // The swallow decision and the event go to TasteGefiltert, whose return value decides
            // whether the event stops here.
            return TasteGefiltert(objekt, *taste, geschluckt);
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// --- apply and cancel ----------------------------------------------------------------------

void NeueKraftDialog::Button1_Pressed()
{
    // Does nothing without a main window or after the dialog has closed.
    if (!haupt_ || geschlossen_)
        return;
    VantrelFenster& haupt = *haupt_;
    // Every message of the apply, the model's own included, goes over the
    // dialog.
    const MeldungenUeber ueber(haupt.MeldungsEltern, this);
    try {
        const QString betragText = TextFieldMagnitude()->text().trimmed();
        const QString name = TextFieldName()->text().trimmed();
        // The direction shown: a typed one, else the last arrow painted.
        std::optional<GetippteRichtung> getippt = getippt_;
        // CurrentAngle holds the direction last shown, whether from a typed value or from an
        // arrow.
        double winkel = CurrentAngle;
        // A keyboard apply in the middle of a drag whose arrow has no length
        // yet shows no arrow: what was shown before the press counts.
        if (isDrawing && arrowStartX == arrowEndX && arrowstartZ == arrowEndZ) {
            // The snapshot taken at the press holds the typed direction and angle shown then.
            // Without a snapshot, the stored arrow's angle is used, which is 0 when there is none.
            if (vorDemZiehen_) {
                getippt = vorDemZiehen_->getippt;
                winkel = vorDemZiehen_->grad;
            } else {
                winkel = GespeicherteRichtung();
            }
        }
        const std::optional<double> betrag = LeseZahl(betragText, false);
        // The negated comparison also rejects NaN, so "0", "-5" and text that is no number all end
        // here.
        if (!betrag || !(*betrag > 0.0)) {
            Melde(kBetragMeldung);
            return;
        }
        if (getippt) {
            // Typed text that is no number has no grad. It gives the direction message instead of
            // falling back to an arrow's angle.
            if (!getippt->grad) {
                Melde(kRichtungMeldung);
                return;
            }
            // A valid typed direction takes precedence over the angle taken from CurrentAngle or
            // the snapshot.
            winkel = *getippt->grad;
        }
        // The name is checked last, so only the first failing check shows its message.
        if (!KraftNameErlaubt(name)) {
            Melde(kNameMeldung);
            return;
        }
        Modell& m = haupt.modell();
        // The force goes to the model's selected node, and every element is refreshed before the
        // dialog closes.
        m.FügehinzuKraft(m.selectedNodeID, *betrag, winkel, name);
        m.AktualisierenAlleElemente();
        Close();
    } catch (...) {
        // Any exception from reading or adding shows one general message; the dialog stays open.
        Melde(kFehlerMeldung);
    }
}

void NeueKraftDialog::Melde(const QString& text)
{
    if (!haupt_)
        return;
    // ZeigeMeldung may run events that close or delete the dialog. The guard turns null then, so
    // focus is given back only to a dialog that still lives, is open and is shown.
    const QPointer<NeueKraftDialog> selbst(this);
    const QPointer<QWidget> fokus = focusWidget();
    haupt_->ZeigeMeldung(text);
    // The keyboard goes back to the field it came from.
    if (selbst && !geschlossen_ && isVisible() && fokus) {
        activateWindow();
        fokus->setFocus(Qt::OtherFocusReason);
    }
}

void NeueKraftDialog::Button2_Pressed()
{
    // Cancel changes nothing in the model.
    Close();
}

// Escape and the close box land here, so they also go through Close, which clears the global and
// schedules the deletion.
void NeueKraftDialog::reject()
{
    Button2_Pressed();
}

void NeueKraftDialog::Close()
{
    // A second call does nothing, so cancel after apply, or reject during Close, cannot finish the
    // dialog twice.
    if (geschlossen_)
        return;
    geschlossen_ = true;
    if (g_offen == this)
        g_offen = nullptr;
    // done ends exec() with Rejected in every case, after an apply too. deleteLater defers the
    // deletion until control is back in an event loop, so exec() returns first.
    done(QDialog::Rejected);
    deleteLater();
}

// --- the arrow gestures ----------------------------------------------------------------------

double NeueKraftDialog::SnapToGrid(double wert) const
{
    // Snaps to the grid step GRID_SIZE.
    return vantrel::SnapToGrid(wert, GRID_SIZE);
}

void NeueKraftDialog::Canvas1_Opening()
{
    // Starts with no stored arrow.
    arrows = PfeilSpeicher{};
}

bool NeueKraftDialog::Canvas1_MouseDown(int x, int y, bool kontext)
{
    // A contextual press only records the point the pan starts from; drawing state stays
    // untouched.
    if (kontext) {
        isPanning = true;
        LastMouseX = x;
        LastMouseY = y;
        return true;
    }
    // Converts to grid space by removing the pan offset, truncates toward zero, then snaps. For
    // example, x = 105 and OffsetX = 12.5 give trunc(92.5) = 92 before snapping.
    arrowStartX = SnapToGrid(std::trunc(x - OffsetX));
    arrowstartZ = SnapToGrid(std::trunc(y - OffsetY));
    isDrawing = true;
    const QLineEdit* feld = TextFieldAngle();
    // Records what was shown before the drag: the typed direction, the field text and the angle. A
    // drag without length can then restore them.
    vorDemZiehen_ = RichtungVorDemZiehen{getippt_, feld ? feld->text() : QString(), CurrentAngle};
    return true;
}

void NeueKraftDialog::Canvas1_MouseDrag(int x, int y)
{
    if (isPanning) {
        // Moves the offset by the mouse's step since the previous event, so the grid follows the
        // pointer.
        OffsetX += x - LastMouseX;
        OffsetY += y - LastMouseY;
        LastMouseX = x;
        LastMouseY = y;
        Neuzeichnen();
    } else if (isDrawing) {
        // The end point uses the same conversion as the start, so both lie on grid points.
        arrowEndX = SnapToGrid(std::trunc(x - OffsetX));
        arrowEndZ = SnapToGrid(std::trunc(y - OffsetY));
        Neuzeichnen();
    }
}

void NeueKraftDialog::Canvas1_MouseUp(int x, int y)
{
    // A pan never sets isDrawing, so its release ends at the next check.
    if (isPanning)
        isPanning = false;
    if (!isDrawing)
        return;
    arrowEndX = SnapToGrid(std::trunc(x - OffsetX));
    arrowEndZ = SnapToGrid(std::trunc(y - OffsetY));
    isDrawing = false;
    if (arrowStartX == arrowEndX && arrowstartZ == arrowEndZ) {
        // No arrow: the direction shown while dragging goes back to the one
        // shown before the press, a typed one or the stored arrow's (0
        // without one), so apply never takes a direction that is neither
        // shown nor stored.
        if (vorDemZiehen_ && vorDemZiehen_->getippt) {
            getippt_ = vorDemZiehen_->getippt;
            CurrentAngle = vorDemZiehen_->grad;
            // The text is written back only when it differs, keeping the user's cursor in an
            // unchanged field.
            if (QLineEdit* feld = TextFieldAngle(); feld && feld->text() != vorDemZiehen_->text)
                feld->setText(vorDemZiehen_->text);
        } else {
            SchreibeRichtung(GespeicherteRichtung());
        }
        vorDemZiehen_.reset();
        Neuzeichnen();
        return;
    }
    // The drawn arrow counts from now on, not a typed direction.
    getippt_.reset();
    vorDemZiehen_.reset();
    // The store is optional and is created on the first arrow drawn; a new arrow replaces the
    // previous one.
    if (!arrows)
        arrows.emplace();
    arrows->currentArrow.reset();
    GezeichneterPfeil pfeil;
    pfeil.startX = arrowStartX;
    pfeil.startZ = arrowstartZ;
    pfeil.endX = arrowEndX;
    pfeil.endZ = arrowEndZ;
    // The same head length and width that the paint passes to ZeichnePfeil.
    pfeil.arrowLength = 17;
    pfeil.arrowWidth = 1;
    arrows->currentArrow = pfeil;
    // The field follows the stored arrow at once, not only at the next paint.
    SchreibeRichtung(GespeicherteRichtung());
    Neuzeichnen();
}

double NeueKraftDialog::GespeicherteRichtung() const
{
    // Without a stored arrow the direction is 0.
    if (!arrows || !arrows->currentArrow)
        return 0.0;
    const GezeichneterPfeil& p = *arrows->currentArrow;
    return MissPfeil(p.startX, p.startZ, p.endX, p.endZ).grad;
}

void NeueKraftDialog::TextFieldAngle_TextEdited(const QString& text)
{
    GetippteRichtung richtung;
    // Parsed text is normalised by NormiereRichtung. Text that does not parse leaves grad empty
    // but is still recorded as typed, so the paint shows no arrow and apply reports the direction.
    if (const std::optional<double> wert = LeseZahl(text, false))
        richtung.grad = NormiereRichtung(*wert);
    getippt_ = richtung;
    // While the text is no number, CurrentAngle keeps the last valid value.
    if (richtung.grad)
        CurrentAngle = *richtung.grad;
    Neuzeichnen();
}

void NeueKraftDialog::SchreibeRichtung(double grad)
{
    CurrentAngle = grad;
    // Writes six decimals, and only when the text differs, so setText does not reset the cursor in
    // an unchanged field.
    const QString text = FormatiereFest(CurrentAngle, 6);
    if (QLineEdit* feld = TextFieldAngle(); feld && feld->text() != text)
        feld->setText(text);
}

void NeueKraftDialog::Neuzeichnen()
{
    // update() only queues a paint; several calls in a row give one paint.
    if (KraftLeinwand* leinwand = Canvas1())
        leinwand->update();
}

// --- the paint --------------------------------------------------------------------------------

void NeueKraftDialog::Canvas1_Paint(QPainter& g, int breite, int hoehe)
{
    const Modell* m = haupt_ ? &haupt_->modell() : nullptr;
    // Colours come from the model by name, with the given default when there is no main window.
    auto farbe = [m](const char* name, Farbe standard) {
        return ZuQColor(m ? HoleFarbe(*m, QString::fromUtf8(name), standard) : standard);
    };

    // The backdrop, in canvas points.
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    g.setBrush(Qt::NoBrush);
    setzeStift(g, Qt::black, 1.0);

    g.fillRect(QRectF(0, 0, breite, hoehe), farbe("Hintergrund", FarbeRGBT(245, 245, 235, 0)));

    setzeStift(g, farbe("Raster", FarbeRGBT(173, 216, 230, 0)), 1.0);
    // The first line lies at the whole offset modulo 40, so the 40-point grid moves with the pan.
    // OffsetX = 95 puts lines at 15, 55, 95 and on; -95 starts at -15, just off the area.
    const double x0 = std::fmod(std::trunc(OffsetX), 40.0);
    for (double x = x0; x <= breite; x += 40.0)
        g.drawLine(QPointF(x, 0), QPointF(x, hoehe));
    const double y0 = std::fmod(std::trunc(OffsetY), 40.0);
    for (double y = y0; y <= hoehe; y += 40.0)
        g.drawLine(QPointF(0, y), QPointF(breite, y));

    // The help text: an empty first line, then the two gestures.
    setzeStift(g, QColor(128, 128, 128), 1.0);
    SetzeSchrift(g, 13, false);
    {
        // Baselines lie one and two line heights below y = 10, which leaves the first line's slot
        // empty.
        const double zeile = QFontMetricsF(g.font()).height();
        g.drawText(QPointF(10, 10 + zeile), QStringLiteral(" Linksklick: Ziehen um Pfeil zu erstellen"));
        g.drawText(QPointF(10, 10 + 2 * zeile), QStringLiteral(" Rechtsklick: Ziehen zum verschieben"));
    }

    // From here on in grid space.
    g.translate(OffsetX, OffsetY);

    // The placed arrow: drawn, gauge and labels over it.
    auto zeichneGesetzt = [&](double sx, double sz, double ex, double ez, const Pfeilmass& mass) {
        // Draws the shaft with a 2-point pen, then the gauge in its stored colours, then the
        // labels at the head.
        setzeStift(g, Qt::black, 2.0);
        ZeichnePfeil(g, sx, sz, ex, ez, 17, 1);
        ZeichneWinkelmesser(g, ex, ez, mass.laenge, mass.theta, true);
        ZeichneWinkeltexte(g, ex, ez, mass.laenge, mass.theta, mass.grad);
    };

    // Precedence when not dragging: a typed direction first, then the stored arrow. While
    // dragging, only the arrow being drawn.
    if (!isDrawing && getippt_) {
        // A typed direction shows as the arrow that, drawn, gives it: turned
        // about the stored arrow's head and as long as that arrow, or, with
        // none, three cells long with its head on the grid point nearest the
        // area's middle. Text that is no direction shows no arrow. The field
        // keeps what was typed.
        if (!getippt_->grad)
            return;
        const double grad = *getippt_->grad;
        // The head's default is the grid point nearest the area's middle, in grid space; it is
        // used only when no arrow is stored.
        double ex = SnapToGrid(std::trunc(breite / 2.0 - OffsetX));
        double ez = SnapToGrid(std::trunc(hoehe / 2.0 - OffsetY));
        double laenge = VorschauLaenge;
        if (arrows && arrows->currentArrow) {
            const GezeichneterPfeil& p = *arrows->currentArrow;
            ex = p.endX;
            ez = p.endZ;
            laenge = MissPfeil(p.startX, p.startZ, p.endX, p.endZ).laenge;
        }
        // The tail is found back from the head, the length and the typed angle.
        const Pfeilende s = PfeilSchaftende(ex, ez, laenge, grad);
        Pfeilmass mass = MissPfeil(s.x, s.z, ex, ez);
        // The label shows the typed, normalised value itself, not the angle measured back from the
        // computed tail.
        mass.grad = grad;
        zeichneGesetzt(s.x, s.z, ex, ez, mass);
        return;
    }
    if (!isDrawing && arrows && arrows->currentArrow) {
        const GezeichneterPfeil p = *arrows->currentArrow;
        const Pfeilmass mass = MissPfeil(p.startX, p.startZ, p.endX, p.endZ);
        zeichneGesetzt(p.startX, p.startZ, p.endX, p.endZ, mass);
        // Painting writes the field. setText does not emit textEdited, so this does not turn the
        // arrow's angle into a typed one.
        SchreibeRichtung(mass.grad);
        return;
    }
    // A drag of no length yet draws nothing.
    if (isDrawing && (arrowStartX != arrowEndX || arrowstartZ != arrowEndZ)) {
        const Pfeilmass mass = MissPfeil(arrowStartX, arrowstartZ, arrowEndX, arrowEndZ);
        ZeichneWinkelmesser(g, arrowEndX, arrowEndZ, mass.laenge, mass.theta, false);
        ZeichneWinkeltexte(g, arrowEndX, arrowEndZ, mass.laenge, mass.theta, mass.grad);
        // numCellsX and numCellsY go to BerechneKomponentenkasten as the box's counts of cells.
        DrawDashedRectangle(g, arrowStartX, arrowstartZ, arrowEndX, arrowEndZ, numCellsX, numCellsY);
        setzeStift(g, Qt::black, 2.0);
        ZeichnePfeil(g, arrowStartX, arrowstartZ, arrowEndX, arrowEndZ, 17, 1);
        // The arrow being drawn writes the field: a typed direction no
        // longer counts.
        getippt_.reset();
        SchreibeRichtung(mass.grad);
    }
}

void NeueKraftDialog::ZeichneWinkelmesser(QPainter& g, double ex, double ez, double laenge, double theta,
                                          bool gespeichert)
{
    const Modell* m = haupt_ ? &haupt_->modell() : nullptr;
    auto farbe = [m](const char* name, Farbe standard) {
        return ZuQColor(m ? HoleFarbe(*m, QString::fromUtf8(name), standard) : standard);
    };
    // The circle is centred on the head with the shaft's length as radius, so it passes through
    // the tail.
    const QRectF kreis(ex - laenge, ez - laenge, 2 * laenge, 2 * laenge);

    // The guide circle through the tail.
    setzeStift(g, farbe("Hilfslinie", FarbeRGBT(170, 170, 170, 0)), 1.0);
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(kreis);

    // The wedge, swept counter-clockwise on screen from the ray pointing
    // right to the shaft.
    const QColor bogen = gespeichert ? farbe("Winkelbogen", FarbeRGBT(174, 214, 241, 0)) : QColor(174, 214, 241);
    QPainterPath keil;
    keil.moveTo(ex, ez);
    // arcTo takes degrees, counted counter-clockwise from three o'clock. theta is in radians, so
    // theta = π/2 sweeps 90 degrees.
    keil.arcTo(kreis, 0.0, theta * 180.0 / Modell::PI);
    keil.closeSubpath();
    // The wedge is filled at 15 % of the colour's opacity and outlined at 80 %.
    g.fillPath(keil, mitDeckkraft(bogen, 0.15));
    QPen rand(mitDeckkraft(bogen, 0.80));
    rand.setWidthF(2.0);
    g.strokePath(keil, rand);

    if (gespeichert) {
        // Dashed cross lines through the head, 20 points beyond the circle.
        setzeGestricheltenStift(g, QColor(128, 128, 128));
        // The cross lines run through the head and reach 20 points beyond the circle on each side.
        g.drawLine(QPointF(ex - laenge - 20, ez), QPointF(ex + laenge + 20, ez));
        g.drawLine(QPointF(ex, ez - laenge - 20), QPointF(ex, ez + laenge + 20));
        // Puts back a solid grey pen after the dashed one.
        setzeStift(g, QColor(128, 128, 128), 1.0);
    }
}

void NeueKraftDialog::ZeichneWinkeltexte(QPainter& g, double ex, double ez, double laenge, double theta,
                                         double grad)
{
    // The value in the middle of the wedge.
    setzeStift(g, Qt::black, g.pen().widthF());
    SetzeSchrift(g, 14, false);
    {
        const QString text = FormatiereFest(grad, 1) + QStringLiteral("°");
        const QFontMetricsF fm(g.font());
        const double w = fm.horizontalAdvance(text);
        const double h = fm.height();
        // The text is centred at 0.45 of the radius along the wedge's bisector. The sine is
        // subtracted because screen z grows downward.
        g.drawText(QPointF(ex + 0.45 * laenge * std::cos(theta / 2) - w / 2,
                           ez - 0.45 * laenge * std::sin(theta / 2) - h / 2),
                   text);
    }

    // The four quarter directions around the circle.
    setzeStift(g, QColor(128, 128, 128), g.pen().widthF());
    SetzeSchrift(g, 13, false);
    const QFontMetricsF fm(g.font());
    const double h = fm.height();
    // The labels put 0° at the right, 90° above, 180° at the left and 270° below, matching the
    // counter-clockwise sweep on screen.
    g.drawText(QPointF(ex + laenge + 5, ez - h / 2), QStringLiteral("0°"));
    {
        const QString t = QStringLiteral("90°");
        g.drawText(QPointF(ex - fm.horizontalAdvance(t) / 3, ez - laenge - h - 5), t);
    }
    {
        const QString t = QStringLiteral("180°");
        g.drawText(QPointF(ex - laenge - fm.horizontalAdvance(t) - 5, ez - h / 2), t);
    }
    {
        const QString t = QStringLiteral("270°");
        g.drawText(QPointF(ex - fm.horizontalAdvance(t) / 3, ez + laenge + h + 20), t);
    }
}

void NeueKraftDialog::DrawDashedRectangle(QPainter& g, double x1, double z1, double x2, double z2,
                                          std::int64_t randX, std::int64_t randZ)
{
    g.setRenderHint(QPainter::Antialiasing, true);
    setzeGestricheltenStift(g, QColor(128, 128, 128));
    g.setBrush(Qt::NoBrush);
    // BerechneKomponentenkasten gives the box's rectangle and the X and Z counts.
    const Komponentenkasten k = BerechneKomponentenkasten(x1, z1, x2, z2, randX, randZ, GRID_SIZE);
    g.drawRect(QRectF(k.left, k.top, k.width, k.height));
    setzeStift(g, QColor(128, 128, 128), 1.0);

    SetzeSchrift(g, 18, true);
    const QFontMetricsF fm(g.font());
    const QString textX = ZahlText(k.zahlX);
    // Negative counts are drawn red. The X count is centred 20 points above the box; the Z count
    // sits 10 points right of it, centred vertically.
    setzeStift(g, k.zahlX < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0), 1.0);
    g.drawText(QPointF(k.left + k.width / 2 - fm.horizontalAdvance(textX) / 2, k.top - 20), textX);

    const QString textZ = ZahlText(k.zahlZ);
    setzeStift(g, k.zahlZ < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0), 1.0);
    g.drawText(QPointF(k.left + k.width + 10, k.top + k.height / 2 + fm.height() / 2), textZ);

    // Leaves a black pen for what is drawn next.
    setzeStift(g, QColor(0, 0, 0), 1.0);
}

// --- the single instance -----------------------------------------------------------------------

NeueKraftDialog& NeueKraftFenster(VantrelFenster* haupt)
{
    // Reuses the open dialog unless it has already been closed.
    if (g_offen && !g_offen->geschlossen())
        return *g_offen;
    // Without a main window given, the application's main window Vantrel() is used.
    auto* dialog = new NeueKraftDialog(haupt ? *haupt : Vantrel());
    g_offen = dialog;
    return *dialog;
}

void VantrelFenster::ZeigeNeueKraftFenster()
{
    sicher([this] {
        // The QPointer turns null once Close's deleteLater has deleted the dialog.
        QPointer<NeueKraftDialog> dialog = &NeueKraftFenster(this);
        // A dialog already shown is brought to the front instead of running a second exec().
        if (dialog->isVisible()) {
            dialog->raise();
            dialog->activateWindow();
            return;
        }
        // exec() runs a local event loop until Close calls done().
        dialog->exec();
    });
    // The canvas is redrawn after the dialog ends, and also when it was only raised.
    CanvasNeuZeichnen();
}

} // namespace vantrel

/*
 * Shows the force plan for one node of the model and lets the user search, browse and view its
 * solutions. The canvas widget only forwards paint, mouse, wheel and resize events to handlers of
 * the window, which owns all state: view offset and zoom, the selected node, the search options
 * and the list of found solutions. The window builds its controls in CreateControls and finds each
 * of them again by object name. A background search started by StarteSuche reports through the
 * Fortschritt and Fertig callbacks; these fill the window's fields, and
 * SimulationsThread_UserInterfaceUpdate turns them into the button caption, a message and a
 * repaint. Changing the node, the count, the angle-sum option or the crossing option restarts the
 * search, while the display options only repaint. The first search starts when the window is
 * activated, and closing the window cancels the running search.
 */
#include "ui/KraeftePlan.h"

#include "drawing/Overlay.h"
#include "drawing/Zeichenprimitive.h"
#include "forceplan/KraeftePlanSuche.h"
#include "ui/Inhaltsflaeche.h"
#include "ui/KraeftePlanThread.h"
#include "ui/PaneSplitter.h"
#include "ui/Leinwand.h"
#include "ui/Sicher.h"
#include "ui/VantrelFenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>

namespace vantrel {

namespace {

// Case-insensitive equality, used for popup texts and for the "Stop" caption of the button.
bool gleich(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Sets both WindowText and Text, so the colour applies whichever of the two roles the widget
// paints its text with.
void SetzeTextfarbe(QWidget* w, const QColor& farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    p.setColor(QPalette::Text, farbe);
    w->setPalette(p);
}

// How many orders of n arrows differ up to rotation, at most `ziehungen`.
std::int64_t MöglicheReihenfolgen(std::size_t n, std::int64_t ziehungen)
{
    // With no arrows there is no order at all; otherwise the count up to rotation is (n-1)!, built
    // from the factors 2..n-1. For n=4 this gives 2*3=6. For n=6 and ziehungen=10 the loop stops
    // after 24 and returns min(24,10)=10, because it quits as soon as the cap is reached.
    if (n == 0)
        return 0;
    std::int64_t anzahl = 1;
    for (std::size_t k = 2; k < n && anzahl < ziehungen; ++k)
        anzahl *= static_cast<std::int64_t>(k);
    return std::min(anzahl, ziehungen);
}

} // namespace

// --- the canvas -----------------------------------------------------------------

KraeftePlanLeinwand::KraeftePlanLeinwand(KraeftePlanFenster& fenster, QWidget* parent)
    : QWidget(parent)
    , fenster_(fenster)
{
    // The canvas never takes keyboard focus. It also paints its whole area itself, so Qt does not
    // clear it first.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KraeftePlanLeinwand::paintEvent(QPaintEvent*)
{
    // A failed drawing is logged and swallowed so it cannot escape paintEvent; errors of other
    // kinds are dropped without a log entry.
    try {
        QPainter g(this);
        fenster_.Canvas1_Paint(g);
    } catch (const std::exception& e) {
        qWarning() << "Kräfteplan: Zeichnen fehlgeschlagen:" << e.what();
    } catch (...) {
    }
}

void KraeftePlanLeinwand::mousePressEvent(QMouseEvent* e)
{
    // Drag and release reach the window only after a press it took; Canvas1_MouseDown always
    // answers true.
    gedrueckt_ = fenster_.Canvas1_MouseDown(qRound(e->position().x()), qRound(e->position().y()));
    e->accept();
}

void KraeftePlanLeinwand::mouseMoveEvent(QMouseEvent* e)
{
    // Movement with no button held, i.e. hovering, is not forwarded.
    if (gedrueckt_ && e->buttons() != Qt::NoButton)
        fenster_.Canvas1_MouseDrag(qRound(e->position().x()), qRound(e->position().y()));
}

void KraeftePlanLeinwand::mouseReleaseEvent(QMouseEvent* e)
{
    // A release without a recorded press, such as one that began outside the canvas, is ignored.
    if (!gedrueckt_)
        return;
    gedrueckt_ = false;
    fenster_.Canvas1_MouseUp(qRound(e->position().x()), qRound(e->position().y()));
}

void KraeftePlanLeinwand::wheelEvent(QWheelEvent* e)
{
    // Qt counts a turn away from the user as positive; the handlers take it
    // as negative.
    const QPoint d = e->angleDelta();
    const bool strg = e->modifiers().testFlag(Qt::ControlModifier);
    // Control with the wheel zooms, and the plain wheel steps through the solutions. An ignored
    // event goes on to the parent widget.
    if (fenster_.Canvas1_MouseWheel(qRound(e->position().x()), qRound(e->position().y()), -d.x(), -d.y(), strg))
        e->accept();
    else
        e->ignore();
}

void KraeftePlanLeinwand::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The separator is a child of the canvas and is kept as a 2-pixel line across its full width;
    // after that CanvasWidth is refreshed for the next search.
    if (QFrame* trenner = fenster_.Separator1())
        trenner->setGeometry(0, 0, width(), 2);
    fenster_.Event_Resizing();
}

// --- construction -----------------------------------------------------------------

KraeftePlanFenster::KraeftePlanFenster(VantrelFenster& haupt, QWidget* parent)
    : QDialog(parent)
    , haupt_(haupt)
{
    setObjectName(QStringLiteral("KräftePlan"));
    // The window is deleted when it closes, and it blocks every other window of the application
    // while it is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Kräfteplan"));
    setWindowModality(Qt::ApplicationModal);
    // The start size is also the minimum, because all controls sit at fixed positions laid out for
    // that size.
    setMinimumSize(Breite, Hoehe);
    setMaximumSize(32000, 32000);
    resize(Breite, Hoehe);
    CreateControls();
}

KraeftePlanFenster::~KraeftePlanFenster()
{
    // Cancels a running search before the window's members are destroyed.
    if (KraeftePlanThread* t = SimulationsThread())
        t->Abbrechen();
}

void KraeftePlanFenster::CreateControls()
{
    // A margin-free layout holds a content area of the design size; every control is placed inside
    // it by absolute geometry and anchored there.
    auto* rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins(0, 0, 0, 0);
    inhalt_ = new Inhaltsflaeche(QSize(Breite, Hoehe), this);
    inhalt_->setObjectName(QStringLiteral("Inhalt"));
    rahmen->addWidget(inhalt_);

    // Children of the group box stand in window coordinates on the form.
    const QPoint gruppe(13, 30);
    // Turns a window position into a position inside the group box by subtracting the box origin.
    // Label1 at (445,79) ends up at (432,49) within the box.
    auto inGruppe = [&](int x, int y, int b, int h) { return QRect(x - gruppe.x(), y - gruppe.y(), b, h); };

    auto* canvas = new KraeftePlanLeinwand(*this, inhalt_);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    // The canvas starts below the selectors and the options box.
    canvas->setGeometry(0, 122, 900, 380);
    inhalt_->verankere(canvas, true, true, true, true);

    auto* trenner = new QFrame(canvas);
    trenner->setObjectName(QStringLiteral("Separator1"));
    trenner->setFrameShape(QFrame::HLine);
    trenner->setFrameShadow(QFrame::Sunken);
    trenner->setGeometry(0, 0, 900, 2);

    auto* knopf = new QPushButton(QStringLiteral("Stop"), inhalt_);
    knopf->setObjectName(QStringLiteral("Button1"));
    knopf->setGeometry(655, 8, 233, 20);
    // As the default button, Return would press it; the event filter keeps Return typed in the
    // fields from reaching it.
    knopf->setDefault(true);
    inhalt_->verankere(knopf, false, true, true, false);
    // Every handler runs inside sicher, so an exception becomes a message instead of leaving the
    // slot.
    connect(knopf, &QPushButton::clicked, this, [this] { sicher([this] { Button1_Pressed(); }); });

    auto* thread = new KraeftePlanThread(this);
    // Both callbacks ignore their first argument. They capture the report by reference, which is
    // valid because sicher runs the handler before the callback returns.
    thread->Fortschritt = [this](std::uint64_t, const SuchFortschritt& f) {
        sicher([&] { SimulationsThread_Fortschritt(f); });
    };
    thread->Fertig = [this](std::uint64_t, const SuchErgebnis& e) { sicher([&] { SimulationsThread_Fertig(e); }); };

    auto* knoten = new QComboBox(inhalt_);
    knoten->setObjectName(QStringLiteral("PopupMenu1"));
    knoten->setGeometry(346, 8, 162, 20);
    // The node selector starts empty and without a row; it is filled when the window is activated.
    knoten->setCurrentIndex(-1);
    inhalt_->verankere(knoten, true, true, false, false);
    connect(knoten, &QComboBox::currentIndexChanged, this, [this] { sicher([this] { PopupMenu1_SelectionChanged(); }); });
    // The filter gives the wheel over this box to PopupMenu1_MouseWheel.
    knoten->installEventFilter(this);

    auto* label2 = new QLabel(QStringLiteral("Knoten wählen:"), inhalt_);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(236, 8, 103, 20);
    SetzeTextfarbe(label2, Qt::black);

    auto* anzahl = new QComboBox(inhalt_);
    anzahl->setObjectName(QStringLiteral("PopupMenu2"));
    anzahl->setGeometry(108, 8, 110, 20);
    anzahl->addItems({QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"),
                      QStringLiteral("Alle")});
    // Row 2 ("500") is chosen before the signal is connected, so building the window starts no
    // search. The other controls follow the same order: value first, connection after.
    anzahl->setCurrentIndex(2);
    connect(anzahl, &QComboBox::currentIndexChanged, this, [this] { sicher([this] { PopupMenu2_SelectionChanged(); }); });
    anzahl->installEventFilter(this);

    auto* label3 = new QLabel(QStringLiteral("Simulationen:"), inhalt_);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setGeometry(13, 8, 91, 20);
    SetzeTextfarbe(label3, Qt::black);

    auto* optionen = new QGroupBox(QStringLiteral("Optionen"), inhalt_);
    optionen->setObjectName(QStringLiteral("GroupBox1"));
    optionen->setGeometry(13, 30, 875, 87);

    auto* label1 = new QLabel(QStringLiteral("mm"), optionen);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(inGruppe(445, 79, 100, 20));
    SetzeTextfarbe(label1, Qt::black);

    // The default text "60" matches the fallback used by PfeillaengeAusText.
    auto* feld = new QLineEdit(QStringLiteral("60"), optionen);
    feld->setObjectName(QStringLiteral("TextField1"));
    feld->setGeometry(inGruppe(353, 79, 80, 20));
    feld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        // The field gets an explicit white base and black text, independent of the window palette.
        QPalette p = feld->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        feld->setPalette(p);
    }
    connect(feld, &QLineEdit::textChanged, this, [this] { sicher([this] { TextField1_TextChanged(); }); });
    feld->installEventFilter(this);

    auto* proportional = new QCheckBox(QStringLiteral("Proportional umrechnen und der längste Pfeil ist"), optionen);
    proportional->setObjectName(QStringLiteral("CheckBox1"));
    // Wide enough for the whole caption, up to the length field.
    proportional->setGeometry(inGruppe(33, 79, 318, 20));
    proportional->setChecked(false);
    connect(proportional, &QCheckBox::toggled, this, [this] { sicher([this] { CheckBox1_ValueChanged(); }); });

    auto* maxWinkel = new QCheckBox(QStringLiteral("Nur Polygone mit Max. Winkelsumme"), optionen);
    maxWinkel->setObjectName(QStringLiteral("CheckBox2"));
    maxWinkel->setGeometry(inGruppe(33, 53, 259, 20));
    maxWinkel->setChecked(true);
    connect(maxWinkel, &QCheckBox::toggled, this, [this] { sicher([this] { CheckBox2_ValueChanged(); }); });

    auto* winkel = new QCheckBox(QStringLiteral("Winkel anzeigen"), optionen);
    winkel->setObjectName(QStringLiteral("CheckBox3"));
    winkel->setGeometry(inGruppe(735, 79, 133, 20));
    winkel->setChecked(true);
    connect(winkel, &QCheckBox::toggled, this, [this] { sicher([this] { CheckBox3_ValueChanged(); }); });

    auto* schrift = new QComboBox(optionen);
    schrift->setObjectName(QStringLiteral("ComboBox1"));
    schrift->setGeometry(inGruppe(788, 53, 80, 20));
    // The font size box is editable, but it has no completer and never inserts typed text as an
    // item. Canvas1_Paint reads its current text directly.
    schrift->setEditable(true);
    schrift->setCompleter(nullptr);
    schrift->setInsertPolicy(QComboBox::NoInsert);
    schrift->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                       QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20")});
    schrift->setCurrentIndex(2);
    connect(schrift, &QComboBox::editTextChanged, this, [this] { sicher([this] { ComboBox1_TextChanged(); }); });
    connect(schrift, &QComboBox::currentIndexChanged, this,
            [this] { sicher([this] { ComboBox1_SelectionChanged(); }); });
    schrift->installEventFilter(this);
    // The line edit of the box also gets the filter, because typed keys may arrive there as well
    // as at the box.
    if (schrift->lineEdit())
        schrift->lineEdit()->installEventFilter(this);

    auto* label4 = new QLabel(QStringLiteral("Schriftgrösse"), optionen);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setGeometry(inGruppe(697, 53, 79, 20));
    SetzeTextfarbe(label4, Qt::black);

    auto* kreuzung = new QCheckBox(QStringLiteral("Vermeide kreuzenden Pfeile"), optionen);
    kreuzung->setObjectName(QStringLiteral("CheckBox4"));
    kreuzung->setGeometry(inGruppe(304, 53, 218, 20));
    kreuzung->setChecked(true);
    connect(kreuzung, &QCheckBox::toggled, this, [this] { sicher([this] { CheckBox4_ValueChanged(); }); });

    // Tab order on the window, then inside the group box.
    setTabOrder(anzahl, knoten);
    setTabOrder(knoten, knopf);
    setTabOrder(knopf, maxWinkel);
    setTabOrder(maxWinkel, winkel);
    setTabOrder(winkel, schrift);
    setTabOrder(schrift, proportional);
    setTabOrder(proportional, feld);
    setTabOrder(feld, kreuzung);

    // Records the starting canvas width for the first search snapshot.
    Canvas1_Opening();
}

// --- control accessors -----------------------------------------------------------

KraeftePlanLeinwand* KraeftePlanFenster::Canvas1() const
{
    // Each accessor searches the children by object name on every call and returns null when
    // nothing has that name. These names must match the ones set in CreateControls.
    return findChild<KraeftePlanLeinwand*>(QStringLiteral("Canvas1"));
}
QFrame* KraeftePlanFenster::Separator1() const
{
    return findChild<QFrame*>(QStringLiteral("Separator1"));
}
QPushButton* KraeftePlanFenster::Button1() const
{
    return findChild<QPushButton*>(QStringLiteral("Button1"));
}
KraeftePlanThread* KraeftePlanFenster::SimulationsThread() const
{
    return findChild<KraeftePlanThread*>(QStringLiteral("SimulationsThread"));
}
QComboBox* KraeftePlanFenster::PopupMenu1() const
{
    return findChild<QComboBox*>(QStringLiteral("PopupMenu1"));
}
QLabel* KraeftePlanFenster::Label2() const
{
    return findChild<QLabel*>(QStringLiteral("Label2"));
}
QComboBox* KraeftePlanFenster::PopupMenu2() const
{
    return findChild<QComboBox*>(QStringLiteral("PopupMenu2"));
}
QLabel* KraeftePlanFenster::Label3() const
{
    return findChild<QLabel*>(QStringLiteral("Label3"));
}
QGroupBox* KraeftePlanFenster::GroupBox1() const
{
    return findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
}
QLabel* KraeftePlanFenster::Label1() const
{
    return findChild<QLabel*>(QStringLiteral("Label1"));
}
QLineEdit* KraeftePlanFenster::TextField1() const
{
    return findChild<QLineEdit*>(QStringLiteral("TextField1"));
}
QCheckBox* KraeftePlanFenster::CheckBox1() const
{
    return findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
}
QCheckBox* KraeftePlanFenster::CheckBox2() const
{
    return findChild<QCheckBox*>(QStringLiteral("CheckBox2"));
}
QCheckBox* KraeftePlanFenster::CheckBox3() const
{
    return findChild<QCheckBox*>(QStringLiteral("CheckBox3"));
}
QComboBox* KraeftePlanFenster::ComboBox1() const
{
    return findChild<QComboBox*>(QStringLiteral("ComboBox1"));
}
QLabel* KraeftePlanFenster::Label4() const
{
    return findChild<QLabel*>(QStringLiteral("Label4"));
}
QCheckBox* KraeftePlanFenster::CheckBox4() const
{
    return findChild<QCheckBox*>(QStringLiteral("CheckBox4"));
}

// --- helpers -------------------------------------------------------------------------

void KraeftePlanFenster::sicher(const std::function<void()>& handler)
{
    // Errors from a handler are shown through the main window's message display.
    Sicher(handler, [this](const QString& text) { ZeigeMeldung(text); });
}

void KraeftePlanFenster::Neuzeichnen()
{
    if (KraeftePlanLeinwand* c = Canvas1())
        c->update();
}

void KraeftePlanFenster::ZeigeMeldung(const QString& text)
{
    haupt_.ZeigeMeldung(text);
}

QString KraeftePlanFenster::LösungsText() const
{
    // The position is shown one-based: aktuelleLösungsID 0 with 5 solutions reads "Nächste Lösung
    // (1/5)".
    return QStringLiteral("Nächste Lösung (%1/%2)").arg(aktuelleLösungsID + 1).arg(Lösungen.size());
}

std::optional<QString> KraeftePlanFenster::FortschrittsText() const
{
    // A progress line exists only while a search for a chosen node is running. During the
    // permutation phase it shows the number of possible orders; after it, the found count out of
    // MaxAnzahlSimulationen.
    if (SimulationBeendet || selectedID == -1)
        return std::nullopt;
    const KraeftePlanThread* t = SimulationsThread();
    if (!t || !t->Läuft())
        return std::nullopt;
    if (PermutationLäuft)
        return QString::number(AnzahlPermutationen) + QStringLiteral(" Reihenfolgen von Pfeilen sind möglich...");
    return QString::number(AnzahlGefundeneLösungen) + QStringLiteral(" von ") + QString::number(MaxAnzahlSimulationen)
           + QStringLiteral(" möglichen Kräftepolygonen gefunden...");
}

double KraeftePlanFenster::PfeillaengeAusText(const QString& text)
{
    bool ok = false;
    const double wert = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(wert) || wert <= 0)
        return 60.0;
    return wert;
}

// True means the key is swallowed. Digits always pass. A dot passes only while the text has none
// yet, so "12.5" followed by "." is swallowed. Backspace (character 8) passes, and every other key
// is swallowed.
bool KraeftePlanFenster::TasteSchlucken(const QString& taste, const QString& text)
{
    if (taste.compare(QStringLiteral("0"), Qt::CaseInsensitive) >= 0
        && taste.compare(QStringLiteral("9"), Qt::CaseInsensitive) <= 0)
        return false;
    if (taste == QStringLiteral("."))
        return text.contains(QLatin1Char('.'));
    return taste != QString(QChar(8));
}

// Steps one row with wrap-around. A positive delta moves down, with the last row followed by row
// 0; a negative one moves up, with row 0 followed by the last row; zero stays put. Row 4 of 5 with
// a positive delta gives 0.
int KraeftePlanFenster::RadZiel(int zeile, int anzahl, int deltaY)
{
    if (deltaY > 0) {
        const int t = zeile + 1;
        return t >= anzahl ? 0 : t;
    }
    if (deltaY < 0) {
        const int t = zeile - 1;
        return t < 0 ? anzahl - 1 : t;
    }
    return zeile;
}

KraeftePlanFenster::Ansicht KraeftePlanFenster::ZoomSchritt(Ansicht alt, double x, double y, int deltaY, double breite,
                                                          double hoehe, double minZoom, double maxZoom)
{
    // A negative delta zooms in by 0.1 up to maxZoom, and a positive one zooms out by 0.1 down to
    // minZoom. For a 900x380 canvas, pointer (550,190), offset 0 and zoom 1: ax=100, ay=0, the new
    // zoom is 1.1 and the new offset is (-10,0), so the point drawn at 550 stays at
    // 450-10+110=550.
    const double Z = alt.zoom;
    double neu = Z;
    if (deltaY < 0)
        neu = std::min(Z + 0.1, maxZoom);
    else if (deltaY > 0)
        neu = std::max(Z - 0.1, minZoom);
    // The pointer measured from the point where the middle of the
    // solution's box is drawn; the drawing point under it stays put.
    const double ax = x - breite / 2 - alt.offsetX;
    const double ay = y - hoehe / 2 - alt.offsetY;
    return {neu, x - breite / 2 - (ax / Z) * neu, y - hoehe / 2 - (ay / Z) * neu};
}

std::int64_t KraeftePlanFenster::HoleMaxAnzahlLösungenAusPopup(const QComboBox* popup)
{
    // A missing box or any other text gives 100. "Alle" maps to 99999999 as a practical "no
    // limit"; the texts are compared case-insensitively.
    const QString text = popup ? popup->currentText() : QString();
    if (gleich(text, QStringLiteral("10")))
        return 10;
    if (gleich(text, QStringLiteral("100")))
        return 100;
    if (gleich(text, QStringLiteral("500")))
        return 500;
    if (gleich(text, QStringLiteral("1000")))
        return 1000;
    if (gleich(text, QStringLiteral("Alle")))
        return 99999999;
    return 100;
}

// --- the search ------------------------------------------------------------------------

void KraeftePlanFenster::StarteSuche()
{
    // suchStarts_ counts the starts so Event_Activated can tell whether filling the selector
    // already started one.
    ++suchStarts_;
    KraeftePlanThread* t = SimulationsThread();
    // The previous run is cancelled before its solutions and pending message are dropped; the
    // button is enabled again for "Stop".
    t->Abbrechen();
    Lösungen.clear();
    SimulationBeendet = false;
    Stoppen = false;
    meldungAusSuche_.clear();
    if (QPushButton* knopf = Button1())
        knopf->setEnabled(true);

    // The search works on a snapshot of the model for the selected node at the current canvas
    // width and zoom. An empty result means there is no node to search.
    std::optional<KraeftePlanSchnappschuss> s =
        ErstelleSchnappschuss(haupt_.modell(), selectedID, static_cast<int>(CanvasWidth), ZoomFactor);
    if (!s) {
        // No node to search: the run ends at once and reports as running.
        QMetaObject::invokeMethod(
            this, [this] { sicher([this] { SimulationsThread_UserInterfaceUpdate(); }); }, Qt::QueuedConnection);
        return;
    }
    aktuelleLösungsID = -1;
    AnzahlGefundeneLösungen = 0;
    PermutationLäuft = false;
    SuchEinstellungen e;
    e.MaxAnzahlSimulationen = MaxAnzahlSimulationen;
    e.NurOhneKreuzung = NurOhneKreuzung;
    e.NurMaxWinkelLösungen = NurMaxWinkelLösungen;
    // The number of orders is estimated up front from the input arrows, capped at
    // e.AnzahlZiehungen; progress and finish reports may replace it.
    AnzahlPermutationen = MöglicheReihenfolgen(ErzeugeEingabePfeile(*s).size(), e.AnzahlZiehungen);
    t->Starte(std::move(*s), std::move(e));
    Neuzeichnen();
}

void KraeftePlanFenster::SucheNeuStarten()
{
    SimulationsThread()->Abbrechen();
    StarteSuche();
}

void KraeftePlanFenster::SimulationsThread_Fortschritt(const SuchFortschritt& f)
{
    // While permutations are still being counted, the estimate made at the start is kept; after
    // that the thread's count replaces it.
    PermutationLäuft = f.PermutationLäuft;
    if (!f.PermutationLäuft)
        AnzahlPermutationen = f.AnzahlPermutationen;
    AnzahlGefundeneLösungen = f.AnzahlGefundeneLösungen;
    SimulationsThread_UserInterfaceUpdate();
}

void KraeftePlanFenster::SimulationsThread_Fertig(const SuchErgebnis& ergebnis)
{
    // The first solution is shown, or none when the list is empty. SimulationBeendet switches the
    // button from "Stop" to the solution caption. SucheBeendet is emitted only after the window
    // has been updated.
    Lösungen = ergebnis.Lösungen;
    AnzahlGefundeneLösungen = ergebnis.AnzahlGefundeneLösungen;
    if (ergebnis.AnzahlPermutationen > 0)
        AnzahlPermutationen = ergebnis.AnzahlPermutationen;
    PermutationLäuft = false;
    Stoppen = false;
    aktuelleLösungsID = Lösungen.empty() ? -1 : 0;
    SimulationBeendet = true;
    meldungAusSuche_ = ergebnis.meldung;
    ++übergebeneLäufe_;
    SimulationsThread_UserInterfaceUpdate();
    emit SucheBeendet();
}

void KraeftePlanFenster::SimulationsThread_UserInterfaceUpdate()
{
    QPushButton* knopf = Button1();
    // A message of the run (refused, or an error that ended it) is shown
    // once, whatever it found before.
    const QString meldung = SimulationBeendet ? std::exchange(meldungAusSuche_, QString()) : QString();
    // With nothing found, the message (or the default text) is shown and the button disabled,
    // since there is nothing to step through.
    if (SimulationBeendet && Lösungen.empty()) {
        ZeigeMeldung(meldung.isEmpty() ? QStringLiteral("Es konnte keine gültige Lösung gefunden werden.") : meldung);
        if (knopf)
            knopf->setEnabled(false);
        // The canvas still shows the progress line of the run.
        Neuzeichnen();
        return;
    }
    if (knopf)
        knopf->setText(SimulationBeendet ? LösungsText() : QStringLiteral("Stop"));
    Neuzeichnen();
    if (!meldung.isEmpty())
        ZeigeMeldung(meldung);
}

// --- handlers -------------------------------------------------------------------------------

void KraeftePlanFenster::Canvas1_Paint(QPainter& g)
{
    KraeftePlanLeinwand* canvas = Canvas1();
    if (!canvas)
        return;
    Modell& m = haupt_.modell();
    PlanBild bild;
    // Background colour from the model, with a default when the model has none.
    bild.hintergrund = HoleFarbe(m, QStringLiteral("Hintergrund"), FarbeRGBT(245, 245, 235, 0));
    if (Leinwand* haupt = haupt_.Canvas1()) {
        OverlayBild& overlay = haupt->overlay();
        // The overlay of the main canvas is reused; it is built from the model when it does not
        // exist yet.
        if (!overlay.vorhanden())
            BaueRuhendesOverlay(m, overlay);
        bild.overlay = &overlay;
    }
    bild.fortschritt = FortschrittsText();
    // A solution is drawn only for an index inside the list; -1 draws none.
    if (aktuelleLösungsID >= 0 && aktuelleLösungsID < static_cast<std::int64_t>(Lösungen.size()))
        bild.loesung = &Lösungen[static_cast<std::size_t>(aktuelleLösungsID)];
    bild.offsetX = OffsetX;
    bild.offsetY = OffsetY;
    bild.zoom = ZoomFactor;
    bild.maxPfeillaenge = MaxPfeillänge;
    // The display options are read at paint time, which is why their handlers only need to
    // repaint.
    if (QComboBox* schrift = ComboBox1())
        bild.optionen.schriftText = schrift->currentText();
    if (QCheckBox* proportional = CheckBox1())
        bild.optionen.proportional = proportional->isChecked();
    if (QCheckBox* winkel = CheckBox3())
        bild.optionen.winkelAnzeigen = winkel->isChecked();
    ZeichneKräftePlanBild(g, canvas->width(), canvas->height(), bild);
}

void KraeftePlanFenster::Canvas1_MouseUp(int, int)
{
    isPanning = false;
}

void KraeftePlanFenster::Canvas1_MouseDrag(int x, int y)
{
    if (!isPanning)
        return;
    // Panning shifts the view by the mouse movement since the last event: from (100,50) to
    // (110,45) adds 10 to OffsetX and -5 to OffsetY.
    OffsetX += static_cast<double>(x - lastMouseX);
    OffsetY += static_cast<double>(y - lastMouseY);
    lastMouseX = x;
    lastMouseY = y;
    Neuzeichnen();
}

bool KraeftePlanFenster::Canvas1_MouseDown(int x, int y)
{
    // Every press starts panning and answers true, so the canvas forwards the drag and the release
    // that follow.
    isPanning = true;
    lastMouseX = x;
    lastMouseY = y;
    return true;
}

bool KraeftePlanFenster::Canvas1_MouseWheel(int x, int y, int, int deltaY, bool strg)
{
    if (strg) {
        const KraeftePlanLeinwand* c = Canvas1();
        const Ansicht neu = ZoomSchritt({ZoomFactor, OffsetX, OffsetY}, x, y, deltaY, c ? c->width() : 0,
                                        c ? c->height() : 0, MinZoom, MaxZoom);
        ZoomFactor = neu.zoom;
        OffsetX = neu.offsetX;
        OffsetY = neu.offsetY;
        Neuzeichnen();
        return true;
    }
    // Without Control the wheel steps through the solutions with wrap-around: turning away moves
    // forward, turning toward moves back. With 3 solutions, index 2 goes forward to 0, and index 0
    // goes back to 2. The wheel counts as used even when there are no solutions.
    const auto n = static_cast<std::int64_t>(Lösungen.size());
    if (n == 0)
        return true;
    if (deltaY < 0)
        aktuelleLösungsID = (aktuelleLösungsID + 1) % n;
    else if (deltaY > 0)
        aktuelleLösungsID = (aktuelleLösungsID + n - 1) % n;
    Neuzeichnen();
    if (QPushButton* knopf = Button1())
        knopf->setText(LösungsText());
    return true;
}

void KraeftePlanFenster::Canvas1_Opening()
{
    // CanvasWidth goes into the search snapshot.
    if (KraeftePlanLeinwand* c = Canvas1())
        CanvasWidth = c->width();
}

void KraeftePlanFenster::Button1_Pressed()
{
    QPushButton* knopf = Button1();
    const auto n = static_cast<std::int64_t>(Lösungen.size());
    // The step runs first; after it the caption is no longer "Stop", so the stop branch below
    // cannot fire in the same press.
    if (n > 0 && !gleich(knopf->text(), QStringLiteral("Stop"))) {
        aktuelleLösungsID = (aktuelleLösungsID + 1) % n;
        Neuzeichnen();
        knopf->setText(LösungsText());
    }
    if (gleich(knopf->text(), QStringLiteral("Stop"))) {
        // While a search runs, the press asks the thread to stop.
        Stoppen = true;
        SimulationsThread()->Stoppe();
    }
}

void KraeftePlanFenster::PopupMenu1_SelectionChanged()
{
    // Maps the selector row to a node id. Before the first fill, or for a row without an entry,
    // the change is ignored.
    const int zeile = PopupMenu1()->currentIndex();
    if (!PopupKnotenZuID)
        return;
    const auto it = PopupKnotenZuID->find(zeile);
    if (it == PopupKnotenZuID->end())
        return;
    selectedID = it->second;
    SucheNeuStarten();
}

bool KraeftePlanFenster::RadSchritt(QComboBox* box, int deltaY)
{
    // False for a missing or empty box and when the row would not change, e.g. a single row that
    // wraps onto itself. Otherwise setting the row fires the box's own selection handler.
    if (!box || box->count() == 0)
        return false;
    const int s = box->currentIndex();
    const int t = RadZiel(s, box->count(), deltaY);
    if (t == s)
        return false;
    box->setCurrentIndex(t);
    return true;
}

bool KraeftePlanFenster::PopupMenu1_MouseWheel(int deltaY)
{
    return RadSchritt(PopupMenu1(), deltaY);
}

void KraeftePlanFenster::PopupMenu2_SelectionChanged()
{
    // A new cap on solutions needs a new search.
    MaxAnzahlSimulationen = HoleMaxAnzahlLösungenAusPopup(PopupMenu2());
    SucheNeuStarten();
}

bool KraeftePlanFenster::PopupMenu2_MouseWheel(int deltaY)
{
    return RadSchritt(PopupMenu2(), deltaY);
}

void KraeftePlanFenster::TextField1_TextChanged()
{
    // The arrow length is reparsed on each edit and only affects drawing.
    MaxPfeillänge = PfeillaengeAusText(TextField1()->text());
    Neuzeichnen();
}

bool KraeftePlanFenster::TextField1_KeyDown(const QString& taste)
{
    return TasteSchlucken(taste, TextField1()->text());
}

void KraeftePlanFenster::CheckBox1_ValueChanged()
{
    Neuzeichnen();
}

void KraeftePlanFenster::CheckBox2_ValueChanged()
{
    // The angle-sum and crossing options are search settings, so changing them restarts the
    // search.
    NurMaxWinkelLösungen = CheckBox2()->isChecked();
    SucheNeuStarten();
}

void KraeftePlanFenster::CheckBox3_ValueChanged()
{
    Neuzeichnen();
}

void KraeftePlanFenster::ComboBox1_TextChanged()
{
    Neuzeichnen();
}

bool KraeftePlanFenster::ComboBox1_KeyDown(const QString& taste)
{
    // The font size box uses the same key rule as the length field, so one decimal point is
    // allowed there too.
    return TasteSchlucken(taste, ComboBox1()->currentText());
}

bool KraeftePlanFenster::ComboBox1_MouseWheel(int deltaY)
{
    return RadSchritt(ComboBox1(), deltaY);
}

void KraeftePlanFenster::ComboBox1_SelectionChanged()
{
    Neuzeichnen();
}

void KraeftePlanFenster::CheckBox4_ValueChanged()
{
    NurOhneKreuzung = CheckBox4()->isChecked();
    SucheNeuStarten();
}

void KraeftePlanFenster::Event_Activated()
{
    // Does nothing while a search runs or once one has finished, so activating the window again
    // restarts nothing.
    if (SimulationsThread()->Läuft() || SimulationBeendet)
        return;
    // The fill selects the node's row, and that selection starts the search
    // for it; only a selector left without a row needs a start of its own.
    // So exactly one search runs after the window opens.
    const int vorher = suchStarts_;
    FüllePopupMitKnoten(PopupMenu1());
    if (suchStarts_ == vorher)
        StarteSuche();
}

bool KraeftePlanFenster::Event_CancelClosing(bool)
{
    // Cancels the search and answers false, meaning the closing goes ahead.
    if (KraeftePlanThread* t = SimulationsThread())
        t->Abbrechen();
    return false;
}

void KraeftePlanFenster::Event_Resizing()
{
    if (KraeftePlanLeinwand* c = Canvas1())
        CanvasWidth = c->width();
}

void KraeftePlanFenster::FüllePopupMitKnoten(QComboBox* popup)
{
    const Modell& m = haupt_.modell();
    // Without a node table nothing is filled and no search starts here; Event_Activated then
    // starts one itself.
    if (!popup || !m.node)
        return;
    int gefunden = -1;
    {
        // Adding rows would select the first one and restart the search for
        // it: the rows go in silently and the one chosen below counts.
        const QSignalBlocker still(popup);
        popup->clear();
        // Each fill builds a fresh row-to-id map.
        PopupKnotenZuID.emplace();
        int zeile = 0;
        for (const auto& [id, knoten] : *m.node) {
            popup->addItem(m.HoleKnotenName(&knoten, id));
            (*PopupKnotenZuID)[zeile] = id;
            // The previously chosen node keeps its row when it still exists; otherwise row 0 is
            // taken.
            if (id == selectedID)
                gefunden = zeile;
            ++zeile;
        }
        if (gefunden == -1 && popup->count() > 0)
            gefunden = 0;
        popup->setCurrentIndex(gefunden);
    }
    // The selection handler is called only after the blocker is released, so the search starts
    // exactly once, for the chosen row.
    if (gefunden >= 0)
        PopupMenu1_SelectionChanged();
}

void KraeftePlanFenster::ZeichneWinkelPfeileTest(QPainter& g, double x, double y, double laenge)
{
    // Forwards to the drawing function of the same name.
    vantrel::ZeichneWinkelPfeileTest(g, x, y, laenge);
}

// --- window events --------------------------------------------------------------------------

void KraeftePlanFenster::done(int r)
{
    // geschlossen_ makes the search cancel only once, whether the window ends through done or
    // through closeEvent, and it stops any later activation from starting a search.
    if (!geschlossen_) {
        geschlossen_ = true;
        sicher([this] { Event_CancelClosing(false); });
    }
    QDialog::done(r);
}

void KraeftePlanFenster::closeEvent(QCloseEvent* e)
{
    if (!geschlossen_) {
        geschlossen_ = true;
        sicher([this] { Event_CancelClosing(false); });
    }
    QDialog::closeEvent(e);
}

bool KraeftePlanFenster::event(QEvent* e)
{
    // Every activation of the open window runs Event_Activated; aktivierungGesehen_ tells the
    // queued check in showEvent that a real activation arrived.
    if (e->type() == QEvent::WindowActivate && !geschlossen_) {
        aktivierungGesehen_ = true;
        sicher([this] { Event_Activated(); });
    }
    return QDialog::event(e);
}

void KraeftePlanFenster::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Where the platform does not activate a shown window, its first
    // showing counts as its activation.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (aktivierungGesehen_ || geschlossen_)
                return;
            aktivierungGesehen_ = true;
            sicher([this] { Event_Activated(); });
        },
        Qt::QueuedConnection);
}

void KraeftePlanFenster::keyPressEvent(QKeyEvent* e)
{
    // The window closes only by its close control: Escape, which a dialog
    // takes for its cancel, does nothing.
    if (e->key() == Qt::Key_Escape || e->matches(QKeySequence::Cancel)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool KraeftePlanFenster::eventFilter(QObject* ziel, QEvent* e)
{
    // The wheel delta is negated as on the canvas. The event is always consumed for the three
    // boxes; wheel events for other targets go to the base filter.
    if (e->type() == QEvent::Wheel) {
        auto* rad = static_cast<QWheelEvent*>(e);
        const int dy = -rad->angleDelta().y();
        bool benutzt = false;
        if (ziel == PopupMenu1())
            sicher([&] { benutzt = PopupMenu1_MouseWheel(dy); });
        else if (ziel == PopupMenu2())
            sicher([&] { benutzt = PopupMenu2_MouseWheel(dy); });
        else if (ziel == ComboBox1())
            sicher([&] { benutzt = ComboBox1_MouseWheel(dy); });
        else
            return QDialog::eventFilter(ziel, e);
        // The boxes never step by themselves.
        (void)benutzt;
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The editable size box holds the focus itself and hands a typed key
        // to its line edit without that edit's filters: the key is judged
        // where it arrives, at the box (or at the edit, should it get one).
        const bool feld = ziel == TextField1();
        // The size box check also covers the box being absent.
        const bool box = ComboBox1() && (ziel == ComboBox1() || ziel == ComboBox1()->lineEdit());
        if (!feld && !box)
            return QDialog::eventFilter(ziel, e);
        // Return applies the typed value and nothing else: it does not reach
        // the default button. Escape does nothing (see keyPressEvent).
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Return reruns the text handler of the field, which repaints with the current value,
            // and the key goes no further.
            sicher([&] { feld ? TextField1_TextChanged() : ComboBox1_TextChanged(); });
            return true;
        }
        if (k->key() == Qt::Key_Escape)
            return true;
        // Typed characters and backspace go through the filter; navigation
        // and shortcuts keep their usual meaning.
        QString taste;
        // Backspace becomes character 8, which TasteSchlucken lets pass. Printable text without
        // Control or Meta is checked by the key rule; arrows, shortcuts and other keys pass
        // unfiltered.
        if (k->key() == Qt::Key_Backspace)
            taste = QString(QChar(8));
        else if (!k->text().isEmpty() && k->text().front().isPrint()
                 && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            taste = k->text();
        else
            return QDialog::eventFilter(ziel, e);
        bool schlucken = false;
        sicher([&] { schlucken = feld ? TextField1_KeyDown(taste) : ComboBox1_KeyDown(taste); });
        // True swallows the key. If the handler throws, schlucken stays false and the key passes.
        return schlucken;
    }
    return QDialog::eventFilter(ziel, e);
}

} // namespace vantrel

#include "ui/Berichtsanzeige.h"

#include "report/Berichtsseite.h"
#include "report/Berichtsdokument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <cmath>

namespace vantrel {

// --- the turning ring ----------------------------------------------------------

Ladekreis::Ladekreis(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Ladekreis"));
    setFixedSize(Groesse, Groesse);
    setAttribute(Qt::WA_TransparentForMouseEvents); // selection and context menu stay the view's
    setFocusPolicy(Qt::NoFocus);
    hide();
    timer_.setInterval(Takt);
    connect(&timer_, &QTimer::timeout, this, &Ladekreis::Schritt);
}

void Ladekreis::Starte()
{
    winkel_ = 0.0;
    uhr_.start();
    timer_.start();
    show();
    raise();
    update();
}

void Ladekreis::Stoppe()
{
    timer_.stop();
    hide();
}

void Ladekreis::Schritt() noexcept
{
    try {
        // One turn a second, whatever the timer's delays.
        winkel_ = static_cast<double>(uhr_.elapsed() % 1000) * 0.36;
        update();
    } catch (...) {
    }
}

void Ladekreis::paintEvent(QPaintEvent*)
{
    try {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(Rand / 2.0, Rand / 2.0, -Rand / 2.0, -Rand / 2.0);
        QPen stift(QColor(0xf3, 0xf3, 0xf3), Rand, Qt::SolidLine, Qt::FlatCap);
        g.setPen(stift);
        g.drawEllipse(ring);
        // The top quarter, from 45° to 135°, turned clockwise.
        stift.setColor(QColor(0x34, 0x98, 0xdb));
        g.setPen(stift);
        g.drawArc(ring, static_cast<int>(std::lround((45.0 - winkel_) * 16)), 90 * 16);
    } catch (...) {
    }
}

// --- the report view ----------------------------------------------------------------

Berichtsanzeige::Berichtsanzeige(Modell& m, QWidget* parent)
    : QTextBrowser(parent)
    , m_(m)
    , thread1_(new Berichtsthread(this))
{
    setObjectName(QStringLiteral("HTMLViewer1"));
    // The view only shows pages: no edits, no link navigation.
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Reached with the Tab key, last in the window's focus order.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QString());

    // The view keeps its own document for HTML pages while a prepared one is
    // shown (the text control would delete a document it owns when another
    // one is set).
    seitendokument_ = document();
    seitendokument_->setParent(this);

    thread1_->setObjectName(QStringLiteral("Thread1"));
    SetzeGrenzeGrosseSeite(StandardGrenzeGrosseSeite);
    connect(thread1_, &Berichtsthread::SeiteFertig, this, &Berichtsanzeige::Thread1_UserInterfaceUpdate);
    connect(thread1_, &Berichtsthread::SeiteFehlgeschlagen, this, &Berichtsanzeige::Thread1_Fehler);

    kreis_ = new Ladekreis(viewport());
    // Whatever replaces the progress page stops the ring.
    connect(this, &QTextEdit::textChanged, kreis_, &Ladekreis::Stoppe);
}

Berichtsanzeige::~Berichtsanzeige()
{
    thread1_->Stoppe();
    ZurueckZumSeitendokument();
}

void Berichtsanzeige::SetzeGrenzeGrosseSeite(qsizetype zeichen)
{
    grenze_ = zeichen;
    thread1_->SetzeAuftrag([zeichen](const QString& text, const std::atomic<bool>& abbruch) {
        const GeparsterText markup = VerarbeiteTextformatierung(NormalisiereBericht(text), &abbruch);
        Berichtsergebnis ergebnis(FormatStilZuHTML(markup, &abbruch));
        if (ergebnis.seite.size() > zeichen)
            ergebnis.dokument = ErzeugeBerichtsdokument(markup, &abbruch);
        return ergebnis;
    });
}

void Berichtsanzeige::BerichtUebergeben()
{
    m_.Ausgabestring = NormalisiereBericht(m_.Ausgabestring);
    ZeigeFortschritt();
    m_.inputText = m_.Ausgabestring;
    thread1_->Starte(m_.inputText);
}

void Berichtsanzeige::ZurueckZumSeitendokument()
{
    if (!grossesDokument_)
        return;
    if (!seitendokument_) {
        seitendokument_ = new QTextDocument(this);
        seitendokument_->setUndoRedoEnabled(false);
    }
    setDocument(seitendokument_);
    grossesDokument_.reset();
}

void Berichtsanzeige::ZeigeHtml(const QString& html)
{
    kreis_->Stoppe();
    ZurueckZumSeitendokument();
    setHtml(html);
}

void Berichtsanzeige::ZeigeFortschritt()
{
    ZeigeHtml(FortschrittsSeite());
    // The text view draws no animation: the ring is a widget over the page,
    // and the progress line moves down below it.
    QTextFrame* rahmen = document()->rootFrame();
    QTextFrameFormat format = rahmen->frameFormat();
    format.setTopMargin(AbstandOben + Ladekreis::Groesse + AbstandText);
    rahmen->setFrameFormat(format);
    kreis_->Starte();
    SetzeKreis();
}

void Berichtsanzeige::SetzeKreis()
{
    if (!kreis_->Laeuft())
        return;
    const int x = (viewport()->width() - Ladekreis::Groesse) / 2 - horizontalScrollBar()->value();
    const int y = AbstandOben - verticalScrollBar()->value();
    kreis_->move(x, y);
}

void Berichtsanzeige::resizeEvent(QResizeEvent* e)
{
    QTextBrowser::resizeEvent(e);
    SetzeKreis();
}

void Berichtsanzeige::scrollContentsBy(int dx, int dy)
{
    QTextBrowser::scrollContentsBy(dx, dy);
    SetzeKreis();
}

void Berichtsanzeige::ZeigeDokument(std::unique_ptr<QTextDocument> dokument)
{
    kreis_->Stoppe();
    if (seitendokument_)
        dokument->setDefaultFont(seitendokument_->defaultFont());
    setDocument(dokument.get());
    // The previous prepared document goes once the new one is in place.
    std::swap(grossesDokument_, dokument);
    dokument.reset();
    if (seitendokument_)
        seitendokument_->clear(); // the old page is not needed behind the document
}

void Berichtsanzeige::Thread1_UserInterfaceUpdate(quint64, const QString& seite)
{
    try {
        m_.outputHTML = seite;
        std::unique_ptr<QObject> vorbereitet = thread1_->NimmDokument();
        if (auto* dokument = qobject_cast<QTextDocument*>(vorbereitet.get())) {
            vorbereitet.release();
            ZeigeDokument(std::unique_ptr<QTextDocument>(dokument));
        } else {
            ZeigeHtml(m_.outputHTML);
        }
    } catch (const std::exception& e) {
        ZeigeHtml(FehlerSeite(QString::fromLocal8Bit(e.what())));
    }
    emit BerichtAngezeigt();
}

void Berichtsanzeige::Thread1_Fehler(quint64, const QString& meldung)
{
    ZeigeHtml(FehlerSeite(meldung));
    emit BerichtAngezeigt();
}

} // namespace vantrel

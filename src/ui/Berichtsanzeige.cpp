#include "ui/Berichtsanzeige.h"

#include "report/Berichtsseite.h"
#include "report/Berichtsdokument.h"

namespace vantrel {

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
    ZeigeHtml(FortschrittsSeite());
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
    ZurueckZumSeitendokument();
    setHtml(html);
}

void Berichtsanzeige::ZeigeDokument(std::unique_ptr<QTextDocument> dokument)
{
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

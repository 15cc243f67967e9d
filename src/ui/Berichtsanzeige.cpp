#include "ui/Berichtsanzeige.h"

#include "report/Berichtsseite.h"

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

    thread1_->setObjectName(QStringLiteral("Thread1"));
    connect(thread1_, &Berichtsthread::SeiteFertig, this, &Berichtsanzeige::Thread1_UserInterfaceUpdate);
    connect(thread1_, &Berichtsthread::SeiteFehlgeschlagen, this, &Berichtsanzeige::Thread1_Fehler);
}

Berichtsanzeige::~Berichtsanzeige()
{
    thread1_->Stoppe();
}

void Berichtsanzeige::BerichtUebergeben()
{
    m_.Ausgabestring = NormalisiereBericht(m_.Ausgabestring);
    setHtml(FortschrittsSeite());
    m_.inputText = m_.Ausgabestring;
    thread1_->Starte(m_.inputText);
}

void Berichtsanzeige::Thread1_UserInterfaceUpdate(quint64, const QString& seite)
{
    try {
        m_.outputHTML = seite;
        setHtml(m_.outputHTML);
    } catch (const std::exception& e) {
        setHtml(FehlerSeite(QString::fromLocal8Bit(e.what())));
    }
    emit BerichtAngezeigt();
}

void Berichtsanzeige::Thread1_Fehler(quint64, const QString& meldung)
{
    setHtml(FehlerSeite(meldung));
    emit BerichtAngezeigt();
}

} // namespace vantrel

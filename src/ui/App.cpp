/*
 * Keeps one global pointer to the application object, loads Qt's German translation once, and
 * turns the desktop's file-open events into opening a document in the main window. The constructor
 * registers the object and its event filter; the destructor removes both. Both ways of opening a
 * document show the main window before acting.
 */
#include "ui/App.h"

#include "document/Dokumentdatei.h"
#include "ui/VantrelFenster.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <exception>
#include <memory>

namespace vantrel {

namespace {
App* g_app = nullptr;
}

bool LadeQtUebersetzung()
{
    QCoreApplication* a = QCoreApplication::instance();
    if (!a)
        return false;
    // The QPointer becomes null when the translator is deleted together with its application, so a
    // later application would load it again.
    static QPointer<QTranslator> geladen; // goes with the application
    if (geladen)
        return true;
    // The translator is parented to the application; while it is still held by the unique_ptr, a
    // failed load or install deletes it.
    auto uebersetzung = std::make_unique<QTranslator>(a);
    if (!uebersetzung->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(uebersetzung.get()))
        return false;
    geladen = uebersetzung.release(); // the application owns it
    return true;
}

App::App(QObject* parent)
    : QObject(parent)
{
    g_app = this;
    LadeQtUebersetzung();
    if (QCoreApplication* a = QCoreApplication::instance())
        a->installEventFilter(this);
}

App::~App()
{
    if (QCoreApplication* a = QCoreApplication::instance())
        a->removeEventFilter(this);
    // The pointer is cleared only if it still names this object, so destroying an older App does
    // not clear a newer one.
    if (g_app == this)
        g_app = nullptr;
}

App* HoleApp()
{
    return g_app;
}

QString VersionsTitel()
{
    // BugVersion is not part of the title; with the current constants this gives "2.1.59".
    return QStringLiteral("Vantrel - Version %1.%2.%3")
        .arg(App::MajorVersion)
        .arg(App::MinorVersion)
        .arg(App::NonReleaseVersion);
}

void App::Event_Opening()
{
    VantrelFenster& fenster = Vantrel();
    if (!fenster.isVisible())
        fenster.show();
}

void App::Event_DocumentOpened(const QString& pfad)
{
    if (pfad.isEmpty() || !QFileInfo::exists(pfad))
        return;
    VantrelFenster& fenster = Vantrel();
    if (!fenster.isVisible())
        fenster.show();
    fenster.DokumentOeffnen(pfad);
}

bool App::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Only file-open events sent to the application object are handled; returning true stops them
    // from being processed further.
    if (ereignis->type() == QEvent::FileOpen && objekt == QCoreApplication::instance()) {
        auto* datei = static_cast<QFileOpenEvent*>(ereignis);
        Event_DocumentOpened(datei->file());
        return true;
    }
    return QObject::eventFilter(objekt, ereignis);
}

} // namespace vantrel

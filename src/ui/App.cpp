#include "ui/App.h"

#include "document/Dokumentdatei.h"
#include "ui/VantrelFenster.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileOpenEvent>

#include <exception>

namespace vantrel {

namespace {
App* g_app = nullptr;
}

App::App(QObject* parent)
    : QObject(parent)
{
    g_app = this;
    if (QCoreApplication* a = QCoreApplication::instance())
        a->installEventFilter(this);
}

App::~App()
{
    if (QCoreApplication* a = QCoreApplication::instance())
        a->removeEventFilter(this);
    if (g_app == this)
        g_app = nullptr;
}

App* HoleApp()
{
    return g_app;
}

QString VersionsTitel()
{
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
    if (ereignis->type() == QEvent::FileOpen && objekt == QCoreApplication::instance()) {
        auto* datei = static_cast<QFileOpenEvent*>(ereignis);
        Event_DocumentOpened(datei->file());
        return true;
    }
    return QObject::eventFilter(objekt, ereignis);
}

} // namespace vantrel

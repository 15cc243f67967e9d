/*
 * Runs the Qt application: it sets the name, version and desktop file name, lets the App handle
 * its opening, queues the command-line documents for the running event loop, and calls
 * VantrelFreigeben after the loop before returning its exit code.
 */
#include "ui/App.h"
#include "ui/VantrelFenster.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(vantrel::App::MajorVersion)
                                            .arg(vantrel::App::MinorVersion)
                                            .arg(vantrel::App::NonReleaseVersion));
    QApplication::setDesktopFileName(QStringLiteral("vantrel"));

    vantrel::App anwendung;
    anwendung.Event_Opening();

    // Documents named on the command line (the desktop's %f) are opened once
    // the event loop runs.
    const QStringList argumente = QApplication::arguments().mid(1);
    QTimer::singleShot(0, &anwendung, [&anwendung, argumente] {
        // Arguments beginning with "-" are not opened as documents.
        for (const QString& pfad : argumente)
            if (!pfad.startsWith(QLatin1Char('-')))
                anwendung.Event_DocumentOpened(pfad);
    });

    const int rc = app.exec();
    // Reached only once exec has returned.
    vantrel::VantrelFreigeben();
    return rc;
}

#include "ui/VantrelFenster.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QStringLiteral("2.1.59"));
    vantrel::Vantrel().show();
    const int rc = app.exec();
    vantrel::VantrelFreigeben();
    return rc;
}

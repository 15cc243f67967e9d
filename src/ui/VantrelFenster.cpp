#include "ui/VantrelFenster.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace vantrel {

namespace {
QPointer<VantrelFenster> g_fenster;
}

VantrelFenster::VantrelFenster(QWidget* parent)
    : QMainWindow(parent)
    , modell_(this)
{
    resize(1100, 700);
    setMinimumSize(1000, 700);
    setWindowTitle(QStringLiteral("Vantrel - Version %1").arg(QCoreApplication::applicationVersion()));
}

VantrelFenster::~VantrelFenster()
{
    modell_.setzeOberflaeche(nullptr);
}

void VantrelFenster::ZeigeMeldung(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool VantrelFenster::ZeigeBestaetigung(const Bestaetigung& frage)
{
    QMessageBox box(this);
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(frage.message);
    box.setInformativeText(frage.explanation);
    box.setIcon(frage.symbol == Bestaetigung::Symbol::Vorsicht ? QMessageBox::Warning : QMessageBox::NoIcon);
    QPushButton* ja = box.addButton(frage.actionCaption, QMessageBox::AcceptRole);
    if (frage.cancelVisible)
        box.addButton(frage.cancelCaption, QMessageBox::RejectRole);
    box.setDefaultButton(ja);
    box.exec();
    return box.clickedButton() == ja;
}

VantrelFenster& Vantrel()
{
    if (!g_fenster)
        g_fenster = new VantrelFenster();
    return *g_fenster;
}

void VantrelFreigeben()
{
    delete g_fenster.data();
}

} // namespace vantrel

// The boundary of every window handler: no exception leaves it.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

namespace vantrel {

// Runs a handler; an exception is shown through `melde` as "Fehler: " and its
// message.
inline void Sicher(const std::function<void()>& handler, const std::function<void(const QString&)>& melde)
{
    try {
        handler();
    } catch (const std::exception& e) {
        melde(QStringLiteral("Fehler: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        melde(QStringLiteral("Fehler: unbekannter Fehler"));
    }
}

// While it lives, the main window's message boxes go over `dialog` (when it
// is shown), so that closing a box gives the keyboard back to the dialog and
// not to the window behind it. `ziel` is the main window's `MeldungsEltern`.
class MeldungenUeber {
public:
    MeldungenUeber(QPointer<QWidget>& ziel, QWidget* dialog)
        : ziel_(ziel)
        , vorher_(ziel)
    {
        if (dialog && dialog->isVisible())
            ziel_ = dialog;
    }
    ~MeldungenUeber() { ziel_ = vorher_; }
    MeldungenUeber(const MeldungenUeber&) = delete;
    MeldungenUeber& operator=(const MeldungenUeber&) = delete;

private:
    QPointer<QWidget>& ziel_;
    QPointer<QWidget> vorher_;
};

} // namespace vantrel

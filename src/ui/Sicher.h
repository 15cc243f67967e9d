// The boundary of every window handler: no exception leaves it.
#pragma once

#include <QString>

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

} // namespace vantrel

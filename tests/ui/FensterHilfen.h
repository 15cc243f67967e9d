// A main window whose message boxes and file dialogs are scripted, for the
// window tests.
#pragma once

#include "FakeOberflaeche.h"
#include "ui/VantrelFenster.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QThread>

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vantrel::test {

struct SkriptDateiauswahl : Dateiauswahl {
    std::deque<QString> antworten; // runs dry: cancelled
    std::vector<QString> filter;
    std::vector<QString> vorschlaege;
    int oeffnen = 0;
    int speichern = 0;
    bool werfen = false;

    QString naechste()
    {
        if (werfen)
            throw std::runtime_error("Dateiauswahl nicht verfügbar");
        if (antworten.empty())
            return {};
        QString a = antworten.front();
        antworten.pop_front();
        return a;
    }
    QString Oeffnen(QWidget*, const QString& f) override
    {
        ++oeffnen;
        filter.push_back(f);
        return naechste();
    }
    QString Speichern(QWidget*, const QString& f, const QString& vorschlag) override
    {
        ++speichern;
        filter.push_back(f);
        vorschlaege.push_back(vorschlag);
        return naechste();
    }
};

class TestFenster : public VantrelFenster, public SkriptFragen {
public:
    SkriptDateiauswahl* auswahl = nullptr;

    TestFenster()
    {
        auto a = std::make_unique<SkriptDateiauswahl>();
        auswahl = a.get();
        setzeDateiauswahl(std::move(a));
    }
    ~TestFenster() override { SchliessenErlaubt = true; }

    void ZeigeMeldung(const QString& text) override { meldungen.push_back(text); }
    bool ZeigeBestaetigung(const Bestaetigung& frage) override { return Bestaetige(frage); }
    Bestaetigung::Antwort ZeigeFrage(const Bestaetigung& frage) override { return Waehle(frage); }
};

// A main window that notes over which window each message box stands.
class MeldungsFenster : public TestFenster {
public:
    std::vector<QWidget*> eltern;
    void ZeigeMeldung(const QString& text) override
    {
        eltern.push_back(MeldungsElternFenster());
        TestFenster::ZeigeMeldung(text);
    }
};

// A triangle on a fixed and a roller support with 10 kN downward at its top:
// the two sloped members are in compression, the bottom chord in tension.
inline const char* DreieckText()
{
    return "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
           "0,0,0,festlager_unten,,\n"
           "1,160,0,loslager_unten,,\n"
           "2,80,-80,,0|10|90|,\n"
           "\n"
           "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
           "0,0,1,160,0,\n"
           "1,0,2,113.137,-45,\n"
           "2,1,2,113.137,-135,\n"
           "\n"
           "Einstellungen\n"
           "Raster,100\n";
}

// Writes the triangle as a document into the folder; its path, or empty.
inline QString SchreibeDreieck(const QTemporaryDir& ordner)
{
    const QString pfad = ordner.filePath(QStringLiteral("dreieck.vtrl"));
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return {};
    datei.write(QByteArray(DreieckText()).toBase64() + "\n");
    return pfad;
}

// Lets queued events run until the condition holds or the time is up.
inline bool warteBis(const std::function<bool()>& bedingung, int ms = 10000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

inline void ereignisse()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// --- typing as a user does -------------------------------------------------------

// Clicks into `feld` as a user does: its window shown and active, a left
// click at the field's centre. The focus then lies where such a click puts
// it; an editable combo box, for one, takes it from its line edit.
inline bool KlickeHinein(QWidget* feld, QPoint stelle = QPoint(-1, -1))
{
    QWidget* fenster = feld->window();
    fenster->show();
    fenster->activateWindow();
    if (!QTest::qWaitForWindowActive(fenster))
        return false;
    QTest::mouseClick(feld, Qt::LeftButton, Qt::NoModifier, stelle.x() < 0 ? feld->rect().center() : stelle);
    ereignisse();
    return QApplication::focusWidget() != nullptr;
}

// One key press and release, sent where a keyboard's key goes: to the
// widget that holds the focus.
inline void TasteAmFokus(Qt::Key taste, const QString& text = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget* ziel = QApplication::focusWidget();
    if (!ziel)
        return;
    QKeyEvent druck(QEvent::KeyPress, taste, mod, text);
    QApplication::sendEvent(ziel, &druck);
    // The press may have moved the focus (Tab) or closed the window (Return).
    ziel = QApplication::focusWidget();
    if (!ziel)
        return;
    QKeyEvent los(QEvent::KeyRelease, taste, mod, text);
    QApplication::sendEvent(ziel, &los);
}

// The key that types `c` on a keyboard with the US layout.
inline Qt::Key TasteFuer(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - '0'));
    const QChar klein = c.toLower();
    if (klein >= QLatin1Char('a') && klein <= QLatin1Char('z'))
        return static_cast<Qt::Key>(Qt::Key_A + (klein.unicode() - 'a'));
    switch (c.unicode()) {
    case '-': return Qt::Key_Minus;
    case '+': return Qt::Key_Plus;
    case '.': return Qt::Key_Period;
    case ',': return Qt::Key_Comma;
    case ' ': return Qt::Key_Space;
    default: return Qt::Key_unknown;
    }
}

// Types each character of `text` as its own key press to the focus widget.
inline void TippeAmFokus(const QString& text)
{
    for (QChar c : text)
        TasteAmFokus(TasteFuer(c), QString(c));
}

// Ctrl+A to the focus widget: the field's own "select all".
inline void AllesAuswaehlenAmFokus()
{
    TasteAmFokus(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
}

} // namespace vantrel::test

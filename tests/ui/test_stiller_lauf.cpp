// A normal run prints nothing on the terminal: open a document, "Rechne",
// the force plan of a node, add a node, undo, redo and undo it. Everything written to
// the process's stderr and every log message is caught while it runs.
#include "FensterHilfen.h"

#include "ui/Berichtsanzeige.h"
#include "ui/KraeftePlan.h"
#include "ui/Menueleiste.h"
#include "ui/Werkzeugleiste.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

// A function-local static, so the free function merke, used as the message handler, can append to
// it.
std::vector<QString>& nachrichten()
{
    static std::vector<QString> n;
    return n;
}

// Records each log message as its category, a colon and its text. The message type is ignored, and
// a null category becomes an empty one.
void merke(QtMsgType, const QMessageLogContext& kontext, const QString& text)
{
    nachrichten().push_back(QString::fromUtf8(kontext.category ? kontext.category : "") + QStringLiteral(": ")
                            + text);
}

// Sends fd 2 into a temporary file while it lives.
class StderrMitschnitt {
public:
    // Flushes stderr before redirecting, so output already buffered still goes to the old target.
    // dup keeps the old descriptor for restoring it later.
    StderrMitschnitt()
    {
        datei_.open();
        std::fflush(stderr);
        alt_ = ::dup(2);
        ::dup2(datei_.handle(), 2);
    }
    ~StderrMitschnitt() { beende(); }
    // Restores fd 2 only once, since alt_ is set to -1 afterwards, so the destructor does nothing
    // more after an explicit call. Each call returns the captured bytes read back from the file.
    QByteArray beende()
    {
        if (alt_ >= 0) {
            std::fflush(stderr);
            ::dup2(alt_, 2);
            ::close(alt_);
            alt_ = -1;
        }
        QFile f(datei_.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryFile datei_;
    int alt_ = -1;
};

} // namespace

TEST(StillerLauf, RechnenKraefteplanHinzufuegenUndRueckgaengigSchreibenNichts)
{
    QTemporaryDir ordner;
    const QString pfad = test::SchreibeDreieck(ordner);
    ASSERT_FALSE(pfad.isEmpty());
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"));

    nachrichten().clear();
    StderrMitschnitt stderrMitschnitt;
    // The handler is installed after the redirect and removed before the capture ends, so both
    // channels cover the whole run.
    const QtMessageHandler vorher = qInstallMessageHandler(merke);

    {
        TestFenster w;
        w.show();
        test::ereignisse();
        Modell& m = w.modell();

        w.auswahl->antworten = {pfad};
        w.CustomToolbar11()->ToolItemOeffnen->trigger();
        w.CustomToolbar11()->ToolItemRechne->trigger();
        EXPECT_TRUE(test::warteBis([&] {
            return w.HTMLViewer1()->toPlainText().contains(QStringLiteral("Schritt 5"));
        }));

        // The force plan of the loaded top node: closed again once its search has handed over.
        m.selectedNodeID = 2;
        bool gesucht = false;
        // Every 20 ms this closes any visible plan window that has handed over at least one run,
        // and marks in gesucht that it did so.
        QTimer wache;
        QObject::connect(&wache, &QTimer::timeout, [&] {
            for (QWidget* fenster : QApplication::topLevelWidgets()) {
                auto* plan = qobject_cast<KraeftePlanFenster*>(fenster);
                if (plan && plan->isVisible() && plan->ÜbergebeneLäufe() >= 1) {
                    gesucht = true;
                    plan->close();
                }
            }
        });
        wache.start(20);
        // As a fallback, every plan window is closed after 30 s in case the watch never sees a
        // handed-over run.
        QTimer::singleShot(30000, [] {
            for (QWidget* fenster : QApplication::topLevelWidgets())
                if (auto* plan = qobject_cast<KraeftePlanFenster*>(fenster))
                    plan->close();
        });
        w.CustomToolbar11()->ToolItemKräftePlan->trigger();
        wache.stop();
        EXPECT_TRUE(gesucht);

        const std::size_t knoten = m.node->size();
        w.CustomToolbar11()->ToolItemAdd->trigger();
        EXPECT_EQ(m.node->size(), knoten + 1);
        auto* leiste = qobject_cast<MainMenuBar*>(w.menuBar());
        ASSERT_NE(leiste, nullptr);
        leiste->Item(QStringLiteral("EditUndo"))->trigger();
        EXPECT_EQ(m.node->size(), knoten);
        leiste->Item(QStringLiteral("EditRedo"))->trigger();
        EXPECT_EQ(m.node->size(), knoten + 1);
        leiste->Item(QStringLiteral("EditUndo"))->trigger();
        EXPECT_EQ(m.node->size(), knoten);
        test::ereignisse();
        EXPECT_TRUE(w.meldungen.empty());
    }
    // Events are processed once more after the window is destroyed, so output deferred until then
    // is still captured.
    test::ereignisse();

    qInstallMessageHandler(vorher);
    const QByteArray ausgabe = stderrMitschnitt.beende();
    EXPECT_TRUE(ausgabe.isEmpty()) << ausgabe.toStdString();
    // Each captured log message fails the test with its category and text.
    for (const QString& n : nachrichten())
        ADD_FAILURE() << "log: " << n.toStdString();
}

// Qt's own texts in the program are German: file dialogs, the overwrite
// question and the report view's context menu.
#include "FensterHilfen.h"

#include "ui/App.h"
#include "document/Dokumentdatei.h"
#include "ui/Berichtsanzeige.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace vantrel;

namespace {

// Fixture that builds one App for the whole suite and deletes it after the last test. The first
// test expects Qt's German catalogue to be loaded already at that point.
class Uebersetzung : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app = new App(); }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }
    static App* app;
};
App* Uebersetzung::app = nullptr;

// Collects the captions of a menu's actions and skips separators. Only the part before a tab is
// kept, so a caption with a shortcut such as "&Kopieren\tCtrl+C" compares as "&Kopieren". Mnemonic
// ampersands stay in the text.
QStringList Texte(const QMenu& menue)
{
    QStringList t;
    for (const QAction* a : menue.actions())
        if (!a->isSeparator())
            t << a->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    return t;
}

} // namespace

TEST_F(Uebersetzung, TheApplicationLoadsQtsGermanTexts)
{
    // A true result on a second call shows that the catalogue loaded by the App is still the one
    // in use.
    EXPECT_TRUE(LadeQtUebersetzung()); // already there: nothing changes
    // translate() asks the installed translators directly by context and source text, so the
    // catalogue is checked without building any widget.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST_F(Uebersetzung, FileDialogSpeaksGerman)
{
    QFileDialog dialog(nullptr, QStringLiteral("Speichern"));
    // Forces Qt's own dialog. Only that dialog holds the child widgets with the object names
    // looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // "lookInLabel" and "buttonBox" are object names that Qt gives to the widgets inside its
    // non-native QFileDialog.
    auto* suchenIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(suchenIn, nullptr);
    EXPECT_EQ(suchenIn->text(), QStringLiteral("Suchen in:"));
    auto* knoepfe = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(knoepfe, nullptr);
    QStringList beschriftungen;
    // Ampersands are removed so captions with mnemonics, such as "&Speichern", match the plain
    // words.
    for (QAbstractButton* k : knoepfe->buttons())
        beschriftungen << k->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(beschriftungen.contains(QStringLiteral("Speichern"))) << beschriftungen.join(", ").toStdString();
    EXPECT_TRUE(beschriftungen.contains(QStringLiteral("Abbrechen"))) << beschriftungen.join(", ").toStdString();
    // The overwrite question of the save dialog.
    const QString frage = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    // The question is fetched with its %1 placeholder unfilled, so only a fragment of it is
    // compared.
    EXPECT_TRUE(frage.contains(QStringLiteral("existiert bereits"))) << frage.toStdString();
}

TEST_F(Uebersetzung, ReportViewContextMenuSpeaksGerman)
{
    Modell m;
    Berichtsanzeige ansicht(m);
    ansicht.setHtml(QStringLiteral("<p>Bericht</p>"));
    // createStandardContextMenu hands back a new menu that the caller owns, and the unique_ptr
    // deletes it when the test ends.
    std::unique_ptr<QMenu> menue(ansicht.createStandardContextMenu());
    ASSERT_NE(menue, nullptr);
    const QStringList texte = Texte(*menue);
    // "&Kopieren" keeps its mnemonic because Texte strips only the shortcut part, while "Alles
    // auswählen" is expected without one.
    EXPECT_TRUE(texte.contains(QStringLiteral("&Kopieren"))) << texte.join(", ").toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Alles auswählen"))) << texte.join(", ").toStdString();
}

TEST_F(Uebersetzung, SavingOverADocumentAsksInGerman)
{
    // The temporary folder and the document written into it are removed when the test ends.
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("alt.vtrl"));
    {
        QFile datei(pfad);
        // The inner block closes the file again, so a one-byte document exists before the save
        // dialog looks into the folder.
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("x");
    }
    // Plays the user: picks the existing document, then answers the question.
    QStringList gesehen;
    QString frage;
    // Speichern runs modal loops that block the test's own code. This timer therefore fires inside
    // those loops and inspects the active modal widget every 20 ms.
    QTimer spieler;
    spieler.setInterval(20);
    QElapsedTimer uhr;
    uhr.start();
    QObject::connect(&spieler, &QTimer::timeout, [&] {
        QWidget* oben = QApplication::activeModalWidget();
        // After 10 s any modal dialog is rejected, so a missing or unexpected window ends the test
        // instead of hanging.
        if (uhr.elapsed() > 10000) { // something went wrong: never hang
            if (auto* d = qobject_cast<QDialog*>(oben))
                d->reject();
            return;
        }
        // The "dialog" marker makes the file-dialog branch run only once. Later ticks while the
        // dialog is still open fall through to the message-box check.
        if (auto* dialog = qobject_cast<QFileDialog*>(oben); dialog && !gesehen.contains(QStringLiteral("dialog"))) {
            gesehen << QStringLiteral("dialog");
            // DialogDateiauswahl has to use the non-native dialog, otherwise the label and line
            // edit below would not exist.
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            if (auto* suchenIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
                gesehen << suchenIn->text();
            dialog->setDirectory(ordner.path());
            // Types the name of the existing document.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // A failed ASSERT here returns only from the lambda, not from the test.
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("alt.vtrl"));
            // accept is queued so it runs after this timer slot has returned. The overwrite
            // question it raises then appears as a new modal widget that a later tick handles.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(oben)) {
            frage = box->text();
            for (QAbstractButton* k : box->buttons())
                gesehen << k->text().remove(QLatin1Char('&'));
            // Answering "Yes" confirms the overwrite, so the dialog returns the path of the
            // existing document.
            box->button(QMessageBox::Yes)->click();
        }
    });
    spieler.start();
    DialogDateiauswahl auswahl;
    // Blocks until the player has answered both windows. The suggested "Neu.vtrl" is replaced by
    // the name the player typed.
    const QString gewaehlt = auswahl.Speichern(nullptr, DateiFilter(), QStringLiteral("Neu.vtrl"));
    spieler.stop();
    EXPECT_EQ(QFileInfo(gewaehlt).fileName(), QStringLiteral("alt.vtrl"));
    EXPECT_TRUE(gesehen.contains(QStringLiteral("Suchen in:"))) << gesehen.join(", ").toStdString();
    EXPECT_TRUE(frage.contains(QStringLiteral("existiert bereits"))) << frage.toStdString();
    // "Ja" and "Nein" are taken from the buttons of the overwrite question.
    EXPECT_TRUE(gesehen.contains(QStringLiteral("Ja"))) << gesehen.join(", ").toStdString();
    EXPECT_TRUE(gesehen.contains(QStringLiteral("Nein"))) << gesehen.join(", ").toStdString();
}

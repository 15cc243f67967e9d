/*
 * Builds the application's menu bar from rows of name, caption and command text. Each row's name
 * becomes the object name of its action, its caption the text, and its command text both the
 * action's shortcut and a "kurzbefehl" property. Items are later looked up by that object name.
 * The bar is kept as one instance behind a guarded pointer and is made on the first request.
 */
#include "ui/Menueleiste.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace vantrel {

namespace {
QPointer<MainMenuBar> g_menueleiste;
}

// A leading "Cmd+" (any case) becomes "Ctrl+" with the rest upper-cased, so "Cmd+y" gives
// "Ctrl+Y". Other texts go unchanged to Qt's portable-text parser, where Ctrl stands for the
// Command key on macOS. Empty text gives an empty sequence, which means no shortcut.
QKeySequence AlsTastenkuerzel(const QString& kurzbefehl)
{
    if (kurzbefehl.isEmpty())
        return {};
    QString text = kurzbefehl;
    if (text.startsWith(QStringLiteral("Cmd+"), Qt::CaseInsensitive))
        text = QStringLiteral("Ctrl+") + text.mid(4).toUpper();
    return QKeySequence(text, QKeySequence::PortableText);
}

MainMenuBar::MainMenuBar()
{
    setObjectName(QStringLiteral("MainMenuBar"));
    // Keeps the bar inside the window instead of handing it to the system's global menu bar.
    setNativeMenuBar(false);
    // No context menu: it would offer to hide the toolbar.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Each call appends its menu, so this order is the order of the menus on the bar.
    FileMenu();
    EditMenu();
    AddMenu();
}

void MainMenuBar::baueMenue(const Zeile& kopf, std::initializer_list<Zeile> eintraege)
{
    // The menu's menuAction is its entry on the bar. It gets the same object name so that Item
    // finds menus as well as entries.
    QMenu* menue = addMenu(kopf.text);
    menue->setObjectName(QString::fromUtf8(kopf.name));
    QAction* kopfItem = menue->menuAction();
    kopfItem->setObjectName(QString::fromUtf8(kopf.name));
    kopfItem->setProperty("kurzbefehl", QString::fromUtf8(kopf.kurzbefehl));
    for (const Zeile& z : eintraege) {
        QAction* item = nullptr;
        // A row whose text is "-" becomes a separator. Its null kurzbefehl is never read, because
        // only the other branch converts it.
        if (z.text == QLatin1String("-")) {
            item = menue->addSeparator(); // a line without text
        } else {
            item = menue->addAction(z.text);
            item->setProperty("kurzbefehl", QString::fromUtf8(z.kurzbefehl));
            // An empty command text, as with EditClear, leaves the entry without a shortcut.
            item->setShortcut(AlsTastenkuerzel(QString::fromUtf8(z.kurzbefehl)));
            // The shortcut works only while the window holding the bar is active.
            item->setShortcutContext(Qt::WindowShortcut);
        }
        item->setObjectName(QString::fromUtf8(z.name));
        item->setVisible(true);
    }
}

void MainMenuBar::FileMenu()
{
    baueMenue({"FileMenu", QStringLiteral("&Datei"), ""},
              {{"FileQuit", QStringLiteral("&Quit"), "Cmd+Q"}});
    // With QuitRole, the platform may move the entry into its application menu.
    if (QAction* quit = Item(QStringLiteral("FileQuit")))
        quit->setMenuRole(QAction::QuitRole);
}

void MainMenuBar::EditMenu()
{
    baueMenue({"EditMenu", QStringLiteral("&Bearbeiten"), ""},
              {{"EditUndo", QStringLiteral("&Rückgängig"), "Cmd+Z"},
               {"EditRedo", QStringLiteral("&Wiederherstellen"), "Cmd+y"},
               {"EditSeparator1", QStringLiteral("-"), nullptr},
               {"AnsichtGrafikzentrieren", QStringLiteral("Grafik zentrieren"), "Cmd+t"},
               {"EditCut", QStringLiteral("Ausschneiden"), "Cmd+X"},
               {"EditCopy", QStringLiteral("&Kopieren"), "Cmd+C"},
               {"EditPaste", QStringLiteral("&Einfügen"), "Cmd+V"},
               {"EditClear", QStringLiteral("&Delete"), ""},
               {"EditSeparator2", QStringLiteral("-"), nullptr},
               {"EditSelectAll", QStringLiteral("Alles &Auswählen"), "Cmd+A"}});
}

void MainMenuBar::AddMenu()
{
    baueMenue({"AddMenu", QStringLiteral("Hinzufügen"), ""},
              {{"AnsichtKnotenhinzufügen", QStringLiteral("Knoten"), "Cmd+r"},
               {"AnsichtFestlagerhinzufügen", QStringLiteral("Festlager"), "Cmd+d"},
               {"AnsichtLoslagerhinzufügen", QStringLiteral("Loslager"), "Cmd+e"},
               {"AnsichtKrafthinzufügen", QStringLiteral("Kraft"), "Cmd+f"}});
}

QAction* MainMenuBar::Item(const QString& name) const
{
    // Searches the bar's own actions and one level of their menus. The first match wins, so of two
    // items with the same name the earlier one is returned.
    for (QAction* menue : actions()) {
        if (menue->objectName() == name)
            return menue;
        if (QMenu* m = menue->menu())
            for (QAction* a : m->actions())
                if (a->objectName() == name)
                    return a;
    }
    return nullptr;
}

QList<QAction*> MainMenuBar::Eintraege() const
{
    QList<QAction*> alle;
    // Separators are included, because they are actions of their menu.
    for (QAction* menue : actions())
        if (QMenu* m = menue->menu())
            alle += m->actions();
    return alle;
}

MainMenuBar* HoleMainMenuBar()
{
    // The QPointer turns null when the bar is destroyed; the next call then builds a new one.
    if (!g_menueleiste)
        g_menueleiste = new MainMenuBar();
    return g_menueleiste.data();
}

} // namespace vantrel

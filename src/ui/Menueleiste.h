// The application's menu bar with its file, edit and add menus.
#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

namespace vantrel {

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    MainMenuBar();

    // Appends one menu with its entries at the end of the bar.
    void FileMenu();
    void EditMenu();
    void AddMenu();

    // The menu item (menu or entry) of the given name, or nullptr.
    QAction* Item(const QString& name) const;
    // Every menu entry, separators included, in menu order.
    QList<QAction*> Eintraege() const;

private:
    struct Zeile {
        const char* name;
        QString text;
        const char* kurzbefehl; // nullptr: none (separators)
    };
    void baueMenue(const Zeile& kopf, std::initializer_list<Zeile> eintraege);
};

// The single menu bar, made on the first call. The window that installs it
// takes it over; afterwards the same instance is returned while it lives.
MainMenuBar* HoleMainMenuBar();

// "Cmd+Q" → the key sequence with the platform's command modifier.
QKeySequence AlsTastenkuerzel(const QString& kurzbefehl);

} // namespace vantrel

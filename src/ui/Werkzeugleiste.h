// The main window's toolbar with its twenty items, and their icons.
#pragma once

#include <QIcon>
#include <QToolBar>

class QAction;
class QActionEvent;
class QMenu;
class QStyle;

namespace vantrel {

// Button styles of the toolbar items.
enum class KnopfStil { Druckknopf = 0, Trenner = 1, Aufklappmenue = 3, Abstand = 5 };

// The icon of a toolbar item by its standard icon name, loaded once and kept;
// a plain lettered square when the icon theme has none.
QIcon WerkzeugSymbol(const QString& standardName, const QString& ersatzText);

class Toolbar1 : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar1(QWidget* parent = nullptr);

    QAction* ToolItemRechne = nullptr;
    QAction* ToolItemReset = nullptr;
    QAction* ToolItemKräftePlan = nullptr;
    QAction* ToolItem5 = nullptr;
    QAction* ToolItem6 = nullptr;
    QAction* ToolItemOeffnen = nullptr;
    QAction* ToolItemSpeichern = nullptr;
    QAction* ToolItem2 = nullptr;
    QAction* ToolItem1 = nullptr;
    QAction* ToolItemClear = nullptr;
    QAction* ToolItemAdd = nullptr;
    QAction* ToolItem4 = nullptr;
    QAction* ToolItem3 = nullptr;
    QAction* ToolItemRaster = nullptr;
    QAction* ToolItemDezimal = nullptr;
    QAction* ToolItemStab = nullptr;
    QAction* ToolItem8 = nullptr;
    QAction* ToolItem9 = nullptr;
    QAction* ToolItemAbout = nullptr;
    QAction* ToolItemPDF = nullptr;

    // All items fit into this width (the main window's minimum width): the
    // captions get a smaller font when the usual one would need more.
    static constexpr int MindestBreite = 1000;
    static constexpr int Reserve = 8;              // pixels left free at the end
    static constexpr double KleinsteSchrift = 6.0; // points
    void PasseSchriftAn();

    // The items in bar order.
    QList<QAction*> Items() const;
    static KnopfStil Stil(const QAction* item);

    // Gives a drop-down item its (new) menu; choices in it raise MenuItemSelected.
    void setzeMenue(QAction* item, QMenu* menue);

signals:
    void Pressed(QAction* item);
    void MenuItemSelected(QAction* item, QAction* eintrag);

protected:
    void actionEvent(QActionEvent* ereignis) override;
    // Swallows the tooltips of the item buttons (Qt would show the caption).
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QAction* neuesItem(const QString& name, const QString& caption, KnopfStil stil, const QString& symbol);
    QList<QAction*> items_;
    QStyle* knopfStil_ = nullptr; // the buttons' style, kept by the bar
    QFont grundSchrift_;           // the usual caption font
    bool passeAn_ = false;
};

// The main window's instance class; adds nothing.
class CustomToolbar1 : public Toolbar1 {
    Q_OBJECT
public:
    using Toolbar1::Toolbar1;
};

} // namespace vantrel

/*
 * Builds the main window's toolbar of twenty items and keeps their captions within a fixed width.
 * The constructor creates the items in bar order through neuesItem. neuesItem records each item in
 * items_, tags it with its button style and gives it a theme icon or a lettered square from
 * WerkzeugSymbol. It also attaches the shared narrowing style and the tooltip filter to the item's
 * button. PasseSchriftAn then shrinks the caption font until the bar's size hint fits, and runs
 * again whenever an item changes. Push buttons report through Pressed, and drop-down items report
 * through MenuItemSelected once setzeMenue has given them a menu.
 */
#include "ui/Werkzeugleiste.h"

#include <QAction>
#include <QDir>
#include <QActionEvent>
#include <QEvent>
#include <QLayout>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace vantrel {

namespace {

// Picks an installed icon theme when the platform names none that has icons.
void sorgeFuerSymbolthema()
{
    // The flag is set before any work, so the search runs at most once per process, even when it
    // returns early or finds no theme.
    static bool erledigt = false;
    if (erledigt)
        return;
    erledigt = true;
    // document-open serves as the probe: if the current theme resolves it, the platform's icons
    // work and nothing is changed.
    if (QIcon::hasThemeIcon(QStringLiteral("document-open")))
        return;
    // Without a desktop platform theme Qt knows no icon folders: add the
    // system's own.
    QStringList pfade = QIcon::themeSearchPaths();
    // Each icons folder under the generic data locations is appended once, after the existing
    // search paths.
    for (const QString& ordner :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!pfade.contains(ordner))
            pfade << ordner;
    if (!pfade.contains(QStringLiteral("/usr/share/icons")) && QDir(QStringLiteral("/usr/share/icons")).exists())
        pfade << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(pfade);
    if (QIcon::hasThemeIcon(QStringLiteral("document-open")))
        return;
    // Themes are tried in this order, and the first one whose folder exists on a search path and
    // that resolves the probe is kept.
    for (const QString& thema : {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("gnome")}) {
        for (const QString& pfad : QIcon::themeSearchPaths()) {
            if (QDir(pfad + QLatin1Char('/') + thema).exists()) {
                QIcon::setThemeName(thema);
                if (QIcon::hasThemeIcon(QStringLiteral("document-open")))
                    return;
            }
        }
    }
}

// Draws a 24×24 grey rounded square with the caption's first letter upper-cased in bold 13-pixel
// type, e.g. "Öffnen" gives "Ö"; an empty caption gives a square without a letter.
QIcon ersatzSymbol(const QString& text)
{
    QPixmap bild(24, 24);
    bild.fill(Qt::transparent);
    QPainter g(&bild);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(90, 90, 90));
    g.setBrush(QColor(235, 235, 235));
    g.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont schrift = g.font();
    schrift.setBold(true);
    schrift.setPixelSize(13);
    g.setFont(schrift);
    g.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, text.left(1).toUpper());
    g.end();
    return QIcon(bild);
}

// The push buttons without the blank Qt keeps on either side of a caption,
// so that all twenty items fit into the window at its minimum width; the
// drop-down buttons keep it for their menu arrow.
class SchmaleKnoepfe : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType typ, const QStyleOption* option, const QSize& inhalt,
                           const QWidget* widget) const override
    {
        QSize groesse = QProxyStyle::sizeFromContents(typ, option, inhalt, widget);
        // Only captioned text-under-icon buttons lose width; where a space is 4 pixels wide, such
        // a button shrinks by 8 pixels.
        if (typ == CT_ToolButton)
            if (const auto* knopf = qstyleoption_cast<const QStyleOptionToolButton*>(option);
                knopf && !knopf->text.isEmpty() && knopf->toolButtonStyle == Qt::ToolButtonTextUnderIcon &&
                !(knopf->features & QStyleOptionToolButton::HasMenu)) // room for the menu arrow
                groesse.rwidth() -= 2 * knopf->fontMetrics.horizontalAdvance(QLatin1Char(' '));
        return groesse;
    }
};

} // namespace

QIcon WerkzeugSymbol(const QString& standardName, const QString& ersatzText)
{
    // The cache is keyed by the standard icon name and lives for the whole process.
    static QHash<QString, QIcon> geladen;
    auto it = geladen.constFind(standardName);
    if (it != geladen.constEnd())
        return *it;
    sorgeFuerSymbolthema();
    QIcon symbol = QIcon::fromTheme(standardName);
    // An icon that is not null but has no available sizes counts as not found; the -symbolic name
    // is tried next, e.g. list-add, then list-add-symbolic.
    if (symbol.isNull() || symbol.availableSizes().isEmpty())
        symbol = QIcon::fromTheme(standardName + QStringLiteral("-symbolic"));
    if (symbol.isNull() || symbol.availableSizes().isEmpty())
        return ersatzSymbol(ersatzText); // not kept: a later call looks again
    geladen.insert(standardName, symbol);
    return symbol;
}

Toolbar1::Toolbar1(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(22, 22));
    // Twenty items in a window 1100 points wide: narrow buttons, small captions.
    grundSchrift_ = font();
    // A point-sized font scales to 85 %, e.g. 10 pt becomes 8.5 pt. A pixel-sized font scales with
    // integer division but stays at 8 px or more, e.g. 12 px becomes 10 px.
    if (grundSchrift_.pointSizeF() > 0)
        grundSchrift_.setPointSizeF(grundSchrift_.pointSizeF() * 0.85);
    else if (grundSchrift_.pixelSize() > 0)
        grundSchrift_.setPixelSize(std::max(8, grundSchrift_.pixelSize() * 85 / 100));
    setFont(grundSchrift_);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // One style object serves all buttons, and parenting it to the bar ties its lifetime to the
    // bar.
    knopfStil_ = new SchmaleKnoepfe;
    knopfStil_->setParent(this);

    using S = KnopfStil;
    // Separators and spacers pass this empty icon name, so they get no icon.
    const QString leer;
    ToolItemRechne = neuesItem(QStringLiteral("ToolItemRechne"), QStringLiteral("Rechne"), S::Druckknopf, QStringLiteral("accessories-calculator"));
    ToolItemReset = neuesItem(QStringLiteral("ToolItemReset"), QStringLiteral("Grafik Zentrieren"), S::Druckknopf, QStringLiteral("edit-find-replace"));
    ToolItemKräftePlan = neuesItem(QStringLiteral("ToolItemKräftePlan"), QStringLiteral("Kräfteplan"), S::Druckknopf, QStringLiteral("x-office-drawing"));
    ToolItem5 = neuesItem(QStringLiteral("ToolItem5"), QStringLiteral("Untitled"), S::Trenner, leer);
    ToolItem6 = neuesItem(QStringLiteral("ToolItem6"), QStringLiteral("Untitled"), S::Abstand, leer);
    ToolItemOeffnen = neuesItem(QStringLiteral("ToolItemOeffnen"), QStringLiteral("Öffnen"), S::Druckknopf, QStringLiteral("document-open"));
    ToolItemSpeichern = neuesItem(QStringLiteral("ToolItemSpeichern"), QStringLiteral("Speichern"), S::Druckknopf, QStringLiteral("media-floppy"));
    ToolItem2 = neuesItem(QStringLiteral("ToolItem2"), QStringLiteral("Untitled"), S::Trenner, leer);
    ToolItem1 = neuesItem(QStringLiteral("ToolItem1"), QStringLiteral("Untitled"), S::Abstand, leer);
    ToolItemClear = neuesItem(QStringLiteral("ToolItemClear"), QStringLiteral("Alles Löschen"), S::Druckknopf, QStringLiteral("edit-clear"));
    ToolItemAdd = neuesItem(QStringLiteral("ToolItemAdd"), QStringLiteral("Knoten Hinzufügen"), S::Druckknopf, QStringLiteral("list-add"));
    ToolItem4 = neuesItem(QStringLiteral("ToolItem4"), QStringLiteral("Untitled"), S::Trenner, leer);
    ToolItem3 = neuesItem(QStringLiteral("ToolItem3"), QStringLiteral("Untitled"), S::Abstand, leer);
    ToolItemRaster = neuesItem(QStringLiteral("ToolItemRaster"), QStringLiteral("Raster"), S::Aufklappmenue, QStringLiteral("x-office-drawing-template"));
    ToolItemDezimal = neuesItem(QStringLiteral("ToolItemDezimal"), QStringLiteral("Dezimalstellen"), S::Aufklappmenue, QStringLiteral("system-search"));
    ToolItemStab = neuesItem(QStringLiteral("ToolItemStab"), QStringLiteral("Einstellungen"), S::Aufklappmenue, QStringLiteral("preferences-system"));
    ToolItem8 = neuesItem(QStringLiteral("ToolItem8"), QStringLiteral("Untitled"), S::Trenner, leer);
    ToolItem9 = neuesItem(QStringLiteral("ToolItem9"), QStringLiteral("Untitled"), S::Abstand, leer);
    ToolItemAbout = neuesItem(QStringLiteral("ToolItemAbout"), QStringLiteral("Über Vantrel"), S::Druckknopf, QStringLiteral("face-surprise"));
    ToolItemPDF = neuesItem(QStringLiteral("ToolItemPDF"), QStringLiteral("PDF Exportieren"), S::Druckknopf, QStringLiteral("text-x-generic"));
    // This runs only after all twenty items exist, since it measures the whole bar.
    PasseSchriftAn();
}

void Toolbar1::PasseSchriftAn()
{
    // The flag makes any call that arrives while a fit is running return at once.
    if (passeAn_)
        return;
    passeAn_ = true;
    // Invalidating the layout first makes sizeHint measure the buttons with the font that was just
    // set.
    auto noetig = [this] {
        if (layout())
            layout()->invalidate();
        return sizeHint().width();
    };
    // From the usual caption size down in small steps, never below a
    // readable size.
    QFont schrift = grundSchrift_;
    // Each fit starts again from grundSchrift_, so a bar whose captions got shorter can return to
    // the usual size.
    setFont(schrift);
    const bool punkte = schrift.pointSizeF() > 0;
    // The loop shrinks the font until the hint fits 992 pixels (MindestBreite minus Reserve). For
    // example, 8.5 pt goes 8.25, 8.0 … 6.0 over ten steps and stops before 5.75. The bar can still
    // be too wide when the loop ends.
    for (int schritt = 1; noetig() > MindestBreite - Reserve; ++schritt) {
        if (punkte) {
            const double groesse = grundSchrift_.pointSizeF() - 0.25 * schritt;
            if (groesse < KleinsteSchrift)
                break;
            schrift.setPointSizeF(groesse);
        } else {
            const int groesse = grundSchrift_.pixelSize() - schritt;
            // Pixel fonts stop at 8 px, which is the 6 pt floor times 4/3.
            if (groesse < KleinsteSchrift * 4 / 3)
                break;
            schrift.setPixelSize(groesse);
        }
        setFont(schrift);
    }
    passeAn_ = false;
}

void Toolbar1::actionEvent(QActionEvent* ereignis)
{
    // The base handler runs first so the button shows the new caption before the bar is measured;
    // added or removed actions do not trigger a refit.
    QToolBar::actionEvent(ereignis);
    // A caption that changed may need a smaller font for all items to fit.
    if (ereignis->type() == QEvent::ActionChanged)
        PasseSchriftAn();
}

QAction* Toolbar1::neuesItem(const QString& name, const QString& caption, KnopfStil stil, const QString& symbol)
{
    QAction* item = nullptr;
    // Separators and spacers are created already inserted by addSeparator or addWidget. The two
    // button styles get a plain action that is added to the bar further down.
    switch (stil) {
    case KnopfStil::Trenner:
        item = addSeparator();
        break;
    case KnopfStil::Abstand: {
        auto* abstand = new QWidget(this);
        // A 2-pixel gap that lets mouse events pass through to the bar.
        abstand->setFixedWidth(2);
        abstand->setAttribute(Qt::WA_TransparentForMouseEvents);
        item = addWidget(abstand);
        break;
    }
    case KnopfStil::Druckknopf:
    case KnopfStil::Aufklappmenue:
        item = new QAction(this);
        break;
    }
    item->setObjectName(name);
    item->setText(caption);
    item->setEnabled(true);
    // The style is stored as an int so that Stil can read it back from the action alone.
    item->setProperty("ButtonStyle", static_cast<int>(stil));
    item->setToolTip(QString());
    if (!symbol.isEmpty())
        item->setIcon(WerkzeugSymbol(symbol, caption));
    if (stil == KnopfStil::Druckknopf) {
        // Only push buttons emit Pressed; a drop-down item's choices arrive through its menu
        // instead.
        connect(item, &QAction::triggered, this, [this, item] { emit Pressed(item); });
        addAction(item);
    } else if (stil == KnopfStil::Aufklappmenue) {
        addAction(item);
        // widgetForAction finds the button only after addAction. InstantPopup makes a click
        // anywhere on the button open the menu.
        if (auto* knopf = qobject_cast<QToolButton*>(widgetForAction(item)))
            knopf->setPopupMode(QToolButton::InstantPopup);
    }
    // Separators and spacers get the filter too when they have a widget; only tool buttons take
    // the narrowing style.
    if (QWidget* knopf = widgetForAction(item)) {
        knopf->installEventFilter(this);
        if (qobject_cast<QToolButton*>(knopf))
            knopf->setStyle(knopfStil_);
    }
    items_.append(item);
    return item;
}

bool Toolbar1::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Consuming the event keeps Qt from showing any tooltip for the filtered buttons.
    if (ereignis->type() == QEvent::ToolTip)
        return true; // items have no tooltip
    return QToolBar::eventFilter(objekt, ereignis);
}

QList<QAction*> Toolbar1::Items() const
{
    return items_;
}

KnopfStil Toolbar1::Stil(const QAction* item)
{
    // An action that lacks the property reads as 0, which is Druckknopf.
    return static_cast<KnopfStil>(item->property("ButtonStyle").toInt());
}

void Toolbar1::setzeMenue(QAction* item, QMenu* menue)
{
    QMenu* alt = item->menu();
    // Reparenting with the menu's own window flags keeps it a popup while the bar owns it.
    menue->setParent(this, menue->windowFlags());
    connect(menue, &QMenu::triggered, this, [this, item](QAction* eintrag) { emit MenuItemSelected(item, eintrag); });
    item->setMenu(menue);
    if (auto* knopf = qobject_cast<QToolButton*>(widgetForAction(item)))
        knopf->setPopupMode(QToolButton::InstantPopup);
    // The previous menu is freed later rather than at once, so a call made from within its own
    // signal can return first; passing the same menu again deletes nothing.
    if (alt && alt != menue)
        alt->deleteLater();
}

} // namespace vantrel

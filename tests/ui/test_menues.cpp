// Menu bar, toolbar items and the three option menus.
#include "FensterHilfen.h"

#include "ui/Inhaltsflaeche.h"
#include "ui/PaneSplitter.h"
#include "ui/Leinwand.h"
#include "ui/Menueleiste.h"
#include "ui/Werkzeugleiste.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::TestFenster;

namespace {

// One expected menu entry: its object name, its caption, the kurzbefehl property as stored, and
// the key sequence the action must carry.
struct MenueZeile {
    const char* name;
    QString text;
    const char* kurzbefehl; // nullptr: no shortcut at all (separator)
    const char* tasten;     // the key sequence it stands for
};

// The captions of a menu's actions in order; separators give empty strings.
QStringList texte(const QMenu* menue)
{
    QStringList t;
    for (const QAction* a : menue->actions())
        t << a->text();
    return t;
}

} // namespace

TEST(Menueleiste, MenusStandInOrderWithTheirCaptions)
{
    MainMenuBar leiste;
    // The bar holds three menu actions, in the order File, Edit, Add.
    const QList<QAction*> menues = leiste.actions();
    ASSERT_EQ(menues.size(), 3);
    EXPECT_EQ(menues[0]->objectName(), QStringLiteral("FileMenu"));
    // "&" marks a shortcut letter in the first two captions; the third caption has none.
    EXPECT_EQ(menues[0]->text(), QStringLiteral("&Datei"));
    EXPECT_EQ(menues[1]->objectName(), QStringLiteral("EditMenu"));
    EXPECT_EQ(menues[1]->text(), QStringLiteral("&Bearbeiten"));
    EXPECT_EQ(menues[2]->objectName(), QStringLiteral("AddMenu"));
    EXPECT_EQ(menues[2]->text(), QStringLiteral("Hinzufügen"));
    // toString of a missing property is empty too, so this check passes whether a menu sets the
    // property to empty or leaves it unset.
    for (QAction* m : menues)
        EXPECT_EQ(m->property("kurzbefehl").toString(), QString()); // a menu's own shortcut is empty
}

TEST(Menueleiste, EntriesCarryTheirCaptionsAndShortcuts)
{
    MainMenuBar leiste;
    // The rows follow Eintraege, which lists the entries of all menus in one sequence, separators
    // included. EditClear has an empty property and no keys, while a separator row has a null
    // kurzbefehl because its property must be absent.
    const MenueZeile zeilen[] = {
        {"FileQuit", QStringLiteral("&Quit"), "Cmd+Q", "Ctrl+Q"},
        {"EditUndo", QStringLiteral("&Rückgängig"), "Cmd+Z", "Ctrl+Z"},
        {"EditRedo", QStringLiteral("&Wiederherstellen"), "Cmd+y", "Ctrl+Y"},
        {"EditSeparator1", QString(), nullptr, ""}, // a line, no "-"
        {"AnsichtGrafikzentrieren", QStringLiteral("Grafik zentrieren"), "Cmd+t", "Ctrl+T"},
        {"EditCut", QStringLiteral("Ausschneiden"), "Cmd+X", "Ctrl+X"},
        {"EditCopy", QStringLiteral("&Kopieren"), "Cmd+C", "Ctrl+C"},
        {"EditPaste", QStringLiteral("&Einfügen"), "Cmd+V", "Ctrl+V"},
        {"EditClear", QStringLiteral("&Delete"), "", ""},
        {"EditSeparator2", QString(), nullptr, ""},
        {"EditSelectAll", QStringLiteral("Alles &Auswählen"), "Cmd+A", "Ctrl+A"},
        {"AnsichtKnotenhinzufügen", QStringLiteral("Knoten"), "Cmd+r", "Ctrl+R"},
        {"AnsichtFestlagerhinzufügen", QStringLiteral("Festlager"), "Cmd+d", "Ctrl+D"},
        {"AnsichtLoslagerhinzufügen", QStringLiteral("Loslager"), "Cmd+e", "Ctrl+E"},
        {"AnsichtKrafthinzufügen", QStringLiteral("Kraft"), "Cmd+f", "Ctrl+F"},
    };
    const QList<QAction*> eintraege = leiste.Eintraege();
    ASSERT_EQ(eintraege.size(), 15);
    for (int i = 0; i < 15; ++i) {
        const MenueZeile& z = zeilen[i];
        const QAction* a = eintraege[i];
        SCOPED_TRACE(z.name);
        EXPECT_EQ(a->objectName(), QString::fromUtf8(z.name));
        EXPECT_EQ(a->text(), z.text);
        EXPECT_TRUE(a->isVisible());
        // A null kurzbefehl marks a separator, which must carry no property at all.
        if (!z.kurzbefehl) {
            EXPECT_TRUE(a->isSeparator());
            EXPECT_FALSE(a->property("kurzbefehl").isValid());
        } else {
            EXPECT_EQ(a->property("kurzbefehl").toString(), QString::fromUtf8(z.kurzbefehl));
            // The tasten text is parsed into a key sequence; an empty text, as for EditClear,
            // gives the empty sequence.
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(z.tasten)));
        }
    }
    // The File menu holds Quit alone.
    EXPECT_EQ(texte(leiste.actions()[0]->menu()), QStringList{QStringLiteral("&Quit")});
    EXPECT_EQ(leiste.Item(QStringLiteral("AnsichtKnotenhinzufügen"))->text(), QStringLiteral("Knoten"));
    // An unknown name gives a null pointer instead of failing.
    EXPECT_EQ(leiste.Item(QStringLiteral("GibtEsNicht")), nullptr);
}

TEST(Menueleiste, WindowCarriesTheSharedBar)
{
    TestFenster w;
    // The window shows the bar that HoleMainMenuBar hands out, and every call hands out the same
    // one.
    EXPECT_EQ(w.menuBar(), HoleMainMenuBar());
    EXPECT_EQ(HoleMainMenuBar(), HoleMainMenuBar());
}

TEST(Werkzeugleiste, TwentyItemsInBarOrder)
{
    struct Item {
        const char* name;
        QString caption;
        KnopfStil stil;
    };
    using S = KnopfStil;
    // Separators and spacers keep the caption "Untitled".
    const QString u = QStringLiteral("Untitled");
    const Item erwartet[] = {
        {"ToolItemRechne", QStringLiteral("Rechne"), S::Druckknopf},
        {"ToolItemReset", QStringLiteral("Grafik Zentrieren"), S::Druckknopf},
        {"ToolItemKräftePlan", QStringLiteral("Kräfteplan"), S::Druckknopf},
        {"ToolItem5", u, S::Trenner},
        {"ToolItem6", u, S::Abstand},
        {"ToolItemOeffnen", QStringLiteral("Öffnen"), S::Druckknopf},
        {"ToolItemSpeichern", QStringLiteral("Speichern"), S::Druckknopf},
        {"ToolItem2", u, S::Trenner},
        {"ToolItem1", u, S::Abstand},
        {"ToolItemClear", QStringLiteral("Alles Löschen"), S::Druckknopf},
        {"ToolItemAdd", QStringLiteral("Knoten Hinzufügen"), S::Druckknopf},
        {"ToolItem4", u, S::Trenner},
        {"ToolItem3", u, S::Abstand},
        {"ToolItemRaster", QStringLiteral("Raster"), S::Aufklappmenue},
        {"ToolItemDezimal", QStringLiteral("Dezimalstellen"), S::Aufklappmenue},
        {"ToolItemStab", QStringLiteral("Einstellungen"), S::Aufklappmenue},
        {"ToolItem8", u, S::Trenner},
        {"ToolItem9", u, S::Abstand},
        {"ToolItemAbout", QStringLiteral("Über Vantrel"), S::Druckknopf},
        {"ToolItemPDF", QStringLiteral("PDF Exportieren"), S::Druckknopf},
    };
    CustomToolbar1 leiste;
    const QList<QAction*> items = leiste.Items();
    // Twenty items: nine push buttons, three drop-downs, four separators and four spacers.
    ASSERT_EQ(items.size(), 20);
    // The toolbar holds nothing but these items.
    EXPECT_EQ(leiste.actions(), items);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(erwartet[i].name);
        EXPECT_EQ(items[i]->objectName(), QString::fromUtf8(erwartet[i].name));
        EXPECT_EQ(items[i]->text(), erwartet[i].caption);
        EXPECT_EQ(Toolbar1::Stil(items[i]), erwartet[i].stil);
        EXPECT_TRUE(items[i]->isEnabled());
        // A tooltip may be unset or equal to the caption; any other text would be something new to
        // show.
        EXPECT_EQ(items[i]->toolTip().isEmpty() || items[i]->toolTip() == items[i]->text(), true);
        const bool mitSymbol = erwartet[i].stil == S::Druckknopf || erwartet[i].stil == S::Aufklappmenue;
        // Only push buttons and drop-downs carry an icon; separators and spacers carry none.
        EXPECT_EQ(!items[i]->icon().isNull(), mitSymbol);
        // Before the toolbar opens the drop-down items have no menu.
        EXPECT_EQ(items[i]->menu(), nullptr);
    }
    // The named members are the very actions in the list.
    EXPECT_EQ(leiste.ToolItemRaster, items[13]);
    EXPECT_EQ(leiste.ToolItemKräftePlan, items[2]);
}

TEST(Werkzeugleiste, AllItemsFitTheWindowAtItsDesignWidth)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    // At the window's design size, the whole toolbar fits in the window's width.
    EXPECT_LE(w.CustomToolbar11()->sizeHint().width(), w.width());
}

TEST(Werkzeugleiste, AllItemsFitAtTheMinimumWidthWithoutOverflowMenu)
{
    TestFenster w;
    CustomToolbar1* leiste = w.CustomToolbar11();
    w.show();
    // The widest captions the option menus give.
    w.modell().Raster = 1000;
    w.modell().Dezimalstellen = 14;
    // The menus are refreshed, so the captions read "Raster (1000cm)" and "Dezimalstellen (14)".
    w.AktualisiereRasterMenu();
    w.AktualisiereDezimalMenu();
    // The smallest content size the window allows; its content area is then 1000 wide.
    w.setzeInhaltsgroesse(VantrelFenster::MinBreite, VantrelFenster::MinHoehe);
    test::ereignisse();
    ASSERT_EQ(w.Inhalt()->width(), 1000);
    ASSERT_LE(leiste->width(), 1000);
    // Qt gives the toolbar's overflow button this object name; the button becomes visible only
    // when items do not fit.
    auto* ueberlauf = leiste->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(ueberlauf, nullptr);
    EXPECT_FALSE(ueberlauf->isVisible());
    for (QAction* item : leiste->Items()) {
        SCOPED_TRACE(item->objectName().toStdString());
        QWidget* knopf = leiste->widgetForAction(item);
        ASSERT_NE(knopf, nullptr);
        EXPECT_TRUE(knopf->isVisible());
        // Each item's button is shown and lies wholly inside the toolbar.
        EXPECT_TRUE(leiste->rect().contains(knopf->geometry()));
    }
}

TEST(Werkzeugleiste, ALargeDesktopFontStillFitsWithSmallerCaptions)
{
    const QFont vorher = QApplication::font();
    // A range of desktop font sizes; each one gets its own window built under that font.
    for (double punkte : {9.0, 12.0, 16.0}) {
        SCOPED_TRACE(punkte);
        QFont gross = vorher;
        gross.setPointSizeF(punkte);
        // The font is set before the window is built, so its widgets start with the large font.
        QApplication::setFont(gross);
        {
            TestFenster w;
            CustomToolbar1* leiste = w.CustomToolbar11();
            w.show();
            w.modell().Raster = 1000;
            w.modell().Dezimalstellen = 14;
            w.AktualisiereRasterMenu();
            w.AktualisiereDezimalMenu();
            w.setzeInhaltsgroesse(VantrelFenster::MinBreite, VantrelFenster::MinHoehe);
            test::ereignisse();
            auto* ueberlauf = leiste->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            ASSERT_NE(ueberlauf, nullptr);
            EXPECT_FALSE(ueberlauf->isVisible());
            // The toolbar's preferred width fits within the 1000 of the content area.
            EXPECT_LE(leiste->sizeHint().width(), 1000);
            // Never smaller than needed: the usual size when it fits, else
            // just small enough.
            const double schrift = leiste->font().pointSizeF();
            // The toolbar font is capped at 0.85 of the desktop size, which at 16 pt is 13.6 pt,
            // and never drops below 6 pt; 1e-9 absorbs rounding.
            EXPECT_LE(schrift, punkte * 0.85 + 1e-9);
            EXPECT_GE(schrift, 6.0);
            // Only when the font was shrunk below the cap: a quarter point more must no longer fit
            // within 1000 less the Reserve, so no quarter point was given away.
            if (schrift < punkte * 0.85 - 1e-9) {
                QFont etwasGroesser = leiste->font();
                etwasGroesser.setPointSizeF(schrift + 0.25);
                leiste->setFont(etwasGroesser);
                // The layout is invalidated so that sizeHint is worked out again for the new font.
                leiste->layout()->invalidate();
                EXPECT_GT(leiste->sizeHint().width(), 1000 - Toolbar1::Reserve);
            }
            // A short caption again: the font grows back.
            w.modell().Raster = 1;
            // Grid 1 gives the short caption "Raster (1cm)", which leaves room for a larger font.
            w.AktualisiereRasterMenu();
            EXPECT_GE(leiste->font().pointSizeF(), schrift);
        }
        // Restored after the inner block has destroyed the window, so the next size and later
        // cases start from the desktop font.
        QApplication::setFont(vorher);
    }
}

TEST(Werkzeugleiste, ItemsShowNoTooltip)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    CustomToolbar1* leiste = w.CustomToolbar11();
    for (QAction* item : leiste->Items()) {
        QWidget* knopf = leiste->widgetForAction(item);
        ASSERT_NE(knopf, nullptr);
        SCOPED_TRACE(item->objectName().toStdString());
        // Hidden first, so a tooltip left by the previous button cannot pass for this one.
        QToolTip::hideText();
        const QPoint mitte = knopf->rect().center();
        // The same help event that hovering produces, at the button's centre.
        QHelpEvent frage(QEvent::ToolTip, mitte, knopf->mapToGlobal(mitte));
        QApplication::sendEvent(knopf, &frage);
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    }
}

TEST(Werkzeugleiste, NoContextMenuOffersToHideTheToolbar)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    // A main window's createPopupMenu offers its toolbars for hiding; null means no such menu is
    // offered.
    EXPECT_EQ(w.createPopupMenu(), nullptr);
    CustomToolbar1* leiste = w.CustomToolbar11();
    // Neither movable nor floatable, so the toolbar has no handle to drag it off the window.
    EXPECT_FALSE(leiste->isMovable());
    EXPECT_FALSE(leiste->isFloatable());
    for (QWidget* ziel : {static_cast<QWidget*>(w.menuBar()), static_cast<QWidget*>(leiste),
                          leiste->widgetForAction(leiste->ToolItemRechne)}) {
        SCOPED_TRACE(ziel->metaObject()->className());
        // A menu that opened is closed again right away, and noted.
        bool menueOffen = false;
        // If a context menu opened, its own event loop would hold up the send below. This timer
        // closes any pop-up after 100 ms and notes it, so the case still finishes and reports.
        QTimer::singleShot(100, [&menueOffen] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menueOffen = true;
                popup->close();
            }
        });
        // A point near the right edge at mid height, sent in turn to the menu bar, the toolbar and
        // the Rechne button.
        const QPoint stelle(ziel->width() - 5, ziel->height() / 2);
        QContextMenuEvent ereignis(QContextMenuEvent::Mouse, stelle, ziel->mapToGlobal(stelle));
        QApplication::sendEvent(ziel, &ereignis);
        // A never-true condition waits out the whole limit, past the timer's 100 ms.
        test::warteBis([] { return false; }, 250);
        EXPECT_FALSE(menueOffen);
        EXPECT_TRUE(leiste->isVisible());
    }
}

TEST(Werkzeugleiste, IconsComeFromTheInstalledThemeOrAPlainStandIn)
{
    // A theme name that exists gives the theme's icon, usable at 24 × 24.
    const QIcon vomThema = WerkzeugSymbol(QStringLiteral("document-open"), QStringLiteral("Öffnen"));
    EXPECT_FALSE(vomThema.isNull());
    EXPECT_FALSE(vomThema.pixmap(24, 24).isNull());
    EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("document-open")));
    // The installed Adwaita theme has all twelve.
    for (const char* name : {"accessories-calculator", "edit-find-replace", "x-office-drawing", "document-open",
                             "media-floppy", "edit-clear", "list-add", "x-office-drawing-template",
                             "system-search", "preferences-system", "face-surprise", "text-x-generic"})
        EXPECT_FALSE(QIcon::fromTheme(QString::fromUtf8(name)).pixmap(24, 24).isNull()) << name;
    const QIcon ersatz = WerkzeugSymbol(QStringLiteral("gibt-es-nicht-xyz"), QStringLiteral("PDF"));
    EXPECT_FALSE(ersatz.isNull());
    EXPECT_FALSE(ersatz.pixmap(24, 24).isNull());
}

TEST(Optionsmenues, OpeningBuildsTheThreeMenusWithCaptionsAndChecks)
{
    TestFenster w;
    // The toolbar of a window that was only constructed, never shown, already has its option
    // menus, unlike a toolbar built on its own.
    CustomToolbar1* leiste = w.CustomToolbar11();
    ASSERT_NE(leiste, nullptr);
    // The captions carry the current values: grid 100 and 2 decimals.
    EXPECT_EQ(leiste->ToolItemRaster->text(), QStringLiteral("Raster (100cm)"));
    EXPECT_EQ(leiste->ToolItemDezimal->text(), QStringLiteral("Dezimalstellen (2)"));
    EXPECT_EQ(leiste->ToolItemStab->text(), QStringLiteral("Einstellungen"));

    QMenu* raster = leiste->ToolItemRaster->menu();
    ASSERT_NE(raster, nullptr);
    // Nine grid sizes; only the current one, 100, is checked.
    EXPECT_EQ(texte(raster), (QStringList{"1", "5", "10", "25", "50", "100", "200", "500", "1000"}));
    for (const QAction* a : raster->actions())
        EXPECT_EQ(a->isChecked(), a->text() == QStringLiteral("100"));

    QMenu* dezimal = leiste->ToolItemDezimal->menu();
    ASSERT_NE(dezimal, nullptr);
    // 0 to 14 decimals, 15 entries in all, with 2 checked.
    QStringList nullBisVierzehn;
    for (int i = 0; i <= 14; ++i)
        nullBisVierzehn << QString::number(i);
    EXPECT_EQ(texte(dezimal), nullBisVierzehn);
    for (const QAction* a : dezimal->actions())
        EXPECT_EQ(a->isChecked(), a->text() == QStringLiteral("2"));

    QMenu* stab = leiste->ToolItemStab->menu();
    ASSERT_NE(stab, nullptr);
    EXPECT_EQ(texte(stab), (QStringList{QStringLiteral("Wert anzeigen"),
                                        QStringLiteral("Distanz anzeigen (wenn berechnet)"),
                                        QStringLiteral("Distanz anzeigen (wenn unberechnet)"),
                                        QStringLiteral("Schatten anzeigen (Test)"),
                                        QStringLiteral("Knotenzahl römisch anzeigen"),
                                        QStringLiteral("Prüfe auf Nullstäbe vor Berechnung"),
                                        QStringLiteral("Einheiten anzeigen")}));
    // The initial states of the seven display options, in menu order.
    const bool start[] = {true, false, true, false, false, true, false};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(stab->actions()[i]->isCheckable());
        EXPECT_EQ(stab->actions()[i]->isChecked(), start[i]) << i;
    }
}

TEST(Optionsmenues, GridAndDecimalChoicesSetTheValueAndRecalculate)
{
    TestFenster w;
    CustomToolbar1* leiste = w.CustomToolbar11();
    // Index 4 is the 50 entry, which its caption confirms before use.
    QAction* fuenfzig = leiste->ToolItemRaster->menu()->actions()[4];
    ASSERT_EQ(fuenfzig->text(), QStringLiteral("50"));
    fuenfzig->trigger(); // through the menu's own signal
    EXPECT_EQ(w.modell().Raster, 50);
    EXPECT_EQ(leiste->ToolItemRaster->text(), QStringLiteral("Raster (50cm)"));
    for (const QAction* a : leiste->ToolItemRaster->menu()->actions())
        EXPECT_EQ(a->isChecked(), a->text() == QStringLiteral("50"));
    EXPECT_NE(w.modell().Ausgabestring, QStringLiteral("0")); // the calculation ran

    // Reset to "0", so the decimal choice must run the calculation again to change it.
    w.modell().Ausgabestring = QStringLiteral("0");
    QAction* sieben = leiste->ToolItemDezimal->menu()->actions()[7];
    // The handler is called directly with the drop-down item and its entry at index 7, whose
    // caption is 7.
    w.CustomToolbar11_MenuItemSelected(leiste->ToolItemDezimal, sieben);
    EXPECT_EQ(w.modell().Dezimalstellen, 7);
    EXPECT_EQ(leiste->ToolItemDezimal->text(), QStringLiteral("Dezimalstellen (7)"));
    EXPECT_TRUE(leiste->ToolItemDezimal->menu()->actions()[7]->isChecked());
    EXPECT_FALSE(leiste->ToolItemDezimal->menu()->actions()[2]->isChecked());
    EXPECT_NE(w.modell().Ausgabestring, QStringLiteral("0"));

    // A document's odd grid size shows in the caption with no check mark.
    w.modell().Raster = 33;
    // 33 matches no entry, so the caption shows 33 and no entry is checked.
    w.RasterMenueAktualisieren();
    EXPECT_EQ(leiste->ToolItemRaster->text(), QStringLiteral("Raster (33cm)"));
    for (const QAction* a : leiste->ToolItemRaster->menu()->actions())
        EXPECT_FALSE(a->isChecked());
}

namespace {
// Counts the paint events that reach the canvas; returning false lets each one go on to be
// painted.
class Malzaehler : public QObject {
public:
    int anzahl = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++anzahl;
        return false;
    }
};
} // namespace

TEST(Optionsmenues, EveryDisplayOptionTogglesItsFlagAndRepaintsTheCanvas)
{
    TestFenster w;
    w.show();
    test::ereignisse();
    Malzaehler zaehler;
    w.Canvas1()->installEventFilter(&zaehler);
    Modell& m = w.modell();
    // The flags in the same order as the menu's seven entries.
    bool* flags[] = {&m.StabWertAnzeigen, &m.StabDistanzAnzeigen, &m.StabDistanzAnzeigenUnberechnet,
                     &m.StabSchattenAnzeigen, &m.isRömisch, &m.NullStabPrüfung, &m.EinheitenAnzeigen};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const bool vorher = *flags[i];
        zaehler.anzahl = 0;
        // The menu is fetched anew each time, since toggling rebuilds it.
        QAction* eintrag = w.CustomToolbar11()->ToolItemStab->menu()->actions()[i];
        eintrag->trigger();
        test::ereignisse();
        EXPECT_EQ(*flags[i], !vorher);
        // At least one paint reached the canvas after the toggle and ereignisse.
        EXPECT_GE(zaehler.anzahl, 1);
        // The rebuilt menu shows the new state.
        EXPECT_EQ(w.CustomToolbar11()->ToolItemStab->menu()->actions()[i]->isChecked(), !vorher);
        // The other six entries still match their flags, so one toggle changes only its own entry.
        for (int j = 0; j < 7; ++j)
            if (j != i) {
                EXPECT_EQ(w.CustomToolbar11()->ToolItemStab->menu()->actions()[j]->isChecked(), *flags[j]);
            }
    }
    // The filter is removed before the counter, which is declared after the window, is destroyed.
    w.Canvas1()->removeEventFilter(&zaehler);
}

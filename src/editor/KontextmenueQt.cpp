#include "editor/KontextmenueQt.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <unordered_map>

namespace vantrel {

namespace {

// A caption shown as written: a name may hold "&", which a menu would take
// as the mark of its shortcut letter.
QString Woertlich(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return t;
}

void Fuelle(QMenu& menue, const MenueEintrag& eintrag, std::unordered_map<QAction*, const MenueEintrag*>& zuordnung)
{
    for (const MenueEintrag& e : eintrag.eintraege) {
        if (e.eintraege.empty()) {
            QAction* a = menue.addAction(Woertlich(e.Text));
            zuordnung.emplace(a, &e);
        } else {
            QMenu* unter = menue.addMenu(Woertlich(e.Text));
            unter->setObjectName(e.Text);
            Fuelle(*unter, e, zuordnung);
        }
    }
}

} // namespace

const MenueEintrag* ZeigeMenueAn(const MenueEintrag& wurzel, QWidget* ueber, QPoint punkt)
{
    // On the heap: should the widget go while the menu is open, it takes
    // the menu with it.
    QPointer<QMenu> menue = new QMenu(ueber);
    menue->setObjectName(QStringLiteral("KnotenKontextmenue"));
    std::unordered_map<QAction*, const MenueEintrag*> zuordnung;
    Fuelle(*menue, wurzel, zuordnung);
    const QPoint ort = ueber ? ueber->mapToGlobal(punkt) : punkt;
    QAction* gewaehlt = menue->exec(ort);
    const MenueEintrag* ergebnis = nullptr;
    if (menue) {
        if (const auto it = zuordnung.find(gewaehlt); gewaehlt && it != zuordnung.end())
            ergebnis = it->second;
        delete menue.data();
    }
    return ergebnis;
}

} // namespace vantrel

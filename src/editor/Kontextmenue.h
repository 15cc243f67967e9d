// The node context menu as plain data, and the actions behind its entries.
//
// The menu is built for the selected node from its record (loads, attached
// members, support, pivot mark); a window shows it (see KontextmenueQt.h)
// and hands the chosen entry back to KontextmenüaktionVerarbeiten.
#pragma once

#include "model/Modell.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

// The tag of a per-load or per-member entry: `typ` "kraft" with the load's
// position in the node's `forces` (from 0), or "stab" with the member's key.
struct MenueAktionTag {
    QString typ;
    Id id = -1;
};

// One menu entry. An entry with entries of its own shows as a sub-menu; the
// root has no caption and is never shown itself.
struct MenueEintrag {
    QString Text;
    std::optional<MenueAktionTag> Tag;
    std::vector<MenueEintrag> eintraege;

    // The entry with the given caption among the direct entries, or null.
    const MenueEintrag* finde(const QString& text) const;
    // Captions of the direct entries, in order.
    QStringList texte() const;
};

// What the canvas's editor needs of the window it sits in: the pop-up of a
// menu and the three windows the node context menu opens. Each waits until
// the user is done.
class Editorfenster {
public:
    virtual ~Editorfenster() = default;
    // Shows the menu at the canvas point (x, y); the chosen entry, or null
    // when the menu was dismissed.
    virtual const MenueEintrag* ZeigeKontextmenue(const MenueEintrag& wurzel, int x, int y) = 0;
    virtual void ZeigeNeueKraftFenster() = 0;
    virtual void ZeigeKnotenBearbeitenFenster() = 0;
    virtual void ZeigeKräftePlan(Id knoten) = 0;
};

// The fixed captions.
namespace Menuetext {
inline const QString KraftHinzufuegen = QStringLiteral("Kraft hinzufügen");
inline const QString KraftLoeschen = QStringLiteral("Kraft löschen");
inline const QString StabLoeschen = QStringLiteral("Stab löschen");
inline const QString LagerHinzufuegen = QStringLiteral("Lager hinzufügen");
inline const QString Festlager = QStringLiteral("Festlager");
inline const QString Loslager = QStringLiteral("Loslager");
inline const QString LagerLoeschen = QStringLiteral("Lager löschen");
inline const QString DrehpunktSetzen = QStringLiteral("Drehpunkt setzen");
inline const QString KnotenBearbeiten = QStringLiteral("Knoten Bearbeiten");
inline const QString KnotenLoeschen = QStringLiteral("Knoten Löschen");
inline const QString Kraeftepolygon = QStringLiteral("Kräftepolygon anzeigen");
} // namespace Menuetext

// A number with two decimals, no group separator, "." as decimal mark; a
// value that rounds to zero shows without a sign.
QString ZweiStellen(double wert);

// The context menu of the selected node. None when no node is selected or
// the selected id is not in the node table. Only reads the model.
std::optional<MenueEintrag> BaueKnotenKontextmenue(const Modell& m);

// Carries out the chosen entry on the selected node: a fixed caption (letter
// case ignored) decides first, else the tag. Afterwards the canvas is asked
// to repaint. An error on the way is shown as "Fehler: " and its message,
// the model is put back as it was before the action and no repaint follows.
void KontextmenüaktionVerarbeiten(Modell& m, Editorfenster& fenster, const MenueEintrag& eintrag);

} // namespace vantrel

/*
 * The node context menu is built as a tree of MenueEintrag from the selected node's record, and a
 * chosen entry is mapped back to a model or window action. Fixed captions and the support captions
 * are matched case-insensitively in Ausfuehren. Per-load and per-member entries instead carry a
 * MenueAktionTag holding the load's position or the member's key. Building only reads the model;
 * carrying out runs under Geschuetzt with Modell scope, so a failing action gets the tables back
 * and no repaint. Both sides read m.selectedNodeID, so an action applies to whichever node is
 * selected when it runs.
 */
#include "editor/Kontextmenue.h"

#include "editor/Modellsicherung.h"

#include <cmath>

namespace vantrel {

// The first direct entry with that caption wins. The pointer points into `eintraege` and stays
// valid only while that vector is unchanged.
const MenueEintrag* MenueEintrag::finde(const QString& text) const
{
    for (const MenueEintrag& e : eintraege)
        if (e.Text == text)
            return &e;
    return nullptr;
}

QStringList MenueEintrag::texte() const
{
    QStringList t;
    for (const MenueEintrag& e : eintraege)
        t << e.Text;
    return t;
}

// The 'f' format of QString::number uses "." and no group separator. For example, -0.004 formats
// as "-0.00" and is shown as "0.00".
QString ZweiStellen(double wert)
{
    QString text = QString::number(wert, 'f', 2);
    if (text == QStringLiteral("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

namespace {

MenueEintrag Eintrag(const QString& text)
{
    MenueEintrag e;
    e.Text = text;
    return e;
}

MenueEintrag Eintrag(const QString& text, const QString& typ, Id id)
{
    MenueEintrag e;
    e.Text = text;
    e.Tag = MenueAktionTag{typ, id};
    return e;
}

// "Festlager" or "Loslager" with its four orientations.
MenueEintrag LagerMenue(const QString& art)
{
    // These captions must equal those in LagerArt's table, letter case aside. Because the entries
    // carry no tag, a caption missing there would do nothing.
    MenueEintrag menue = Eintrag(art);
    menue.eintraege.push_back(Eintrag(art + QStringLiteral(" rechts ◀")));
    menue.eintraege.push_back(Eintrag(art + QStringLiteral(" links ▶")));
    menue.eintraege.push_back(Eintrag(art + QStringLiteral(" oben ▼")));
    menue.eintraege.push_back(Eintrag(art + QStringLiteral(" unten ▲")));
    return menue;
}

// Length of a member in metres from its end nodes' current positions; 0
// when an end node is missing.
double LaengeInMetern(const Modell& m, const Stab& s)
{
    // m.node is dereferenced unchecked; BaueKnotenKontextmenue has checked it before calling.
    const Knoten* a = m.node->find(s.node1);
    const Knoten* b = m.node->find(s.node2);
    if (!a || !b)
        return 0.0;
    const double dx = b->x - a->x;
    const double dz = b->z - a->z;
    const double l = std::hypot(dx, dz);
    // The world length is divided by GRID_SIZE to give grid cells, which are scaled by Raster and
    // divided by 100. For example, dx 30 and dz 40 give 50; with GRID_SIZE 25 and Raster 50, that
    // is 2 cells × 50 / 100 = 1 m.
    return ((l / Modell::GRID_SIZE) * static_cast<double>(m.Raster)) / 100.0;
}

} // namespace

std::optional<MenueEintrag> BaueKnotenKontextmenue(const Modell& m)
{
    if (m.selectedNodeID < 0 || !m.node)
        return std::nullopt;
    const Knoten* k = m.node->find(m.selectedNodeID);
    if (!k)
        return std::nullopt;

    MenueEintrag wurzel;
    // Adding a load is always the first entry.
    wurzel.eintraege.push_back(Eintrag(Menuetext::KraftHinzufuegen));

    if (!k->forces.empty()) {
        MenueEintrag kraefte = Eintrag(Menuetext::KraftLoeschen);
        // The tag holds the position from 0 while the name is numbered from 1. So the second load
        // gets tag id 1 and HoleKraftName(f, 2).
        for (std::size_t i = 0; i < k->forces.size(); ++i) {
            const Kraft& f = k->forces[i];
            const Id position = static_cast<Id>(i);
            kraefte.eintraege.push_back(Eintrag(m.HoleKraftName(f, position + 1) + QStringLiteral(" (")
                                                    + ZweiStellen(f.magnitude) + QStringLiteral(" kN)"),
                                                QStringLiteral("kraft"), position));
        }
        wurzel.eintraege.push_back(std::move(kraefte));
    }

    if (!k->connections.empty()) {
        // Offered also when none of the members is left in the table; it
        // then shows as a plain entry that does nothing.
        MenueEintrag staebe = Eintrag(Menuetext::StabLoeschen);
        // Member keys that are missing from the member table are skipped.
        for (Id stabId : k->connections) {
            const Stab* s = m.beams ? m.beams->find(stabId) : nullptr;
            if (!s)
                continue;
            // A member without a computed force shows "0.00 kN".
            const double kraft = s->force.value_or(0.0);
            staebe.eintraege.push_back(Eintrag(m.HoleStabName(*s, stabId) + QStringLiteral(" (") + ZweiStellen(kraft)
                                                   + QStringLiteral(" kN, ") + ZweiStellen(LaengeInMetern(m, *s))
                                                   + QStringLiteral(" m)"),
                                               QStringLiteral("stab"), stabId));
        }
        wurzel.eintraege.push_back(std::move(staebe));
    }

    // Trimmed here, so a support of blanks only counts as none and adding one is offered.
    if (k->support.trimmed().isEmpty()) {
        MenueEintrag lager = Eintrag(Menuetext::LagerHinzufuegen);
        lager.eintraege.push_back(LagerMenue(Menuetext::Festlager));
        lager.eintraege.push_back(LagerMenue(Menuetext::Loslager));
        wurzel.eintraege.push_back(std::move(lager));
    } else {
        wurzel.eintraege.push_back(Eintrag(Menuetext::LagerLoeschen));
    }

    // The pivot gate does not trim: a support of blanks only is offered it.
    if (!k->support.isEmpty() && !k->istDrehpunkt.value_or(false))
        wurzel.eintraege.push_back(Eintrag(Menuetext::DrehpunktSetzen));

    // These three entries are always present, in this order, at the end.
    wurzel.eintraege.push_back(Eintrag(Menuetext::KnotenBearbeiten));
    wurzel.eintraege.push_back(Eintrag(Menuetext::KnotenLoeschen));
    wurzel.eintraege.push_back(Eintrag(Menuetext::Kraeftepolygon));
    return wurzel;
}

namespace {

bool Gleich(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The support kind named by a support entry's caption, or empty.
QString LagerArt(const QString& text)
{
    // The table is built once on first use. Its captions must match those that LagerMenue makes.
    static const std::pair<QString, QString> arten[] = {
        {QStringLiteral("Festlager rechts ◀"), QStringLiteral("festlager_rechts")},
        {QStringLiteral("Festlager links ▶"), QStringLiteral("festlager_links")},
        {QStringLiteral("Festlager oben ▼"), QStringLiteral("festlager_oben")},
        {QStringLiteral("Festlager unten ▲"), QStringLiteral("festlager_unten")},
        {QStringLiteral("Loslager rechts ◀"), QStringLiteral("loslager_rechts")},
        {QStringLiteral("Loslager links ▶"), QStringLiteral("loslager_links")},
        {QStringLiteral("Loslager oben ▼"), QStringLiteral("loslager_oben")},
        {QStringLiteral("Loslager unten ▲"), QStringLiteral("loslager_unten")},
    };
    for (const auto& [caption, art] : arten)
        if (Gleich(text, caption))
            return art;
    return {};
}

void Ausfuehren(Modell& m, Editorfenster& fenster, const MenueEintrag& eintrag)
{
    const QString text = eintrag.Text;
    const std::optional<MenueAktionTag> tag = eintrag.Tag;
    // The node is read once at the start; the called action gets this id even if it changes the
    // selection.
    const Id knoten = m.selectedNodeID;

    // Fixed captions are tested before the tag. The if-initialiser below computes the support kind
    // only when the earlier captions fail.
    if (Gleich(text, Menuetext::KraftHinzufuegen)) {
        fenster.ZeigeNeueKraftFenster();
    } else if (const QString art = LagerArt(text); !art.isEmpty()) {
        m.FügehinzuLager(knoten, art);
    } else if (Gleich(text, Menuetext::LagerLoeschen)) {
        m.LöscheLager(knoten);
    } else if (Gleich(text, Menuetext::DrehpunktSetzen)) {
        m.FügehinzuDrehpunktZuLager(knoten);
    } else if (Gleich(text, Menuetext::KnotenBearbeiten)) {
        fenster.ZeigeKnotenBearbeitenFenster();
    } else if (Gleich(text, Menuetext::KnotenLoeschen)) {
        m.LöschenKnoten(knoten);
    } else if (Gleich(text, Menuetext::Kraeftepolygon)) {
        fenster.ZeigeKräftePlan(knoten);
    } else if (tag) {
        // For "kraft" the id is the load's position in the node's list; for "stab" it is the
        // member's key.
        if (Gleich(tag->typ, QStringLiteral("kraft")))
            m.LöscheKraft(knoten, tag->id);
        else if (Gleich(tag->typ, QStringLiteral("stab")))
            m.LöscheStab(tag->id);
    }
}

} // namespace

void KontextmenüaktionVerarbeiten(Modell& m, Editorfenster& fenster, const MenueEintrag& eintrag)
{
    // The canvas repaints only after a successful action.
    if (Geschuetzt(m, Modellsicherung::Umfang::Modell, [&] { Ausfuehren(m, fenster, eintrag); }))
        m.ui().CanvasNeuZeichnen();
}

} // namespace vantrel

/*
 * Leinwandeditor turns raw canvas events into model changes. Each public handler runs a private
 * step inside Geschuetzt with the narrowest saved scope the step may change: view state for press,
 * move, wheel and key, and the selected node's record for a drag. Release after a node drag, and
 * any join of two nodes, use the whole tables. A claimed press sets one of the model's gesture
 * flags, isPanning or isDraggingNode; drag reads that flag and release clears it. The selection
 * lives in m_.selectedNodeID, where -1 means none, and it decides joining, dragging and the
 * context menu.
 */
#include "editor/Gesten.h"

#include "editor/Ansicht.h"
#include "editor/Modellsicherung.h"

#include <cmath>

namespace vantrel {

using Umfang = Modellsicherung::Umfang;

Leinwandeditor::Leinwandeditor(Modell& m, Editorfenster* fenster)
    : m_(m)
    , fenster_(fenster)
{
}

// The larger absolute component picks the axis, and a tie goes to the vertical word. For example,
// dx 20 and dz -20 give "oben", and a zero offset also gives "oben".
QString LagerRichtung(double dx, double dz)
{
    if (std::fabs(dx) > std::fabs(dz))
        return dx > 0 ? QStringLiteral("rechts") : QStringLiteral("links");
    return dz > 0 ? QStringLiteral("unten") : QStringLiteral("oben");
}

// A support of either kind keeps its kind and takes the new direction word; any other text passes
// through as it is.
QString GedrehtesLager(const QString& support, const QString& richtung)
{
    if (IstFestlager(support))
        return QStringLiteral("festlager_") + richtung;
    if (IstLoslager(support))
        return QStringLiteral("loslager_") + richtung;
    return support;
}

// --- press ---------------------------------------------------------------------

bool Leinwandeditor::Canvas1_MouseDown(int x, int y, bool kontext)
{
    bool angenommen = false;
    // A join inside wähleOderVerbinde restores the tables itself and throws on. This guard then
    // puts the view state back and shows the error, and the press counts as not claimed.
    Geschuetzt(m_, Umfang::Ansicht, [&] { angenommen = druecken(x, y, kontext); });
    return angenommen;
}

void Leinwandeditor::wähleOderVerbinde(Id n)
{
    // A negative id means that no node is selected.
    if (m_.selectedNodeID < 0) {
        m_.selectedNodeID = n;
    } else {
        const Id s = m_.selectedNodeID;
        // A pair that is already joined gets no second member, but the selection is still cleared,
        // so a second node always ends the pair.
        if (!m_.PrüfeExistiertVerbindungStabKnoten(s, n))
            MitSicherung(m_, Umfang::Modell, [&] { m_.FügehinzuStab(s, n); });
        m_.selectedNodeID = -1;
    }
    m_.ui().CanvasNeuZeichnen();
}

bool Leinwandeditor::druecken(int x, int y, bool kontext)
{
    const std::optional<Id> treffer = KnotenUnter(m_, x, y);
    // A contextual press on empty canvas is not claimed, so no drag or release follows it.
    if (kontext) {
        if (!treffer)
            return false;
        // The node is selected first because BaueKnotenKontextmenue builds the menu for
        // selectedNodeID.
        m_.selectedNodeID = *treffer;
        KontextmenüAnzeigen(x, y);
        m_.ui().CanvasNeuZeichnen();
        return true;
    }

    if (treffer) {
        const Id n = *treffer;
        // A press on the node that is already selected starts a drag instead of joining the node
        // to itself.
        if (n == m_.selectedNodeID) {
            m_.isDraggingNode = true;
            m_.LastMouseX = x;
            m_.LastMouseY = y;
            return true;
        }
        wähleOderVerbinde(n);
        return true;
    }

    // A press on empty canvas drops the selection and starts a pan from this pointer position.
    m_.selectedNodeID = -1;
    m_.isPanning = true;
    m_.LastMouseX = x;
    m_.LastMouseY = y;
    m_.ui().CanvasNeuZeichnen();
    return true;
}

void Leinwandeditor::KontextmenüAnzeigen(int x, int y)
{
    if (!fenster_)
        return;
    const std::optional<MenueEintrag> menue = BaueKnotenKontextmenue(m_);
    if (!menue)
        return;
    if (const MenueEintrag* gewaehlt = fenster_->ZeigeKontextmenue(*menue, x, y))
        KontextmenüaktionVerarbeiten(m_, *fenster_, *gewaehlt);
}

// --- drag ------------------------------------------------------------------------

void Leinwandeditor::Canvas1_MouseDrag(int x, int y, Tasten tasten)
{
    // The Knoten scope saves the selected node's record, so a failing drag step gets its position
    // and support back.
    Geschuetzt(m_, Umfang::Knoten, [&] { ziehen(x, y, tasten); });
}

void Leinwandeditor::ziehen(int x, int y, Tasten tasten)
{
    // A pan shifts the offsets by the pixel delta since the last event: LastMouseX 100 and x 112
    // add 12 to OffsetX. The stored position then moves on, so deltas are never counted twice.
    if (m_.isPanning) {
        m_.OffsetX += x - m_.LastMouseX;
        m_.OffsetY += y - m_.LastMouseY;
        m_.LastMouseX = x;
        m_.LastMouseY = y;
        m_.ui().CanvasNeuZeichnen();
        return;
    }
    if (!m_.isDraggingNode || m_.selectedNodeID < 0)
        return;

    const Weltpunkt w = ZuWelt(m_, x, y);
    // Shift leaves z unsnapped and Control leaves x unsnapped; when both are held, Shift wins.
    double nx = Modell::SnapToGrid(w.x);
    double nz = Modell::SnapToGrid(w.z);
    if (tasten.shift)
        nz = w.z;
    else if (tasten.steuerung)
        nx = w.x;
    // A node never goes to a position that is not a finite number.
    if (!std::isfinite(nx) || !std::isfinite(nz))
        return;

    Knoten* k = m_.node ? m_.node->find(m_.selectedNodeID) : nullptr;
    if (!k)
        return;
    // An unchanged position ends the step here. This also keeps Alt from turning the support by a
    // zero offset, which LagerRichtung would read as "oben".
    if (k->x == nx && k->z == nz)
        return;

    // With Alt held on a node that has a support, the support turns towards the snapped pointer
    // and the node stays where it is. For example, a node at (0, 0) and a snapped pointer at (40,
    // 10) give "rechts".
    if (tasten.alt && !k->support.isEmpty()) {
        k->support = GedrehtesLager(k->support, LagerRichtung(nx - k->x, nz - k->z));
        m_.ui().CanvasNeuZeichnen();
        return;
    }
    k->x = nx;
    k->z = nz;
    m_.ui().CanvasNeuZeichnen();
}

// --- release ---------------------------------------------------------------------

void Leinwandeditor::Canvas1_MouseUp(int, int)
{
    // The scope is chosen from the flag before loslassen clears it. A failed restore puts back the
    // flags as they were, so they are cleared again below.
    if (!Geschuetzt(m_, m_.isDraggingNode ? Umfang::Modell : Umfang::Ansicht, [&] { loslassen(); })) {
        // The button is up whatever failed: no gesture goes on.
        m_.isPanning = false;
        m_.isDraggingNode = false;
    }
}

void Leinwandeditor::loslassen()
{
    if (m_.isPanning)
        m_.isPanning = false;
    // Only a node drag ends with the selection cleared and every element updated; a pan just drops
    // its flag.
    if (m_.isDraggingNode) {
        m_.isDraggingNode = false;
        m_.selectedNodeID = -1;
        m_.AktualisierenAlleElemente();
    }
}

// --- move without a button ---------------------------------------------------------

void Leinwandeditor::Canvas1_MouseMove(int x, int y, Tasten tasten)
{
    Geschuetzt(m_, Umfang::Ansicht, [&] { bewegen(x, y, tasten); });
}

void Leinwandeditor::bewegen(int x, int y, Tasten tasten)
{
    m_.cursorX = x;
    m_.cursorY = y;
    // Alt-move chaining: selected 3 and the pointer over 5 add the member 3–5 and clear the
    // selection. The next move still over 5 selects 5, so moving on to 7 adds 5–7. The selected
    // node is skipped so it is never joined to itself.
    if (tasten.alt && m_.node) {
        const std::optional<Id> ausser =
            m_.selectedNodeID >= 0 ? std::optional<Id>(m_.selectedNodeID) : std::nullopt;
        if (const std::optional<Id> treffer = KnotenUnter(m_, x, y, ausser))
            wähleOderVerbinde(*treffer);
    }
    m_.ui().CanvasNeuZeichnen();
}

// --- wheel and keys ----------------------------------------------------------------

bool Leinwandeditor::Canvas1_MouseWheel(int x, int y, int, int deltaY, Tasten tasten)
{
    // The wheel is reported as consumed even when the zoom step failed.
    Geschuetzt(m_, Umfang::Ansicht, [&] { MausradZoom(m_, x, y, deltaY, tasten.steuerung); });
    return true;
}

bool Leinwandeditor::Canvas1_KeyDown(const QString& taste, int breite, int hoehe)
{
    bool verbraucht = false;
    // Only the space bar is consumed; after a failure `verbraucht` stays false.
    Geschuetzt(m_, Umfang::Ansicht, [&] { verbraucht = LeertasteZentrieren(m_, taste, breite, hoehe); });
    return verbraucht;
}

} // namespace vantrel

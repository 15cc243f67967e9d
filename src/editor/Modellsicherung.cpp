/*
 * Modellsicherung takes a copy, at construction, of what a step may change and writes it back in
 * stelleWiederHer. The view and gesture fields are always kept; depending on Umfang, so is the
 * selected node's record or the whole tables, id counters and undo lists. MitSicherung restores
 * and throws on, so an outer guard can report the error. Geschuetzt is that outer guard: it
 * restores, refills the component list after a Modell-scope failure, shows the message and returns
 * false. Nesting them lets an inner step restore a wider scope than the guard of its event.
 */
#include "editor/Modellsicherung.h"

#include <exception>

namespace vantrel {

Modellsicherung::Modellsicherung(const Modell& m, Umfang umfang)
    : umfang_(umfang)
    , zoom_(m.ZoomFactor)
    , offsetX_(m.OffsetX)
    , offsetY_(m.OffsetY)
    , lastX_(m.LastMouseX)
    , lastY_(m.LastMouseY)
    , cursorX_(m.cursorX)
    , cursorY_(m.cursorY)
    , panning_(m.isPanning)
    , dragging_(m.isDraggingNode)
    , selected_(m.selectedNodeID)
{
    // Only a node that exists at the start is kept, together with its id. Restore then targets
    // that node even if the selection has moved on.
    if (umfang == Umfang::Knoten && m.node)
        if (const Knoten* k = m.node->find(m.selectedNodeID))
            knoten_.emplace(m.selectedNodeID, *k);
    if (umfang == Umfang::Modell) {
        node_ = m.node;
        beams_ = m.beams;
        nextNode_ = m.nextNodeID;
        nextBeam_ = m.nextBeamID;
        kraftNummer_ = m.GlobaleKraftNummer;
        undo_ = m.UndoListe;
        redo_ = m.RedoListe;
    }
}

void Modellsicherung::stelleWiederHer(Modell& m) const
{
    m.ZoomFactor = zoom_;
    m.OffsetX = offsetX_;
    m.OffsetY = offsetY_;
    m.LastMouseX = lastX_;
    m.LastMouseY = lastY_;
    m.cursorX = cursorX_;
    m.cursorY = cursorY_;
    m.isPanning = panning_;
    m.isDraggingNode = dragging_;
    m.selectedNodeID = selected_;
    // A node that was removed in the meantime is not brought back by this scope; only a node still
    // present gets its saved record.
    if (knoten_ && m.node)
        if (Knoten* k = m.node->find(knoten_->first))
            *k = knoten_->second;
    if (umfang_ == Umfang::Modell) {
        // The tables are set back as a whole, so nodes and members that the step added or removed
        // are undone too.
        m.node = node_;
        m.beams = beams_;
        m.nextNodeID = nextNode_;
        m.nextBeamID = nextBeam_;
        m.GlobaleKraftNummer = kraftNummer_;
        m.UndoListe = undo_;
        m.RedoListe = redo_;
    }
    // A step that went through before the failure (a confirmed delete of
    // the menu, say) may have removed the node selected before: no
    // selection then rather than one that names no node.
    if (m.selectedNodeID >= 0 && !(m.node && m.node->contains(m.selectedNodeID)))
        m.selectedNodeID = -1;
}

namespace {

void Melde(Modell& m, const QString& text)
{
    // A failure to show the message is swallowed, so Geschuetzt itself never throws.
    try {
        m.ui().ZeigeMeldung(QStringLiteral("Fehler: ") + text);
    } catch (...) {
        // Nothing more can be shown.
    }
}

} // namespace

void MitSicherung(Modell& m, Modellsicherung::Umfang umfang, const std::function<void()>& schritt)
{
    const Modellsicherung sicherung(m, umfang);
    try {
        schritt();
    } catch (...) {
        sicherung.stelleWiederHer(m);
        if (umfang == Modellsicherung::Umfang::Modell) {
            try {
                m.ui().AktualisiereKomponentenListe();
            } catch (...) {
            }
        }
        // The original exception goes on unchanged to the caller's guard.
        throw;
    }
}

bool Geschuetzt(Modell& m, Modellsicherung::Umfang umfang, const std::function<void()>& schritt)
{
    std::optional<Modellsicherung> sicherung;
    QString fehler;
    try {
        // The copy is taken inside the try, so a failure while taking it is reported as well;
        // nothing is restored then.
        sicherung.emplace(m, umfang);
        schritt();
        return true;
    } catch (const std::exception& e) {
        fehler = QString::fromUtf8(e.what());
    } catch (...) {
        fehler = QStringLiteral("unbekannter Fehler");
    }
    // The restore and the list refill are best effort; a failure in either is dropped so the
    // message below is still shown.
    if (sicherung) {
        try {
            sicherung->stelleWiederHer(m);
            // The list may show what the failed step had added.
            if (umfang == Modellsicherung::Umfang::Modell)
                m.ui().AktualisiereKomponentenListe();
        } catch (...) {
        }
    }
    Melde(m, fehler);
    return false;
}

} // namespace vantrel

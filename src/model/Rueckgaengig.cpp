// Undo and redo of the four add operations.
//
// `UndoListe` holds the recorded adds, newest last. Undo takes the newest,
// reverts it and leaves a record on `RedoListe`; redo takes the newest record
// there, replays it under its former ids and puts it back on `UndoListe`
// (without emptying `RedoListe`), so add, undo, redo, undo removes the
// element again. Only a new add empties `RedoListe`.
#include "model/Modell.h"

#include "model/Protokollkategorien.h"

#include <algorithm>

namespace vantrel {

namespace {

// These type strings must match, up to case, the typ that the add operations write into each
// record; a record of any other typ is ignored by undo and reported by redo.
const QString kKnoten = QStringLiteral("KnotenHinzufügen");
const QString kKraft = QStringLiteral("KraftHinzufügen");
const QString kLager = QStringLiteral("LagerHinzufügen");
const QString kStab = QStringLiteral("StabHinzufügen");

// Case-insensitive comparison, so a record typed "knotenhinzufügen" is handled like
// "KnotenHinzufügen".
bool istTyp(const UndoEintrag& e, const QString& typ)
{
    return e.typ.compare(typ, Qt::CaseInsensitive) == 0;
}

void DebugZeile(const QString& zeile)
{
    qCDebug(lcModell).noquote() << zeile;
}

void NeuAufbauen(Modell& m)
{
    m.AktualisierenAlleElemente();
    m.ui().AktualisiereKomponentenListe();
}

// Scans the forces of every node, not only one node, because a force number must be unique in the
// whole model; a force without a number never matches.
bool KraftIdVergeben(const Modell& m, Id kraftId)
{
    if (!m.node)
        return false;
    for (const auto& [id, k] : *m.node)
        for (const Kraft& f : k.forces)
            if (f.id && *f.id == kraftId)
                return true;
    return false;
}

// Counts the nodes with a non-empty support, the same count that FügehinzuLager limits to two.
int AnzahlLagerknoten(const Modell& m)
{
    int n = 0;
    if (m.node)
        for (const auto& [id, k] : *m.node)
            if (!k.support.isEmpty())
                ++n;
    return n;
}

// Gives the node its earlier support back; a node left without a support
// keeps no pivot mark.
void SetzeLagerZurueck(Knoten& k, const QString& vorher)
{
    k.support = vorher;
    if (k.support.isEmpty())
        k.istDrehpunkt.reset();
}

} // namespace

// ---------------------------------------------------------------------------
// The Edit menu

bool EditUndo_Action(Modell& m)
{
    if (m.UndoListe.empty())
        return false;
    // The record leaves the list before it is processed, so a record whose undo finds nothing to
    // revert is dropped rather than retried.
    const UndoEintrag eintrag = std::move(m.UndoListe.back());
    m.UndoListe.pop_back();
    RückgängigVerarbeiteBefehl(m, eintrag);
    return true;
}

bool EditRedo_Action(Modell& m)
{
    if (m.RedoListe.empty())
        return false;
    // As with undo, a refused replay loses the record: it is already off RedoListe and is never
    // put back.
    const UndoEintrag eintrag = std::move(m.RedoListe.back());
    m.RedoListe.pop_back();
    WiederholeVerarbeiteBefehl(m, eintrag);
    return true;
}

// ---------------------------------------------------------------------------
// Undo of one record

void RückgängigVerarbeiteBefehl(Modell& m, const UndoEintrag& e)
{
    // erase reports whether a node was removed, so a redo record is kept only when the node was
    // really there.
    if (istTyp(e, kKnoten)) {
        if (m.node && m.node->erase(e.nodeID))
            m.RedoListe.push_back(e);
    } else if (istTyp(e, kKraft)) {
        // The loop below counts i down from size − 1 to 0 and does nothing on an empty list. The
        // redo record is kept whenever the node exists, even if no force of that number was found.
        if (Knoten* k = m.node ? m.node->find(e.nodeID) : nullptr) {
            // The newest force of that number goes.
            for (auto i = k->forces.size(); i-- > 0;) {
                if (k->forces[i].id && *k->forces[i].id == e.kraftID) {
                    k->forces.erase(k->forces.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
            m.RedoListe.push_back(e);
        }
    } else if (istTyp(e, kLager)) {
        if (Knoten* k = m.node ? m.node->find(e.nodeID) : nullptr) {
            // A fresh record is built instead of reusing e: its supportType is the support on the
            // node now. Example: "Festlager" replaced "" and is undone, so redo will set
            // "Festlager" again while keeping "" as the earlier support.
            UndoEintrag redo;
            redo.typ = kLager;
            redo.nodeID = e.nodeID;
            redo.supportType = k->support;
            redo.vorherigerSupportType = e.vorherigerSupportType;
            SetzeLagerZurueck(*k, e.vorherigerSupportType);
            m.RedoListe.push_back(std::move(redo));
        }
    } else if (istTyp(e, kStab)) {
        if (m.beams && m.beams->erase(e.beamID))
            m.RedoListe.push_back(e);
    }
    // Runs for every record, also when nothing was changed or the typ was unknown.
    NeuAufbauen(m);
}

// ---------------------------------------------------------------------------
// Replay of one record

void WiederholeVerarbeiteBefehl(Modell& m, const UndoEintrag& e)
{
    bool bekannt = true;
    bool wiederholt = false;
    if (istTyp(e, kKnoten))
        wiederholt = RedoKnotenHinzufügen(m, e);
    else if (istTyp(e, kStab))
        wiederholt = RedoStabHinzufügen(m, e);
    else if (istTyp(e, kKraft))
        wiederholt = RedoKraftHinzufügen(m, e);
    else if (istTyp(e, kLager))
        wiederholt = RedoLagerHinzufügen(m, e);
    else
        bekannt = false;

    // Only an unknown typ is reported. A known record that was refused shows nothing and leaves
    // the canvas as it was.
    if (!bekannt) {
        m.ui().ZeigeMeldung(QStringLiteral("Unbekannter Redo-Befehl: ") + e.typ);
        NeuAufbauen(m);
        m.ui().CanvasNeuZeichnen();
    } else if (wiederholt) {
        // The replay has rebuilt the model and the list already.
        m.ui().CanvasNeuZeichnen();
    }
}

bool RedoKnotenHinzufügen(Modell& m, const UndoEintrag& e)
{
    // −1 marks a record that names no node.
    if (e.nodeID == -1)
        return false;
    if (!m.node)
        m.node.emplace();
    // The id is taken again only if free. nextNodeID is not advanced here, but FügehinzuKnoten
    // skips ids already in use.
    if (m.node->contains(e.nodeID)) {
        DebugZeile(QStringLiteral("RedoKnotenHinzufügen: Knoten ") + QString::number(e.nodeID)
                   + QStringLiteral(" existiert bereits, nicht wiederholt."));
        return false;
    }
    Knoten k;
    k.x = e.x;
    k.z = e.z;
    k.support = QString();
    m.node->insert(e.nodeID, std::move(k));
    // Pushed directly, so the records still waiting on RedoListe survive.
    m.UndoListe.push_back(e);
    NeuAufbauen(m);
    return true;
}

bool RedoStabHinzufügen(Modell& m, const UndoEintrag& e)
{
    if (e.beamID == -1)
        return false;
    const QString vorsatz = QStringLiteral("RedoStabHinzufügen: Stab ") + QString::number(e.beamID);
    if (m.beams && m.beams->contains(e.beamID)) {
        DebugZeile(vorsatz + QStringLiteral(" existiert bereits, nicht wiederholt."));
        return false;
    }
    // Both end nodes must exist again, for example when a node undone after the member has not
    // been redone.
    if (!m.node || !m.node->contains(e.node1ID) || !m.node->contains(e.node2ID)) {
        DebugZeile(vorsatz + QStringLiteral(": Endknoten fehlt, nicht wiederholt."));
        return false;
    }
    // The same rules as FügehinzuStab: no member from a node to itself and no second member
    // between the same two nodes, in either order.
    if (e.node1ID == e.node2ID || m.PrüfeExistiertVerbindungStabKnoten(e.node1ID, e.node2ID)) {
        DebugZeile(vorsatz + QStringLiteral(": Knoten bereits verbunden, nicht wiederholt."));
        return false;
    }
    if (!m.beams)
        m.beams.emplace();
    Stab s;
    s.node1 = e.node1ID;
    s.node2 = e.node2ID;
    // Length and angle come from the record, as measured when the member was first added, not from
    // the nodes' present positions.
    s.length = e.length;
    s.angle = e.angle;
    s.name = QString();
    m.beams->insert(e.beamID, std::move(s));
    m.UndoListe.push_back(e);
    NeuAufbauen(m);
    return true;
}

bool RedoKraftHinzufügen(Modell& m, const UndoEintrag& e)
{
    if (e.nodeID == -1)
        return false;
    Knoten* k = m.node ? m.node->find(e.nodeID) : nullptr;
    if (!k) {
        DebugZeile(QStringLiteral("RedoKraftHinzufügen: Knoten ") + QString::number(e.nodeID)
                   + QStringLiteral(" existiert nicht, nicht wiederholt."));
        return false;
    }
    // Refused when any node already holds a force with this number.
    if (KraftIdVergeben(m, e.kraftID)) {
        DebugZeile(QStringLiteral("RedoKraftHinzufügen: Kraft ") + QString::number(e.kraftID)
                   + QStringLiteral(" existiert bereits, nicht wiederholt."));
        return false;
    }
    Kraft f;
    f.id = e.kraftID;
    f.magnitude = e.magnitude;
    f.angle = e.angle;
    f.name = e.name;
    // Appended at the end, so the force may come back at a different place among the node's
    // forces.
    k->forces.push_back(std::move(f));
    m.UndoListe.push_back(e);
    NeuAufbauen(m);
    return true;
}

bool RedoLagerHinzufügen(Modell& m, const UndoEintrag& e)
{
    // Printed before any check, so it also appears for records that are then refused.
    DebugZeile(QStringLiteral("RedoLagerHinzufügen: supportType = ") + e.supportType);
    if (e.nodeID == -1)
        return false;
    Knoten* k = m.node ? m.node->find(e.nodeID) : nullptr;
    if (!k) {
        DebugZeile(QStringLiteral("RedoLagerHinzufügen: Knoten ") + QString::number(e.nodeID)
                   + QStringLiteral(" existiert nicht, nicht wiederholt."));
        return false;
    }
    // A support comes back under the same limit as a newly added one.
    if (!e.supportType.isEmpty() && AnzahlLagerknoten(m) >= 2) {
        // Only a record that sets a support is refused at the limit. A record that clears one,
        // with an empty supportType, always goes through.
        m.ui().ZeigeMeldung(QStringLiteral("Es sind bereits zwei Lager definiert."));
        return false;
    }
    // The new undo record takes the node's current support as the earlier one, so the next undo
    // returns to what the node had just before this replay.
    UndoEintrag undo;
    undo.typ = kLager;
    undo.nodeID = e.nodeID;
    undo.supportType = e.supportType;
    undo.vorherigerSupportType = k->support;
    k->support = e.supportType;
    m.UndoListe.push_back(std::move(undo));
    NeuAufbauen(m);
    return true;
}

// ---------------------------------------------------------------------------
// Undo of each kind, and the two dispatchers by type

void UndoKnotenHinzufügen(Modell& m, const UndoEintrag& e)
{
    // These single-kind undos revert the model but touch neither UndoListe nor RedoListe. Nothing
    // is rebuilt when nothing was removed.
    if (e.nodeID == -1 || !m.node || !m.node->erase(e.nodeID))
        return;
    NeuAufbauen(m);
}

void UndoStabHinzufügen(Modell& m, const UndoEintrag& e)
{
    if (e.beamID == -1 || !m.beams || !m.beams->erase(e.beamID))
        return;
    NeuAufbauen(m);
}

// Unlike RückgängigVerarbeiteBefehl, which removes only the newest force of the number, this
// removes every force carrying it.
void UndoKraftHinzufügen(Modell& m, const UndoEintrag& e)
{
    if (e.nodeID == -1 || e.kraftID == -1)
        return;
    Knoten* k = m.node ? m.node->find(e.nodeID) : nullptr;
    if (!k)
        return;
    // Every force of that number goes; the others, also those without a
    // number, stay in their order.
    std::erase_if(k->forces, [&](const Kraft& f) { return f.id && *f.id == e.kraftID; });
    NeuAufbauen(m);
}

void UndoLagerHinzufügen(Modell& m, const UndoEintrag& e)
{
    if (e.nodeID == -1)
        return;
    Knoten* k = m.node ? m.node->find(e.nodeID) : nullptr;
    if (!k)
        return;
    SetzeLagerZurueck(*k, e.vorherigerSupportType);
    NeuAufbauen(m);
}

// An unknown typ falls through silently: no message and no rebuild.
void VerarbeiteUndo(Modell& m, const UndoEintrag& e)
{
    if (istTyp(e, kKraft))
        UndoKraftHinzufügen(m, e);
    else if (istTyp(e, kStab))
        UndoStabHinzufügen(m, e);
    else if (istTyp(e, kKnoten))
        UndoKnotenHinzufügen(m, e);
    else if (istTyp(e, kLager))
        UndoLagerHinzufügen(m, e);
}

// Returns false for an unknown typ as well as for a refused replay; callers cannot tell the two
// apart.
bool VerarbeiteRedo(Modell& m, const UndoEintrag& e)
{
    if (istTyp(e, kKnoten))
        return RedoKnotenHinzufügen(m, e);
    if (istTyp(e, kStab))
        return RedoStabHinzufügen(m, e);
    if (istTyp(e, kKraft))
        return RedoKraftHinzufügen(m, e);
    if (istTyp(e, kLager))
        return RedoLagerHinzufügen(m, e);
    return false;
}

// Unlike EditRedo_Action, the replay's result is dropped, no message is shown for an unknown typ
// and the canvas is not redrawn. It returns true whenever a record was taken.
bool EditRedo(Modell& m)
{
    if (m.RedoListe.empty())
        return false;
    const UndoEintrag eintrag = std::move(m.RedoListe.back());
    m.RedoListe.pop_back();
    VerarbeiteRedo(m, eintrag);
    return true;
}

} // namespace vantrel

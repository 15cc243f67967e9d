// The add and delete operations of the truss: nodes, members, supports, the
// pivot, loads and everything at once. Each one that goes through ends with
// the rebuild and the component list refresh; a refused or declined one
// changes nothing.
#include "model/Modell.h"

#include "model/Protokollkategorien.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

const QString& NichtRueckgaengig()
{
    static const QString text = QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden.");
    return text;
}

// The yes/no question with the caution icon that every single delete asks.
Bestaetigung JaNeinFrage(const QString& frage, const QString& erklaerung)
{
    Bestaetigung b;
    b.message = frage;
    b.explanation = erklaerung;
    b.actionCaption = QStringLiteral("Ja");
    b.cancelCaption = QStringLiteral("Nein");
    b.cancelVisible = true;
    b.symbol = Bestaetigung::Symbol::Vorsicht;
    return b;
}

void DebugZeile(const QString& zeile)
{
    qCDebug(lcModell).noquote() << zeile;
}

} // namespace

// ---------------------------------------------------------------------------
// Nodes

bool Modell::PrüfeKnotenExistiertAnPosition(double x, double z) const
{
    if (!node)
        return false;
    for (const auto& [id, k] : *node) {
        if (std::fabs(k.x - x) <= 10.0 && std::fabs(k.z - z) <= 10.0)
            return true;
    }
    return false;
}

void Modell::FügehinzuKnoten(bool amCursor)
{
    if (!node)
        node.emplace();

    double u = 0.0;
    double v = 0.0;
    if (amCursor) {
        u = cursorX;
        v = cursorY;
    } else {
        u = ui().CanvasBreite() * 0.5;
        v = ui().CanvasHoehe() * 0.5;
    }
    // The view never holds a zero zoom here; should it, place as at zoom 1
    // rather than at an infinite position.
    const double zoom = (ZoomFactor > 0.0 && std::isfinite(ZoomFactor)) ? ZoomFactor : 1.0;
    double x = SnapToGrid((u - OffsetX) / zoom);
    double z = SnapToGrid((v - OffsetY) / zoom);
    // A view offset that is no finite number (or so large that the division
    // overflows) gives no place under the pointer: the node goes to the
    // world origin's line instead of an infinite position.
    if (!std::isfinite(x))
        x = 0.0;
    if (!std::isfinite(z))
        z = 0.0;

    // Move right cell by cell past occupied places. Each node blocks at most
    // one of the tested places, so N nodes need at most N + 1 tests; the
    // bound also ends the walk where x is too large to move by one cell.
    for (std::size_t versuch = 0; versuch <= node->size() && PrüfeKnotenExistiertAnPosition(x, z); ++versuch)
        x += GRID_SIZE;

    Id id = nextNodeID;
    while (node->contains(id)) // never overwrite a node when the counter is stale
        ++id;
    nextNodeID = id + 1;

    Knoten k;
    k.x = x;
    k.z = z;
    k.support = QString();
    node->insert(id, std::move(k));

    UndoEintrag undo;
    undo.typ = QStringLiteral("KnotenHinzufügen");
    undo.nodeID = id;
    undo.x = x;
    undo.z = z;
    UndoPush(std::move(undo));

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
    selectedNodeID = id;
}

void Modell::LöschenKnoten(Id id)
{
    if (!node || !node->contains(id))
        return;
    if (!ui().ZeigeBestaetigung(JaNeinFrage(
            QStringLiteral("Möchten Sie den Knoten wirklich löschen?"),
            QStringLiteral("Alle verbundenen Stäbe werden ebenfalls gelöscht. ") + NichtRueckgaengig())))
        return;

    if (beams) {
        std::vector<Id> weg;
        for (const auto& [stabId, s] : *beams)
            if (s.node1 == id || s.node2 == id)
                weg.push_back(stabId);
        for (Id stabId : weg)
            beams->erase(stabId);
    }
    node->erase(id);
    selectedNodeID = -1;

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
}

// ---------------------------------------------------------------------------
// Members

bool Modell::PrüfeExistiertVerbindungStabKnoten(Id knoten, Id andererKnoten) const
{
    if (!beams)
        return false;
    for (const auto& [id, s] : *beams) {
        if ((s.node1 == knoten && s.node2 == andererKnoten) || (s.node1 == andererKnoten && s.node2 == knoten))
            return true;
    }
    return false;
}

void Modell::AktualisierenKnotenVerbindung(Id knoten, Id stab, Id /*wert*/)
{
    // Only the member ids of a node's connections are ever read; the value
    // the caller passes (the other end node) carries no meaning.
    if (!node)
        return;
    Knoten* k = node->find(knoten);
    if (!k)
        return;
    if (std::find(k->connections.begin(), k->connections.end(), stab) == k->connections.end())
        k->connections.push_back(stab);
}

void Modell::FügehinzuStab(Id ersterKnoten, Id zweiterKnoten)
{
    if (PrüfeExistiertVerbindungStabKnoten(ersterKnoten, zweiterKnoten))
        return;
    // A member from a node to itself has no direction and cannot carry force.
    if (ersterKnoten == zweiterKnoten)
        return;
    const Knoten* k1 = node ? node->find(ersterKnoten) : nullptr;
    const Knoten* k2 = node ? node->find(zweiterKnoten) : nullptr;
    if (!k1 || !k2) {
        ui().ZeigeMeldung(QStringLiteral("Knoten existiert nicht."));
        return;
    }
    if (!beams)
        beams.emplace();

    Id id = nextBeamID;
    while (beams->contains(id)) // never overwrite a member when the counter is stale
        ++id;
    nextBeamID = id + 1;

    const double dx = k2->x - k1->x;
    const double dz = k2->z - k1->z;
    const double faktor = 180.0 / PI;

    Stab s;
    s.node1 = ersterKnoten;
    s.node2 = zweiterKnoten;
    s.length = std::hypot(dx, dz);
    s.angle = std::atan2(dz, dx) * faktor;
    s.name = QString();
    const double laenge = s.length;
    const double winkel = s.angle;
    beams->insert(id, std::move(s));

    AktualisierenKnotenVerbindung(ersterKnoten, id, zweiterKnoten);
    AktualisierenKnotenVerbindung(zweiterKnoten, id, ersterKnoten);

    UndoEintrag undo;
    undo.typ = QStringLiteral("StabHinzufügen");
    undo.beamID = id;
    undo.node1ID = ersterKnoten;
    undo.node2ID = zweiterKnoten;
    undo.length = laenge;
    undo.angle = winkel;
    UndoPush(std::move(undo));

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
}

void Modell::LöscheStab(Id id)
{
    if (!beams || !beams->contains(id))
        return;
    const QString name = HoleStabName(beams->at(id), id);
    if (!ui().ZeigeBestaetigung(JaNeinFrage(
            QStringLiteral("Möchten Sie den Stab ") + name + QStringLiteral(" wirklich löschen?"),
            NichtRueckgaengig())))
        return;

    const Stab& s = beams->at(id);
    for (Id ende : {s.node1, s.node2}) {
        if (!node)
            break;
        if (Knoten* k = node->find(ende))
            k->connections.erase(std::remove(k->connections.begin(), k->connections.end(), id),
                                 k->connections.end());
    }
    beams->erase(id);

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
}

// ---------------------------------------------------------------------------
// Supports and the pivot

void Modell::FügehinzuLager(Id knoten, const QString& art)
{
    if (!node)
        return;
    Knoten* k = node->find(knoten);
    if (!k)
        return;

    int lagerKnoten = 0;
    for (const auto& [id, n] : *node)
        if (!n.support.isEmpty())
            ++lagerKnoten;
    if (lagerKnoten >= 2) {
        ui().ZeigeMeldung(QStringLiteral("Es sind bereits zwei Lager definiert."));
        return;
    }

    const QString vorher = k->support;
    k->support = art;
    DebugZeile(QStringLiteral("RedoLager gesetzt für Node ") + QString::number(knoten)
               + QStringLiteral(" auf Support: ") + art);

    UndoEintrag undo;
    undo.typ = QStringLiteral("LagerHinzufügen");
    undo.nodeID = knoten;
    undo.supportType = art;
    undo.vorherigerSupportType = vorher;
    UndoPush(std::move(undo));

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
}

void Modell::FügehinzuDrehpunktZuLager(Id knoten)
{
    if (!node)
        return;
    for (auto& [id, k] : *node) {
        if (id == knoten)
            k.istDrehpunkt = true;
        else
            k.istDrehpunkt.reset();
    }
    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
}

void Modell::LöscheLager(Id knoten)
{
    if (!node || !node->contains(knoten))
        return;
    if (!ui().ZeigeBestaetigung(
            JaNeinFrage(QStringLiteral("Möchten Sie das Lager wirklich löschen?"), NichtRueckgaengig())))
        return;

    Knoten& k = node->at(knoten);
    k.support = QString();
    if (k.istDrehpunkt.value_or(false))
        k.istDrehpunkt = false;

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
}

// ---------------------------------------------------------------------------
// Loads

void Modell::FügehinzuKraft(Id knoten, double magnitude, double angle, const QString& name)
{
    Knoten* k = node ? node->find(knoten) : nullptr;
    if (!k) {
        ui().ZeigeMeldung(QStringLiteral("Knoten existiert nicht."));
        return;
    }

    Kraft f;
    f.id = GlobaleKraftNummer;
    f.magnitude = magnitude;
    f.angle = angle;
    f.name = name;
    const Id kraftId = GlobaleKraftNummer;
    GlobaleKraftNummer = kraftId + 1;
    k->forces.push_back(std::move(f));

    UndoEintrag undo;
    undo.typ = QStringLiteral("KraftHinzufügen");
    undo.nodeID = knoten;
    undo.kraftID = kraftId;
    undo.magnitude = magnitude;
    undo.angle = angle;
    undo.name = name;
    UndoPush(std::move(undo));

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
    selectedNodeID = knoten;
}

void Modell::LöscheKraft(Id knoten, Id index)
{
    Knoten* k = node ? node->find(knoten) : nullptr;
    if (!k) {
        ui().ZeigeMeldung(QStringLiteral("Der angegebene Knoten existiert nicht."));
        return;
    }

    const Id anzahl = static_cast<Id>(k->forces.size());
    if (index == -1) {
        k->forces.clear();
        DebugZeile(QStringLiteral("Alle Kräfte von Knoten ") + QString::number(knoten)
                   + QStringLiteral(" wurden entfernt."));
    } else if (index >= 0 && index < anzahl) {
        if (!ui().ZeigeBestaetigung(
                JaNeinFrage(QStringLiteral("Möchten Sie diese Kraft wirklich löschen?"), NichtRueckgaengig())))
            return;
        // The dialog cannot change the model, but look the node up again
        // rather than trust a pointer across it.
        k = node->find(knoten);
        if (!k || index >= static_cast<Id>(k->forces.size()))
            return;
        k->forces.erase(k->forces.begin() + static_cast<std::ptrdiff_t>(index));
        DebugZeile(QStringLiteral("Kraft ") + QString::number(index + 1) + QStringLiteral(" wurde von Knoten ")
                   + QString::number(knoten) + QStringLiteral(" entfernt."));
    } else {
        ui().ZeigeMeldung(QStringLiteral("Ungültiger Index für die zu entfernende Kraft."));
        return;
    }

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
}

// ---------------------------------------------------------------------------
// Everything

void Modell::LöscheAlles()
{
    Bestaetigung frage;
    frage.message = QStringLiteral("Möchten Sie wirklich alles löschen?");
    frage.explanation = NichtRueckgaengig();
    frage.actionCaption = QStringLiteral("Ja, alles löschen");
    frage.cancelCaption = QStringLiteral("Abbrechen");
    frage.cancelVisible = true;
    frage.symbol = Bestaetigung::Symbol::Keins;
    if (!ui().ZeigeBestaetigung(frage))
        return;

    if (node) {
        for (auto& [id, k] : *node) {
            k.forces.clear();
            k.support = QString();
            k.connections.clear();
        }
        node->clear();
    }
    if (beams)
        beams->clear();
    selectedNodeID = -1;
    nextBeamID = 0;
    nextNodeID = 0;

    // Nothing of the old truss is left for undo or redo to act on: a record
    // naming node 0 would otherwise hit the next truss's node 0.
    UndoListe.clear();
    RedoListe.clear();

    AktualisierenAlleElemente();
    ui().AktualisiereKomponentenListe();
}

} // namespace vantrel

/*
 * Derives whether a plane truss is statically determinate and finds zero-force members with three
 * node rules, writing German report text as it goes. Step 1 counts nodes, members and support
 * reactions and returns its text without changing the model. Step 2 appends to m.Ausgabestring and
 * runs the three rules on every node. Each rule that matches sets isNullBeam on the members it
 * finds and appends one line. The rules share RegelKnoten and AufEinerLinie, and rule 2 also calls
 * PrüfeKnotenUnbelastet.
 */
#include "solver/Bestimmtheit.h"

#include "solver/Berichtzeile.h"

#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

void Zeile(QString& ziel, const QString& text)
{
    ziel += text;
    ziel += Zeilenende;
}

// The first `anzahl` member ids of a node's connections.
bool ErsteStaebe(const Knoten& k, std::size_t anzahl)
{
    // True only when the node has exactly `anzahl` connections, so callers may then read
    // connections[0] up to connections[anzahl - 1].
    return k.connections.size() == anzahl;
}

QString Muster00(double wert)
{
    // Fixed notation with two decimals, e.g. 12.5 gives "12.50", whatever the model's
    // Dezimalstellen.
    return QString::number(wert, 'f', 2);
}

} // namespace

// True when two angles in degrees lie on one line of action: equal within 0.01, or opposite within
// 0.01. Example: 30 and 210 give d = -180 and ||d| - 180| = 0, so true; 30 and 30.02 give false.
bool AufEinerLinie(double a, double b)
{
    const double d = a - b;
    if (std::fabs(d) < 0.01)
        return true;
    return std::fabs(std::fabs(d) - 180.0) < 0.01;
}

// ---------------------------------------------------------------------------
// Step 1

QString PrüfeFachwerkBestimmtheit(const Modell& m)
{
    if (!m.node)
        throw std::runtime_error("Die Knotentabelle ist nicht vorhanden.");
    const qint64 k = static_cast<qint64>(m.node->size());
    if (!m.beams)
        throw std::runtime_error("Die Stabtabelle ist nicht vorhanden.");
    const qint64 s = static_cast<qint64>(m.beams->size());

    // r counts support reactions: a fixed support adds 2, a roller adds 1, any other node adds
    // nothing.
    qint64 r = 0;
    for (const auto& [id, knoten] : *m.node) {
        if (IstFestlager(knoten.support))
            r += 2;
        else if (IstLoslager(knoten.support))
            r += 1;
    }
    // Example: 5 nodes with one fixed and one roller support give r = 3 and n = 2·5 − 3 = 7; 7
    // members is determinate, 8 overdetermined, 6 underdetermined.
    const qint64 n = 2 * k - r;
    const QString rText = QString::number(r);

    QString b;
    Zeile(b, QStringLiteral("┌── [TITEL_1]Schritt 1: Statische Bestimmtheit des Fachwerks[/TITEL_1]"));
    Zeile(b, QStringLiteral("        Die Gleichung für die statische Bestimmtheit eines **ebenen Fachwerks mit zwei Auflagern** lautet:"));
    Zeile(b, QStringLiteral("        [TITEL_3]s = 2k - ") + rText + QStringLiteral("[/TITEL_3]"));
    Zeile(b, QStringLiteral("          ▪ s = Anzahl der Stäbe"));
    Zeile(b, QStringLiteral("          ▪ k = Anzahl der Knoten"));
    Zeile(b, QStringLiteral("          ▪ 2k: Zwei Gleichgewichtsbedingungen pro Knoten (∑Fx, ∑Fz)"));
    // The moment equation ∑M is listed only when r is exactly 3.
    Zeile(b, QStringLiteral("          ▪ −") + rText + QStringLiteral(": Anzahl der Auflagerreaktionen (∑Fx, ∑Fz")
                 + (r == 3 ? QStringLiteral(", ∑M") : QString()) + QStringLiteral(")"));
    Zeile(b, QStringLiteral("        [TITEL_3]Gegebene Werte:[/TITEL_3]"));
    Zeile(b, QStringLiteral("          ▪ s = ") + QString::number(s) + QStringLiteral(" (Anzahl der Stäbe)"));
    Zeile(b, QStringLiteral("          ▪ k = ") + QString::number(k) + QStringLiteral(" (Anzahl der Knoten)"));
    Zeile(b, QStringLiteral("        [TITEL_3]Berechnung:[/TITEL_3]"));
    Zeile(b, QStringLiteral("          ▪ Links: s = ") + QString::number(s));
    Zeile(b, QStringLiteral("          ▪ Rechts: 2k - ") + rText + QStringLiteral(" = 2 × ") + QString::number(k)
                 + QStringLiteral(" - ") + rText + QStringLiteral(" = ") + QString::number(n));

    if (s == n) {
        Zeile(b, QStringLiteral("        [TITEL_3]Ergebnis: [COLOR_START:25, 111, 61]Statisch bestimmt[/COLOR_END][/TITEL_3]"));
        Zeile(b, QStringLiteral("          Das Fachwerk ist statisch bestimmt, da die Gleichung erfüllt ist."));
    } else if (s > n) {
        Zeile(b, QStringLiteral("        [TITEL_3]Ergebnis: [COLOR_START:186, 74, 0]Überbestimmt[/COLOR_END][/TITEL_3]"));
        Zeile(b, QStringLiteral("          Das Fachwerk ist überbestimmt – es sind zu viele Stäbe vorhanden."));
        Zeile(b, QStringLiteral("          ▪ Es gibt ") + QString::number(s - n) + QStringLiteral(" zusätzliche Stäbe."));
    } else {
        Zeile(b, QStringLiteral("        [TITEL_3]Ergebnis: [COLOR_START:146, 43, 33]Unterbestimmt[/COLOR_END][/TITEL_3]"));
        Zeile(b, QStringLiteral("          Das Fachwerk ist unterbestimmt – es fehlen tragende Verbindungen."));
        Zeile(b, QStringLiteral("          ▪ Es fehlen ") + QString::number(n - s) + QStringLiteral(" Stäbe."));
    }
    Zeile(b, Schrittabschluss);
    // Only the returned text carries the result; the model is not changed.
    return b;
}

// ---------------------------------------------------------------------------
// Step 2

void PrüfeNullstäbeAlle(Modell& m)
{
    QString& a = m.Ausgabestring;
    // Missing tables give an error line instead of an exception, which also keeps the rules' own
    // throw from being reached through this step.
    if (!m.node || !m.beams) {
        Zeile(a, QStringLiteral("Fehler: 'node' oder 'beams' ist nicht initialisiert!"));
        return;
    }
    Zeile(a, QStringLiteral("┌── [TITEL_1]Schritt 2: Nullstäbe bestimmen[/TITEL_1]"));
    Zeile(a, QStringLiteral("    Es gibt drei Regeln, um Nullstäbe zu erkennen, die vor der Berechnung angewendet werden, um diese zu erleichtern."));
    Zeile(a, QStringLiteral("    ┌─ [TITEL_3]Folgende Stäbe wurden als Nullstäbe erkannt:[/TITEL_3]"));

    // The rules take the model non-const, so the ids are gathered first and the loop does not walk
    // the node table while they run.
    std::vector<Id> schluessel;
    schluessel.reserve(m.node->size());
    for (const auto& [id, k] : *m.node)
        schluessel.push_back(id);

    bool gefunden = false;
    for (Id id : schluessel) {
        // All three rules run on every node, as separate statements, so one node can match several
        // rules; each match writes its own line, in rule order.
        const bool r1 = PrüfeNullstabRegel1(m, id);
        const bool r2 = PrüfeNullstabRegel2(m, id);
        const bool r3 = PrüfeNullstabRegel3(m, id);
        if (r1 || r2 || r3)
            gefunden = true;
    }
    // This note appears only when no rule matched at any node.
    if (!gefunden)
        Zeile(a, QStringLiteral("          ▪ Mit den drei Regeln wurden keine Nullstäbe gefunden,")
                     + QStringLiteral(" jedoch können durch nachfolgende Berechnungen noch Nullstäbe bestimmt werden."));
    Zeile(a, QStringLiteral("    └─────"));
    Zeile(a, Schrittabschluss);
    // The extra line end leaves a blank line before the next step.
    a += Zeilenende;
}

// The node a zero-force rule looks at: none when it is missing or carries a
// support (a support reaction is a further outside force there, so no rule
// holds).
static const Knoten* RegelKnoten(const Modell& m, Id knotenId)
{
    // Throws when either table is missing, for all three rules alike.
    if (!m.node || !m.beams)
        throw std::runtime_error("Die Knoten- oder Stabtabelle ist nicht vorhanden.");
    const Knoten* k = m.node->find(knotenId);
    // A node with a support gives nullptr, so no rule applies at supports.
    return k && k->support.isEmpty() ? k : nullptr;
}

// ---------------------------------------------------------------------------
// Rule 1

bool PrüfeNullstabRegel1(Modell& m, Id knotenId)
{
    const Knoten* k = RegelKnoten(m, knotenId);
    if (!k)
        return false;
    if (!k->forces.empty())
        return false;
    // Rule 1 needs exactly two members at the node.
    if (!ErsteStaebe(*k, 2))
        return false;
    const Id id1 = k->connections[0];
    const Id id2 = k->connections[1];
    Stab* s1 = m.beams->find(id1);
    Stab* s2 = m.beams->find(id2);
    if (!s1 || !s2)
        return false;
    // Collinear members can pass a force straight through the node, so nothing follows for them.
    if (AufEinerLinie(s1->angle, s2->angle))
        return false;
    // A member without a force counts as 0; a member already carrying more than 0.01 stops the
    // rule.
    const double f1 = s1->force.value_or(0.0);
    const double f2 = s2->force.value_or(0.0);
    if (std::fabs(f1) > 0.01 || std::fabs(f2) > 0.01)
        return false;

    // Both members are marked, as the unloaded node can hold neither.
    s1->isNullBeam = true;
    s2->isNullBeam = true;

    const QString name1 = m.HoleStabName(*s1, id1);
    const QString name2 = m.HoleStabName(*s2, id2);
    const QString knotenName = m.HoleKnotenName(k, knotenId);
    Zeile(m.Ausgabestring, QStringLiteral("          ▪ Regel 1: Die Stäbe ") + name1 + QStringLiteral(" und ") + name2
                               + QStringLiteral(" sind Nullstäbe, da Knoten ") + knotenName
                               + QStringLiteral(" unbelastet ist und die Stäbe nicht kollinear sind."));
    return true;
}

// ---------------------------------------------------------------------------
// Rule 2

bool PrüfeNullstabRegel2(Modell& m, Id knotenId)
{
    const Knoten* k = RegelKnoten(m, knotenId);
    if (!k)
        return false;
    // Rule 2 needs exactly one load at the node and, next, exactly two members.
    if (k->forces.size() != 1)
        return false;
    if (!ErsteStaebe(*k, 2))
        return false;
    const Id idA = k->connections[0];
    const Id idB = k->connections[1];
    Stab* a = m.beams->find(idA);
    Stab* b = m.beams->find(idB);
    if (!a || !b)
        return false;
    if (AufEinerLinie(a->angle, b->angle))
        return false;

    const Kraft& last = k->forces.front();
    const double betrag = last.magnitude;
    const double winkel = last.angle;
    // The load direction as a real number, remainder keeping its sign.
    const double phi = std::fmod(winkel, 360.0);

    // Maps a member angle to its negative, shifted once into [0, 360) when below zero: 90 gives
    // 270, -90 gives 90.
    auto richtungImLastsinn = [](double stabwinkel) {
        double d = -stabwinkel;
        if (d < 0)
            d += 360.0;
        return d;
    };
    const double dA = richtungImLastsinn(a->angle);
    const double dB = richtungImLastsinn(b->angle);

    Stab* belastet = nullptr;
    Stab* anderer = nullptr;
    Id belastetId = 0;
    Id andererId = 0;
    // AufEinerLinie accepts angles 180° apart, so a load along or against the member matches.
    // Example: member a at 90 gives dA = 270; a load at 90 gives phi = 90, a difference of -180,
    // so a is the loaded member.
    if (AufEinerLinie(phi, dA)) {
        belastet = a;
        belastetId = idA;
        anderer = b;
        andererId = idB;
    } else if (AufEinerLinie(phi, dB)) {
        belastet = b;
        belastetId = idB;
        anderer = a;
        andererId = idA;
    } else {
        // A load along neither member decides nothing here.
        return false;
    }

    // The far end of the other member may carry only forces on the load's line; without forces it
    // passes.
    if (!PrüfeKnotenUnbelastet(m, knotenId, *anderer, phi))
        return false;

    // Only the other member is marked; the loaded one carries the load.
    anderer->isNullBeam = true;

    Zeile(m.Ausgabestring, QStringLiteral("          ▪ Regel 2: ") + QStringLiteral("Stab ") + m.HoleStabName(*anderer, andererId)
                               + QStringLiteral(" ist ein Nullstab, da Knoten ") + m.HoleKnotenName(k, knotenId)
                               + QStringLiteral(" belastet ist und die Kraft (") + m.HoleKraftName(last, 0)
                               + QStringLiteral(", ") + Muster00(betrag) + QStringLiteral(" kN, Winkel: ") + Muster00(winkel)
                               + QStringLiteral("°) auf ") + QStringLiteral("Stab ") + m.HoleStabName(*belastet, belastetId)
                               + QStringLiteral(" wirkt, während der andere Knoten unbelastet ist."));
    return true;
}

// Finds the far end of `stab` from knotenId; false when the member does not touch that node or the
// far node is missing. True when every force there lies on the line of `richtung`, so a node
// without forces gives true. Throws without a node table.
bool PrüfeKnotenUnbelastet(const Modell& m, Id knotenId, const Stab& stab, double richtung)
{
    if (!m.node)
        throw std::runtime_error("Die Knotentabelle ist nicht vorhanden.");
    Id fern = 0;
    if (stab.node1 == knotenId)
        fern = stab.node2;
    else if (stab.node2 == knotenId)
        fern = stab.node1;
    else
        return false;
    const Knoten* k = m.node->find(fern);
    if (!k)
        return false;
    for (const Kraft& f : k->forces)
        if (!AufEinerLinie(f.angle, richtung))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Rule 3

bool PrüfeNullstabRegel3(Modell& m, Id knotenId)
{
    const Knoten* k = RegelKnoten(m, knotenId);
    if (!k)
        return false;
    if (!k->forces.empty())
        return false;
    // Rule 3 needs exactly three members at an unloaded node.
    if (!ErsteStaebe(*k, 3))
        return false;
    const Id ids[3] = {k->connections[0], k->connections[1], k->connections[2]};
    Stab* s[3] = {m.beams->find(ids[0]), m.beams->find(ids[1]), m.beams->find(ids[2])};
    if (!s[0] || !s[1] || !s[2])
        return false;
    // Any member already carrying more than 0.01 stops the rule.
    for (const Stab* st : s)
        if (std::fabs(st->force.value_or(0.0)) > 0.01)
            return false;

    // pair tested -> zero-force member, first other, second other
    static constexpr int paare[3][3] = {{2, 0, 1}, {0, 1, 2}, {1, 0, 2}};
    // geprueft lists the pairs in test order; row i of paare names the member outside that pair
    // (the zero-force one), then the two inside it. Example: members 1 and 2 collinear give i = 1
    // and paare[1] = {0, 1, 2}, so member 0 is marked.
    static constexpr int geprueft[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    int treffer = -1;
    // The first collinear pair in this order decides; later pairs are not tested.
    for (int i = 0; i < 3; ++i) {
        if (AufEinerLinie(s[geprueft[i][0]]->angle, s[geprueft[i][1]]->angle)) {
            treffer = i;
            break;
        }
    }
    if (treffer < 0)
        return false;

    const int null = paare[treffer][0];
    const int erster = paare[treffer][1];
    const int zweiter = paare[treffer][2];
    s[null]->isNullBeam = true;

    const QString nullName = QStringLiteral("Stab ") + m.HoleStabName(*s[null], ids[null]);
    const QString name1 = QStringLiteral("Stab ") + m.HoleStabName(*s[erster], ids[erster]);
    const QString name2 = QStringLiteral("Stab ") + m.HoleStabName(*s[zweiter], ids[zweiter]);
    const QString knotenName = QStringLiteral("Knoten ") + m.HoleKnotenName(m.node->find(knotenId), knotenId);
    Zeile(m.Ausgabestring, QStringLiteral("          ▪ Regel 3: ") + nullName + QStringLiteral(" ist ein Nullstab, da ") + knotenName
                               + QStringLiteral(" unbelastet ist und die beiden anderen Stäbe (") + name1 + QStringLiteral(", ")
                               + name2 + QStringLiteral(") auf derselben Wirkungslinie liegen."));
    return true;
}

} // namespace vantrel

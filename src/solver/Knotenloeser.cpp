/*
 * Solves one node of the truss by the node method and writes its report block straight into
 * m.Ausgabestring. BerechneKnoten fills in the node's member directions, collects its open members
 * and sums the known forces at it. It then picks a path by the number of open members:
 * fixed-support reactions when none are open, the balancing force when one is, and the 2x2 system
 * when two are; with more than two it writes nothing. Each path stores member forces, zero-force
 * marks, the solving node or the node's reactions, and records what it solved in the caller's two
 * BerechneteMenge sets. A guard removes the block again unless one of the paths wrote something.
 */
#include "solver/Knotenloeser.h"

#include "solver/Berichtzeile.h"
#include "solver/Gleichungsloeser.h"
#include "solver/Knotensummen.h"
#include "solver/Zahlenbereich.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

const QString FarbeStab1 = QStringLiteral("[COLOR_START:134, 62, 0][TITEL_3]");
const QString FarbeStab2 = QStringLiteral("[COLOR_START:153,51,255][TITEL_3]");
const QString FarbeA11 = QStringLiteral("[COLOR_START:255, 0, 0][TITEL_3]");
const QString FarbeA12 = QStringLiteral("[COLOR_START:50, 205, 50][TITEL_3]");
const QString FarbeA21 = QStringLiteral("[COLOR_START:255, 215, 0][TITEL_3]");
const QString FarbeA22 = QStringLiteral("[COLOR_START:70, 130, 180][TITEL_3]");
const QString FarbeDet = QStringLiteral("[COLOR_START:32, 178, 170][TITEL_3]");
const QString Ende = QStringLiteral("[/TITEL_3][/COLOR_END]");

// Closes the boxed sections; at indent 4 it also closes the node's own block opened in
// BerechneKnoten.
const QString Rahmenende = QStringLiteral("└──────────");

// Like the lookup helpers in Gleichungsloeser.cpp, these throw std::runtime_error for a missing
// table or record and count ids from 1 in the message.
Knoten& HoleKnoten(Modell& m, Id id)
{
    if (!m.node)
        throw std::runtime_error("Die Knotentabelle fehlt.");
    Knoten* k = m.node->find(id);
    if (!k)
        throw std::runtime_error(QStringLiteral("Knoten %1 existiert nicht.").arg(id + 1).toStdString());
    return *k;
}

Stab& HoleStab(Modell& m, Id id)
{
    if (!m.beams)
        throw std::runtime_error("Die Stabtabelle fehlt.");
    Stab* s = m.beams->find(id);
    if (!s)
        throw std::runtime_error(QStringLiteral("Stab %1 existiert nicht.").arg(id + 1).toStdString());
    return *s;
}

QString KnotenName(Modell& m, Id id)
{
    return m.HoleKnotenName(m.node->find(id), id);
}

// The node's display name as a piece of a report line.
Namensstueck KnotenTeil(Modell& m, Id id)
{
    return KnotenNameTeil(m, m.node->find(id), id);
}

QString StabLabel(Modell& m, Id id)
{
    return QStringLiteral("Stab ") + m.HoleStabName(HoleStab(m, id), id);
}

// The reactions of a fixed support without open members, from the forces
// known at it.
void LoeseFestlager(Modell& m, Id nodeID, double bx, double bz, QString& block, BerechneteMenge& berechneteKnoten)
{
    Zeile(block, 10, u"Am Knoten ", KnotenTeil(m, nodeID),
          u" befindet sich ein Festlager. Die Lagerreaktionen werden direkt berechnet, "
          u"um den Knoten ins Gleichgewicht zu bringen.");
    // The equilibrium report is written from the forces known before the reactions are stored.
    PrüfeGleichgewichtAmKnoten(m, nodeID, block);

    Knoten& knoten = HoleKnoten(m, nodeID);
    knoten.reactionX = bx;
    knoten.reactionZ = bz;
    // Marks the node solved. Its members are left alone, since this path runs only when none is
    // open.
    berechneteKnoten.insert(nodeID);

    Zeile(block, 10, u"[TITEL_3]Berechnete Lagerreaktionen:[/TITEL_3]");
    Zeile(block, 12, u"▪ Fx: ", ZahlTeil(m, bx), u" kN ", PfeilHorizontal(bx, 0.001));
    Zeile(block, 12, u"▪ Fz: ", ZahlTeil(m, bz), u" kN ", PfeilVertikal(bz, 0.001));
    Zeile(block, 4, Rahmenende);
}

// The one open member takes the force that balances the known forces along
// its direction.
void LoeseEinenStab(Modell& m, Id nodeID, Id stabId, const GleichgewichtsErgebnis& summen, QString& block,
                    BerechneteMenge& berechneteKnoten, BerechneteMenge& berechneteStäbe)
{
    const QString label = StabLabel(m, stabId);
    auto n = [&m](double v) { return ZahlTeil(m, v); };

    Zeile(block, 10, u"Da am Knoten ", KnotenTeil(m, nodeID), u" nur der [TITEL_3]", label,
          u"[/TITEL_3] unbekannt ist, erfolgt die Berechnung der Stabkraft aus dem "
          u"Kraftungleichgewicht.");

    const double sx = summen.sumFx;
    const double sz = summen.sumFz;
    PrüfeGleichgewichtAmKnoten(m, nodeID, block);

    Zeile(block, 10, u"┌─ Berechnung der benötigten Kräfte am Knoten:");
    Zeile(block, 14, u"▪ Fx = ", n(sx), u" kN ", PfeilHorizontal(sx, 0.0));
    Zeile(block, 14, u"▪ Fz = ", n(sz), u" kN ", PfeilVertikal(sz, 0.0));
    Zeile(block, 10, Rahmenende);

    Stab& stab = HoleStab(m, stabId);
    // The direction stored at this node's end. It points away from the node, counter-clockwise
    // from the x axis with upward positive.
    std::optional<double> richtung = stab.node1 == nodeID ? stab.angle1 : stab.angle2;
    if (!richtung)
        throw std::runtime_error(
            QStringLiteral("Winkel für %1 am Knoten %2 fehlt.").arg(label, KnotenName(m, nodeID)).toStdString());
    const double alpha = *richtung;
    const double rad = alpha * (Modell::PI / 180.0);

    Zeile(block, 10, u"┌─ Berechnung der fehlenden Kraft für den unbekannten ", label, u":");
    Zeile(block, 14, u"▪ Winkel: ", n(alpha), u"° (", n(rad), u" Radiant)");
    Zeile(block, 10, Rahmenende);

    const double c = std::cos(rad);
    const double s = std::sin(rad);
    const double fxKomponente = sx * c;
    const double fzKomponente = sz * s;
    const double c2 = std::pow(c, 2.0);
    const double s2 = std::pow(s, 2.0);
    // The negated projection of the force sums onto the member's direction; the divisor is 1 up to
    // rounding. Example: a member at 0° with sums Fx=10 and Fz=0 gives -10 kN, which is shown as
    // compression.
    const double kraft = -(fxKomponente + fzKomponente) / (c2 + s2);
    // An overflow in the sums or the projection stops the whole calculation instead of storing an
    // infinite force.
    if (!std::isfinite(kraft))
        throw Zahlenbereichsueberlauf(SatzStabkraefteAmKnoten(KnotenName(m, nodeID)));
    const QStringView sinn = kraft < 0 ? QStringView(u"(Druck)") : QStringView(u"(Zug)");

    Zeile(block, 10, u"┌─ [TITEL_3]Ausführlicher Lösungsweg:[/TITEL_3]");
    Zeile(block, 14, u"▪ Fx-Komponente = ∑Fx * cos(α) = ", n(sx), u" kN * cos(", n(alpha), u"°) = ", n(fxKomponente),
          u" kN");
    Zeile(block, 14, u"▪ Fz-Komponente = ∑Fz * sin(α) = ", n(sz), u" kN * sin(", n(alpha), u"°) = ", n(fzKomponente),
          u" kN");
    Zeile(block, 14, u"▪ Berechnung Stabkraft: -(Fx-Komponente + Fz-Komponente) / (cos²α + sin²α)");
    Zeile(block, 14, u"▪ = -(", n(fxKomponente), u" kN + ", n(fzKomponente), u" kN) / (", n(c2), u" + ", n(s2), u")");
    Zeile(block, 14, u"▪ = ", n(kraft), u" kN ", sinn);
    Zeile(block, 10, Rahmenende);

    // The force is stored unrounded even when it is marked as a zero-force member below 0.001 kN;
    // this path never clears an existing zero-force mark.
    stab.force = kraft;
    if (std::fabs(kraft) < 0.001)
        stab.isNullBeam = true;
    berechneteStäbe.insert(stabId);
    berechneteKnoten.insert(nodeID);

    Zeile(block, 4, Rahmenende);
}

// Two open members: their directions, the 2x2 system of the force sums, its
// solution and the member forces.
void LoeseZweiStäbe(Modell& m, Id nodeID, const std::vector<Id>& offen, double bx, double bz, QString& block,
                    BerechneteMenge& berechneteKnoten, BerechneteMenge& berechneteStäbe)
{
    auto n = [&m](double v) { return ZahlTeil(m, v); };
    // The first open member is always shown in the first member colour and the second in the
    // other, matching the colours used for x1 and x2 in the solver's log.
    auto farbeStab = [](std::size_t j) -> const QString& { return j == 0 ? FarbeStab1 : FarbeStab2; };

    QString liste;
    for (Id id : offen)
        Anfuegen(liste, u"[TITEL_3]", StabNameTeil(m, HoleStab(m, id), id), u"[/TITEL_3], ");
    if (liste.endsWith(u", "))
        liste.chop(2);
    Zeile(block, 10, u"Es sind zwei unbekannte Stäbe: ", liste, u".");
    Zeile(block, 10,
          u"Ein Gleichungssystem wird aufgestellt für (∑Fx) und (∑Fz) und mit der Cramerschen Regel für eine "
          u"2x2-Matrix gelöst.");

    // All start at zero, so a member or node that cannot be found keeps the direction 0° in the
    // system.
    std::array<double, 4> koeffizienten{0.0, 0.0, 0.0, 0.0};
    std::array<double, 2> rechteSeite{0.0, 0.0};
    std::array<double, 2> lösung{0.0, 0.0};
    std::array<double, 2> stabWinkel{0.0, 0.0};

    Zeile(block, 10, u"┌─ [TITEL_3]Winkelberechnung von den 2 Unbekannten Stäben:[/TITEL_3]");
    const double raster = static_cast<double>(m.Raster);
    // Directions are computed again from the coordinates, with the same upward-positive formula as
    // SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe, rather than read from angle1/angle2.
    for (std::size_t j = 0; j < 2; ++j) {
        const Id id = offen[j];
        const Stab* stab = m.beams->find(id);
        if (!stab)
            continue;
        const Id anderesId = nodeID == stab->node1 ? stab->node2 : stab->node1;
        const Knoten* hier = m.node->find(nodeID);
        const Knoten* dort = m.node->find(anderesId);
        if (!hier || !dort)
            continue;
        const double dx = ((dort->x - hier->x) / Modell::GRID_SIZE) * raster;
        const double dz = (-(dort->z - hier->z) / Modell::GRID_SIZE) * raster;
        double alpha = std::atan2(dz, dx) * (180.0 / Modell::PI);
        if (alpha < 0)
            alpha += 360.0;
        const QString& farbe = farbeStab(j);
        Zeile(block, 16, farbe, u"Stab ", StabNameTeil(m, *stab, id), u":", Ende);
        Zeile(block, 16, u"▪ Distanz zwischen Knoten ", KnotenTeil(m, stab->node1), u" und Knoten ",
              KnotenTeil(m, stab->node2), u": X = ", n(dx), u", Z = ", n(dz));
        Zeile(block, 16, u"▪ Winkel = atan2(", n(dz), u", ", n(dx), u") * 180 / π = ", farbe, n(alpha), u"°", Ende);
        stabWinkel[j] = alpha;
    }
    Zeile(block, 10, Rahmenende);

    // cos and sin below 1e-14 are set to exactly zero, so 90° gives a clean 0 instead of about
    // 6e-17, and parallel members give a determinant of exactly zero.
    for (std::size_t k = 0; k < 2; ++k) {
        double c = std::cos(stabWinkel[k] * (Modell::PI / 180.0));
        double s = std::sin(stabWinkel[k] * (Modell::PI / 180.0));
        koeffizienten[k] = std::fabs(c) < 1e-14 ? 0.0 : c;
        koeffizienten[k + 2] = std::fabs(s) < 1e-14 ? 0.0 : s;
    }

    PrüfeGleichgewichtAmKnoten(m, nodeID, block);

    Zeile(block, 10, u"┌─ [TITEL_3]Berechnung der Richtungskoeffizienten:[/TITEL_3]");
    const std::array<const QString*, 2> farbeCos{&FarbeA11, &FarbeA12};
    const std::array<const QString*, 2> farbeSin{&FarbeA21, &FarbeA22};
    for (std::size_t k = 0; k < 2; ++k) {
        const Id id = offen[k];
        const QString& farbe = farbeStab(k);
        Zeile(block, 16, farbe, u"Stab ", StabNameTeil(m, HoleStab(m, id), id), u":", Ende);
        Zeile(block, 18, u"▪ cos(", farbe, n(stabWinkel[k]), u"°", Ende, u") horizontal = ", *farbeCos[k],
              n(koeffizienten[k]), Ende);
        Zeile(block, 18, u"▪ sin(", farbe, n(stabWinkel[k]), u"°", Ende, u") vertikal = ", *farbeSin[k],
              n(koeffizienten[k + 2]), Ende);
    }
    Zeile(block, 10, Rahmenende);

    // The system and its solution.
    rechteSeite[0] = bx;
    rechteSeite[1] = bz;
    const ZweiStabLoesung ergebnis =
        BerechneGleichungLösen(m, koeffizienten, rechteSeite, lösung, {offen[0], offen[1]});

    // The determinant is worked out again here only for the report; it uses the same formula as
    // the solver.
    const double a11 = koeffizienten[0];
    const double a12 = koeffizienten[1];
    const double a21 = koeffizienten[2];
    const double a22 = koeffizienten[3];
    const double det = a11 * a22 - a12 * a21;
    Zeile(block, 10, u"┌─ [TITEL_3]Determinante der Matrix:[/TITEL_3]");
    Zeile(block, 17, u"▪ (", FarbeA11, n(a11), Ende, u" * ", FarbeA22, n(a22), Ende, u") - (", FarbeA12, n(a12), Ende,
          u" * ", FarbeA21, n(a21), Ende, u")", u" = ", FarbeDet, n(det), Ende);
    Zeile(block, 10, Rahmenende);

    // The error text and the boxes are kept in the report, because BerechneKnoten keeps the block
    // whenever this path runs.
    if (ergebnis.error) {
        // No unique solution: the members stay open, to be solved from their
        // other ends or reported as not calculated; the node is not solved.
        Zeile(block, 10, u"[FEHLER]: ", *ergebnis.error);
        Zeile(block, 4, Rahmenende);
        return;
    }
    // Checked only after a successful solve; an infinite result stops the whole calculation.
    if (!AlleEndlich({lösung[0], lösung[1]}))
        throw Zahlenbereichsueberlauf(SatzStabkraefteAmKnoten(KnotenName(m, nodeID)));
    block += ergebnis.detailedLog;

    Zeile(block, 10, u"┌─ [TITEL_3]Stabkräfte:[/TITEL_3]");
    for (std::size_t i = 0; i < 2; ++i) {
        const Id id = offen[i];
        Stab* stab = m.beams->find(id);
        if (!stab)
            continue;
        const double x = lösung[i];
        const QString& farbe = farbeStab(i);
        const Namensstueck name = StabNameTeil(m, *stab, id);
        double kraft = x;
        // Below 0.001 kN the force is stored as exactly 0 and the member is marked; otherwise any
        // earlier zero-force mark is cleared.
        if (std::fabs(x) < 0.001) {
            stab->isNullBeam = true;
            Zeile(block, 16, u"▪ ", farbe, u"Stab ", name, Ende, u": Nullstab (Kraft = 0.00 kN)");
            kraft = 0.0;
        } else {
            stab->isNullBeam = false;
            Zeile(block, 16, u"▪ ", farbe, u"Stab ", name, u": ", n(x), Ende, u" kN");
        }
        stab->force = kraft;
        // Records the node at which this force was solved.
        stab->berechnetAnKnoten = nodeID;
        berechneteStäbe.insert(id);
    }
    Zeile(block, 10, Rahmenende);
    Zeile(block, 4, Rahmenende);
    berechneteKnoten.insert(nodeID);
}

} // namespace

void BerechneKnoten(Modell& m, Id nodeID, BerechneteMenge& berechneteKnoten, BerechneteMenge& berechneteStäbe)
{
    const Knoten& knoten = HoleKnoten(m, nodeID);
    // Copied, so the support kind stays fixed while the node's record is changed below.
    const QString support = knoten.support;

    // The node is known to exist here, because HoleKnoten above would have thrown; value_or only
    // covers the empty optional.
    const std::vector<Id> offen = SetzeFehlendeStabwinkelUndErmittleUnbekannteStäbe(m, nodeID).value_or(std::vector<Id>{});

    const auto summen = KräftesummenAmKnoten(m, nodeID);
    // This error line goes into the report outside any guarded block, so it stays even though
    // nothing is solved.
    if (!summen) {
        m.Ausgabestring += QStringLiteral("Fehler: Berechnung der bestehenden Kräfte für ") + KnotenName(m, nodeID)
                           + QStringLiteral(" fehlgeschlagen!") + Zeilenende;
        return;
    }
    if (!AlleEndlich({summen->sumFx, summen->sumFz}))
        throw Zahlenbereichsueberlauf(SatzKraftsummeAmKnoten(KnotenName(m, nodeID)));
    const double bx = -summen->sumFx;
    const double bz = -summen->sumFz;

    // With more than two open members the node is skipped without any report text; it can only be
    // solved after some of its members are known from other nodes.
    if (offen.size() > 2)
        return;

    // The block is written straight into the report; it only stays there
    // when the node is done (an error or nothing to solve takes it out).
    QString& block = m.Ausgabestring;
    // Remembers the report length before the block. The destructor cuts the report back to it
    // unless `behalten` is set, which also covers exceptions thrown while the block is written.
    struct Block {
        QString& text;
        const qsizetype anfang;
        bool behalten = false;
        ~Block()
        {
            if (!behalten)
                text.truncate(anfang);
        }
    } rahmen{block, block.size()};

    Anfuegen(block, u"    ┌─");
    Zeile(block, 0, u" [TITEL_2]Knoten ", KnotenTeil(m, nodeID), u"[/TITEL_2]");

    bool blockGeschrieben = false;
    // Reactions are computed only for a fixed support that has none stored yet and has no open
    // members. A fixed support with open members goes to the member paths instead, which leave its
    // reactions unset.
    if (IstFestlager(support) && !PrüfeObFestlagerReaktionVorhanden(HoleKnoten(m, nodeID)) && offen.empty()) {
        LoeseFestlager(m, nodeID, bx, bz, block, berechneteKnoten);
        blockGeschrieben = true;
    }

    if (offen.size() == 1) {
        LoeseEinenStab(m, nodeID, offen[0], *summen, block, berechneteKnoten, berechneteStäbe);
    } else if (offen.size() == 2) {
        LoeseZweiStäbe(m, nodeID, offen, bx, bz, block, berechneteKnoten, berechneteStäbe);
    } else if (!blockGeschrieben) {
        return;
    }

    rahmen.behalten = true;
}

} // namespace vantrel

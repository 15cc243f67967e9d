// Report steps 3 and 4: the load components at the nodes, the moment sum about
// the pivot support and the support reactions.
#include "solver/BerechnungSchritte.h"

#include "solver/Berichtzeile.h"

#include "solver/Zahlenbereich.h"

#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {


// Appends report lines to the model's Ausgabestring, each ending in a line end, and formats
// numbers with the model's Dezimalstellen. It holds only a reference, so it must not outlive the
// model.
class Bericht {
public:
    explicit Bericht(Modell& m)
        : m_(m)
    {
    }
    void zeile(const QString& text)
    {
        m_.Ausgabestring += text;
        m_.Ausgabestring += Zeilenende;
    }
    QString n(double v) const { return FormatiereMitDezimalstellen(v, m_.Dezimalstellen); }

private:
    Modell& m_;
};

QString PfeilX(double v) // arrow after a component: none up to 0.001
{
    if (std::fabs(v) <= 0.001)
        return QString();
    // Positive x points right and negative x points left.
    return v >= 0 ? QStringLiteral("→") : QStringLiteral("←");
}

QString PfeilZ(double v)
{
    if (std::fabs(v) <= 0.001)
        return QString();
    // Same threshold as PfeilX; positive z points up.
    return v >= 0 ? QStringLiteral("↑") : QStringLiteral("↓");
}

// Clockwise moments are positive, the sign used for moments about the pivot; magnitudes up to
// 0.001 get no arrow.
QString PfeilM(double v)
{
    if (v > 0.001)
        return QStringLiteral("↻");
    if (v < -0.001)
        return QStringLiteral("↺");
    return QString();
}

// The direction in which a load acts, degrees in [0, 360).
double Lastrichtung(double winkel)
{
    // Turns the stored angle by half a turn and folds it into [0, 360). Example: 270 gives 90, and
    // -200 gives 340.
    double r = winkel + 180.0;
    r = r - 360.0 * std::floor(r / 360.0);
    // Keeps the result non-negative if rounding in the fold above leaves a value below 0.
    if (r < 0)
        r += 360.0;
    return r;
}

bool GleichOhneGross(const QString& a, const char* b)
{
    // Compares with letter case ignored, so "Festlager_Links" and "festlager_links" are the same
    // kind.
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

enum class Lagerart { Fest, RolleHorizontal, RolleVertikal, Sonstige };

// The four fixed-support names give Fest, the right and left roller names RolleHorizontal, and the
// top and bottom roller names RolleVertikal. Any other text, an empty one included, gives
// Sonstige.
Lagerart ArtVon(const QString& support)
{
    for (const char* k : {"festlager_rechts", "festlager_links", "festlager_oben", "festlager_unten"})
        if (GleichOhneGross(support, k))
            return Lagerart::Fest;
    if (GleichOhneGross(support, "loslager_rechts") || GleichOhneGross(support, "loslager_links"))
        return Lagerart::RolleHorizontal;
    if (GleichOhneGross(support, "loslager_oben") || GleichOhneGross(support, "loslager_unten"))
        return Lagerart::RolleVertikal;
    return Lagerart::Sonstige;
}

// Throws when the node table or the id is missing. The message numbers nodes from 1 (id + 1), and
// BerechneAlles shows it as an error message.
Knoten& KnotenOderFehler(Modell& m, Id id)
{
    Knoten* k = m.node ? m.node->find(id) : nullptr;
    if (!k)
        throw std::runtime_error("Knoten " + std::to_string(id + 1) + " ist nicht in der Knotentabelle.");
    return *k;
}

// Zero form or number line of one component of step 3.
QString Komponente(const Bericht& b, const char* achse, double v, const QString& pfeil)
{
    // Below 0.001 the line shows a fixed "0.00 kN" with no arrow, whatever number of decimals is
    // set.
    const QString kopf = QStringLiteral("            ▪ ") + QLatin1String(achse) + QStringLiteral(": ");
    if (std::fabs(v) < 0.001)
        return kopf + QStringLiteral("0.00 kN");
    return kopf + b.n(v) + QStringLiteral(" kN ") + pfeil;
}

} // namespace

// ---------------------------------------------------------------------------
// Step 3

Lastsummen SchreibeKraftzerlegung(Modell& m)
{
    // Writes step 3 and returns the sums of all load components that were written; step 4 uses
    // them for the force equilibrium.
    Bericht b(m);
    b.zeile(QStringLiteral("┌── [TITEL_1]Schritt 3: Kraftzerlegung an den Knoten[/TITEL_1]"));
    b.zeile(QStringLiteral("    An jedem einzelnen Knoten werden alle Kräfte in ihre X- und Z-Komponenten zerlegt."));

    Lastsummen summen;
    const double grad = Modell::PI / 180.0;
    if (m.node) {
        for (const auto& [id, k] : *m.node) {
            if (k.forces.empty())
                continue;
            // A first pass sums the node's components before anything is written, so a node that
            // overflows or whose loads cancel leaves no block behind.
            double nx = 0.0;
            double nz = 0.0;
            for (const Kraft& f : k.forces) {
                const double alpha = Lastrichtung(f.angle) * grad;
                nx += f.magnitude * std::cos(alpha);
                nz += f.magnitude * std::sin(alpha);
            }
            // A sum beyond the range of a double ends the run before its
            // node block is written.
            if (!AlleEndlich({nx, nz}))
                throw Zahlenbereichsueberlauf(SatzKraftsummeAmKnoten(m.HoleKnotenName(&k, id)));
            // A node whose two sums both lie at or below 0.001 is skipped together with all its
            // loads. Example: 5 kN at angle 0 and 5 kN at angle 180 on one node cancel and show no
            // block.
            if (!(std::fabs(nx) > 0.001 || std::fabs(nz) > 0.001))
                continue;
            // The running total is checked before the block is written, so an overflow never
            // leaves a node block whose sum was not added.
            if (!AlleEndlich({summen.sumFx + nx, summen.sumFz + nz}))
                throw Zahlenbereichsueberlauf(SatzSummeAllerKnotenkraefte());

            const QString name = m.HoleKnotenName(&k, id);
            b.zeile(QStringLiteral("    ┌─ [TITEL_2]Knoten ") + name + QStringLiteral("[/TITEL_2]"));
            Id p = 1;
            for (const Kraft& f : k.forces) {
                const double alpha = Lastrichtung(f.angle) * grad;
                const double fx = f.magnitude * std::cos(alpha);
                const double fz = f.magnitude * std::sin(alpha);
                // The radian value shown is that of the turned direction from Lastrichtung, not of
                // the entered angle.
                b.zeile(QStringLiteral("          [TITEL_3] Kraft ") + m.HoleKraftName(f, p)
                        + QStringLiteral(" mit einem Wert von ") + b.n(f.magnitude)
                        + QStringLiteral(" und einem Winkel von ") + b.n(f.angle) + QStringLiteral("° (")
                        + b.n(alpha) + QStringLiteral(" Radiant)[/TITEL_3]"));
                b.zeile(QStringLiteral("            ▪ Formeln für Fx = F * cos(α)"));
                b.zeile(QStringLiteral("            ▪ Formeln für Fz = F * sin(α)"));
                b.zeile(Komponente(b, "Fx", fx, PfeilX(fx)));
                b.zeile(Komponente(b, "Fz", fz, PfeilZ(fz)));
                ++p;
            }
            b.zeile(QStringLiteral("          [TITEL_3]Summen am Knoten ") + name + QStringLiteral(":[/TITEL_3]"));
            b.zeile(Komponente(b, "Fx", nx, PfeilX(nx)));
            b.zeile(Komponente(b, "Fz", nz, PfeilZ(nz)));
            b.zeile(QStringLiteral("    └──────────"));
            // Only nodes that got a block enter the totals.
            summen.sumFx += nx;
            summen.sumFz += nz;
        }
    }

    b.zeile(QStringLiteral("          [TITEL_2]Summen aller Knotenkräfte:[/TITEL_2]"));
    b.zeile(QStringLiteral("            ▪ ∑Fx: ") + b.n(summen.sumFx) + QStringLiteral(" kN ") + PfeilX(summen.sumFx));
    b.zeile(QStringLiteral("            ▪ ∑Fz: ") + b.n(summen.sumFz) + QStringLiteral(" kN ") + PfeilZ(summen.sumFz));
    b.zeile(Schrittabschluss);
    return summen;
}

// ---------------------------------------------------------------------------
// Step 4

bool BerechneLagerreaktionen(Modell& m, const LagerKarte& lager, Id drehpunkt, const Lastsummen& summen)
{
    // Returns true only when both reactions were computed and stored in the two support nodes.
    // Every false return leaves the reactions as Berechne reset them, at 0.
    Bericht b(m);
    // Exactly two supports are needed; with any other count one line is written and nothing else.
    if (lager.size() != 2) {
        b.zeile(QStringLiteral("  Es sind nicht genau zwei Lager vorhanden. Berechnung nicht möglich."));
        return false;
    }
    // A is the pivot when the pivot is one of the two supports, otherwise the first support.
    // Example: supports (3, 7) with pivot 7 give A = 7 and B = 3; with pivot -1, A = 3.
    const bool ersterIstA = lager[0].first == drehpunkt || lager[1].first != drehpunkt;
    const Id idA = ersterIstA ? lager[0].first : lager[1].first;
    const Id idB = ersterIstA ? lager[1].first : lager[0].first;
    const QString artA = ersterIstA ? lager[0].second : lager[1].second;
    const QString artB = ersterIstA ? lager[1].second : lager[0].second;

    // When IstFestlager holds for both supports, the step ends before writing anything.
    if (IstFestlager(artA) && IstFestlager(artB))
        return false;

    // Each lookup throws if a support id is missing from the node table, before any line of this
    // step is written.
    const double xA = KnotenOderFehler(m, idA).x;
    const double zA = KnotenOderFehler(m, idA).z;
    const double xB = KnotenOderFehler(m, idB).x;
    const double zB = KnotenOderFehler(m, idB).z;
    auto nameVon = [&m](Id id) { return m.HoleKnotenName(m.node->find(id), id); };

    // Header.
    m.Ausgabestring += Zeilenende;
    b.zeile(QStringLiteral("┌── [TITEL_1]Schritt 4: Berechnung der Lagerreaktionen:[/TITEL_1]"));
    b.zeile(QStringLiteral("    Die Lagerreaktionen werden unter Berücksichtigung der Kräfte und ihrer Hebelarme ermittelt."));
    m.Ausgabestring += Zeilenende;
    // Start of the moment block; an overflow below cuts the report back to here and keeps the step
    // header.
    const qsizetype momentenblock = m.Ausgabestring.size();
    b.zeile(QStringLiteral("     ┌─ [TITEL_2]∑M:[/TITEL_2] (Drehpunkt: Lager von Knoten ") + nameVon(idA)
            + QStringLiteral("):"));

    const Lagerart kindA = ArtVon(artA);
    const Lagerart kindB = ArtVon(artB);
    // Only changes which of a load's two moment products is printed first; both orders add up to
    // the same moment. It also stays the choice of momentGibtX when B is Fest or Sonstige.
    const bool rollenFlag = kindA == Lagerart::RolleHorizontal || kindB == Lagerart::RolleHorizontal;

    // Positions: world units -> centimetres -> metres.
    const double raster = static_cast<double>(m.Raster);
    // World units to centimetres: a coordinate of k * GRID_SIZE lies at k * Raster cm. The later
    // division by 100 gives metres.
    auto cm = [raster](double w) { return w / Modell::GRID_SIZE * raster; };
    const double xAcm = cm(xA);
    const double zAcm = cm(zA);
    const double grad = Modell::PI / 180.0;

    // Moment of every load about A, clockwise positive.
    double summeM = 0.0;
    for (const auto& [id, k] : *m.node) {
        if (k.forces.empty())
            continue;
        // Arms run from the load's node to A: A's coordinate minus the node's.
        const double dx = (xAcm - cm(k.x)) / 100.0;
        const double dz = (zAcm - cm(k.z)) / 100.0;
        const QString knotenName = QStringLiteral("Knoten ") + m.HoleKnotenName(&k, id);
        Id p = 1;
        for (const Kraft& f : k.forces) {
            const double rho = Lastrichtung(f.angle) * grad;
            const double fx = f.magnitude * std::cos(rho);
            const double fz = f.magnitude * std::sin(rho);
            // Example: with A at x = 0, a 10 kN downward load (fz = -10) at a node 2 m right of A
            // gives dx = -2 and a moment of (-2)(-10) = 20 kNm, clockwise.
            const double u1 = rollenFlag ? fx : fz;
            const double a1 = rollenFlag ? dz : dx;
            const double u2 = rollenFlag ? fz : fx;
            const double a2 = rollenFlag ? dx : dz;
            const double p1 = a1 * u1;
            const double p2 = a2 * u2;
            const double moment = p1 + p2;
            summeM += moment;
            // A moment beyond the range of a double: the block with its
            // numbers is taken back and the run ends.
            if (!AlleEndlich({p1, p2, moment, summeM})) {
                // Only the moment block with its heading goes; the step header above it stays.
                m.Ausgabestring.truncate(momentenblock);
                throw Zahlenbereichsueberlauf(SatzLagerreaktionen());
            }

            const QString lastName = QStringLiteral("Kraft ") + m.HoleKraftName(f, p);
            b.zeile(QStringLiteral("         ┌─ [TITEL_3]") + knotenName + QStringLiteral(": ") + lastName
                    + QStringLiteral("[/TITEL_3]"));
            const QString kopf = QStringLiteral("             Moment durch ") + lastName;
            // Products at or below 0.01 show as "0.00 kNm" instead of their value.
            if (std::fabs(p1) > 0.01)
                b.zeile(kopf + QStringLiteral("z: ") + b.n(u1) + QStringLiteral(" kN * ") + b.n(a1) + QStringLiteral(" m = ")
                        + b.n(p1) + QStringLiteral(" kNm ") + PfeilM(p1));
            else
                b.zeile(kopf + QStringLiteral("z: 0.00 kNm"));
            if (std::fabs(p2) > 0.01)
                b.zeile(kopf + QStringLiteral("x: ") + b.n(u2) + QStringLiteral(" kN * ") + b.n(a2) + QStringLiteral(" m = ")
                        + b.n(p2) + QStringLiteral(" kNm ") + PfeilM(p2));
            else
                b.zeile(kopf + QStringLiteral("x: 0.00 kNm"));
            const QString gesamt = QStringLiteral("             Gesamtmoment durch ") + lastName;
            if (std::fabs(moment) > 0.01)
                b.zeile(gesamt + QStringLiteral(": ") + b.n(moment) + QStringLiteral(" kNm ") + PfeilM(moment));
            else
                b.zeile(gesamt + QStringLiteral(": 0.00 kNm"));
            b.zeile(QStringLiteral("         └─────"));
            ++p;
        }
    }
    b.zeile(QStringLiteral("        [TITEL_3]Summe aller Lasten:[/TITEL_3] ") + b.n(summeM) + QStringLiteral(" kNm ")
            + PfeilM(summeM));
    b.zeile(QStringLiteral("     └──────────"));

    // Reactions. The moment of B's reaction about A is (xA - xB) * Z_B +
    // (zA - zB) * X_B (metres, clockwise positive), so the loads' moment and
    // B's reaction balance with the true lever arms wherever B stands.
    const double sumFx = summen.sumFx;
    const double sumFz = summen.sumFz;
    const double xAm = xAcm / 100.0;
    const double zAm = zAcm / 100.0;
    const double xBm = cm(xB) / 100.0;
    const double zBm = cm(zB) / 100.0;

    // Values below 0.001 become exactly 0, so the "!= 0.0" tests below treat them as absent.
    auto schwelle = [](double v) { return std::fabs(v) < 0.001 ? 0.0 : v; };

    // true: the moment equation gives B's horizontal reaction (arm along z);
    // false: B's vertical reaction (arm along x).
    bool momentGibtX = rollenFlag;
    // Becomes false only for a B of kind Sonstige, whose reactions need no division.
    bool geteilt = true;
    double xB_ = 0.0;
    double zB_ = 0.0;
    double zusatzArm = 0.0;  // lever arm of B's other component, metres
    double zusatzKraft = 0.0; // that other component, kN
    switch (kindB) {
    case Lagerart::RolleVertikal:
        momentGibtX = false;
        break;
    case Lagerart::RolleHorizontal:
        momentGibtX = true;
        break;
    case Lagerart::Fest:
        momentGibtX = rollenFlag;
        break;
    case Lagerart::Sonstige:
        geteilt = false;
        break;
    }
    // The lever arm between the supports along the axis whose reaction the moment equation gives.
    // Balancing the loads' moment with B's, summeM + (xA - xB) * Z_B + (zA - zB) * X_B = 0, gives
    // Z_B = summeM / (xB - xA) for a vertical roller. Example: 20 kNm with B 4 m right of A gives
    // Z_B = 5 kN.
    const double d = momentGibtX ? zBm - zAm : xBm - xAm;

    bool bestimmbar = true;
    // Supports at the same coordinate on that axis leave no arm to divide by; 1e-9 m is the limit.
    if (geteilt && std::fabs(d) < 1e-9)
        bestimmbar = false;

    if (bestimmbar) {
        switch (kindB) {
        case Lagerart::RolleVertikal:
            xB_ = 0.0;
            zB_ = summeM / d;
            break;
        case Lagerart::RolleHorizontal:
            // The same balance with Z_B = 0 gives X_B = summeM / (zB - zA).
            xB_ = summeM / d;
            zB_ = 0.0;
            break;
        case Lagerart::Fest:
            // B's other component comes from the force sum; it enters the
            // moment equation as stored, after the zero threshold.
            if (momentGibtX) {
                // For a fixed B, its other component takes the whole negated load sum of its axis.
                // That value is thresholded before it enters the moment equation, so the printed
                // term equals the stored one. The equation then solves for the remaining
                // component, with zusatzArm = xA - xB and d = zB - zA.
                zB_ = schwelle(-sumFz);
                zusatzArm = xAm - xBm;
                zusatzKraft = zB_;
                xB_ = (summeM + zusatzArm * zB_) / d;
            } else {
                xB_ = schwelle(-sumFx);
                zusatzArm = zAm - zBm;
                zusatzKraft = xB_;
                zB_ = (summeM + zusatzArm * xB_) / d;
            }
            break;
        case Lagerart::Sonstige:
            // For Sonstige, B takes the negated horizontal load sum and no vertical reaction.
            xB_ = -sumFx;
            zB_ = 0.0;
            break;
        }
    }

    double xA_ = 0.0;
    double zA_ = 0.0;
    // A takes what the force equilibrium leaves in the directions its kind carries: a horizontal
    // roller carries only X, and a vertical roller only Z. Example continued: sumFz = -10 and Z_B
    // = 5 give Z_A = -(-10 + 5) = 5 kN for a fixed A.
    switch (kindA) {
    case Lagerart::Fest:
        xA_ = -(sumFx + xB_);
        zA_ = -(sumFz + zB_);
        break;
    case Lagerart::RolleHorizontal:
        xA_ = -(sumFx + xB_);
        break;
    case Lagerart::RolleVertikal:
        zA_ = -(sumFz + zB_);
        break;
    case Lagerart::Sonstige:
        xA_ = -sumFx;
        break;
    }
    // Without an arm nothing is stored, so the reactions keep the values Berechne reset them to.
    if (!bestimmbar) {
        b.zeile(QStringLiteral("     Die Lagerreaktionen können nicht bestimmt werden, da der Hebelarm zwischen den Lagern von Knoten ")
                + nameVon(idA) + QStringLiteral(" und Knoten ") + nameVon(idB) + QStringLiteral(" null ist."));
        b.zeile(Schrittabschluss);
        return false;
    }
    // Loads near the largest number make the reactions overflow; they stay
    // at 0 and the run ends after the moment block.
    if (!AlleEndlich({xA_, zA_, xB_, zB_, d, zusatzArm}))
        throw Zahlenbereichsueberlauf(SatzLagerreaktionen());

    // Thresholded before storing and printing, so the hatH and hatV flags and the "!= 0.0" tests
    // see exact zeros.
    xA_ = schwelle(xA_);
    zA_ = schwelle(zA_);
    xB_ = schwelle(xB_);
    zB_ = schwelle(zB_);
    {
        Knoten& a = KnotenOderFehler(m, idA);
        a.reactionX = xA_;
        a.reactionZ = zA_;
        Knoten& bk = KnotenOderFehler(m, idB);
        bk.reactionX = xB_;
        bk.reactionZ = zB_;
    }

    // Each block is written only when at least one of its two reactions exceeds 0.001.
    const bool hatH = std::fabs(xA_) > 0.001 || std::fabs(xB_) > 0.001;
    const bool hatV = std::fabs(zA_) > 0.001 || std::fabs(zB_) > 0.001;
    const QString kopfV = QStringLiteral("     ┌─ [TITEL_2]∑V:[/TITEL_2] Berechnung der vertikalen (↑/↓) Lagerkräfte:");
    const QString kopfH = QStringLiteral("     ┌─ [TITEL_2]∑H:[/TITEL_2] Berechnung der horizontalen (→/←) Lagerkräfte:");
    const QString fuss = QStringLiteral("     └──────────");
    const QString lk = QStringLiteral("        Lagerkraft am Knoten ");

    // B's reaction from the moment equation; the term of B's other component
    // appears only when it has a lever arm.
    auto momentZeile = [&](double reaktion, const QString& pfeil) {
        QString zaehler;
        // The term of B's other component appears only when both its arm and its force are
        // non-zero; otherwise the numerator is the load moment alone.
        if (zusatzArm != 0.0 && zusatzKraft != 0.0)
            zaehler = QStringLiteral("(") + b.n(summeM) + QStringLiteral(" kNm + ") + b.n(zusatzArm) + QStringLiteral(" m * ")
                      + b.n(zusatzKraft) + QStringLiteral(" kN)");
        else
            zaehler = b.n(summeM) + QStringLiteral(" kNm");
        b.zeile(lk + nameVon(idB) + QStringLiteral(" aus Momentengleichung: ") + zaehler + QStringLiteral(" / ") + b.n(d)
                + QStringLiteral(" m = ") + b.n(reaktion) + QStringLiteral(" kN ") + pfeil);
    };
    // Negative values go in parentheses, so that a minus sign in front of a negative reaction
    // reads clearly in the equilibrium line.
    auto klammer = [&](double v) { return v < 0 ? QStringLiteral("(") + b.n(v) + QStringLiteral(")") : b.n(v); };
    // The first term of the pivot's equilibrium line: the negated load sum,
    // so that "first term - other reaction = pivot reaction" holds. For a sum
    // pointing left or down this is its magnitude.
    auto lastglied = [&](double summe) { return summe > 0 ? b.n(-summe) : b.n(std::fabs(summe)); };

    if (momentGibtX) {
        // First the vertical block from the force equilibrium.
        if (hatV) {
            b.zeile(kopfV);
            if (zA_ != 0.0) {
                b.zeile(lk + nameVon(idA) + QStringLiteral(" aus vertikalem Gleichgewicht:"));
                // A non-negative pivot reaction is shown as |∑Fz| minus B's reaction. A negative
                // one is shown as 0 minus its own magnitude, which equals the result.
                const QString p = zA_ >= 0 ? b.n(std::fabs(sumFz)) : b.n(0.0);
                const QString q = zA_ >= 0 ? b.n(zB_) : b.n(std::fabs(zA_));
                b.zeile(QStringLiteral("          ▪ ") + p + QStringLiteral(" kN - ") + q + QStringLiteral(" kN = ") + b.n(zA_)
                        + QStringLiteral(" kN ") + PfeilZ(zA_));
            }
            if (zB_ != 0.0) {
                b.zeile(lk + nameVon(idB) + QStringLiteral(":"));
                // The same form for B, with A's reaction as the subtracted term.
                const QString p = zB_ >= 0 ? b.n(std::fabs(sumFz)) : b.n(0.0);
                const QString q = zB_ >= 0 ? b.n(zA_) : b.n(std::fabs(zB_));
                b.zeile(QStringLiteral("          ▪ ") + p + QStringLiteral(" kN - ") + q + QStringLiteral(" kN = ") + b.n(zB_)
                        + QStringLiteral(" kN ") + PfeilZ(zB_));
            }
            b.zeile(fuss);
        }
        // Then the horizontal block from the moment equation.
        if (hatH) {
            b.zeile(kopfH);
            if (xB_ != 0.0)
                momentZeile(xB_, PfeilX(xB_));
            if (xA_ != 0.0)
                b.zeile(lk + nameVon(idA) + QStringLiteral(" aus horizontalem Gleichgewicht: ") + lastglied(sumFx)
                        + QStringLiteral(" kN - ") + klammer(xB_) + QStringLiteral(" kN = ") + b.n(xA_) + QStringLiteral(" kN ")
                        + PfeilX(xA_));
            b.zeile(fuss);
        }
    } else {
        // First the horizontal block from the force equilibrium.
        if (hatH) {
            b.zeile(kopfH);
            auto horizontal = [&](Id id, double x) {
                // The line always reads either |x| minus 0 or 0 minus |x|, so its difference
                // equals the reaction shown.
                const QString t = x > 0 ? b.n(std::fabs(x)) + QStringLiteral(" kN - 0.0 kN")
                                        : QStringLiteral("0.0 kN - ") + b.n(std::fabs(x)) + QStringLiteral(" kN");
                b.zeile(lk + nameVon(id) + QStringLiteral(" aus horizontalem Gleichgewicht: ") + t + QStringLiteral(" = ")
                        + b.n(x) + QStringLiteral(" kN ") + PfeilX(x));
            };
            if (xB_ != 0.0)
                horizontal(idB, xB_);
            if (xA_ != 0.0)
                horizontal(idA, xA_);
            b.zeile(fuss);
        }
        // Then the vertical block from the moment equation.
        if (hatV) {
            b.zeile(kopfV);
            // In this branch, B's moment line is written whenever the vertical block is, even when
            // Z_B is 0.
            momentZeile(zB_, PfeilZ(zB_));
            b.zeile(lk + nameVon(idA) + QStringLiteral(" aus vertikalem Gleichgewicht: ") + lastglied(sumFz)
                    + QStringLiteral(" kN - ") + klammer(zB_) + QStringLiteral(" kN = ") + b.n(zA_) + QStringLiteral(" kN ")
                    + PfeilZ(zA_));
            b.zeile(fuss);
        }
    }

    // Summary.
    b.zeile(QStringLiteral("     ┌─ [TITEL_2]Auflagerreaktionen:[/TITEL_2]"));
    // A support whose two components are both at most 0.01 is left out of the summary; this
    // threshold is ten times the one used for storing.
    auto zusammenfassung = [&](Id id, double x, double z) {
        if (!(std::fabs(x) > 0.01 || std::fabs(z) > 0.01))
            return;
        b.zeile(lk + nameVon(id) + QStringLiteral(":"));
        if (std::fabs(x) > 0.01)
            b.zeile(QStringLiteral("          ▪ X-Richtung: ") + b.n(x) + QStringLiteral(" kN ") + PfeilX(x));
        if (std::fabs(z) > 0.01)
            b.zeile(QStringLiteral("          ▪ Z-Richtung: ") + b.n(z) + QStringLiteral(" kN ") + PfeilZ(z));
    };
    zusammenfassung(idA, xA_, zA_);
    zusammenfassung(idB, xB_, zB_);
    b.zeile(fuss);
    b.zeile(Schrittabschluss);
    // Both support nodes now hold their reactions; Berechne passes this result on to step 5.
    return true;
}

} // namespace vantrel

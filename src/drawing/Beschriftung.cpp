/*
 * Builds the label texts the scene draws next to members, loads and support reactions, all from
 * the model's display options. Each number is formatted with the model's decimal count, and " kN"
 * or " m" is added only while units are shown.
 */
#include "drawing/Beschriftung.h"

#include <cmath>

namespace vantrel {

QString StabBeschriftung(const Modell& m, const Stab& stab, Id id, double laenge)
{
    QString text = m.HoleStabName(stab, id);
    // A force that is no finite number counts as not calculated.
    const bool kraftBekannt = stab.force && std::isfinite(*stab.force);
    // A member marked as a zero-force member counts as calculated even when it has no force value.
    const bool nullStab = stab.isNullBeam.value_or(false);
    const bool berechnet = kraftBekannt || nullStab;
    const double F = kraftBekannt ? *stab.force : 0.0;

    // The force is shown only for a member that is not zero-force, whose magnitude is above 0.01
    // (F = -0.005 shows nothing), while no node is being dragged and the force option is on.
    if (!nullStab && std::fabs(F) > 0.01 && !m.isDraggingNode && m.StabWertAnzeigen) {
        QString t = FormatiereMitDezimalstellen(F, m.Dezimalstellen);
        if (m.EinheitenAnzeigen)
            t += QStringLiteral(" kN");
        text += QStringLiteral(" (") + t + QStringLiteral(")");
    }

    // World units are turned into grid cells, multiplied by the grid size in cm and divided by
    // 100. For example, a length of 2 * GRID_SIZE with Raster 50 gives 2 * 50 / 100 = 1 m.
    const double meter = laenge / Modell::GRID_SIZE * static_cast<double>(m.Raster) / 100.0;
    QString s = FormatiereMitDezimalstellen(meter, m.Dezimalstellen);
    if (m.EinheitenAnzeigen)
        s += QStringLiteral(" m");
    const QString klammer = QStringLiteral(" [") + s + QStringLiteral("]");
    const bool mitBerechnet = m.StabDistanzAnzeigen && berechnet;
    // During a drag, the option for uncalculated members also shows the length of calculated ones.
    const bool mitUnberechnet = m.StabDistanzAnzeigenUnberechnet && (!berechnet || m.isDraggingNode);
    // The length shows once even when both options ask for it during a drag.
    if (mitBerechnet || mitUnberechnet)
        text += klammer;
    return text;
}

QString KraftBeschriftung(const Modell& m, const Kraft& kraft, Id index)
{
    // A load whose magnitude is not finite keeps only its name, with no bracket.
    if (!std::isfinite(kraft.magnitude))
        return m.HoleKraftName(kraft, index);
    QString wert = FormatiereMitDezimalstellen(kraft.magnitude, m.Dezimalstellen);
    if (m.EinheitenAnzeigen)
        wert += QStringLiteral(" kN");
    return m.HoleKraftName(kraft, index) + QStringLiteral(" (") + wert + QStringLiteral(")");
}

QString ReaktionsBeschriftung(const Modell& m, double wert)
{
    if (!std::isfinite(wert))
        return QString();
    QString t = FormatiereMitDezimalstellen(wert, m.Dezimalstellen);
    if (m.EinheitenAnzeigen)
        t += QStringLiteral(" kN");
    return t;
}

} // namespace vantrel

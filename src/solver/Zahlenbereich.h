// Values beyond the range of a double in the calculation run. Loads near the
// largest double can make a sum, a support reaction or a member force
// infinite or no number at all; the run then stops with one sentence in the
// report instead of storing, writing or drawing such a value.
#pragma once

#include "model/Modell.h"

#include <QString>

#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace vantrel {

// Thrown where a value of the run is not finite. `zeile` is the report line
// that ends the run, with its indentation; what() is the sentence alone.
class Zahlenbereichsueberlauf : public std::runtime_error {
public:
    explicit Zahlenbereichsueberlauf(const QString& zeile)
        : std::runtime_error(zeile.trimmed().toStdString())
        , zeile_(zeile)
    {
    }
    const QString& zeile() const { return zeile_; }

private:
    QString zeile_;
};

// True when every value is a finite number.
inline bool AlleEndlich(std::initializer_list<double> werte)
{
    for (double w : werte)
        if (!std::isfinite(w))
            return false;
    return true;
}

// The sentences of the run's end, with the indentation of their step.
inline QString SatzKraftsummeAmKnoten(const QString& knotenName)
{
    return QStringLiteral("    Die Kräftesumme am Knoten ") + knotenName
           + QStringLiteral(" kann nicht gebildet werden, da sie den darstellbaren Zahlenbereich überschreitet.");
}

inline QString SatzSummeAllerKnotenkraefte()
{
    return QStringLiteral("    Die Summe aller Knotenkräfte kann nicht gebildet werden, da sie den darstellbaren "
                          "Zahlenbereich überschreitet.");
}

inline QString SatzLagerreaktionen()
{
    return QStringLiteral("     Die Lagerreaktionen können nicht bestimmt werden, da sie den darstellbaren "
                          "Zahlenbereich überschreiten.");
}

inline QString SatzStabkraefteAmKnoten(const QString& knotenName)
{
    return QStringLiteral("    Die Stabkräfte am Knoten ") + knotenName
           + QStringLiteral(" können nicht bestimmt werden, da sie den darstellbaren Zahlenbereich überschreiten.");
}

inline QString SatzErgebnisse()
{
    return QStringLiteral("    Die Berechnung wurde abgebrochen, da Ergebnisse den darstellbaren Zahlenbereich "
                          "überschreiten.");
}

// Removes every result of a run that is not a finite number: reactions
// become 0, a member force is dropped with its marks, a member direction is
// dropped. True when something was removed.
inline bool EntferneNichtEndlicheErgebnisse(Modell& m)
{
    bool entfernt = false;
    if (m.node) {
        for (auto& [id, k] : *m.node) {
            for (double* r : {&k.reactionX, &k.reactionZ})
                if (!std::isfinite(*r)) {
                    *r = 0.0;
                    entfernt = true;
                }
        }
    }
    if (m.beams) {
        for (auto& [id, s] : *m.beams) {
            if (s.force && !std::isfinite(*s.force)) {
                s.force.reset();
                s.isNullBeam.reset();
                s.berechnetAnKnoten.reset();
                entfernt = true;
            }
            for (std::optional<double>* w : {&s.angle1, &s.angle2})
                if (*w && !std::isfinite(**w)) {
                    w->reset();
                    entfernt = true;
                }
        }
    }
    return entfernt;
}

} // namespace vantrel

// The drawing of the force plan window: one found force polygon as a chain
// of labelled arrows and member sides with their corner angles, and the
// canvas picture around it (background, overlay, progress line, angle-sum
// caption and the pan and zoom transform).
//
// Everything here draws into a QPainter and reads only its arguments, so it
// can be tested on a recording paint device without any window.
#pragma once

#include "forceplan/Kraefteplan.h"
#include "model/Modell.h"

#include <QPointF>
#include <QString>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;

namespace vantrel {

class OverlayBild;

// One arrow of a found chain and one found polygon, as the search makes them.
using PlanPfeil = Pfeil;
using PlanLoesung = Loesung;

// The three drawing options that the window's controls hold.
struct PlanOptionen {
    QString schriftText = QStringLiteral("12"); // text of the font-size box
    bool proportional = false;                  // labels as lengths of the longest arrow
    bool winkelAnzeigen = true;                 // corner angles
};

// --- texts ------------------------------------------------------------------

// A number with exactly two decimals, "." as decimal mark, no grouping,
// a minus for negative values ("12.50", "-12.50").
QString ZahlZweiStellen(double wert);

// Font size of the labels from the size box's text: 18 for an empty text or
// one that is no number, else its whole value, kept within 1 to 200.
int SchriftgroesseAusText(const QString& text);

// Label of one arrow: its force as a share of the longest-arrow length
// (`faktor` = length / largest force) in proportional mode, else its name
// and its signed force ("F₁ (-12.50)").
QString PfeilBeschriftung(const PlanPfeil& pfeil, bool proportional, double faktor);

// The factor of the proportional labels: the length divided by the largest
// absolute force of the chain (by 1 when all forces are 0).
double ProportionalFaktor(const std::vector<PlanPfeil>& pfeile, double laenge);

// The caption "∑ Innenwinkel: 540.00°".
QString InnenwinkelText(double summe);

// --- geometry ---------------------------------------------------------------

// Where a label along the segment (x1, z1)-(x2, z2) is anchored and by how
// much it is turned (radians): the middle, moved by a third of the pen width
// across the segment, turned by a half turn when the segment points left so
// that the text stays upright.
struct LabelLage {
    QPointF anker;
    double drehung = 0.0;
};
LabelLage BerechneLabelLage(double x1, double z1, double x2, double z2, double stift);

// One corner angle label: its text ("90.0°") and the left end of its baseline.
struct EckBeschriftung {
    QString text;
    QPointF punkt;
};
// The labels of the corners of a closed chain: the angle between the sides
// at each corner folded into 0..180 degrees, for corners that differ from 0
// and 180 by more than the tolerance, written 15 units right of and below
// the corner.
std::vector<EckBeschriftung> BerechneEckWinkel(const std::vector<QPointF>& ecken, double toleranz);

// The box around all start and end points of a chain; an empty chain gives
// the seeds, whose middle is (0, 0).
struct PlanGrenzen {
    double minX = 1e9;
    double maxX = -1e9;
    double minZ = 1e9;
    double maxZ = -1e9;
};
PlanGrenzen BerechneGrenzen(const std::vector<PlanPfeil>& pfeile);

// The view transform of the force plan canvas: the middle of the box lands
// on the canvas middle moved by the pan offset, scaled by the zoom about it.
QTransform PlanTransform(double breite, double hoehe, double offsetX, double offsetY, double zoom,
                         const PlanGrenzen& grenzen);

// The tips of the eight test arrows (0°, 45°, ... 315°, counter-clockwise,
// up positive) from (x, y) with the given length.
std::vector<QPointF> WinkelPfeilSpitzen(double x, double y, double laenge);

// --- drawing ----------------------------------------------------------------

// One load or reaction arrow: shaft, filled head (length 13, half opening
// 0.375 rad) in `farbe`, and a grey label along it.
void ZeichnePlanPfeil(QPainter& g, double x1, double z1, double x2, double z2, const QColor& farbe,
                      const QString& text);

// One member side: a line in its colour with a member triangle near each
// end (tips inward for tension, outward for compression) and a grey label.
void ZeichneStabSeite(QPainter& g, const PlanPfeil& pfeil, const QString& text);

// The corner angle labels, in black.
void ZeichneEckWinkel(QPainter& g, const std::vector<QPointF>& ecken, double toleranz);

// A whole solution: pen width 1.5, labels at the font size of the options,
// arrows and member sides in list order, then the corner angles.
void ZeichnePfeileAusDaten(QPainter& g, const std::vector<PlanPfeil>& pfeile, double toleranz,
                           double laengsterPfeil, const PlanOptionen& optionen);

// A fan of eight labelled test arrows from (x, y) with a blue dot on the
// start and a red dot on each tip.
void ZeichneWinkelPfeileTest(QPainter& g, double x, double y, double laenge);

// What one paint of the force plan canvas shows.
struct PlanBild {
    Farbe hintergrund{245, 245, 235, 255};
    OverlayBild* overlay = nullptr; // the main window's overlay picture
    std::optional<QString> fortschritt; // the progress line while a search runs
    const PlanLoesung* loesung = nullptr; // the solution shown, if any
    double offsetX = 1.0;
    double offsetY = 1.0;
    double zoom = 1.0;
    double maxPfeillaenge = 60.0;
    PlanOptionen optionen;
};

// Paints the whole canvas of size breite x hoehe: background, overlay,
// progress line, the angle-sum caption and the solution under the view
// transform.
void ZeichneKräftePlanBild(QPainter& g, int breite, int hoehe, const PlanBild& bild);

} // namespace vantrel

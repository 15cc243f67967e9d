// Drawing primitives of the truss drawing: colours, arrows, member force
// triangles, support symbols, dimension chains and the dashed rectangle.
//
// Every primitive draws in the coordinates the caller has set on the painter
// (world units with z downward under the view transform, or canvas pixels).
// "The drawing colour" is the pen's colour; fills use it as a plain brush
// without touching the painter's brush.
#pragma once

#include "model/Modell.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace vantrel {

// A colour from red, green, blue and transparency (0 opaque, 255 invisible),
// the way the colour table file and the drawing write colours.
constexpr Farbe FarbeRGBT(int r, int g, int b, int transparenz)
{
    return Farbe{r, g, b, 255 - transparenz};
}

QColor ZuQColor(const Farbe& f);

// The colour stored under `name` in m.ZeichenFarben, or `standard` when the
// table lacks the name (or has not been loaded).
Farbe HoleFarbe(const Modell& m, const QString& name, Farbe standard);

// Red, green and blue each multiplied by (1 - anteil) and truncated toward
// zero; the result is always opaque.
Farbe ZeichneDunklereFarbe(const Farbe& farbe, double anteil);

// Support code 1..8 of a support kind (letter case ignored), -1 for any
// other text: 1..4 fixed support left, right, top, bottom; 5..8 the rollers.
int LagerCode(const QString& support);

// Widths of texts in one font, summed from cached advances of their
// characters (the scene writes thousands of short labels from a few dozen
// characters); texts with characters outside the plain ranges are measured
// as a whole.
class TextBreiten {
public:
    explicit TextBreiten(const QFont& schrift);
    double von(const QString& text);
    double zeilenhoehe() const { return hoehe_; }

private:
    QFontMetricsF fm_;
    double hoehe_;
    std::vector<double> vorschub_; // by character code below 0x2100, -1 = not measured yet
};

// --- painter helpers shared by the scene --------------------------------
void SetzeZeichenfarbe(QPainter& g, const QColor& farbe);
void SetzeStiftbreite(QPainter& g, double breite);
double Stiftbreite(const QPainter& g);
void SetzeSchrift(QPainter& g, int groesse, bool fett);
// Fills the area with the background colour. A see-through colour is laid
// over an opaque fill of the painter's background first, so nothing of the
// previous paint (a panned picture, an old progress line) shows through it.
void FuelleHintergrund(QPainter& g, const QRectF& flaeche, const QColor& hintergrund);

// An arrow from the tail (x1, z1) to the tip (x2, z2) in the current colour
// and pen size: the shaft stops `kopfLaenge` before the tip (both ends moved
// by minus half the pen size), the head is a filled triangle with the full
// opening angle `kopfWinkel` (radians). Changes no setting of the painter.
void ZeichnePfeil(QPainter& g, double x1, double z1, double x2, double z2, double kopfLaenge,
                  double kopfWinkel);

// One filled member force triangle in the current colour: direction
// `winkel` (radians, +π when `umkehren`), base centre at (x, z) plus half the
// pen size plus `abstand` along the direction, height and base `groesse`.
void ZeichneStabDreieck(QPainter& g, double x, double z, double winkel, double groesse, bool umkehren,
                        double abstand);

// The corners of that triangle for the pen size `stift`: tip, then the two
// base corners.
std::array<QPointF, 3> StabDreieckEcken(double x, double z, double winkel, double groesse, bool umkehren,
                                        double abstand, double stift);

// The symbol of the support `lagerCode` (1..8) at the node (x, z) and an
// arrow with its value for each reaction component above 0.01 kN. Leaves the
// caller's transformation in force; sets font size 12, not bold.
void ZeichneLager(QPainter& g, const Modell& m, double x, double z, int lagerCode, double reactionX,
                  double reactionZ, double = 30.0, double = 40.0);

// One tick of a dimension chain: its position and its label.
struct VermassungsMarke {
    double position = 0.0; // x of a horizontal tick, z of a vertical one
    QString text;          // e.g. "1.0 m"
};

struct VermassungsKetten {
    bool vorhanden = false;
    double minX = 0.0, maxX = 0.0, minZ = 0.0, maxZ = 0.0;
    std::vector<VermassungsMarke> horizontal; // in node-table order, merged within 1 unit
    std::vector<VermassungsMarke> vertikal;
};

// The ticks and label texts of both dimension chains of the current nodes.
VermassungsKetten BerechneVermassung(const Modell& m);

// The dimension chains below and left of the structure. `sichtbar`, when
// given, is the visible part in the painter's coordinates; labels wholly
// outside it are measured and placed but not drawn.
void ZeichneVermassung(QPainter& g, const Modell& m, const QRectF* sichtbar = nullptr);

// A grey dashed rectangle around two points, grown by the margins in grid
// cells, with the signed distance in whole grid cells above and beside it.
void ZeichneGestricheltesRechteck(QPainter& g, double x1, double z1, double x2, double z2,
                                  std::int64_t marginCellsX, std::int64_t marginCellsZ);

} // namespace vantrel

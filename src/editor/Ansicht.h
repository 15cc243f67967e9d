// The view of the main canvas: the transform between canvas pixels and world
// units, the node hit test, the wheel zoom and the space bar's centring.
#pragma once

#include "model/Modell.h"

#include <optional>

namespace vantrel {

// A point in world units (z grows downward).
struct Weltpunkt {
    double x = 0.0;
    double z = 0.0;
};

// The zoom the transform divides by: the model's zoom, or 1 when that is not
// a positive finite number (so a pointer never maps to an infinite position).
double WirksamerZoom(const Modell& m);

// Canvas pixels to world units: (pixel - offset) / zoom.
Weltpunkt ZuWelt(const Modell& m, double px, double py);
// World units to canvas pixels: world * zoom + offset.
Weltpunkt ZuPixel(const Modell& m, double wx, double wz);

// Half the side of a node's pick square, in world units.
inline constexpr double FangRadius = 10.0;

// True when the node's centre lies within FangRadius of the world point on
// both axes (inclusive). A comparison with a value that is not a number
// misses.
bool KnotenGetroffen(const Knoten& k, Weltpunkt p);

// The first node in table order whose pick square holds the pointer (canvas
// pixels); `ausser` is passed over. None without a node table.
std::optional<Id> KnotenUnter(const Modell& m, double px, double py, std::optional<Id> ausser = std::nullopt);

// Zooms about the pointer: one step (0.1, or 1.0 with Control held) in for
// a negative deltaY, out for a positive one, kept within MinZoom and
// MaxZoom; the world point under the pointer stays under it. Only the sign
// of deltaY counts. Always consumes the event.
bool MausradZoom(Modell& m, int x, int y, int deltaY, bool steuerung);

// The space bar: zoom 1 and the middle of the nodes' bounding box at the
// middle of a canvas of the given size (the world origin there when there is
// no node). Any other key changes nothing and is not consumed.
bool LeertasteZentrieren(Modell& m, const QString& taste, int breite, int hoehe);

} // namespace vantrel

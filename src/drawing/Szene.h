// The scene renderer: draws the whole truss with its results.
#pragma once

#include "model/Modell.h"

class QPainter;

namespace vantrel {

class OverlayBild;
class TextSpeicher;

// Draws the whole scene of the model. `breite` and `hoehe` are the size of
// the window the canvas belongs to: they bound the background, the grid and
// the overlay picture.
//
// Screen mode: background, overlay picture (`overlay`, built in black at
// transparency 240 when it has not been built yet), grid and axis cross in
// canvas pixels, then the model under the view transform (OffsetX, OffsetY,
// ZoomFactor; a ZoomFactor of exactly 0 is set to 1).
// Export mode: only the model, in world units, into the painter as the
// caller prepared it.
//
// The model passes, in order: members with their marks, triangles and
// labels; for each node its loads and then its circle; the supports with
// their reactions; the names of the supported nodes; the dimension chains.
// Members whose end node is missing or whose length is 0 are skipped; a
// size of 0 paints nothing. Never throws.
//
// `texte`, when given, keeps the laid-out labels between paints (the canvas
// owns one); without it every label is laid out anew.
void ZeichneAllesGrafisch(QPainter& g, Modell& m, int breite, int hoehe, bool exportModus = false,
                          OverlayBild* overlay = nullptr, TextSpeicher* texte = nullptr);

// Loads the colour table file "farben.csv" from the program's folder into
// m.ZeichenFarben, writing it with its defaults when missing.
void LadeZeichenFarben(Modell& m);

} // namespace vantrel

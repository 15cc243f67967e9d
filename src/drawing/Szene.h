// The scene renderer: draws the whole truss with its results.
#pragma once

#include "model/Modell.h"

class QPainter;

namespace vantrel {

// Draws the whole scene of the model into a canvas of the given size.
// Never throws.
void ZeichneAllesGrafisch(QPainter& g, Modell& m, int breite, int hoehe);

// Loads the colour table file "farben.csv" from the program's folder into
// m.ZeichenFarben, writing it with its defaults when missing.
void LadeZeichenFarben(Modell& m);

} // namespace vantrel

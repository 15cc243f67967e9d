// Document files (.vtrl): writer, reader and documents handed over by the desktop.
#pragma once

#include "model/Modell.h"

#include <QString>

namespace vantrel {

// Writes the truss of the model to the file at `pfad`; reports through m.ui().
void DateiExportieren(Modell& m, const QString& pfad);
// Reads the document at `pfad` into the model (all or nothing); reports through m.ui().
void DateiImportieren(Modell& m, const QString& pfad);
// A document handed over by the desktop (file argument or file-open event).
void DokumentGeoeffnet(Modell& m, const QString& pfad);

} // namespace vantrel

#include "document/Dokumentdatei.h"

namespace vantrel {

void DateiExportieren(Modell&, const QString&) {}
void DateiImportieren(Modell&, const QString&) {}
void DokumentGeoeffnet(Modell&, const QString&) {}

} // namespace vantrel

#include "ui/Berichtsanzeige.h"

namespace vantrel {

Berichtsanzeige::Berichtsanzeige(Modell& m, QWidget* parent)
    : QTextBrowser(parent)
    , m_(m)
{
}

Berichtsanzeige::~Berichtsanzeige() = default;

void Berichtsanzeige::BerichtUebergeben()
{
    m_.inputText = m_.Ausgabestring;
    setPlainText(m_.inputText);
}

} // namespace vantrel

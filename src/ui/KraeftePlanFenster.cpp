#include "ui/KraeftePlan.h"
#include "ui/VantrelFenster.h"

#include <QPointer>

namespace vantrel {

namespace {

QPointer<KraeftePlanFenster> g_plan;

} // namespace

KraeftePlanFenster* OffenerKräftePlan()
{
    if (!g_plan || g_plan->Geschlossen())
        return nullptr;
    return g_plan.data();
}

KraeftePlanFenster& KräftePlan(VantrelFenster& haupt)
{
    // A closed window is discarded: the next call builds a new one.
    if (KraeftePlanFenster* offen = OffenerKräftePlan())
        return *offen;
    g_plan = new KraeftePlanFenster(haupt, &haupt);
    return *g_plan;
}

KraeftePlanFenster& KräftePlan()
{
    return KräftePlan(Vantrel());
}

// Opens the force plan for the node and waits until it is closed.
void VantrelFenster::ZeigeKräftePlan(Id knotenId)
{
    sicher([&] {
        QPointer<KraeftePlanFenster> fenster = &KräftePlan(*this);
        if (fenster->isVisible()) {
            fenster->raise();
            fenster->activateWindow();
            return;
        }
        fenster->selectedID = knotenId;
        fenster->Canvas1()->update();
        fenster->exec();
    });
}

} // namespace vantrel

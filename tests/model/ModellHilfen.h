// Small trusses built in code for the model tests.
#pragma once

#include "FakeOberflaeche.h"
#include "model/Modell.h"
#include "model/Protokollkategorien.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <vector>

namespace vantrel::test {

// A model wired to a scripted window, with helpers that place elements
// directly in the tables and normalise them with the rebuild.
class ModellTest : public ::testing::Test {
protected:
    FakeOberflaeche ui;
    Modell m{&ui};

    Id knoten(Id id, double x, double z, const QString& support = QString())
    {
        if (!m.node)
            m.node.emplace();
        Knoten k;
        k.x = x;
        k.z = z;
        k.support = support;
        m.node->insert(id, k);
        m.AktualisierenAlleElemente();
        return id;
    }

    Id stab(Id id, Id a, Id b)
    {
        if (!m.beams)
            m.beams.emplace();
        Stab s;
        s.node1 = a;
        s.node2 = b;
        m.beams->insert(id, s);
        m.AktualisierenAlleElemente();
        return id;
    }

    void last(Id knotenId, Id kraftId, double magnitude = 10.0, double angle = 90.0)
    {
        Kraft f;
        f.id = kraftId;
        f.magnitude = magnitude;
        f.angle = angle;
        m.node->at(knotenId).forces.push_back(f);
        m.AktualisierenAlleElemente();
    }

    std::vector<Id> knotenIds() const
    {
        std::vector<Id> ids;
        if (m.node)
            for (const auto& [id, k] : *m.node)
                ids.push_back(id);
        return ids;
    }

    std::vector<Id> stabIds() const
    {
        std::vector<Id> ids;
        if (m.beams)
            for (const auto& [id, s] : *m.beams)
                ids.push_back(id);
        return ids;
    }

    // Clears the counters of the fake so a test sees only what its own
    // operation did.
    void zaehlerZuruecksetzen()
    {
        ui.canvasRefreshes = 0;
        ui.listRefreshes = 0;
        ui.meldungen.clear();
        ui.fragen.clear();
    }
};

// Collects the model's debug lines written while it lives; their category is
// switched on for that time.
class DebugMitschnitt {
public:
    DebugMitschnitt()
    {
        kategorie().setEnabled(QtDebugMsg, true);
        vorher_ = qInstallMessageHandler(&DebugMitschnitt::merke);
        zeilen().clear();
    }
    ~DebugMitschnitt()
    {
        qInstallMessageHandler(vorher_);
        kategorie().setEnabled(QtDebugMsg, false);
    }
    static std::vector<QString>& zeilen()
    {
        static std::vector<QString> z;
        return z;
    }

private:
    static QLoggingCategory& kategorie() { return const_cast<QLoggingCategory&>(lcModell()); }
    static void merke(QtMsgType, const QMessageLogContext&, const QString& text) { zeilen().push_back(text); }
    QtMessageHandler vorher_ = nullptr;
};

} // namespace vantrel::test

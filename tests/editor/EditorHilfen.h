// A model on a scripted window and a scripted menu for the canvas editor
// tests, with helpers that place nodes and members directly in the tables.
#pragma once

#include "FakeOberflaeche.h"
#include "editor/Gesten.h"
#include "editor/Kontextmenue.h"
#include "model/Modell.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vantrel::test {

// A window stand-in that can be told to fail at a chosen call.
class WerfendeOberflaeche : public FakeOberflaeche {
public:
    bool listeWirft = false;
    bool zeichnenWirft = false;
    void AktualisiereKomponentenListe() override
    {
        FakeOberflaeche::AktualisiereKomponentenListe();
        if (listeWirft)
            throw std::runtime_error("Liste kaputt");
    }
    void CanvasNeuZeichnen() override
    {
        FakeOberflaeche::CanvasNeuZeichnen();
        if (zeichnenWirft)
            throw std::runtime_error("Zeichnen kaputt");
    }
};

// Chooses the entry at a caption path in every menu shown (dismisses it when
// the path is empty) and records the windows opened.
class SkriptFenster : public Editorfenster {
public:
    QStringList pfad;
    std::vector<MenueEintrag> gezeigt;
    std::vector<std::pair<int, int>> orte;
    std::vector<QString> fenster;       // windows opened, in order
    Id kraeftePlanKnoten = -2;
    std::function<void()> beimFenster;  // runs inside every window

    const MenueEintrag* ZeigeKontextmenue(const MenueEintrag& wurzel, int x, int y) override
    {
        gezeigt.push_back(wurzel);
        orte.emplace_back(x, y);
        const MenueEintrag* e = &wurzel;
        for (const QString& text : pfad) {
            e = e->finde(text);
            if (!e)
                return nullptr;
        }
        return pfad.isEmpty() ? nullptr : e;
    }
    void ZeigeNeueKraftFenster() override { oeffne(QStringLiteral("NeueKraft")); }
    void ZeigeKnotenBearbeitenFenster() override { oeffne(QStringLiteral("KnotenBearbeiten")); }
    void ZeigeKräftePlan(Id knoten) override
    {
        kraeftePlanKnoten = knoten;
        oeffne(QStringLiteral("KräftePlan"));
    }

private:
    void oeffne(const QString& name)
    {
        fenster.push_back(name);
        if (beimFenster)
            beimFenster();
    }
};

class EditorTest : public ::testing::Test {
protected:
    WerfendeOberflaeche ui;
    Modell m{&ui};
    SkriptFenster fenster;
    Leinwandeditor editor{m, &fenster};

    // A node straight into the table (no rebuild, no undo record).
    Id knoten(Id id, double x, double z, const QString& support = QString())
    {
        if (!m.node)
            m.node.emplace();
        Knoten k;
        k.x = x;
        k.z = z;
        k.support = support;
        m.node->insert(id, k);
        return id;
    }

    // A member straight into the table, with the connections of its ends.
    Id stab(Id id, Id a, Id b)
    {
        if (!m.beams)
            m.beams.emplace();
        Stab s;
        s.node1 = a;
        s.node2 = b;
        m.beams->insert(id, s);
        if (m.node) {
            if (Knoten* k = m.node->find(a))
                k->connections.push_back(id);
            if (Knoten* k = m.node->find(b))
                k->connections.push_back(id);
        }
        return id;
    }

    Kraft& last(Id knotenId, std::optional<Id> kraftId, double magnitude, const QString& name = QString())
    {
        Kraft f;
        f.id = kraftId;
        f.magnitude = magnitude;
        f.angle = 90.0;
        f.name = name;
        auto& forces = m.node->at(knotenId).forces;
        forces.push_back(f);
        return forces.back();
    }

    // Members as (node1, node2) pairs in table order.
    std::vector<std::pair<Id, Id>> staebe() const
    {
        std::vector<std::pair<Id, Id>> v;
        if (m.beams)
            for (const auto& [id, s] : *m.beams)
                v.emplace_back(s.node1, s.node2);
        return v;
    }

    // The canvas pixel of a world point under the current view.
    int px(double wx) const { return static_cast<int>(std::lround(wx * m.ZoomFactor + m.OffsetX)); }
    int py(double wz) const { return static_cast<int>(std::lround(wz * m.ZoomFactor + m.OffsetY)); }
};

} // namespace vantrel::test

// A copy of what a canvas gesture or a menu action may change, to put the
// model back when an error stops it half way.
#pragma once

#include "model/Modell.h"

#include <functional>
#include <optional>
#include <utility>

namespace vantrel {

class Modellsicherung {
public:
    enum class Umfang {
        Ansicht, // zoom, offsets, gesture flags, pointer positions and selection
        Knoten,  // the above and the record of the selected node
        Modell,  // the above, both tables, the id counters and the undo lists
    };

    Modellsicherung(const Modell& m, Umfang umfang);

    // Puts the saved state back.
    void stelleWiederHer(Modell& m) const;

private:
    Umfang umfang_;
    double zoom_, offsetX_, offsetY_, lastX_, lastY_, cursorX_, cursorY_;
    bool panning_, dragging_;
    Id selected_;
    std::optional<std::pair<Id, vantrel::Knoten>> knoten_;
    std::optional<KnotenTabelle> node_;
    std::optional<StabTabelle> beams_;
    Id nextNode_ = 0, nextBeam_ = 0, kraftNummer_ = 0;
    std::vector<UndoEintrag> undo_, redo_;
};

// Runs `schritt`; when it throws, puts the saved state back (and refills
// the component list after a change of the tables) and throws on.
void MitSicherung(Modell& m, Modellsicherung::Umfang umfang, const std::function<void()>& schritt);

// Runs `schritt`. An exception is shown as "Fehler: " and its message, the
// saved state is put back and false returned; no exception leaves.
bool Geschuetzt(Modell& m, Modellsicherung::Umfang umfang, const std::function<void()>& schritt);

} // namespace vantrel

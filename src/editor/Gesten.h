// The mouse, wheel and key gestures of the main canvas: select a node, join
// two nodes by a member, pan, drag a node over the grid, turn a support with
// Alt, chain members by moving with Alt held, zoom with the wheel, centre
// with the space bar, and the node context menu on a contextual press.
//
// Each handler is the boundary of its event: no exception leaves it; an
// error is shown as "Fehler: " and its message and the model is put back as
// it was before the event.
#pragma once

#include "editor/Kontextmenue.h"
#include "model/Modell.h"

namespace vantrel {

// The modifier keys held at the moment of an event.
struct Tasten {
    bool shift = false;
    bool steuerung = false; // Control
    bool alt = false;
};

class Leinwandeditor {
public:
    // `fenster` shows the context menu and the windows it opens; it may be
    // null (then no menu is shown).
    Leinwandeditor(Modell& m, Editorfenster* fenster);

    void setzeFenster(Editorfenster* fenster) { fenster_ = fenster; }

    // A press at canvas pixel (x, y); `kontext` for a contextual press (the
    // right button). True claims the press: only a claimed press is followed
    // by drag and release.
    bool Canvas1_MouseDown(int x, int y, bool kontext);
    // A pointer move while the claimed press's button is down.
    void Canvas1_MouseDrag(int x, int y, Tasten tasten);
    // The release of a claimed press.
    void Canvas1_MouseUp(int x, int y);
    // A pointer move without a pressed button.
    void Canvas1_MouseMove(int x, int y, Tasten tasten);
    // A wheel turn; deltaY negative turns towards zooming in. Consumed.
    bool Canvas1_MouseWheel(int x, int y, int deltaX, int deltaY, Tasten tasten);
    // A typed character on a canvas of the given size; true when consumed.
    bool Canvas1_KeyDown(const QString& taste, int breite, int hoehe);

    // Builds the selected node's context menu, shows it at canvas pixel
    // (x, y) and carries out the chosen entry.
    void KontextmenüAnzeigen(int x, int y);

private:
    bool druecken(int x, int y, bool kontext);
    void ziehen(int x, int y, Tasten tasten);
    void loslassen();
    void bewegen(int x, int y, Tasten tasten);
    // Selects node n when none is selected; otherwise joins the selected node
    // to n by a member (unless they are joined already) and clears the
    // selection. Repaints.
    void wähleOderVerbinde(Id n);

    Modell& m_;
    Editorfenster* fenster_;
};

// The direction word of a support turned towards the pointer: dx, dz from
// the node to the snapped pointer position (z downward).
QString LagerRichtung(double dx, double dz);
// `support` turned to the direction word: "festlager_" or "loslager_" and
// the word; unchanged when it is neither kind.
QString GedrehtesLager(const QString& support, const QString& richtung);

} // namespace vantrel

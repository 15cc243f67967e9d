// The component list `Komponenten` beside the report: one row per node,
// member and load with its numbered caption, its editable name and a delete
// cell.
#pragma once

#include "model/Modell.h"

#include <QTableWidget>

#include <functional>

class QPainter;

namespace vantrel {

class Komponentenliste : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int Zeilenhoehe = 24;
    // Longest name that can be typed.
    static constexpr int MaxNamenslaenge = 10;
    // Cell tag of the delete cells.
    static const QString IconLoeschen;

    explicit Komponentenliste(Modell& m, QWidget* parent = nullptr);

    // Columns and headers when the window opens.
    void Komponenten_Opening();
    // All rows anew from the node and member tables; keeps the selected row
    // and the scroll position.
    void AktualisiereKomponentenListe();

    // A press on a cell: the name cell opens for typing, the delete cell
    // deletes the row's element after asking; a press on a node row selects
    // that node on the canvas. True when the press was handled here.
    bool Komponenten_CellPressed(int row, int column);
    // The name cell was changed: cleaned, written back and stored as the
    // element's name.
    void Komponenten_CellTextChanged(int row, int column);
    // A key typed while a name is edited, as its character text; true keeps
    // the key out of the name. A name character passes while the name, with
    // the key in place of its selected characters, holds at most
    // MaxNamenslaenge characters.
    bool Komponenten_CellKeyDown(int row, int column, const QString& key);
    // Pastes text into the open name of a row like typing it: characters
    // outside the name characters are dropped, and the rest is cut so the
    // name, the selection replaced, holds at most MaxNamenslaenge
    // characters. Beeps when anything was dropped or cut.
    void FuegeInNamenEin(int row, const QString& text);
    // Painting of one cell in a painter whose origin is the cell's top-left
    // corner. The background painter never hides the selection (false); the
    // text painter answers true where it drew the delete icon.
    bool Komponenten_PaintCellBackground(QPainter& g, int row, int column, int w, int h) const;
    bool Komponenten_PaintCellText(QPainter& g, int row, int column, int w, int h) const;

    // The row's tag ("Node|id", "Beam|id", "Force|node|position").
    QString RowTag(int row) const;
    QString CellTag(int row, int column) const;
    // The text of a cell, the running edit included.
    QString CellText(int row, int column) const;
    // Characters selected in the running edit of a cell (0 when it is not
    // being edited).
    int SelectedLength(int row, int column) const;
    // Opens the name cell of a row for typing.
    void EditCell(int row, int column);

    // Runs an event handler; an error is shown as "Fehler: " and its message.
    void Sicher(const std::function<void()>& handler);

    // System beeps given so far.
    int Piepser() const { return piepser_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    // What of `eingefuegt` goes into a name of which `bleibt` characters stay:
    // its name characters, cut to the room left below MaxNamenslaenge.
    static QString Einfuegbar(const QString& eingefuegt, qsizetype bleibt);

private:
    friend class Namensfeld;
    void Piep();
    void SpaltenEinrichten(const QString& ersteUeberschrift);
    void WaehleKnotenAufLeinwand(int row);

    Modell& m_;
    int piepser_ = 0;
};

} // namespace vantrel

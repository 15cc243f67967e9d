/*
 * Runs the component list, a three-column table of captions, editable names and delete icons with
 * one row per node, beam and force. Each row's caption cell stores a tag ("Node|id", "Beam|id" or
 * "Force|node|position") in its user data. Presses, keys and renames find their model object by
 * splitting that tag at "|". KomponentenDelegate paints cells through the list's two paint
 * routines and sends keys typed into a name to Komponenten_CellKeyDown. Namensfeld cleans text
 * that reaches a name past that filter, and Komponenten_CellTextChanged writes the stored name
 * back into the model. Handlers run inside Sicher, which turns escaping errors into a message.
 */
#include "ui/Komponentenliste.h"

#include "drawing/Zeichenprimitive.h"
#include "ui/DialogEingaben.h"
#include "ui/Sicher.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QFontMetrics>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>

namespace vantrel {

// Marks the column-2 items; Komponenten_PaintCellText draws the delete icon only in cells carrying
// this tag, compared without regard to case.
const QString Komponentenliste::IconLoeschen = QStringLiteral("IconLöschen");

namespace {

// The only characters a typed name may take: ASCII letters, digits and underscore.
const QString kNamensZeichen = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");

// The key texts of Return, Tab, backspace and delete as the control characters 13, 9, 8 and 127,
// compared against what TasteAlsText returns.
const QChar kReturn(13);
const QChar kTab(9);
const QChar kRueckschritt(8);
const QChar kEntfernen(127);

// Field i (from 0) of a row tag as a whole number, truncated toward zero.
std::optional<Id> Feld(const QStringList& felder, int i)
{
    // A missing field gives nothing, as does text that is not a finite number or lies beyond
    // ±9e15. "3.7" reads as 3, "-2.9" as -2.
    if (i >= felder.size())
        return std::nullopt;
    bool ok = false;
    const double wert = felder[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(wert) || std::fabs(wert) > 9.0e15)
        return std::nullopt;
    return static_cast<Id>(std::trunc(wert));
}

bool beginntMit(const QString& tag, const char* vorsatz)
{
    // Prefixes match regardless of case, so "node|3" also counts as a node tag.
    return tag.startsWith(QLatin1String(vorsatz), Qt::CaseInsensitive);
}

// A key as the character text the name filter works on: the keys without a
// text of their own get the codes of Return, Tab, backspace, delete, the
// four arrows and escape.
QString TasteAlsText(const QKeyEvent* e)
{
    // Each key without a text of its own gets one character; filter comparisons below rely on
    // these exact codes.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(kReturn);
    case Qt::Key_Tab:
        return QString(kTab);
    case Qt::Key_Backspace:
        return QString(kRueckschritt);
    case Qt::Key_Delete:
        return QString(kEntfernen);
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Escape:
        return QString(QChar(27));
    default:
        // Other keys give the text they type, which is empty for keys such as Home or F1.
        return e->text();
    }
}

// The keys the name filter judges whatever modifier is held.
bool IstFilterTaste(int key)
{
    // These keys reach the filter even with Control held, so Control+Return still moves on to the
    // next name instead of going to the field.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

// The open name of a row. Keys go through the list's key filter first (see
// KomponentenDelegate::eventFilter). Text that reaches the field another way
// (its own menu, a middle click, a drop) is cleaned and cut here like pasted
// text (mending the text costs the field its undo steps); a text the field
// already held in this edit (undo, redo) is let stand.
class Namensfeld : public QLineEdit {
public:
    // Both signals are connected. textChanged fires for every change, including setText, while
    // textEdited fires only for the user's own edits. So Merke sees every text and Pruefe judges
    // only edits.
    Namensfeld(Komponentenliste* liste, QWidget* parent)
        : QLineEdit(parent)
        , liste_(liste)
    {
        // The field's text is read, not the signal's: a change made while
        // an edit is reported is followed by the edit's own late signal.
        connect(this, &QLineEdit::textChanged, this, [this] { Merke(); });
        connect(this, &QLineEdit::textEdited, this, [this] { Pruefe(); });
    }

private:
    // Keeps the current text and the one before it, adding each replaced text to gewesen_. A
    // repeated signal for the same text changes nothing.
    void Merke()
    {
        const QString text = this->text();
        if (text == jetzt_)
            return;
        gewesen_.insert(jetzt_);
        vorher_ = jetzt_;
        jetzt_ = text;
    }

    void Pruefe()
    {
        const QString neu = text();
        // A text held earlier in this edit, as an undo or redo produces, is accepted unchanged.
        if (gewesen_.contains(neu))
            return;
        // The text before this edit, whichever of the two signals came first.
        const QString alt = jetzt_ == neu ? vorher_ : jetzt_;
        // The edit replaced alt's middle by neu's middle. An insert leaves
        // the cursor behind the inserted text: what follows it is alt's end.
        qsizetype hinten = neu.size() - cursorPosition();
        // Example: alt "ab", the user pastes "x!y" between the letters, giving neu "ax!yb" with
        // the cursor at 4. hinten is then 1, and alt ends with "b", so the kept tail is trusted.
        if (hinten < 0 || hinten > alt.size() || !alt.endsWith(neu.right(hinten)))
            hinten = -1;
        // The common start is sought only in the part of alt before its kept end, so front and
        // back matches cannot claim the same characters of alt.
        const qsizetype grenze = hinten < 0 ? alt.size() : alt.size() - hinten;
        // In the example grenze is 1 and "a" matches, so vorn becomes 1 and the middle is
        // neu.mid(1, 3) = "x!y".
        qsizetype vorn = 0;
        while (vorn < grenze && vorn < neu.size() && alt[vorn] == neu[vorn])
            ++vorn;
        if (hinten < 0) {
            hinten = 0;
            while (hinten < alt.size() - vorn && hinten < neu.size() - vorn
                   && alt[alt.size() - 1 - hinten] == neu[neu.size() - 1 - hinten])
                ++hinten;
        }
        // Keeps the front and back matches from overlapping in neu, which can happen when
        // characters repeat around the edit.
        vorn = std::min(vorn, neu.size() - hinten);
        const QString eingefuegt = neu.mid(vorn, neu.size() - vorn - hinten);
        // Cleans the middle, then cuts it to the room left beside the vorn + hinten kept
        // characters. "x!y" becomes "xy" when there is room.
        const QString passt = Komponentenliste::Einfuegbar(eingefuegt, vorn + hinten);
        // A middle that needs no mending leaves the field and its undo steps untouched.
        if (passt == eingefuegt)
            return;
        // setText fires textChanged again, so Merke records the mended text. In the example the
        // field holds "axyb" with the cursor at 3.
        setText(neu.left(vorn) + passt + neu.right(hinten));
        setCursorPosition(static_cast<int>(vorn + passt.size()));
        // neu entered gewesen_ when setText replaced it. Dropping it means the field returning to
        // that text later is cleaned again rather than let stand.
        gewesen_.remove(neu);
        // A beep tells the user that something was removed or cut.
        liste_->Piep();
    }

    Komponentenliste* liste_;
    QString jetzt_;
    QString vorher_;
    // Every text the field held in this edit.
    QSet<QString> gewesen_;
};

// Paints the cells through the list's painters and hands every key typed into
// a name to the list's key filter.
class KomponentenDelegate : public QStyledItemDelegate {
public:
    explicit KomponentenDelegate(Komponentenliste* liste)
        : QStyledItemDelegate(liste)
        , liste_(liste)
    {
    }

    // The open editor is matched by the row and column stored on it at creation. Any other cell
    // gets nullptr.
    QLineEdit* offenerEditor(int row, int column) const
    {
        if (editor_ && editor_->property("zeile").toInt() == row && editor_->property("spalte").toInt() == column)
            return editor_;
        return nullptr;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new Namensfeld(liste_, parent);
        editor->setFrame(false);
        editor->setTextMargins(1, 0, 1, 0);
        editor->setProperty("zeile", index.row());
        editor->setProperty("spalte", index.column());
        // editor_ is mutable because createEditor is const. As a QPointer it reads null for a
        // field deleted elsewhere.
        editor_ = editor;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // Forgotten before the base class deletes the field.
        if (editor == editor_)
            editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const int row = index.row();
        const int column = index.column();

        // Painting has three layers. First the list's background in cell coordinates, then the
        // style's item drawing with its text held back, which leaves only the selection marking.
        // Last comes the list's own cell content or, when it drew nothing, the held-back text
        // through the style.
        p->save();
        p->translate(r.topLeft());
        p->setClipRect(QRect(0, 0, r.width(), r.height()));
        liste_->Komponenten_PaintCellBackground(*p, row, column, r.width(), r.height());
        p->restore();

        // The list's own drawing: the selection marking and the texts.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Without the focus state the style draws no focus rectangle in the cell.
        opt.state &= ~QStyle::State_HasFocus;
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* w = option.widget;
        QStyle* stil = w ? w->style() : QApplication::style();
        stil->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);

        p->save();
        p->translate(r.topLeft());
        p->setClipRect(QRect(0, 0, r.width(), r.height()));
        const bool gezeichnet = liste_->Komponenten_PaintCellText(*p, row, column, r.width(), r.height());
        p->restore();
        // Komponenten_PaintCellText returns true only for a delete-icon cell; every other
        // non-empty cell falls back to the style's text.
        if (!gezeichnet && !text.isEmpty()) {
            opt.text = text;
            // A name stands inside its box.
            if (column == 1)
                opt.rect.adjust(4, 0, -4, 0);
            stil->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The open name fills its box.
        editor->setGeometry(option.rect.adjusted(3, 3, -3, -3));
    }

protected:
    // The view installs the delegate as the event filter of each editor it opens, so every key in
    // an open name arrives here before the field sees it.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        auto* editor = qobject_cast<QLineEdit*>(objekt);
        if (editor && ereignis->type() == QEvent::KeyPress) {
            const auto* druck = static_cast<QKeyEvent*>(ereignis);
            const int row = editor->property("zeile").toInt();
            const int column = editor->property("spalte").toInt();
            // Returning true keeps the field's own paste from also inserting the unchecked
            // clipboard text.
            if (column == 1 && druck->matches(QKeySequence::Paste)) {
                // Pasted text is judged like typed text.
                liste_->Sicher([&] { liste_->FuegeInNamenEin(row, QApplication::clipboard()->text()); });
                return true;
            }
            // Select all, copy, cut, undo and redo are the field's own.
            if (IstKurzbefehl(*druck) && !IstFilterTaste(druck->key()))
                return QStyledItemDelegate::eventFilter(objekt, ereignis);
            const QString taste = TasteAlsText(druck);
            if (!taste.isEmpty()) {
                // The name is committed, and itemChanged stores it in the model, before
                // Komponenten_CellKeyDown opens the next row's name.
                if (column == 1 && (taste == QString(kReturn) || taste == QString(kTab))) {
                    // The name is stored before the next row's name opens.
                    emit commitData(editor);
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                }
                bool verbraucht = false;
                // A key the filter does not consume, or one without any text, falls through to the
                // field's default handling.
                liste_->Sicher([&] { verbraucht = liste_->Komponenten_CellKeyDown(row, column, taste); });
                if (verbraucht)
                    return true;
            }
        }
        return QStyledItemDelegate::eventFilter(objekt, ereignis);
    }

private:
    Komponentenliste* liste_;
    mutable QPointer<QLineEdit> editor_;
};

// ---------------------------------------------------------------------------

Komponentenliste::Komponentenliste(Modell& m, QWidget* parent)
    : QTableWidget(0, 1, parent)
    , m_(m)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the platform's edit key opens a name by itself; clicks open names through
    // Komponenten_CellPressed.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setDragEnabled(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new KomponentenDelegate(this));
    // Every item change, including a name the delegate commits, runs the rename handler. The code
    // that fills the cells blocks signals to avoid this.
    connect(this, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { Sicher([&] { Komponenten_CellTextChanged(item->row(), item->column()); }); });
}

void Komponentenliste::SpaltenEinrichten(const QString& ersteUeberschrift)
{
    // The caption column is fixed at 100 and the icon column at 30, while the name column
    // stretches into what remains.
    setColumnCount(3);
    setHorizontalHeaderLabels({ersteUeberschrift, QStringLiteral("Name"), QStringLiteral(" ")});
    horizontalHeader()->setVisible(true);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    setColumnWidth(0, 100);
    setColumnWidth(2, 30);
}

void Komponentenliste::Komponenten_Opening()
{
    // Signals are blocked so that clearing the rows triggers no renames. The caption header reads
    // "ID" here and "Element" once the list is filled.
    QSignalBlocker sperre(this);
    setRowCount(0);
    SpaltenEinrichten(QStringLiteral("ID"));
    verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
    verticalHeader()->setMinimumSectionSize(1);
}

void Komponentenliste::AktualisiereKomponentenListe()
{
    // Filling the cells is no rename.
    QSignalBlocker sperre(this);
    SpaltenEinrichten(QStringLiteral("Element"));

    // The selected row number and scroll position are saved before setRowCount(0) drops them. They
    // are restored by row number, so the same line index is selected again even if the rows
    // shifted.
    const QModelIndexList auswahl = selectionModel()->selectedRows();
    const int ausgewaehlt = auswahl.isEmpty() ? -1 : auswahl.front().row();
    const int scroll = verticalScrollBar()->value();

    setRowCount(0);
    std::size_t anzahl = 0;
    // The row count is computed in advance: one row per node, per force and per beam. setRowCount
    // then runs once and each zeile call fills row r in order.
    if (m_.node)
        for (const auto& [id, k] : *m_.node)
            anzahl += 1 + k.forces.size();
    if (m_.beams)
        anzahl += m_.beams->size();
    setRowCount(static_cast<int>(anzahl));

    int r = 0;
    auto zeile = [&](const QString& beschriftung, const QString& name, const QString& tag) {
        auto* element = new QTableWidgetItem(beschriftung);
        element->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        element->setData(Qt::UserRole, tag);
        setItem(r, 0, element);
        auto* namensfeld = new QTableWidgetItem(name);
        namensfeld->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        setItem(r, 1, namensfeld);
        auto* loeschen = new QTableWidgetItem(QString());
        loeschen->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        loeschen->setData(Qt::UserRole, IconLoeschen);
        setItem(r, 2, loeschen);
        ++r;
    };

    const QString knoten = QStringLiteral("Knoten ");
    // The order is all nodes, all beams, then the forces grouped by node. Node captions use Roman
    // numerals of id + 1, beams plain id + 1.
    if (m_.node)
        for (const auto& [id, k] : *m_.node)
            zeile(knoten + m_.ZuRömischerZahl(id + 1), k.name.value_or(QString()),
                  QStringLiteral("Node|") + QString::number(id));
    if (m_.beams)
        for (const auto& [id, s] : *m_.beams)
            zeile(QStringLiteral("Stab ") + QString::number(id + 1), s.name.value_or(QString()),
                  QStringLiteral("Beam|") + QString::number(id));
    if (m_.node)
        for (const auto& [id, k] : *m_.node) {
            const QString amKnoten = QStringLiteral(" @ Knoten ") + m_.ZuRömischerZahl(id + 1);
            for (std::size_t p = 0; p < k.forces.size(); ++p) {
                const Kraft& f = k.forces[p];
                // A force without an id is numbered by its place in the node's list. The tag
                // always holds the place, which delete and rename use.
                const Id n = f.id.value_or(static_cast<Id>(p));
                zeile(QStringLiteral("Kraft ") + QString::number(n + 1) + amKnoten, f.name,
                      QStringLiteral("Force|") + QString::number(id) + QLatin1Char('|') + QString::number(p));
            }
        }

    // The caption column keeps its width unless a caption ("Kraft 12 @
    // Knoten XXVIII") needs more: then it widens so no caption is cut off.
    // Widths are summed per character from a small table (the captions use
    // few characters), so a long list costs no text layout per row; a few
    // pixels of slack cover what kerning would take away or add.
    int breiteste = 0;
    const QFontMetrics schrift(font());
    // Cached widths for code units below 128, with -1 meaning not yet measured. Other characters
    // are measured at every occurrence.
    std::array<int, 128> zeichenbreite{};
    zeichenbreite.fill(-1);
    for (int z = 0; z < r; ++z) {
        const QTableWidgetItem* e = item(z, 0);
        if (!e)
            continue;
        int breite = 0;
        for (const QChar c : e->text()) {
            const ushort u = c.unicode();
            if (u < zeichenbreite.size()) {
                if (zeichenbreite[u] < 0)
                    zeichenbreite[u] = schrift.horizontalAdvance(c);
                breite += zeichenbreite[u];
            } else {
                breite += schrift.horizontalAdvance(c);
            }
        }
        breiteste = std::max(breiteste, breite);
    }
    if (breiteste > 0) {
        // Example: with a focus-frame margin of 2, rand is 3, and captions up to 150 px wide give
        // 150 + 6 + 4 = 160. That replaces the default 100; anything needing 100 or less keeps
        // 100.
        const int rand = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        const int noetig = breiteste + 2 * rand + 4;
        setColumnWidth(0, noetig > 100 ? noetig : 100);
    }

    // A saved selection beyond the new last row is dropped.
    if (ausgewaehlt >= 0 && ausgewaehlt < rowCount())
        selectRow(ausgewaehlt);
    else
        clearSelection();
    // updateGeometries runs first, so the scroll bar has its new range before the old value is set
    // again. The value is clamped when the list became shorter.
    updateGeometries();
    verticalScrollBar()->setValue(scroll);
}

// ---------------------------------------------------------------------------
// Presses and keys

void Komponentenliste::WaehleKnotenAufLeinwand(int row)
{
    // Only node rows select on the canvas; beam and force rows leave the selection as it is.
    const QString tag = RowTag(row);
    if (!beginntMit(tag, "Node|"))
        return;
    const std::optional<Id> id = Feld(tag.split(QLatin1Char('|')), 1);
    // A tag whose node no longer exists selects nothing and skips the redraw.
    if (!id || !m_.node || !m_.node->contains(*id))
        return;
    m_.selectedNodeID = *id;
    m_.ui().CanvasNeuZeichnen();
}

bool Komponentenliste::Komponenten_CellPressed(int row, int column)
{
    // A press in the name column selects a node row's node, then opens the name for editing.
    if (column == 1) {
        WaehleKnotenAufLeinwand(row);
        EditCell(row, 1);
        return true;
    }
    // A tag whose fields do not read as numbers deletes nothing but still consumes the press.
    if (column == 2) {
        const QString tag = RowTag(row);
        const QStringList felder = tag.split(QLatin1Char('|'));
        if (beginntMit(tag, "Node|")) {
            if (const auto id = Feld(felder, 1))
                m_.LöschenKnoten(*id);
        } else if (beginntMit(tag, "Beam|")) {
            if (const auto id = Feld(felder, 1))
                m_.LöscheStab(*id);
        } else if (beginntMit(tag, "Force|")) {
            const auto knoten = Feld(felder, 1);
            const auto position = Feld(felder, 2);
            // A force is deleted only when both its node id and its place read as numbers.
            if (knoten && position)
                m_.LöscheKraft(*knoten, *position);
        }
        // The list may have been rebuilt: nothing of it is read after the delete.
        return true;
    }
    // A press in the caption column selects a node row's node, and returning false leaves the
    // press otherwise unhandled.
    WaehleKnotenAufLeinwand(row);
    return false;
}

bool Komponentenliste::Komponenten_CellKeyDown(int row, int column, const QString& key)
{
    if (column != 1)
        return false;
    // Return and Tab move to the next row's name, and from the last row round to the first.
    if (key == QString(kReturn) || key == QString(kTab)) {
        EditCell(row >= rowCount() - 1 ? 0 : row + 1, 1);
        return true;
    }
    // Backspace and delete shorten the name, and the arrows (codes 28 to 31) move the cursor; all
    // of them pass untouched.
    if (key == QString(kRueckschritt) || key == QString(kEntfernen))
        return false;
    if (!key.isEmpty()) {
        const ushort code = key.at(0).unicode();
        if (code >= 28 && code <= 31)
            return false;
    }
    // Anything longer than one character, or outside kNamensZeichen, beeps and is swallowed. That
    // includes Escape (27), so Escape does not leave an open name.
    if (key.size() != 1 || !kNamensZeichen.contains(key.at(0))) {
        Piep();
        return true;
    }
    // The key takes the place of the selected characters.
    if (CellText(row, 1).size() - SelectedLength(row, 1) < MaxNamenslaenge)
        return false;
    // Reached when the name, with its selection taken out, already has MaxNamenslaenge characters:
    // the allowed key would make it too long.
    Piep();
    return true;
}

QString Komponentenliste::Einfuegbar(const QString& eingefuegt, qsizetype bleibt)
{
    // bleibt counts the characters kept around the insert, and the room never drops below 0.
    // Cleaning comes before cutting, so removed characters take up no room.
    const qsizetype platz = std::max<qsizetype>(0, MaxNamenslaenge - bleibt);
    return EntferneUnerlaubteZeichen(eingefuegt).left(platz);
}

void Komponentenliste::FuegeInNamenEin(int row, const QString& text)
{
    auto* delegate = dynamic_cast<KomponentenDelegate*>(itemDelegate());
    QLineEdit* editor = delegate ? delegate->offenerEditor(row, 1) : nullptr;
    // Only the open name of that row receives the paste; otherwise nothing happens and there is no
    // beep.
    if (!editor)
        return;
    // Room is counted as the field's text minus its selection, which insert replaces.
    const QString passt = Einfuegbar(text, editor->text().size() - editor->selectedText().size());
    if (!passt.isEmpty())
        editor->insert(passt);
    // Beeps whenever anything of the clipboard text was removed or cut.
    if (passt.size() != text.size())
        Piep();
}

void Komponentenliste::Komponenten_CellTextChanged(int row, int column)
{
    if (column != 1)
        return;
    QTableWidgetItem* zelle = item(row, 1);
    if (!zelle)
        return;
    // The stored name is cleaned again and written back with signals blocked, so this handler does
    // not re-enter itself.
    const QString sauber = EntferneUnerlaubteZeichen(zelle->text());
    {
        QSignalBlocker sperre(this);
        zelle->setText(sauber);
    }

    const QString tag = RowTag(row);
    const QStringList felder = tag.split(QLatin1Char('|'));
    // The cleaned name goes into the node, beam or force the tag names. A tag whose object is
    // gone, or a force place out of range, changes nothing.
    if (beginntMit(tag, "Node|")) {
        const auto id = Feld(felder, 1);
        if (Knoten* k = (id && m_.node) ? m_.node->find(*id) : nullptr)
            k->name = sauber;
    } else if (beginntMit(tag, "Beam|")) {
        const auto id = Feld(felder, 1);
        if (Stab* s = (id && m_.beams) ? m_.beams->find(*id) : nullptr)
            s->name = sauber;
    } else if (beginntMit(tag, "Force|")) {
        const auto knoten = Feld(felder, 1);
        const auto position = Feld(felder, 2);
        Knoten* k = (knoten && m_.node) ? m_.node->find(*knoten) : nullptr;
        if (k && position && *position >= 0 && *position < static_cast<Id>(k->forces.size()))
            k->forces[static_cast<std::size_t>(*position)].name = sauber;
    }
}

void Komponentenliste::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex index = indexAt(e->position().toPoint());
    // Other buttons, and presses outside any cell, keep the table's own handling.
    if (e->button() != Qt::LeftButton || !index.isValid()) {
        QTableWidget::mousePressEvent(e);
        return;
    }
    const int row = index.row();
    const int column = index.column();
    if (column == 2) {
        // The delete may rebuild the rows: the list takes no action of its own.
        e->accept();
        Sicher([&] { Komponenten_CellPressed(row, column); });
        return;
    }
    // The list selects the row (and ends another name's edit) first.
    QTableWidget::mousePressEvent(e);
    Sicher([&] { Komponenten_CellPressed(row, column); });
}

void Komponentenliste::Sicher(const std::function<void()>& handler)
{
    // The handler runs through vantrel::Sicher, with the main window's ZeigeMeldung as the way to
    // report a caught error.
    vantrel::Sicher(handler, [this](const QString& text) { m_.ui().ZeigeMeldung(text); });
}

void Komponentenliste::EditCell(int row, int column)
{
    QTableWidgetItem* zelle = item(row, column);
    if (!zelle)
        return;
    // Making the cell current first also moves the row selection to it before the name opens.
    setCurrentCell(row, column);
    editItem(zelle);
}

void Komponentenliste::Piep()
{
    // piepser_ counts every beep the list makes.
    ++piepser_;
    QApplication::beep();
}

// ---------------------------------------------------------------------------
// Tags and texts

QString Komponentenliste::RowTag(int row) const
{
    // A row without a caption item gives an empty tag, which no prefix matches.
    const QTableWidgetItem* zelle = item(row, 0);
    return zelle ? zelle->data(Qt::UserRole).toString() : QString();
}

QString Komponentenliste::CellTag(int row, int column) const
{
    const QTableWidgetItem* zelle = item(row, column);
    return zelle ? zelle->data(Qt::UserRole).toString() : QString();
}

int Komponentenliste::SelectedLength(int row, int column) const
{
    if (auto* delegate = dynamic_cast<KomponentenDelegate*>(itemDelegate()))
        if (const QLineEdit* editor = delegate->offenerEditor(row, column))
            return static_cast<int>(editor->selectedText().size());
    return 0;
}

QString Komponentenliste::CellText(int row, int column) const
{
    // The open editor's text wins over the item's, because a name being typed reaches the item
    // only when committed.
    if (auto* delegate = dynamic_cast<KomponentenDelegate*>(itemDelegate()))
        if (const QLineEdit* editor = delegate->offenerEditor(row, column))
            return editor->text();
    const QTableWidgetItem* zelle = item(row, column);
    return zelle ? zelle->text() : QString();
}

// ---------------------------------------------------------------------------
// Painting

bool Komponentenliste::Komponenten_PaintCellBackground(QPainter& g, int row, int column, int w, int h) const
{
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);

    // Odd rows are white and even rows pale blue. The filler rows painted by paintEvent continue
    // the pattern through their slot numbers.
    const QColor streifen = (row % 2 != 0) ? QColor(255, 255, 255) : QColor(234, 242, 248);
    g.fillRect(QRect(0, 0, w, h), streifen);

    // One line on every boundary between rows, drawn by the even row; the
    // lines lie on the cell's first and last pixel row.
    if (row % 2 == 0) {
        QPen stift(ZuQColor(ZeichneDunklereFarbe(Farbe{245, 248, 255}, 0.2)), 1.0);
        stift.setCapStyle(Qt::FlatCap);
        g.setPen(stift);
        g.drawLine(QPointF(0.0, 0.5), QPointF(w, 0.5));
        g.drawLine(QPointF(0.0, h - 0.5), QPointF(w, h - 0.5));
    }

    // The pale box of the editable name, 2 clear on every side.
    if (column == 1 && row < rowCount()) {
        // Only real rows get the name box; the filler rows below the list stay plain.
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(255, 255, 204));
        g.drawRoundedRect(QRectF(2.0, 2.0, w - 4.0, h - 4.0), 5.0, 5.0);
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(ZuQColor(ZeichneDunklereFarbe(Farbe{255, 255, 204}, 0.4)), 1.0));
        g.drawRoundedRect(QRectF(2.5, 2.5, w - 5.0, h - 5.0), 5.0, 5.0);
    }
    return false;
}

bool Komponentenliste::Komponenten_PaintCellText(QPainter& g, int row, int column, int w, int h) const
{
    if (column != 2)
        return false;
    if (CellTag(row, 2).compare(IconLoeschen, Qt::CaseInsensitive) != 0)
        return false;

    g.setRenderHint(QPainter::Antialiasing, true);
    const double cx = w * 0.5;
    const double cy = h * 0.5;
    // The icon is white on the selected row and dark grey elsewhere.
    const QModelIndexList auswahl = selectionModel()->selectedRows();
    const int ausgewaehlt = auswahl.isEmpty() ? -1 : auswahl.front().row();
    const QColor farbe = row == ausgewaehlt ? QColor(255, 255, 255) : QColor(80, 80, 80);

    g.setBrush(Qt::NoBrush);
    QPen stift(farbe, 1.0);
    stift.setCapStyle(Qt::FlatCap);
    g.setPen(stift);
    // A circle 16 across, centred in the cell.
    g.drawEllipse(QRectF(cx - 8.0, cy - 8.0, 16.0, 16.0));
    // The cross runs through pixel centres: one pixel wide, not smeared.
    const double p = g.pen().widthF();
    g.drawLine(QPointF(cx - 3 - p / 2, cy - 3 - p / 2), QPointF(cx + 3 - p / 2, cy + 3 - p / 2));
    g.drawLine(QPointF(cx - 3 - p / 2, cy + 3 - p / 2), QPointF(cx + 3 - p / 2, cy - 3 - p / 2));
    return true;
}

void Komponentenliste::paintEvent(QPaintEvent* e)
{
    // The stripes go on below the last row.
    {
        QPainter g(viewport());
        const int n = rowCount();
        // Filler slots start right under the last row, or at the top of an empty list, and are
        // each Zeilenhoehe tall. They are numbered on from rowCount, and slots wholly above the
        // viewport are skipped.
        int y = n > 0 ? rowViewportPosition(n - 1) + rowHeight(n - 1) : 0;
        for (int slot = n; y < viewport()->height(); ++slot, y += Zeilenhoehe) {
            if (y + Zeilenhoehe <= 0)
                continue;
            for (int c = 0; c < columnCount(); ++c) {
                g.save();
                g.translate(columnViewportPosition(c), y);
                g.setClipRect(QRect(0, 0, columnWidth(c), Zeilenhoehe));
                Komponenten_PaintCellBackground(g, slot, c, columnWidth(c), Zeilenhoehe);
                g.restore();
            }
        }
    }
    // The block has ended the filler painter before the table's own paintEvent opens its painter
    // on the same viewport.
    QTableWidget::paintEvent(e);
}

} // namespace vantrel

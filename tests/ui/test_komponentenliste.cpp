// The component list: rows and tags, renaming, presses, the key filter and
// its painting.
#include "FakeOberflaeche.h"
#include "FensterHilfen.h"

#include "ui/Komponentenliste.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace vantrel;

namespace {

// The scripted window whose list refresh reaches the real list.
struct ListenOberflaeche : test::FakeOberflaeche {
    // Null until SetUp sets it, so refreshes requested before then only reach the scripted window.
    Komponentenliste* liste = nullptr;
    // When true, the confirmation dialog throws std::runtime_error instead of answering; the press
    // handler must catch it and report "Fehler: " with the message.
    bool werfen = false;
    bool ZeigeBestaetigung(const Bestaetigung& frage) override
    {
        // The check comes first, so a throwing dialog records no question in the base class.
        if (werfen)
            throw std::runtime_error("Dialog nicht verfügbar");
        return FakeOberflaeche::ZeigeBestaetigung(frage);
    }
    // The base version runs first so its refresh counter still counts each request. The list is
    // then rebuilt, so rows deleted through a press vanish without the test calling neu().
    void AktualisiereKomponentenListe() override
    {
        FakeOberflaeche::AktualisiereKomponentenListe();
        if (liste)
            liste->AktualisiereKomponentenListe();
    }
};

// ui is declared before m, so it is already constructed when m takes its address. liste is
// declared last, so it is destroyed before the model it was built on.
class KomponentenTest : public ::testing::Test {
protected:
    // Builds a fresh list on the model before each test, then wires it into ui so that refreshes
    // requested by the model reach it. The fixed 299 by 272 size keeps column widths, the
    // scrolling and the painting checks the same from run to run. Komponenten_Opening runs before
    // any refresh; the first test expects headers "ID", "Name" and " " from it alone.
    void SetUp() override
    {
        liste = std::make_unique<Komponentenliste>(m);
        ui.liste = liste.get();
        liste->resize(299, 272);
        liste->Komponenten_Opening();
    }

    // Adds a node with coordinates x and z, creating the optional node table on first use. The
    // name is set only when one is given, so an unnamed node's name stays unset; one test expects
    // std::nullopt for such a node after Escape.
    void knoten(Id id, double x, double z, const char* name = nullptr)
    {
        if (!m.node)
            m.node.emplace();
        Knoten k;
        k.x = x;
        k.z = z;
        if (name)
            k.name = QString::fromUtf8(name);
        m.node->insert(id, k);
    }
    // Adds a member joining nodes a and b, creating the optional member table on first use.
    void stab(Id id, Id a, Id b)
    {
        if (!m.beams)
            m.beams.emplace();
        Stab s;
        s.node1 = a;
        s.node2 = b;
        m.beams->insert(id, s);
    }
    // Appends a force to an existing node. Its position in the node's force list, not its id, goes
    // into the row tag "Force|node|position"; the caption shows the id plus one.
    void kraft(Id knotenId, std::optional<Id> id, const char* name = "")
    {
        Kraft f;
        f.id = id;
        f.magnitude = 10.0;
        f.angle = 90.0;
        f.name = QString::fromUtf8(name);
        m.node->at(knotenId).forces.push_back(f);
    }
    // The model recomputes its derived elements first and only then is the list rebuilt. Tests
    // call this after every change they make to m by hand.
    void neu()
    {
        m.AktualisierenAlleElemente();
        liste->AktualisiereKomponentenListe();
    }

    // Texts of column c, top row first.
    QStringList spalte(int c) const
    {
        QStringList t;
        for (int r = 0; r < liste->rowCount(); ++r)
            t << liste->item(r, c)->text();
        return t;
    }
    // Row tags in row order, such as "Node|0" or "Force|3|1".
    QStringList tags() const
    {
        QStringList t;
        for (int r = 0; r < liste->rowCount(); ++r)
            t << liste->RowTag(r);
        return t;
    }
    int ausgewaehlt() const
    {
        const QModelIndexList rows = liste->selectionModel()->selectedRows();
        // Only the first selected row counts; -1 means none is selected.
        return rows.isEmpty() ? -1 : rows.front().row();
    }
    // The open cell editor is a visible QLineEdit under the viewport; null when no cell is being
    // edited.
    QLineEdit* editor() const
    {
        for (QLineEdit* e : liste->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Press and release go straight to the target with sendEvent, so they arrive at once and need
    // no keyboard focus.
    void taste(QWidget* ziel, int key, const QString& text = QString(),
               Qt::KeyboardModifiers tasten = Qt::NoModifier)
    {
        QKeyEvent druck(QEvent::KeyPress, key, tasten, text);
        QApplication::sendEvent(ziel, &druck);
        QKeyEvent los(QEvent::KeyRelease, key, tasten, text);
        QApplication::sendEvent(ziel, &los);
    }
    // Types letters, digits and "_" as the keyboard sends them.
    void tippe(QWidget* ziel, const QString& text)
    {
        // Digits map to Key_0 plus their value and letters to Key_A plus their offset from 'A'.
        // Anything else maps to Key_Underscore, so only letters, digits and "_" get the right key
        // code. Example: 'g' upper-cases to 'G', which is 6 past 'A', so it sends Key_G with text
        // "g".
        for (QChar c : text) {
            const int key = c.isDigit() ? Qt::Key_0 + c.digitValue()
                            : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                           : Qt::Key_Underscore;
            taste(ziel, key, QString(c));
        }
    }
    // A key held with Control, with the control character the keyboard
    // sends for it.
    void strg(QWidget* ziel, char buchstabe)
    {
        // The text is the letter's control character: 'a' gives 1, 'c' gives 3, 'v' gives 22 and
        // 'z' gives 26. The key filter sees this text and must not beep at these shortcuts.
        taste(ziel, Qt::Key_A + (buchstabe - 'a'), QString(QChar(buchstabe - 'a' + 1)), Qt::ControlModifier);
    }
    // Clicks the centre of a cell in viewport coordinates, pressing and then releasing the left
    // button. Example: without scrolling, with 24-pixel rows, row 1 is clicked at y = 24 + 12 =
    // 36.
    void klick(int row, int column)
    {
        const QPoint p(liste->columnViewportPosition(column) + liste->columnWidth(column) / 2,
                       liste->rowViewportPosition(row) + liste->rowHeight(row) / 2);
        QMouseEvent druck(QEvent::MouseButtonPress, p, liste->viewport()->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(liste->viewport(), &druck);
        QMouseEvent los(QEvent::MouseButtonRelease, p, liste->viewport()->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(liste->viewport(), &los);
    }

    ListenOberflaeche ui;
    Modell m{&ui};
    std::unique_ptr<Komponentenliste> liste;
};

} // namespace

// Before the first refresh only the headers from Komponenten_Opening exist. The first refresh
// renames column 0 to "Element" and sets widths of 100 and 30 and a row height of 24, even with an
// empty model.
TEST_F(KomponentenTest, HeadersBeforeAndAfterTheFirstRefresh)
{
    auto kopf = [&] {
        QStringList t;
        for (int c = 0; c < liste->columnCount(); ++c)
            t << liste->horizontalHeaderItem(c)->text();
        return t;
    };
    EXPECT_EQ(kopf(), (QStringList{"ID", "Name", " "}));
    EXPECT_EQ(liste->rowCount(), 0);
    neu();
    EXPECT_EQ(kopf(), (QStringList{"Element", "Name", " "}));
    EXPECT_EQ(liste->rowCount(), 0);
    EXPECT_EQ(liste->columnWidth(0), 100);
    EXPECT_EQ(liste->columnWidth(2), 30);
    EXPECT_EQ(liste->verticalHeader()->defaultSectionSize(), 24);
}

// Rows come as all nodes, then members, then each node's forces. Captions add one to ids, so force
// id 1 on node 0 reads "Kraft 2 @ Knoten 1". Column 2 has no text; its cell tag "IconLöschen"
// alone makes the painter draw the delete icon. Only the name column is editable.
TEST_F(KomponentenTest, RowsInTableOrderWithTheirTags)
{
    knoten(0, 0, 0, "links");
    knoten(1, 80, 0);
    stab(0, 0, 1);
    kraft(1, 0, "F_a");
    kraft(0, 1);
    neu();

    EXPECT_EQ(spalte(0), (QStringList{"Knoten 1", "Knoten 2", "Stab 1", "Kraft 2 @ Knoten 1", "Kraft 1 @ Knoten 2"}));
    EXPECT_EQ(spalte(1), (QStringList{"links", "", "", "", "F_a"}));
    EXPECT_EQ(tags(), (QStringList{"Node|0", "Node|1", "Beam|0", "Force|0|0", "Force|1|0"}));
    for (int r = 0; r < liste->rowCount(); ++r) {
        EXPECT_EQ(liste->item(r, 2)->text(), QString());
        EXPECT_EQ(liste->CellTag(r, 2), QStringLiteral("IconLöschen"));
        EXPECT_FALSE(liste->item(r, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(liste->item(r, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(liste->item(r, 2)->flags() & Qt::ItemIsEditable);
    }
}

// Roman numerals add one to node ids: 2 becomes III and 13 becomes XIV. Members and forces keep
// Arabic numbers; force id 7 reads "Kraft 8". The force without an id, second on node 2, is
// expected to read "Kraft 2".
TEST_F(KomponentenTest, RomanNumeralsNameNodesNotMembersOrForces)
{
    m.isRömisch = true;
    knoten(2, 0, 0);
    knoten(13, 40, 0);
    stab(0, 2, 13);
    kraft(2, 7);
    kraft(2, std::nullopt);
    neu();

    EXPECT_EQ(spalte(0),
              (QStringList{"Knoten III", "Knoten XIV", "Stab 1", "Kraft 8 @ Knoten III", "Kraft 2 @ Knoten III"}));
    EXPECT_EQ(liste->RowTag(3), QStringLiteral("Force|2|0"));
    EXPECT_EQ(liste->RowTag(4), QStringLiteral("Force|2|1"));
}

TEST_F(KomponentenTest, LongCaptionsAreNotCutOff)
{
    // "Kraft 12 @ Knoten XXVIII" is wider than the column's 100 pixels.
    m.isRömisch = true;
    knoten(27, 0, 0);
    knoten(1, 40, 0);
    stab(0, 27, 1);
    kraft(27, 11);
    neu();
    ASSERT_EQ(spalte(0).back(), QStringLiteral("Kraft 12 @ Knoten XXVIII"));
    // The option is built like the view's own, so sizeHint measures each caption with the list's
    // font. Every row's hint must fit column 0, so the column has grown past 100 for the long
    // caption.
    QStyleOptionViewItem opt;
    opt.initFrom(liste->viewport());
    opt.widget = liste.get();
    opt.font = liste->font();
    for (int r = 0; r < liste->rowCount(); ++r)
        EXPECT_LE(liste->itemDelegate()->sizeHint(opt, liste->model()->index(r, 0)).width(), liste->columnWidth(0))
            << r;
    // Short captions keep the column as it was.
    m.isRömisch = false;
    // Clearing the forces leaves only short captions, and the next refresh must bring the width
    // back to 100.
    m.node->at(27).forces.clear();
    neu();
    EXPECT_EQ(liste->columnWidth(0), 100);
}

// Thirty nodes overflow the 272-pixel list, so the scroll bar has range. After node 0 is erased
// every row moves up by one: row 4 now holds node 5, yet row 4 stays selected and the scroll
// position is kept. Erasing ids 1 to 26 leaves ids 27 to 29, three rows. Row 4 no longer exists,
// so nothing is selected.
TEST_F(KomponentenTest, RefreshKeepsTheSelectedRowByPositionAndTheScrollPosition)
{
    for (Id id = 0; id < 30; ++id)
        knoten(id, 40.0 * static_cast<double>(id), 0);
    neu();
    liste->selectRow(4);
    liste->verticalScrollBar()->setValue(5);
    const int scroll = liste->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);

    m.node->erase(0);
    neu();
    EXPECT_EQ(ausgewaehlt(), 4);
    EXPECT_EQ(liste->RowTag(4), QStringLiteral("Node|5"));
    EXPECT_EQ(liste->verticalScrollBar()->value(), scroll);

    for (Id id = 1; id < 27; ++id)
        m.node->erase(id);
    neu();
    EXPECT_EQ(liste->rowCount(), 3);
    EXPECT_EQ(ausgewaehlt(), -1);
}

// Filling the name cells during a refresh must not go through renaming. Renaming would clean the
// blank away and store "Auflagerlinks".
TEST_F(KomponentenTest, ARefreshIsNoRename)
{
    knoten(0, 0, 0, "Auflager links");
    neu();
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("Auflager links"));
    EXPECT_EQ(m.node->at(0).name, QStringLiteral("Auflager links"));
}

// A single undo entry is pushed first, so the final size check proves renames add no undo step;
// the refresh count of 0 proves they rebuild no list. Each case sets a name cell's text. The text
// is cleaned to letters, digits and "_", written back into the cell and stored on the row's
// element.
TEST_F(KomponentenTest, RenamingCleansAndStoresTheNameOfTheRowsElement)
{
    knoten(0, 0, 0);
    knoten(3, 80, 0, "Knoten_drei");
    stab(0, 0, 3);
    kraft(3, 0, "erste");
    kraft(3, 1, "zweite");
    neu();
    ASSERT_EQ(tags(), (QStringList{"Node|0", "Node|3", "Beam|0", "Force|3|0", "Force|3|1"}));
    m.UndoListe.push_back(UndoEintrag{QStringLiteral("KnotenHinzufügen")});

    struct Fall {
        int row;
        const char* eingabe;
        const char* gespeichert;
    };
    // No length limit applies here: the 21-character name is stored whole. " .,;|" cleans to
    // nothing, so node 0 gets an empty name rather than none. Row 4 is force position 1 on node 3,
    // so only forces[1] changes.
    const Fall faelle[] = {
        {0, "Lager A-1 (links)", "LagerA1links"},
        {2, "Unter gurt", "Untergurt"},
        {4, "F-2", "F2"},
        {0, " .,;|", ""},
        {2, "schon_sauber_und_lang", "schon_sauber_und_lang"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        liste->item(f.row, 1)->setText(QString::fromUtf8(f.eingabe));
        EXPECT_EQ(liste->item(f.row, 1)->text(), QString::fromUtf8(f.gespeichert));
    }
    EXPECT_EQ(m.node->at(0).name, QString());
    EXPECT_EQ(m.beams->at(0).name, QStringLiteral("schon_sauber_und_lang"));
    EXPECT_EQ(m.node->at(3).forces[1].name, QStringLiteral("F2"));
    EXPECT_EQ(m.node->at(3).forces[0].name, QStringLiteral("erste"));
    EXPECT_EQ(m.node->at(3).name, QStringLiteral("Knoten_drei"));
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_EQ(ui.listRefreshes, 0);
}

// Calling the handler for column 0 must leave the caption as it is. After the forces are cleared,
// the force row's tag points past the list. Its text is still cleaned, but neither the node nor
// any force is written. Renaming a row whose node was erased must not create the node again.
TEST_F(KomponentenTest, RenameOfAGoneElementOrAnotherColumnChangesNoRecord)
{
    knoten(0, 0, 0, "alt");
    kraft(0, 0, "f");
    neu();
    // Column 0 is not a name.
    liste->Komponenten_CellTextChanged(0, 0);
    EXPECT_EQ(liste->item(0, 0)->text(), QStringLiteral("Knoten 1"));

    // The force row names a position beyond the node's forces.
    m.node->at(0).forces.clear();
    liste->item(1, 1)->setText(QStringLiteral("neu name"));
    EXPECT_EQ(liste->item(1, 1)->text(), QStringLiteral("neuname"));
    EXPECT_EQ(m.node->at(0).name, QStringLiteral("alt"));

    m.node->erase(0);
    liste->item(0, 1)->setText(QStringLiteral("weg"));
    EXPECT_FALSE(m.node->contains(0));
}

// The row is found through its tag rather than a fixed number. With no scripted answers the dialog
// answers no, so the first press asks but deletes nothing; it still returns true because it took
// the press. With "Ja" scripted, the click removes position 2 on node 4. The remaining ids 0, 1
// and 3 show as Kraft 1, 2 and 4, refreshed through ListenOberflaeche.
TEST_F(KomponentenTest, DeleteCellOfAForceAsksAndDeletesOnJa)
{
    knoten(4, 0, 0);
    kraft(4, 0);
    kraft(4, 1);
    kraft(4, 2, "dritte");
    kraft(4, 3);
    neu();
    const int row = static_cast<int>(tags().indexOf(QStringLiteral("Force|4|2")));
    ASSERT_GE(row, 0);

    EXPECT_TRUE(liste->Komponenten_CellPressed(row, 2));
    ASSERT_EQ(ui.fragen.size(), 1u);
    EXPECT_EQ(ui.fragen[0].message, QStringLiteral("Möchten Sie diese Kraft wirklich löschen?"));
    EXPECT_EQ(ui.fragen[0].actionCaption, QStringLiteral("Ja"));
    EXPECT_EQ(ui.fragen[0].cancelCaption, QStringLiteral("Nein"));
    EXPECT_EQ(m.node->at(4).forces.size(), 4u); // "Nein"
    EXPECT_EQ(liste->rowCount(), 5);

    ui.antworten = {true};
    klick(row, 2);
    ASSERT_EQ(ui.fragen.size(), 2u);
    ASSERT_EQ(m.node->at(4).forces.size(), 3u);
    EXPECT_EQ(m.node->at(4).forces[2].id, Id{3});
    EXPECT_EQ(spalte(0), (QStringList{"Knoten 5", "Kraft 1 @ Knoten 5", "Kraft 2 @ Knoten 5", "Kraft 4 @ Knoten 5"}));
}

// Deleting node 1 also removes both members that touch it, so only the two other node rows remain.
// A member row asks with the member's name: id 2 is shown as "S₃".
TEST_F(KomponentenTest, DeleteCellOfANodeTakesItsMembersOutOfTheList)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    knoten(2, 40, 80);
    stab(0, 0, 1);
    stab(1, 1, 2);
    neu();
    ui.antworten = {true};
    klick(1, 2);
    ASSERT_EQ(ui.fragen.size(), 1u);
    EXPECT_EQ(ui.fragen[0].message, QStringLiteral("Möchten Sie den Knoten wirklich löschen?"));
    EXPECT_EQ(tags(), (QStringList{"Node|0", "Node|2"}));

    // A member row asks with the member's name.
    stab(2, 0, 2);
    neu();
    ui.antworten = {true};
    klick(2, 2);
    EXPECT_EQ(ui.fragen.back().message, QStringLiteral("Möchten Sie den Stab S₃ wirklich löschen?"));
    EXPECT_EQ(tags(), (QStringList{"Node|0", "Node|2"}));
}

// Tags are read from column 0's Qt::UserRole. An empty tag, an unknown kind and a kind without an
// id are all taken as a press, but none asks a question or deletes anything.
TEST_F(KomponentenTest, DeleteCellWithAnEmptyOrOddTagDoesNothing)
{
    knoten(0, 0, 0);
    neu();
    for (const char* tag : {"", "Knoten|0", "Node"}) {
        liste->item(0, 0)->setData(Qt::UserRole, QString::fromUtf8(tag));
        EXPECT_TRUE(liste->Komponenten_CellPressed(0, 2));
    }
    EXPECT_TRUE(ui.fragen.empty());
    EXPECT_EQ(m.node->size(), 1u);
}

// The throwing dialog must be caught inside the press. The error appears as one message, and the
// node and its row stay.
TEST_F(KomponentenTest, AnErrorInAPressIsShownAndChangesNothing)
{
    knoten(0, 0, 0);
    neu();
    liste->show();
    ui.werfen = true;
    klick(0, 2);
    EXPECT_EQ(ui.meldungen, (std::vector<QString>{QStringLiteral("Fehler: Dialog nicht verfügbar")}));
    EXPECT_EQ(m.node->size(), 1u);
    EXPECT_EQ(liste->rowCount(), 1);
}

// A press in column 0 of a node row returns false, so the view goes on with its own handling. It
// selects that node in the model and repaints the canvas once. A click in column 0 selects the row
// without opening an editor. A click on a member's name selects its row but keeps the selected
// node, and opens an editor tagged with its row in the property "zeile".
TEST_F(KomponentenTest, PressOnANodeRowSelectsTheNodeAndOnTheNameOpensIt)
{
    knoten(0, 0, 0);
    knoten(1, 80, 0);
    stab(0, 0, 1);
    neu();
    liste->show();
    ui.canvasRefreshes = 0;

    EXPECT_FALSE(liste->Komponenten_CellPressed(1, 0));
    EXPECT_EQ(m.selectedNodeID, 1);
    EXPECT_EQ(ui.canvasRefreshes, 1);

    klick(0, 0);
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_EQ(ausgewaehlt(), 0);
    EXPECT_EQ(editor(), nullptr);

    // A member row leaves the selected node alone; its name opens for typing.
    klick(2, 1);
    EXPECT_EQ(m.selectedNodeID, 0);
    EXPECT_EQ(ausgewaehlt(), 2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("zeile").toInt(), 2);
}

// Komponenten_CellKeyDown returns true when it refuses a key, and each refusal raises Piepser by
// one. In the name column a letter, digit or "_" passes below 10 characters. Any other printable
// character is refused at any length. Backspace, delete and the arrow codes 28 to 31 pass, while
// escape is refused. Other columns pass every key.
TEST_F(KomponentenTest, KeyFilterOfTheNameCell)
{
    knoten(0, 0, 0, "abcdefghi");
    knoten(1, 40, 0, "abcdefghij");
    neu();
    struct Fall {
        int row;
        int column;
        QString key;
        bool verbraucht;
        bool piep;
    };
    const Fall faelle[] = {
        {0, 1, "j", false, false},        // 9 characters: one more passes
        {0, 1, "_", false, false},
        {1, 1, "k", true, true},          // 10 characters: refused
        {1, 1, "7", true, true},
        {0, 1, " ", true, true},          // outside the name characters at any length
        {0, 1, "-", true, true},
        {0, 1, ".", true, true},
        {0, 1, "ä", true, true},
        {1, 1, QString(QChar(8)), false, false},   // backspace
        {1, 1, QString(QChar(127)), false, false}, // delete
        {1, 1, QString(QChar(28)), false, false},  // the arrows
        {1, 1, QString(QChar(31)), false, false},
        {0, 1, QString(QChar(27)), true, true},    // escape
        {0, 0, "-", false, false},        // other columns are not filtered
        {0, 2, QString(QChar(13)), false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key.toStdString() + " row " + std::to_string(f.row) + " column " + std::to_string(f.column));
        const int vorher = liste->Piepser();
        EXPECT_EQ(liste->Komponenten_CellKeyDown(f.row, f.column, f.key), f.verbraucht);
        EXPECT_EQ(liste->Piepser() - vorher, f.piep ? 1 : 0);
    }
}

// Keys go straight to the editor. The 11th character, "-" and Escape each beep, three in all, and
// Escape leaves the editor open. Return stores the name and writes it into the cell. The next
// row's editor opens only after queued events are processed, hence processEvents. Tab on the last
// row wraps around to row 0.
TEST_F(KomponentenTest, TypingANameInTheOpenCell)
{
    knoten(0, 0, 0);
    knoten(1, 40, 0);
    neu();
    liste->show();
    klick(0, 1);
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    for (QChar c : QStringLiteral("Ober_gurt12"))
        taste(e, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
    EXPECT_EQ(e->text(), QStringLiteral("Ober_gurt1")); // the 11th character beeps
    EXPECT_EQ(liste->Piepser(), 1);

    taste(e, Qt::Key_Minus, QStringLiteral("-"));
    taste(e, Qt::Key_Escape);
    EXPECT_EQ(liste->Piepser(), 3);
    EXPECT_EQ(editor(), e); // still open
    taste(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("Ober_gurt"));

    // Return stores the name and goes on to the next row's name; on the
    // last row Tab goes back to the first.
    taste(e, Qt::Key_Return);
    EXPECT_EQ(m.node->at(0).name, QStringLiteral("Ober_gurt"));
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("Ober_gurt"));
    QCoreApplication::processEvents();
    QLineEdit* naechster = editor();
    ASSERT_NE(naechster, nullptr);
    EXPECT_EQ(naechster->property("zeile").toInt(), 1);
    taste(naechster, Qt::Key_X, QStringLiteral("x"));
    taste(naechster, Qt::Key_Tab);
    EXPECT_EQ(m.node->at(1).name, QStringLiteral("x"));
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("zeile").toInt(), 0);
}

// The same as a user types it: a click into the name, then every key to
// the widget that holds the focus.
TEST_F(KomponentenTest, TypingANameWhereTheKeyboardsKeysGo)
{
    // Unlike the tests before it, the keys go through the application's focus, as from a real
    // keyboard. The name opens fully selected, so "O" replaces it. "-", the blank and the "x"
    // after ten characters beep, three in all. Escape on row 1 leaves that node's name unset.
    knoten(0, 0, 0, "Untergurt1");
    knoten(1, 40, 0);
    neu();
    const QPoint name(liste->columnViewportPosition(1) + liste->columnWidth(1) / 2,
                      liste->rowViewportPosition(0) + liste->rowHeight(0) / 2);
    ASSERT_TRUE(test::KlickeHinein(liste->viewport(), name));
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(e->selectedText(), QStringLiteral("Untergurt1"));
    // The first key replaces the selected name; "-", a blank and an 11th
    // character are refused.
    test::TippeAmFokus(QStringLiteral("Ober-gurt 12x"));
    EXPECT_EQ(e->text(), QStringLiteral("Obergurt12"));
    EXPECT_EQ(liste->Piepser(), 3);
    test::TasteAmFokus(Qt::Key_Return, QString(QChar(13)));
    EXPECT_EQ(m.node->at(0).name, QStringLiteral("Obergurt12"));
    QCoreApplication::processEvents();
    // Return goes on to the next row's name, which now holds the keyboard.
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("zeile").toInt(), 1);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    test::TasteAmFokus(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(m.node->at(1).name, std::nullopt);
}

// A key is accepted when the length minus the selected characters plus one is at most 10. Row 0:
// 10 − 10 + 1 = 1 and 10 − 1 + 1 = 10 pass, while 10 − 0 + 1 = 11 is refused. Row 1 holds 12, so
// 12 − 1 + 1 = 12 is refused and 12 − 3 + 1 = 10 passes. SelectedLength must report the editor's
// selection.
TEST_F(KomponentenTest, TheKeyTakesThePlaceOfTheSelectionAtTheLimit)
{
    knoten(0, 0, 0, "abcdefghij");   // 10 characters
    knoten(1, 40, 0, "abcdefghijkl"); // 12, as a document may hold
    knoten(2, 80, 0, "abc");
    neu();
    liste->show();
    struct Fall {
        int row;
        int start;
        int laenge; // selected characters
        bool verbraucht;
    };
    const Fall faelle[] = {
        {0, 0, 10, false}, // all selected: the key replaces the name
        {0, 3, 1, false},  // one character replaced: still 10
        {0, 0, 0, true},   // nothing selected: an 11th character
        {1, 0, 1, true},   // 12 - 1 + 1 is still over the limit
        {1, 2, 3, false},  // 12 - 3 + 1 = 10
        {2, 0, 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE("row " + std::to_string(f.row) + " selection " + std::to_string(f.start) + "+"
                     + std::to_string(f.laenge));
        liste->EditCell(f.row, 1);
        QLineEdit* e = editor();
        ASSERT_NE(e, nullptr);
        e->setSelection(f.start, f.laenge);
        EXPECT_EQ(liste->SelectedLength(f.row, 1), f.laenge);
        const int vorher = liste->Piepser();
        EXPECT_EQ(liste->Komponenten_CellKeyDown(f.row, 1, QStringLiteral("x")), f.verbraucht);
        EXPECT_EQ(liste->Piepser() - vorher, f.verbraucht ? 1 : 0);
    }
    // Characters outside the name characters stay refused with a selection.
    liste->EditCell(0, 1);
    editor()->selectAll();
    EXPECT_TRUE(liste->Komponenten_CellKeyDown(0, 1, QStringLiteral("-")));
}

// "D" replaces the selected name without a beep. "iagonale_" brings it to exactly 10, so "7" and
// "x" beep, two in all, and Return stores "Diagonale_".
TEST_F(KomponentenTest, TypingOverAFullNameThatOpensSelected)
{
    knoten(0, 0, 0, "Untergurt1");
    neu();
    liste->show();
    klick(0, 1);
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    // The name opens fully selected: the first key replaces it.
    EXPECT_EQ(e->selectedText(), QStringLiteral("Untergurt1"));
    tippe(e, QStringLiteral("D"));
    EXPECT_EQ(e->text(), QStringLiteral("D"));
    EXPECT_EQ(liste->Piepser(), 0);
    // Without a selection the limit holds for every inserted character.
    tippe(e, QStringLiteral("iagonale_7x"));
    EXPECT_EQ(e->text(), QStringLiteral("Diagonale_"));
    EXPECT_EQ(liste->Piepser(), 2);
    taste(e, Qt::Key_Return);
    EXPECT_EQ(m.node->at(0).name, QStringLiteral("Diagonale_"));
}

// The cursor is moved to the end with nothing selected, so Ctrl+A is seen to select. Ctrl+A, C, Z
// and V work as in any line edit and none beeps. Ctrl+Alt with "@" is treated as typed text; "@"
// is no name character, so it is refused with one beep.
TEST_F(KomponentenTest, ShortcutsWorkInTheNameField)
{
    knoten(0, 0, 0, "Knie");
    knoten(1, 40, 0);
    neu();
    liste->show();
    klick(0, 1);
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    e->deselect();
    e->end(false);

    strg(e, 'a');
    EXPECT_EQ(e->selectedText(), QStringLiteral("Knie"));
    QApplication::clipboard()->clear();
    strg(e, 'c');
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Knie"));
    tippe(e, QStringLiteral("Fuss"));
    EXPECT_EQ(e->text(), QStringLiteral("Fuss"));
    strg(e, 'z');
    EXPECT_EQ(e->text(), QStringLiteral("Knie"));
    e->end(false);
    strg(e, 'v');
    EXPECT_EQ(e->text(), QStringLiteral("KnieKnie"));
    // Shortcuts are no typed characters: none of them beeped.
    EXPECT_EQ(liste->Piepser(), 0);

    // A character typed with Control and Alt together (AltGr) is typed text.
    taste(e, Qt::Key_Q, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(e->text(), QStringLiteral("KnieKnie"));
    EXPECT_EQ(liste->Piepser(), 1);
}

TEST_F(KomponentenTest, PastedTextIsCleanedAndCutLikeTypedText)
{
    knoten(0, 0, 0, "abcdefgh");
    neu();
    liste->show();
    klick(0, 1);
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    struct Fall {
        QString vorher;
        int start;
        int laenge;
        QString ablage;
        QString nachher;
        bool piep;
    };
    // Pasted text is cleaned first and then cut to the room left, and any cleaning or cutting
    // beeps once. "123" after 8 characters keeps "12". "Ober gurt (2000)" over the selection
    // cleans to "Obergurt2000" and is cut to "Obergurt20". "x y" over "ef" gives "abcd" + "xy" +
    // "gh". An empty clipboard changes nothing and does not beep.
    const Fall faelle[] = {
        {"abcdefgh", 8, 0, "12", "abcdefgh12", false},                  // fits exactly
        {"abcdefgh", 8, 0, "123", "abcdefgh12", true},                  // cut at the limit
        {"abcdefgh", 0, 8, "Ober gurt (2000)", "Obergurt20", true},     // replaces the selection
        {"abcdefgh", 2, 0, "-", "abcdefgh", true},                      // nothing left to insert
        {"abcdefgh", 4, 2, "x y", "abcdxygh", true},                   // cleaned into the middle
        {"abcdefghij", 10, 0, "x", "abcdefghij", true},                 // full
        {"abcdefghijkl", 0, 12, "Eis&Schnee\n", "EisSchnee", true},    // over a long stored name
        {"abc", 3, 0, "", "abc", false},                                // empty clipboard
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ablage.toStdString() + " into " + f.vorher.toStdString());
        e->setText(f.vorher);
        e->setSelection(f.start, f.laenge);
        // With nothing selected the cursor is placed on the start, so the paste goes there.
        if (f.laenge == 0)
            e->setCursorPosition(f.start);
        QApplication::clipboard()->setText(f.ablage);
        const int vorher = liste->Piepser();
        strg(e, 'v');
        EXPECT_EQ(e->text(), f.nachher);
        EXPECT_EQ(liste->Piepser() - vorher, f.piep ? 1 : 0);
    }

    // Shift+Insert pastes the same way, and the paste is one step of undo.
    e->setText(QStringLiteral("ab"));
    e->end(false);
    QApplication::clipboard()->setText(QStringLiteral("c-d"));
    taste(e, Qt::Key_Insert, QString(), Qt::ShiftModifier);
    EXPECT_EQ(e->text(), QStringLiteral("abcd"));
    strg(e, 'z');
    EXPECT_EQ(e->text(), QStringLiteral("ab"));

    // The stored name is the pasted one.
    e->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Ober gurt"));
    strg(e, 'v');
    taste(e, Qt::Key_Return);
    EXPECT_EQ(m.node->at(0).name, QStringLiteral("Obergurt"));
}

// Deleting and undoing restore the stored 12-character name without a beep, so text already in the
// field is not cut. paste() over the last six characters leaves "abcdef" and room for 4, so
// "ghijkl" is cut to "ghij". Inserting "_" into a full field beeps and adds nothing. "x.y" over
// three characters cleans to "xy": 7 + 2 = 9 characters, and the cursor lands after the insert.
TEST_F(KomponentenTest, TextFromTheFieldsOwnMenuIsCleanedAndCutToo)
{
    knoten(0, 0, 0, "abcdefghijkl"); // longer than can be typed, as a document may hold
    neu();
    liste->show();
    klick(0, 1);
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    // A text the field held before is let stand: undo brings back the long
    // stored name.
    e->selectAll();
    e->del();
    EXPECT_EQ(e->text(), QString());
    e->undo();
    EXPECT_EQ(e->text(), QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(liste->Piepser(), 0);
    // What the field's own menu and a middle click do: paste, insert.
    e->setSelection(6, 6);
    QApplication::clipboard()->setText(QStringLiteral("gh ij-kl"));
    e->paste();
    EXPECT_EQ(e->text(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(e->cursorPosition(), 10);
    EXPECT_EQ(liste->Piepser(), 1);
    e->setCursorPosition(0);
    e->insert(QStringLiteral("_"));
    EXPECT_EQ(e->text(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(liste->Piepser(), 2);
    e->setSelection(0, 3);
    e->insert(QStringLiteral("x.y"));
    EXPECT_EQ(e->text(), QStringLiteral("xydefghij"));
    EXPECT_EQ(e->cursorPosition(), 2);
    EXPECT_EQ(liste->Piepser(), 3);
}

// The stored "a-b c" keeps its "-" and blank while other text is inserted; each insert is cleaned
// alone. "2 3" becomes "23" and "-4" becomes "4", each with a beep. At 9 characters "567" keeps
// only "5", the third beep. Return then cleans the whole name, dropping the "-" and the blank.
TEST_F(KomponentenTest, OnlyTheInsertedTextIsCleaned)
{
    // A stored name keeps what it holds until it is stored again; an insert
    // from the field's menu is judged alone.
    knoten(0, 0, 0, "a-b c");
    neu();
    liste->show();
    klick(0, 1);
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    e->setCursorPosition(3);
    e->insert(QStringLiteral("1"));
    EXPECT_EQ(e->text(), QStringLiteral("a-b1 c"));
    e->insert(QStringLiteral("2 3"));
    EXPECT_EQ(e->text(), QStringLiteral("a-b123 c"));
    EXPECT_EQ(e->cursorPosition(), 6);
    e->end(false);
    e->insert(QStringLiteral("-4"));
    EXPECT_EQ(e->text(), QStringLiteral("a-b123 c4"));
    e->insert(QStringLiteral("567"));
    EXPECT_EQ(e->text(), QStringLiteral("a-b123 c45"));
    EXPECT_EQ(liste->Piepser(), 3);
    // Storing cleans the whole name.
    taste(e, Qt::Key_Return);
    EXPECT_EQ(m.node->at(0).name, QStringLiteral("ab123c45"));
}

// ---------------------------------------------------------------------------
// Painting

namespace {

QColor farbe(const QImage& bild, int x, int y)
{
    return bild.pixelColor(x, y);
}

// Compares red, green and blue within the tolerance; alpha is not compared.
bool nahe(QColor a, QColor b, int toleranz = 2)
{
    return std::abs(a.red() - b.red()) <= toleranz && std::abs(a.green() - b.green()) <= toleranz &&
           std::abs(a.blue() - b.blue()) <= toleranz;
}

::testing::AssertionResult ist(const QImage& bild, int x, int y, QColor soll, int toleranz = 2)
{
    const QColor c = farbe(bild, x, y);
    if (nahe(c, soll, toleranz))
        return ::testing::AssertionSuccess();
    // The failure names the pixel and both colours, so a failing paint check shows what was found.
    return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << c.red() << "," << c.green() << ","
                                         << c.blue() << " not " << soll.red() << "," << soll.green() << ","
                                         << soll.blue();
}

const QColor kStreifenGerade(234, 242, 248);
const QColor kWeiss(255, 255, 255);
const QColor kTrenner(196, 198, 204);
const QColor kBox(255, 255, 204);
const QColor kBoxRand(153, 153, 122);
const QColor kIcon(80, 80, 80);
// Background images are filled with this first, so any pixel the painter leaves untouched fails
// every colour check.
const QColor kLeer(255, 0, 255);

} // namespace

// Two nodes give rows 0 and 1, so slot 2 and below are empty slots of the painted list.
class KomponentenMalen : public KomponentenTest {
protected:
    void SetUp() override
    {
        KomponentenTest::SetUp();
        knoten(0, 0, 0);
        knoten(1, 40, 0);
        neu();
    }
    // Every background paint is expected to return false.
    QImage hintergrund(int row, int column, int w = 100, int h = 24)
    {
        QImage bild(w, h, QImage::Format_ARGB32);
        bild.fill(kLeer);
        QPainter g(&bild);
        EXPECT_FALSE(liste->Komponenten_PaintCellBackground(g, row, column, w, h));
        return bild;
    }
    // The image is filled with the given row colour so the icon can be checked against it;
    // gezeichnet gets the painter's result.
    QImage text(int row, int column, bool& gezeichnet, QColor grund = kStreifenGerade, int w = 30, int h = 24)
    {
        QImage bild(w, h, QImage::Format_ARGB32);
        bild.fill(grund);
        QPainter g(&bild);
        gezeichnet = liste->Komponenten_PaintCellText(g, row, column, w, h);
        return bild;
    }
};

// In row 0 the separator lies on the top and bottom pixel rows, with the even stripe between. Row
// 1 is white down to its edges. The name box is outlined at x 2 and 97 and y 2 and 21 and filled
// in between. Its corner is rounded, so the pixel at (2, 2) is not outline colour.
TEST_F(KomponentenMalen, StripesSeparatorsAndTheNameBox)
{
    const QImage zeile0 = hintergrund(0, 1);
    EXPECT_TRUE(ist(zeile0, 50, 0, kTrenner));
    EXPECT_TRUE(ist(zeile0, 50, 23, kTrenner));
    EXPECT_TRUE(ist(zeile0, 50, 1, kStreifenGerade));
    EXPECT_TRUE(ist(zeile0, 1, 12, kStreifenGerade));
    EXPECT_TRUE(ist(zeile0, 2, 12, kBoxRand));
    EXPECT_TRUE(ist(zeile0, 50, 2, kBoxRand));
    EXPECT_TRUE(ist(zeile0, 97, 12, kBoxRand));
    EXPECT_TRUE(ist(zeile0, 50, 21, kBoxRand));
    EXPECT_TRUE(ist(zeile0, 50, 12, kBox));
    EXPECT_TRUE(ist(zeile0, 3, 3, kBox, 40)); // the corner is rounded: not the outline's corner pixel
    EXPECT_FALSE(ist(zeile0, 2, 2, kBoxRand, 10));

    const QImage zeile1 = hintergrund(1, 1);
    EXPECT_TRUE(ist(zeile1, 50, 0, kWeiss));
    EXPECT_TRUE(ist(zeile1, 50, 23, kWeiss));
    EXPECT_TRUE(ist(zeile1, 1, 12, kWeiss));
    EXPECT_TRUE(ist(zeile1, 50, 12, kBox));

    // Caption and delete columns have no box; slots below the rows none either.
    for (auto [row, column] : {std::pair{0, 0}, std::pair{0, 2}, std::pair{2, 1}, std::pair{4, 1}}) {
        SCOPED_TRACE(row * 10 + column);
        const QImage b = hintergrund(row, column);
        EXPECT_TRUE(ist(b, 50, 12, kStreifenGerade));
        EXPECT_TRUE(ist(b, 50, 0, kTrenner));
        EXPECT_TRUE(ist(b, 2, 12, kStreifenGerade));
    }
    EXPECT_TRUE(ist(hintergrund(3, 1), 50, 12, kWeiss));
}

// In a 30 by 24 cell the icon centres on (15, 12). Antialiasing can spread the circle's stroke
// over two pixels, so each check takes the darker of a pair, with red below 180. In the 60 by 48
// cell the centre moves to (30, 24) but the radius stays 8: the stroke lies at x 21 or 22, and x
// 14 stays bare.
TEST_F(KomponentenMalen, DeleteIconGeometryAndColours)
{
    bool gezeichnet = false;
    const QImage b = text(0, 2, gezeichnet);
    ASSERT_TRUE(gezeichnet);
    // The cross: pixels along both diagonals between (11.5, 8.5) and (17.5, 14.5).
    for (auto [x, y] : {std::pair{12, 9}, std::pair{14, 11}, std::pair{16, 13}, std::pair{12, 13}, std::pair{16, 9}})
        EXPECT_TRUE(ist(b, x, y, kIcon)) << x << "," << y;
    // The circle of diameter 16 around (15, 12): its stroke straddles 7, 23, 4 and 20.
    auto dunkel = [&](int x1, int y1, int x2, int y2) {
        return std::min(farbe(b, x1, y1).red(), farbe(b, x2, y2).red()) < 180;
    };
    EXPECT_TRUE(dunkel(6, 12, 7, 12));
    EXPECT_TRUE(dunkel(22, 12, 23, 12));
    EXPECT_TRUE(dunkel(15, 3, 15, 4));
    EXPECT_TRUE(dunkel(15, 19, 15, 20));
    // Untouched: outside the circle and between circle and cross.
    for (auto [x, y] : {std::pair{3, 12}, std::pair{27, 12}, std::pair{15, 1}, std::pair{15, 22}, std::pair{10, 12},
                        std::pair{20, 12}, std::pair{8, 5}})
        EXPECT_TRUE(ist(b, x, y, kStreifenGerade, 0)) << x << "," << y;

    // The icon does not grow with the cell.
    const QImage gross = text(0, 2, gezeichnet, kStreifenGerade, 60, 48);
    EXPECT_TRUE(std::min(farbe(gross, 21, 24).red(), farbe(gross, 22, 24).red()) < 180);
    EXPECT_TRUE(ist(gross, 14, 24, kStreifenGerade, 0));
    EXPECT_TRUE(ist(gross, 29, 23, kIcon));
}

// On a dark background the selected row's icon is white, while an unselected row keeps the grey
// icon.
TEST_F(KomponentenMalen, DeleteIconIsWhiteOnTheSelectedRow)
{
    liste->selectRow(1);
    bool gezeichnet = false;
    const QColor dunkel(0, 0, 128);
    const QImage ausgewaehlt = text(1, 2, gezeichnet, dunkel);
    ASSERT_TRUE(gezeichnet);
    EXPECT_TRUE(ist(ausgewaehlt, 14, 11, kWeiss));
    const QImage andere = text(0, 2, gezeichnet, dunkel);
    EXPECT_TRUE(ist(andere, 14, 11, kIcon));
}

// The name column never gets an icon. The tag check ignores case, since "iconlöschen" draws, while
// an empty tag or "Icon" draws nothing and leaves the background.
TEST_F(KomponentenMalen, DeleteIconOnlyWhereTheCellTagSaysSo)
{
    bool gezeichnet = true;
    text(0, 1, gezeichnet);
    EXPECT_FALSE(gezeichnet);

    liste->item(0, 2)->setData(Qt::UserRole, QStringLiteral("iconlöschen"));
    text(0, 2, gezeichnet);
    EXPECT_TRUE(gezeichnet);

    for (const QString& tag : {QString(), QStringLiteral("Icon")}) {
        liste->item(0, 2)->setData(Qt::UserRole, tag);
        const QImage b = text(0, 2, gezeichnet);
        EXPECT_FALSE(gezeichnet);
        EXPECT_TRUE(ist(b, 14, 11, kStreifenGerade, 0));
    }
}

// Painting the real widget: at 200 pixels high, two rows leave empty slots below them. Slot 2
// starts 24 pixels below row 1's top and gets a separator and the even stripe but no name box;
// slot 3 is white. Row 0 shows the name box in column 1 and the grey icon in column 2.
TEST_F(KomponentenMalen, TheListShowsStripesBelowItsRowsAndIconsInItsRows)
{
    liste->resize(299, 200);
    liste->show();
    QCoreApplication::processEvents();
    const QImage bild = liste->viewport()->grab().toImage();
    const int unten = liste->rowViewportPosition(1) + 24;
    // Slot 2 (even) below the last row: separator and stripe, no name box.
    EXPECT_TRUE(ist(bild, 150, unten, kTrenner, 3));
    EXPECT_TRUE(ist(bild, 150, unten + 12, kStreifenGerade, 3));
    EXPECT_TRUE(ist(bild, 150, unten + 24 + 12, kWeiss, 3));
    // Row 0: the name box and the grey icon.
    EXPECT_TRUE(ist(bild, 150, 12, kBox, 3));
    const int icon = liste->columnViewportPosition(2);
    EXPECT_TRUE(ist(bild, icon + 14, 11, kIcon));
}

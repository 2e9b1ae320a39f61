// SPDX-License-Identifier: GPL-2.0-or-later
// The checked marks and the review loop, driven through the real window's keys: the table's
// Enter, F2, Ctrl+Enter and Ctrl+Shift+Enter, the edit dialog's Ctrl+Enter, undo of marks, the
// marks as drawn and hovered, the review file across runs, and F1.
#include "data/overlay.h"
#include "data/review_file.h"
#include "tests/ui/tool_fixture.h"
#include "ui/cell_signs.h"
#include "ui/replace_dialog.h"
#include "ui/row_model.h"
#include "ui/spell_check_box.h"

#include <QAction>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <functional>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

namespace fs = std::filesystem;

// Plays the checking of translations through key presses on the real window and its edit dialog,
// then reads back marks, selection, drawn cells, tooltips and the files in the test's folder.
// ReviewTest holds the shared steps: open() loads rows, mark() sets marks directly in the tool's
// state, and focus_table() comes before keys meant for the table. Changes of text and marks go
// through one history, which undo and redo walk from both the table and the dialog. The fixtures
// derived from ReviewTest repeat a test over several keys, commands, tooltips or start states.
const QString REVIEW_TITLE = QStringLiteral("Kontrola");
const QString ALL_CHECKED = QStringLiteral("Všechny zobrazené překlady jsou zkontrolované.");
const QString CHECKED_LINE = QStringLiteral("Zkontrolováno");

// The last row comes from a second file and reuses the number 1, so a key is unique only together
// with its path. Tests refer to the rows by index, 0 to 4.
Rows five_rows() {
    return {
        {"NavalDLC/de/a.xml::1", "Ship ahoy", "Loď na obzoru"},
        {"NavalDLC/de/a.xml::2", "Raise the sails", "Napnout plachty"},
        {"NavalDLC/de/a.xml::3", "Drop anchor", "Spustit kotvu"},
        {"NavalDLC/de/a.xml::4", "Man overboard", "Muž přes palubu"},
        {"NavalDLC/de/b.xml::1", "Full sail", "Plnou parou"},
    };
}

class ReviewTest : public ToolTest {
protected:
    // A test that needs marks from an earlier run writes this file before open().
    fs::path review_path() const { return dir / REVIEW_FILE_NAME; }

    // The offscreen platform gives the window no activation back when a dialog closes, as a
    // window manager does.
    void focus_table() {
        // A widget gets the keyboard focus only while its window is active, so activation is
        // requested and awaited first. Both take effect through the event loop, hence the waits.
        tool->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
        tool->tree->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tool->tree->hasFocus(); }));
    }

    // Changes the selection and leaves the current item where it was, which a click cannot do.
    // That lets a test tell apart code that uses one or the other.
    void select(std::size_t row) {
        tool->tree->selectionModel()->select(tool->tree->model()->index(static_cast<int>(row), 0),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    }

    // All the rows go into a single change with no new text, so the marks are set together as one
    // undo step. Tests that count undo steps rely on this.
    void mark(std::initializer_list<std::size_t> rows) {
        RowChange change;
        for (const std::size_t row : rows) {
            change.push_back({row, std::nullopt, true});
        }
        tool->state.change(change);
    }

    std::vector<bool> checked() const { return tool->state.checked(); }

    // Asks for the whole cell inside the viewport, so a row cut by the edge does not count as
    // visible.
    bool row_visible(std::size_t row) const {
        const QRect cell =
            tool->tree->visualRect(tool->tree->model()->index(static_cast<int>(row), 0));
        return viewport()->rect().contains(cell);
    }

    // A dialog opened and ready for typing: active, with the cursor in its translation box.
    // (A dialog counts as active for QTest while its parent is; the window system's activation
    // of it comes later.)
    void expect_typing_into(EditDialog* dialog, std::size_t row) {
        ASSERT_NE(dialog, nullptr);
        // The focus checks below mean something only once the dialog itself is the active window,
        // so that is awaited first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
        EXPECT_EQ(dialog->row_position(), row);
        EXPECT_EQ(dialog->source_text(), q(tool->rows[row].Source));
        EXPECT_EQ(dialog->translation_text(), q(tool->rows[row].Target));
        EXPECT_EQ(QApplication::focusWidget(), dialog->translation_box());
        // Qt counts the closing paragraph mark as a character: "Loď na obzoru" has 13 letters and
        // spaces, characterCount() gives 14, and the end position is 13.
        EXPECT_EQ(dialog->translation_box()->textCursor().position(),
                  dialog->translation_box()->document()->characterCount() - 1)
            << "the cursor stands at the end of the text";
        EXPECT_EQ(selected(), row) << "the table's selection follows the dialog";
    }
};

struct EditKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class EditKeyTest : public ReviewTest, public ::testing::WithParamInterface<EditKeyCase> {};

TEST_P(EditKeyTest, OpensTheDialogForTheSelectedRowReadyForTyping) {
    open();
    focus_table();
    // A freshly opened window already has a row selected, so the selection is cleared to try the
    // key without one.
    select_nothing();
    key(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(open_dialog(), nullptr) << "no row is selected";

    // Row 1 becomes current and row 2 selected. A dialog showing row 1 would mean the key follows
    // the current item and not the selection.
    click_row(1);
    select(2); // selected, while the current item stays on row 1
    key(GetParam().key, GetParam().modifiers);
    QPointer<EditDialog> dialog = open_dialog();
    expect_typing_into(dialog, 2);
    EXPECT_EQ(tool->findChildren<EditDialog*>().size(), 1);
    QTest::keyClicks(QApplication::focusWidget(), " hned");
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(dialog.isNull());
    EXPECT_EQ(tool->rows[2].Target, "Spustit kotvu hned");
    EXPECT_FALSE(tool->state.is_checked(2)) << "\"Uložit\" alone does not mark the row";
}

// Qt reports Enter on the keypad as another key and with a modifier of its own, so a shortcut that
// covers Return alone would fail the second case.
INSTANTIATE_TEST_SUITE_P(Keys, EditKeyTest,
                         ::testing::Values(EditKeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                           EditKeyCase{"KeypadEnter", Qt::Key_Enter,
                                                       Qt::KeypadModifier},
                                           EditKeyCase{"F2", Qt::Key_F2, Qt::NoModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CheckKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class CheckKeyTest : public ReviewTest, public ::testing::WithParamInterface<CheckKeyCase> {};

TEST_P(CheckKeyTest, CtrlEnterChecksAndGoesToTheNextUncheckedRowWrapping) {
    // The keypad modifier of the case has to stay in place beside Ctrl, since that is what a real
    // keypad sends.
    const Qt::KeyboardModifiers ctrl = GetParam().modifiers | Qt::ControlModifier;
    open(five_rows());
    // Row 2 is marked beforehand, so the walk through the table has a row to skip.
    mark({2});
    focus_table();
    select_nothing();
    key(GetParam().key, ctrl);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(selected(), 0U) << "nothing selected: to the first unchecked row, checking none";
    EXPECT_TRUE(boxes.shown.empty());

    // The walk marks row 1 and skips to 3, marks 3 and goes to 4, then marks 4 and wraps to 0. Row
    // 0 is reached but not yet marked, which the list of marks below shows.
    click_row(1);
    key(GetParam().key, ctrl);
    EXPECT_EQ(selected(), 3U) << "row 2 is checked already";
    // The current item has to move with the selection, or the arrow keys would continue from the
    // old row.
    EXPECT_EQ(tool->tree->currentIndex().row(), 3);
    key(GetParam().key, ctrl);
    EXPECT_EQ(selected(), 4U);
    key(GetParam().key, ctrl);
    EXPECT_EQ(selected(), 0U) << "wraps at the end";
    EXPECT_TRUE(tool->tree->hasFocus());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, true, true, true}));

    // This marks row 0, the last one open. With nowhere left to go the selection stays and the
    // message appears.
    key(GetParam().key, ctrl);
    EXPECT_EQ(checked(), std::vector<bool>(5, true)) << "the last row is marked too";
    EXPECT_EQ(selected(), 0U);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_EQ(boxes.shown[0].title, REVIEW_TITLE);
    EXPECT_EQ(boxes.shown[0].text, ALL_CHECKED);
    EXPECT_TRUE(boxes.shown[0].had_parent);

    key(GetParam().key, ctrl);
    EXPECT_EQ(boxes.shown.size(), 2U) << "a checked row alone: marked already, nothing left";
    EXPECT_TRUE(tool->tree->hasFocus());
}

TEST_P(CheckKeyTest, CtrlShiftEnterTurnsTheMarkOnAndOffWithoutMoving) {
    const Qt::KeyboardModifiers keys =
        GetParam().modifiers | Qt::ControlModifier | Qt::ShiftModifier;
    open();
    focus_table();
    select_nothing();
    // With no row selected there is nothing to toggle, so the marks stay as they are.
    key(GetParam().key, keys);
    EXPECT_EQ(checked(), std::vector<bool>(4, false));

    click_row(2);
    key(GetParam().key, keys);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(selected(), 2U);
    key(GetParam().key, keys);
    EXPECT_EQ(checked(), std::vector<bool>(4, false));
    EXPECT_EQ(selected(), 2U);
    EXPECT_TRUE(tool->tree->hasFocus());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(open_dialog(), nullptr);

    // The undo takes back just the second press, so the mark is on again. Had both presses been
    // merged into one step, row 2 would now be unmarked.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true, false})) << "each is a step";
}

INSTANTIATE_TEST_SUITE_P(Keys, CheckKeyTest,
                         ::testing::Values(CheckKeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                           CheckKeyCase{"KeypadEnter", Qt::Key_Enter,
                                                        Qt::KeypadModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewTest, CtrlEnterScrollsToTheNextUncheckedRow) {
    Rows rows;
    for (int i = 0; i < 300; ++i) {
        rows.push_back({"k::" + std::to_string(i), "Source " + std::to_string(i), "Cíl"});
    }
    open(rows);
    RowChange marks;
    // Rows 1 to 249 are marked, so from row 0 the next open row is 250.
    for (std::size_t row = 1; row < 250; ++row) {
        marks.push_back({row, std::nullopt, true});
    }
    tool->state.change(marks);
    focus_table();
    click_row(0);
    // If row 250 were in view already, the check after the key would pass without any scrolling.
    ASSERT_FALSE(row_visible(250));
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(selected(), 250U);
    EXPECT_TRUE(row_visible(250));
}

// Keys in the search field keep the field's meaning.
TEST_F(ReviewTest, TheTableKeysDoNothingInTheSearchField) {
    open();
    click_row(1);
    tool->search_entry->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->search_entry->hasFocus(); }));
    // Plain Enter, Ctrl+Enter and Ctrl+Shift+Enter are each tried together with F2. Nothing has
    // been typed into the field, so the selection on row 1 has to survive the plain Enter as well.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::ControlModifier | Qt::ShiftModifier}) {
        key(Qt::Key_Return, modifiers);
        key(Qt::Key_F2, modifiers);
    }
    EXPECT_EQ(checked(), std::vector<bool>(4, false));
    EXPECT_EQ(selected(), 1U);
    EXPECT_EQ(open_dialog(), nullptr);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ReviewTest, UndoTakesAMarkBackAndRedoSetsItAgain) {
    open();
    focus_table();
    click_row(1);
    // Marks row 1 and moves on to row 2. The undo then has to bring back the selection as well as
    // remove the mark.
    key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(selected(), 2U);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(checked(), std::vector<bool>(4, false));
    EXPECT_EQ(selected(), 1U) << "the undone row is selected";
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false}));
    // The signs are read from the model, which shows that the table follows undo and redo and not
    // just the stored state.
    EXPECT_EQ(signs_of(tool->tree->model()->index(1, 1)), CellSigns{CellSign::Checked});
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(signs_of(tool->tree->model()->index(1, 1)).isEmpty());
}

// The loop of the review: Enter, type, Ctrl+Enter, type, Ctrl+Enter... over the unchecked rows.
TEST_F(ReviewTest, DialogCtrlEnterSavesChecksAndShowsTheNextUncheckedRowUntilNoneIsLeft) {
    open(five_rows());
    mark({1});
    focus_table();
    click_row(3);
    key(Qt::Key_Return);
    QPointer<EditDialog> dialog = open_dialog();
    expect_typing_into(dialog, 3);

    // From row 3 the dialog goes to 4, wraps to 0, and passes the marked row 1 to reach 2.
    const std::vector<std::size_t> loop = {4, 0, 2};
    std::size_t row = 3;
    for (const std::size_t next : loop) {
        SCOPED_TRACE(row);
        // The old text is copied here because the key press below replaces it in the row.
        const std::string before = tool->rows[row].Target.str();
        QTest::keyClicks(QApplication::focusWidget(), "!");
        key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(tool->rows[row].Target, before + "!") << "saved without a line break";
        EXPECT_TRUE(tool->state.is_checked(row));
        // The QPointer would be null if the dialog had been closed and a new one opened.
        ASSERT_TRUE(dialog) << "the same dialog shows the next row";
        expect_typing_into(dialog, next);
        row = next;
    }
    // Row 2 is the last unchecked one: its save closes the dialog, and the box says so.
    QTest::keyClicks(QApplication::focusWidget(), "!  ");
    // Tries the keypad's Enter inside the dialog too. The two spaces typed after the mark of
    // exclamation are cut off by the save, because the text really changed.
    key(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EVENTUALLY(dialog.isNull());
    EXPECT_EQ(tool->rows[2].Target, "Spustit kotvu!") << "trimmed as by \"Uložit\"";
    EXPECT_EQ(checked(), std::vector<bool>(5, true));
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].title, REVIEW_TITLE);
    EXPECT_EQ(boxes.shown[0].text, ALL_CHECKED);
    EXPECT_EQ(selected(), 2U);

    // Each save and its mark are one step.
    focus_table();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[2].Target, "Spustit kotvu");
    EXPECT_FALSE(tool->state.is_checked(2));
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru!");
    EXPECT_TRUE(tool->state.is_checked(0));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[2].Target, "Spustit kotvu!");
    EXPECT_TRUE(tool->state.is_checked(2));
    // The saves of rows 2, 0, 4 and 3 are four steps. The mark on row 1 was set before them as a
    // step of its own, so it is still there after four undos.
    for (int step = 0; step < 4; ++step) {
        key(Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(tool->rows, five_rows());
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false, false}));
}

// Reading is not editing: over the text as loaded (typed and taken back included), the
// dialog's Ctrl+Enter leaves the row's text as it is, spaces and breaks at its ends and all, and
// only marks it. "Uložit" still trims.
TEST_F(ReviewTest, DialogCtrlEnterOverTheUntouchedTextOnlyMarks) {
    // Each text has something that trimming or a round trip through the editor would change: a
    // space at the end, a CRLF with a final break, a space at the start. Qt's text box hands line
    // breaks back as a plain LF, so the CRLF survives only if the box's text is not written to the
    // row.
    const Rows rows = {{"NavalDLC/de/a.xml::1", "Ship ahoy", "Loď na obzoru "},
                       {"NavalDLC/de/a.xml::2", "Raise the sails", "Napnout\r\nplachty\n"},
                       {"NavalDLC/de/a.xml::3", "Drop anchor", " Spustit kotvu"}};
    open(rows);
    focus_table();
    click_row(0);
    key(Qt::Key_Return);
    QPointer<EditDialog> dialog = open_dialog();
    expect_typing_into(dialog, 0);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru ");
    EXPECT_TRUE(tool->state.is_checked(0));
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->row_position(), 1U);
    // The text ends up as it was loaded although the user has typed. Whether something counts as
    // an edit must therefore depend on comparing the text, not on keys having been pressed.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    key(Qt::Key_Backspace);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[1].Target, "Napnout\r\nplachty\n");
    EXPECT_TRUE(tool->state.is_checked(1));
    EXPECT_EQ(tool->state.base_rows(), rows);
    EXPECT_FALSE(tool->state.has_changes()) << "nothing counts as edited";

    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->row_position(), 2U);
    // Row 2 is also untouched, but this button still trims: " Spustit kotvu" loses its leading
    // space.
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    EXPECT_EQ(tool->rows[2].Target, "Spustit kotvu") << "\"Uložit\" keeps its rule";
}

// The next row is chosen after the change: here the new text of row 0 mends row 1's
// inconsistency, so under "S chybou nebo varováním" row 1 leaves with row 0, and the dialog and
// the table both go on to row 2.
TEST_F(ReviewTest, DialogCtrlEnterGoesToTheNextRowTheFilterStillShows) {
    // Rows 0 and 1 translate the same original differently, and row 2 lacks its placeholder. Row 3
    // is sound, so the filter shows three of the four.
    open({{"NavalDLC/de/a.xml::1", "Sail", "Plachta"},
          {"NavalDLC/de/a.xml::2", "Sail", "Plachty"},
          {"NavalDLC/de/a.xml::3", "Pay {AMOUNT}", "Zaplať"},
          {"NavalDLC/de/a.xml::4", "Oar", "Veslo"}});
    choose(RowFilter::Problems);
    ASSERT_EQ(tool->tree->model()->rowCount(), 3);
    focus_table();
    click_row(0);
    key(Qt::Key_Return);
    QPointer<EditDialog> dialog = open_dialog();
    expect_typing_into(dialog, 0);
    // Both rows for "Sail" now agree, so both leave the filtered view and its count drops from 3
    // to 1.
    dialog->set_translation_text(QStringLiteral("Plachty"));
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[0].Target, "Plachty");
    ASSERT_TRUE(dialog);
    // Row numbers here refer to the full list: the remaining row is first in the filtered view but
    // keeps its number 2.
    EXPECT_EQ(dialog->row_position(), 2U);
    EXPECT_EQ(selected(), 2U);
    EXPECT_EQ(tool->tree->model()->rowCount(), 1);
}

// After Ctrl+Enter the box's own history starts anew with the next row: Ctrl+Z takes back the
// table's last step (the save and its mark) and shows its row again, Ctrl+Y carries it out again;
// while the box has typing of its own to undo, the keys are the box's.
TEST_F(ReviewTest, DialogUndoGoesOnIntoTheTablesHistoryAndShowsItsRow) {
    open(five_rows());
    focus_table();
    // No click is needed, since opening selects the first unchecked row, here row 0.
    key(Qt::Key_Return);
    QPointer<EditDialog> dialog = open_dialog();
    expect_typing_into(dialog, 0);
    QTest::keyClicks(QApplication::focusWidget(), " hned");
    key(Qt::Key_Return, Qt::ControlModifier);
    expect_typing_into(dialog, 1);

    // The box shows row 1 with nothing typed, so the undo passes on to the table and the dialog
    // goes back to row 0.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru");
    EXPECT_FALSE(tool->state.is_checked(0));
    expect_typing_into(dialog, 0);

    // Redo stays on the row it changed. It does not move ahead to row 1 as the original Ctrl+Enter
    // did.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru hned");
    EXPECT_TRUE(tool->state.is_checked(0));
    expect_typing_into(dialog, 0);

    // One typed character comes between the box and the table's history. The first undo removes it
    // and leaves the mark, and the next one reaches the table's step.
    QTest::keyClicks(QApplication::focusWidget(), "!");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Loď na obzoru hned") << "the box's own typing first";
    EXPECT_TRUE(tool->state.is_checked(0));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(tool->state.is_checked(0)) << "then the table's step";
    EXPECT_EQ(dialog->translation_text(), "Loď na obzoru");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Loď na obzoru") << "nothing more to undo";
    // Ctrl+Shift+Z is the second way to redo, and it has to work from the dialog too.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(tool->state.is_checked(0));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(boxes.shown.empty());
}

// Tab leaves the translation box as it leaves any field; Ctrl+Tab types a tab.
TEST_F(ReviewTest, DialogTabMovesTheFocusAndCtrlTabTypesATab) {
    open(five_rows());
    focus_table();
    key(Qt::Key_Return);
    QPointer<EditDialog> dialog = open_dialog();
    expect_typing_into(dialog, 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(dialog->translation_text(), "Loď na obzoru");
    EXPECT_NE(QApplication::focusWidget(), dialog->translation_box());
    // The focus must move to another field of the same dialog and not escape to the main window.
    EXPECT_EQ(QApplication::focusWidget()->window(), dialog.data());
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog->translation_box());
    // The cursor is set explicitly, so the expected text does not depend on where coming back by
    // Shift+Tab leaves it.
    dialog->translation_box()->moveCursor(QTextCursor::End);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Loď na obzoru\t");
    EXPECT_EQ(QApplication::focusWidget(), dialog->translation_box());
}

TEST_F(ReviewTest, DialogKeepsEnterForLinesAndItsButtonsAsTheyWere) {
    open();
    focus_table();
    click_row(0);
    key(Qt::Key_F2);
    QPointer<EditDialog> dialog = open_dialog();
    expect_typing_into(dialog, 0);
    // Enter and Shift+Enter put different break characters into Qt's text box, but both come out
    // as a plain line break in its text. The saved row therefore has two identical breaks.
    key(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "a");
    key(Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(QApplication::focusWidget(), "b");
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru\na\nb");
    EXPECT_TRUE(tool->state.is_checked(0));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->row_position(), 1U);

    // The dialog's own undo starts afresh with each row.
    EXPECT_FALSE(dialog->translation_box()->document()->isUndoAvailable());
    // Cancel drops what was typed for row 1 but does not touch row 0, whose text and mark were
    // already stored by Ctrl+Enter.
    QTest::keyClicks(QApplication::focusWidget(), " zahozeno");
    QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(dialog.isNull());
    EXPECT_EQ(tool->rows[1].Target, "Napnout plachty");
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(boxes.shown.empty());
}

// The check knows the names in the row's original: it must be the shown row's.
TEST_F(ReviewTest, SpellCheckFollowsTheRowTheDialogShows) {
    // Both translations contain the name, but only the first original does. Names left over from
    // row 0 would hide the underline expected in row 1.
    open({{"k::0", "Captain Hawkwood", "Kapitán Hawkwood"},
          {"k::1", "Captain", "Kapitán Hawkwood"}});
    focus_table();
    click_row(0);
    key(Qt::Key_Return);
    QPointer<EditDialog> dialog = open_dialog();
    expect_typing_into(dialog, 0);
    // Without a highlighter there are no underlines to compare, so the test is skipped and not
    // failed.
    if (dialog->spell_highlighter() == nullptr) {
        GTEST_SKIP() << "no dictionary";
    }
    // A syntax highlighter in Qt puts its formats on the block's layout and not into the
    // document's own character formats, so they are read from there. The first block is enough for
    // these one-line texts.
    const auto underlined = [&] {
        QStringList words;
        const QTextBlock block = dialog->translation_box()->document()->firstBlock();
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) {
                words << block.text().mid(range.start, range.length);
            }
        }
        return words;
    };
    EXPECT_EVENTUALLY(underlined().isEmpty());
    key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(dialog->row_position(), 1U);
    EXPECT_EVENTUALLY(underlined() == QStringList{QStringLiteral("Hawkwood")});
}

// Declared ahead because the case type names the fixture in its command, while the fixture needs
// the complete case type as its parameter.
class TextChangeTest;

// The row given here has to be the one the command changes, since that row alone is expected to
// lose its mark. The commands are plain lambdas outside the fixture, so whatever they call must be
// public there.
struct TextChangeCase {
    const char* name;
    std::size_t row;
    std::function<void(TextChangeTest&)> command;
    const char* text_after;
};

// A mark holds for the text it was given to: every change of a checked row's text but the
// dialog's Ctrl+Enter clears the mark in the same step, and one Ctrl+Z brings back both.
class TextChangeTest : public ReviewTest, public ::testing::WithParamInterface<TextChangeCase> {
public:
    using ReviewTest::focus_table;
    using ToolTest::click_row;
    using ToolTest::tool;

    void save_in_dialog(std::size_t row, const QString& text) {
        focus_table();
        click_row(row);
        key(Qt::Key_Return);
        EditDialog* dialog = open_dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->set_translation_text(text);
        QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    }
    // Works on the whole table through Ctrl+H, so the searched text must occur in a single row for
    // the test's expectation to hold. It closes the dialog at the end, so the table can take the
    // focus for the undo that follows.
    void replace_all(const QString& find, const QString& replacement) {
        focus_table();
        key(Qt::Key_H, Qt::ControlModifier);
        ReplaceDialog* replace = tool->findChild<ReplaceDialog*>();
        ASSERT_NE(replace, nullptr);
        replace->find_field()->setText(find);
        replace->replacement_field()->setText(replacement);
        QTest::mouseClick(replace->replace_button(), Qt::LeftButton);
        static_cast<QDialog*>(replace)->close();
    }
};

TEST_P(TextChangeTest, ClearsTheMarkAndUndoBringsBoth) {
    const TextChangeCase& c = GetParam();
    open();
    // Every row starts with a mark, so a command that clears too many shows up as clearly as one
    // that clears none.
    mark({0, 1, 2, 3});
    const std::string before = tool->rows[c.row].Target.str();
    c.command(*this);
    EXPECT_EQ(tool->rows[c.row].Target, c.text_after);
    std::vector<bool> expected(4, true);
    expected[c.row] = false;
    EXPECT_EQ(checked(), expected) << "only the changed row loses its mark";
    EXPECT_FALSE(signs_of(tool->tree->model()->index(static_cast<int>(c.row), 1))
                     .contains(CellSign::Checked));

    focus_table();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[c.row].Target, before);
    EXPECT_EQ(checked(), std::vector<bool>(4, true)) << "text and mark were one step";
    // Redo has to repeat both halves of the step: the new text comes back and the mark goes again.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[c.row].Target, c.text_after);
    EXPECT_EQ(checked(), expected);
}

// The cases reach the text by different ways: the dialog, the context menu, and replacing across
// the table. The last case saves two spaces, which are trimmed to an empty text and still count as
// a change.
INSTANTIATE_TEST_SUITE_P(
    Ways, TextChangeTest,
    ::testing::Values(
        TextChangeCase{"SaveWithAnotherText", 1,
                       [](TextChangeTest& t) { t.save_in_dialog(1, q("Napnout lana")); },
                       "Napnout lana"},
        TextChangeCase{"CopyOriginalToTranslation", 3,
                       [](TextChangeTest& t) {
                           t.focus_table();
                           t.click_row(3);
                           // The entry is chosen by its place in the menu, so inserting another
                           // one before it would make this run a different command.
                           t.tool->context_menu->actions().at(1)->trigger();
                       },
                       "Man overboard"},
        TextChangeCase{"ReplaceAll", 2,
                       [](TextChangeTest& t) { t.replace_all(q("Spustit"), q("Spusťte")); },
                       "Spusťte kotvu"},
        TextChangeCase{"EmptiedBySave", 0, [](TextChangeTest& t) { t.save_in_dialog(0, q("  ")); },
                       ""}),
    [](const auto& info) { return std::string(info.param.name); });

// "Uložit" of the text as it is changes nothing, and so takes no mark.
TEST_F(ReviewTest, SaveOfTheSameTextKeepsTheMark) {
    open();
    mark({1});
    focus_table();
    click_row(1);
    key(Qt::Key_Return);
    EditDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    // Nothing was typed, so the row's text equals what is saved.
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    EXPECT_TRUE(tool->state.is_checked(1));
    focus_table();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(tool->state.is_checked(1)) << "the save was no step: Ctrl+Z takes the mark";
}

TEST_F(ReviewTest, ResetClearsTheMarksOfTheRowsItChangesAndItsUndoBringsThemBackToTheFile) {
    write_file(review_path(), "NavalDLC/de/a.xml::2\n");
    open();
    ASSERT_EQ(checked(), (std::vector<bool>{false, true, false, false}));
    // Text and mark go in with one change, while row 3 below gets its mark in another. Row 1
    // already has one from the file, whose keys count from 1.
    tool->state.change({{0, "Upraveno", true}}); // as by the dialog's Ctrl+Enter
    mark({3});

    boxes.answers = {true};
    // The reset changes row 0 alone, so only that mark falls. Rows 1 and 3 remain, written as the
    // keys ending in 2 and 4.
    press("Obnovit původní");
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru");
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, true}))
        << "the rows whose text stays keep their marks";
    EXPECT_TRUE(signs_of(tool->tree->model()->index(0, 1)).isEmpty());
    EXPECT_EQ(read_file(review_path()), "NavalDLC/de/a.xml::2\nNavalDLC/de/a.xml::4\n")
        << "rewritten at once";
    EXPECT_FALSE(std::filesystem::exists(overlay_path()));

    focus_table();
    // Undoing the reset has to restore the files along with the window: the review file gets its
    // first key back and the overlay, removed by the reset, is written again.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(checked(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(tool->rows[0].Target, "Upraveno");
    EXPECT_EQ(signs_of(tool->tree->model()->index(0, 1)), CellSigns{CellSign::Checked});
    EXPECT_EQ(read_file(review_path()),
              "NavalDLC/de/a.xml::1\nNavalDLC/de/a.xml::2\nNavalDLC/de/a.xml::4\n");
    EXPECT_EQ(decode_overlay_to_dict(read_file(overlay_path())).at("NavalDLC/de/a.xml::1"),
              "Upraveno");
    // Redo runs the same way without asking again, which is why a single box is counted at the
    // end.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(read_file(review_path()), "NavalDLC/de/a.xml::2\nNavalDLC/de/a.xml::4\n");
    EXPECT_FALSE(std::filesystem::exists(overlay_path()));
    EXPECT_EQ(boxes.shown.size(), 1U) << "only the reset's question";
}

TEST_F(ReviewTest, MarksSurviveACloseAndANewWindowOverTheSameFolder) {
    open(five_rows());
    focus_table();
    // The first key marks row 4 and wraps to 0, the second marks 0 and moves to 1, and row 1 is
    // then switched on and off. With row 2 marked last, rows 0, 2 and 4 remain.
    click_row(4);
    key(Qt::Key_Return, Qt::ControlModifier);
    key(Qt::Key_Return, Qt::ControlModifier);
    key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier); // row 1 on
    key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier); // and off again
    click_row(2);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(std::filesystem::exists(review_path()))
        << "not yet: the timed save waits for 2 s without a change";
    // Closing writes the marks at once and does not wait for the timed save.
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    // Sorted by bytes, one key a line, LF, no byte order mark.
    EXPECT_EQ(read_file(review_path()),
              "NavalDLC/de/a.xml::1\nNavalDLC/de/a.xml::3\nNavalDLC/de/b.xml::1\n");
    EXPECT_FALSE(std::filesystem::exists(overlay_path())) << "no text changed";

    // The second window has no link to the first except the folder, so these marks can come only
    // from the file.
    open(five_rows());
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(signs_of(tool->tree->model()->index(4, 1)), CellSigns{CellSign::Checked});
    EXPECT_TRUE(boxes.shown.empty());
    focus_table();
    click_row(0);
    // Row 0 is marked already, so the key just moves on to row 1, the next one without a mark.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(selected(), 1U);
}

TEST_F(ReviewTest, AReviewFileThatCannotBeReadIsToldOfAndMovedAsideBeforeTheFirstWrite) {
    // The bytes FF and FE cannot occur in valid UTF-8. They spoil the whole file: the readable
    // first line is not used either, and the window starts without marks.
    const std::string damaged = "NavalDLC/de/a.xml::1\n\xFF\xFE\n";
    write_file(review_path(), damaged);
    open();
    // The message may come after the window has opened, so it is awaited before the boxes are
    // counted.
    EXPECT_EVENTUALLY(!boxes.shown.empty());
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("user_review_dlc.txt.bak")))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(checked(), std::vector<bool>(4, false));
    focus_table();
    click_row(3);
    key(Qt::Key_Return, Qt::ControlModifier);
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    // The damaged file is kept byte for byte under the new name. The fresh file holds just the
    // mark set in this run and nothing recovered from the old one.
    EXPECT_EQ(read_file(review_path().string() + ".bak"), damaged);
    EXPECT_EQ(read_file(review_path()), "NavalDLC/de/a.xml::4\n");
}

// The marks as the user sees them: a green sign at the translation's end, beside the text and
// over the row's own background, and a line of the tooltip.
class CheckMarkDrawingTest : public ReviewTest {
protected:
    // Leaves out green pixels, so that the darker parts of the sign are not counted as text.
    static bool dark(const QColor& c) { return c.lightness() < 110 && !green(c); }
};

TEST_F(CheckMarkDrawingTest, CheckedRowsShowAGreenMarkThatCoversNoTextAndNoColour) {
    const std::string long_text(200, 'W');
    // Rows 0 and 2 share the same long text and, both being even, the same background, so their
    // pictures differ by the mark alone. Row 1 is there for the colour of an edit and row 3, with
    // an empty text, for the selection.
    open({{"k::0", "Long", long_text},
          {"k::1", "Edited", "Krátký"},
          {"k::2", "Long", long_text},
          {"k::3", "Plain", ""}});
    // Taken before the marks are set, to show that the signs take their room inside the cell and
    // do not change the columns.
    const int widths[] = {tool->tree->columnWidth(0), tool->tree->columnWidth(1)};
    tool->update_translation(1, "Upravený");
    mark({1, 2, 3});
    click_row(3);
    EXPECT_EQ(tool->tree->columnWidth(0), widths[0]);
    EXPECT_EQ(tool->tree->columnWidth(1), widths[1]);

    const QImage unchecked = cell_image(0);
    const QImage checked_long = cell_image(2);
    const int width = checked_long.width();
    // This is where the room for the sign begins, counted from the cell's left edge: a cell 400
    // wide with a slot of 20 would give 380.
    const int slot = width - SIGN_SLOT_WIDTH;
    EXPECT_EQ(count(unchecked, 0, width, green), 0);
    EXPECT_GT(count(unchecked, slot, width, dark), 0) << "the unchecked text reaches the end";
    EXPECT_GT(count(checked_long, slot, width, green), 10);
    // The same text reaches this area in the unchecked row, so no dark pixels here means that the
    // text was shortened and not painted over.
    EXPECT_EQ(count(checked_long, slot, width, dark), 0);
    EXPECT_EQ(count(checked_long, 0, slot, green), 0);
    EXPECT_EQ(checked_long.pixelColor(width - 1, 0), QColor("#f1f1f1")) << "even row's background";

    const QImage edited = cell_image(1);
    // A pixel counts as blue when blue exceeds both other channels by more than 40, which rules
    // out grey and black letters.
    EXPECT_GT(
        count(edited, 0, slot,
              [](const QColor& c) { return c.blue() > c.red() + 40 && c.blue() > c.green() + 40; }),
        0)
        << "an edited checked row is still dark blue";
    EXPECT_EQ(edited.pixelColor(width - 1, 0), QColor("#ffffff")) << "odd row's background";
    EXPECT_GT(count(edited, slot, width, green), 10);

    const QImage selected_row = cell_image(3);
    // Two opposite corners of the slot are compared, to show that the selection colour fills the
    // area around the sign.
    EXPECT_EQ(selected_row.pixelColor(width - 1, 0), QColor("#cde6ff"));
    EXPECT_EQ(selected_row.pixelColor(slot, selected_row.height() - 1), QColor("#cde6ff"));
    EXPECT_GT(count(selected_row, slot, width, green), 10);
    EXPECT_EQ(count(selected_row, 0, slot, green), 0);
    EXPECT_TRUE(signs_of(tool->tree->model()->index(2, 0)).isEmpty()) << "the original has none";

    // The text of a checked cell is drawn as in a cell narrower by the mark's slot: cut short
    // with its ellipsis, not clipped under the mark. The columns share a change of the window's
    // width, so the unchecked row's cell loses the slot when the window loses two.
    tool->resize(tool->width() - 2 * SIGN_SLOT_WIDTH, tool->height());
    // With a slot of 20 the window shrinks by 40 and each of the two columns by 20. The new width
    // takes effect through the event loop, so it is awaited before the picture is taken.
    EXPECT_EVENTUALLY(tool->tree->columnWidth(1) == widths[1] - SIGN_SLOT_WIDTH);
    const QImage narrower = cell_image(0);
    // Images of different size are unequal in any case, so the width is checked first to make a
    // failure below point to the drawing.
    ASSERT_EQ(narrower.width(), slot);
    EXPECT_TRUE(narrower == checked_long.copy(0, 0, slot, checked_long.height()));
}

struct TooltipCase {
    const char* name;
    TranslationRow row;
    bool checked;
    const char* tooltip;
};

class CheckedTooltipTest : public ReviewTest, public ::testing::WithParamInterface<TooltipCase> {};

// The mark's line comes last, after the problems and the whole text, each a paragraph.
TEST_P(CheckedTooltipTest, EndsWithTheMarksLine) {
    const TooltipCase& c = GetParam();
    open({c.row});
    if (c.checked) {
        mark({0});
    }
    // An empty expected text means that the cell shows no tooltip, as in the case that is sound
    // and unchecked.
    EXPECT_EQ(tool->tree->tooltip_text(tool->tree->model()->index(0, 1)), q(c.tooltip));
    EXPECT_EQ(tool->tree->tooltip_text(tool->tree->model()->index(0, 0)),
              q(c.row.Source).contains('\n') ? q(c.row.Source) : QString())
        << "the original's tooltip never names the mark";
}

// Paragraphs are separated by an empty line, while a problem follows its heading after a single
// break. The last two cases use the same row and differ only in the mark, so the line at the end
// is all that it adds.
INSTANTIATE_TEST_SUITE_P(
    Cells, CheckedTooltipTest,
    ::testing::Values(
        TooltipCase{"ShortAndSound", {"k", "Sail", "Plachta"}, true, "Zkontrolováno"},
        TooltipCase{"NotChecked", {"k", "Sail", "Plachta"}, false, ""},
        TooltipCase{"AfterTheProblems",
                    {"k", "Pay {AMOUNT}", "Zaplať"},
                    true,
                    "Značky překladu neodpovídají originálu:\nchybí {AMOUNT}\n\nZkontrolováno"},
        TooltipCase{"AfterTheWholeText",
                    {"k", "Two lines", "Dva\nřádky"},
                    true,
                    "Dva\nřádky\n\nZkontrolováno"},
        TooltipCase{"AfterProblemsAndWholeText",
                    {"k", "Two\nlines {A}", "Dva\nřádky"},
                    true,
                    "Značky překladu neodpovídají originálu:\nchybí {A}\n\nDva\nřádky\n\n"
                    "Zkontrolováno"},
        TooltipCase{"ProblemsAndWholeTextNotChecked",
                    {"k", "Two\nlines {A}", "Dva\nřádky"},
                    false,
                    "Značky překladu neodpovídají originálu:\nchybí {A}\n\nDva\nřádky"}),
    [](const auto& info) { return std::string(info.param.name); });

// The mark takes room from the text: a text that fits only without it is shown whole.
TEST_F(CheckMarkDrawingTest, TextThatTheMarkCutsOffIsShownWholeOnHover) {
    open({{"k", "long", "x"}}); // no warning: the tooltip holds the whole text alone
    const QModelIndex cell = tool->tree->model()->index(0, 1);
    std::string text = "x";
    // The text grows by one letter until a tooltip appears, which is the moment the cell starts to
    // cut it. This finds the limit for whatever font and width the machine has; the bound on the
    // length ends the loop if no tooltip ever comes.
    while (tool->tree->tooltip_text(cell).isEmpty()) {
        text += 'x';
        tool->update_translation(0, text);
        ASSERT_LT(text.size(), 1000U);
    }
    text.pop_back(); // the longest text the cell shows whole
    tool->update_translation(0, text);
    ASSERT_EQ(tool->tree->tooltip_text(cell), "");
    // The text is unchanged, but the mark's slot makes the room smaller, so the same text no
    // longer fits and the tooltip has to hold it in full.
    mark({0});
    EXPECT_EQ(tool->tree->tooltip_text(cell), q(text) + "\n\n" + CHECKED_LINE);

    const QPoint pos = tool->tree->visualRect(cell).center();
    QHelpEvent hover(QEvent::ToolTip, pos, viewport()->mapToGlobal(pos));
    QApplication::sendEvent(viewport(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    // The tip on screen is rich text with a paragraph element for each part. The preserved white
    // space keeps this line from being wrapped.
    EXPECT_TRUE(QToolTip::text().endsWith(QStringLiteral("<p style='white-space:pre'>") +
                                          CHECKED_LINE + QStringLiteral("</p>")))
        << QToolTip::text().toStdString();
    // Hidden so that the tip does not stay on screen for a later test.
    QToolTip::hideText();
}

// Where the user stopped: after a restart the keys work at once on the first row still to check,
// scrolled into view; with every row checked, on the first row.
struct StartCase {
    const char* name;
    std::size_t rows;
    std::size_t checked_first; // rows 0 .. checked_first - 1 are checked
    std::size_t selected;
};

class StartSelectionTest : public ReviewTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSelectionTest, SelectsTheFirstUncheckedRowWithTheKeysOnTheTable) {
    const StartCase& c = GetParam();
    Rows rows;
    std::string review;
    for (std::size_t i = 0; i < c.rows; ++i) {
        // The keys count from zero here, unlike in the fixed rows, so the number in a key equals
        // the row's index.
        const std::string key = "NavalDLC/de/a.xml::" + std::to_string(i);
        rows.push_back({key, "Sail " + std::to_string(i), "Plachta " + std::to_string(i)});
        if (i < c.checked_first) {
            review += key + "\n";
        }
    }
    // Written even when no row is checked, so that case starts with an empty file. It has to exist
    // before the window opens, because the starting row depends on it.
    write_file(review_path(), review);
    open(rows);
    EXPECT_EQ(selected(), c.selected);
    // The focus is not set by the test: opening the window has to place it on the table.
    EXPECT_EQ(QApplication::focusWidget(), tool->tree);
    // Scrolling can finish only after the window has been laid out, so the position is awaited.
    // For row 150 of 200 this fails without a scroll.
    EXPECT_EVENTUALLY(tool->tree->viewport()->rect().contains(
        tool->tree->visualRect(tool->tree->model()->index(static_cast<int>(c.selected), 0))));

    key(Qt::Key_Return);
    QPointer<EditDialog> dialog = open_dialog();
    ASSERT_TRUE(dialog) << "Enter edits the selected row at once";
    EXPECT_EQ(dialog->row_position(), c.selected);
    // Closes the dialog without saving.
    dialog->reject();
}

// With 150 of 200 rows checked, the first open one has index 150. With every row checked there is
// no such row, and the selection falls back to 0.
INSTANTIATE_TEST_SUITE_P(Starts, StartSelectionTest,
                         ::testing::Values(StartCase{"NothingChecked", 5, 0, 0},
                                           StartCase{"FarDownTheTable", 200, 150, 150},
                                           StartCase{"EveryRowChecked", 200, 200, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewTest, F1ListsTheKeysAndTheHelpButtonNamesIt) {
    open();
    EXPECT_EQ(button("Nápověda")->toolTip(), "Klávesové zkratky: F1");
    tool->search_entry->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->search_entry->hasFocus(); }));
    key(Qt::Key_F1);
    focus_table();
    key(Qt::Key_F1);
    ASSERT_EQ(boxes.shown.size(), 2U) << "from the search field and from the table";
    EXPECT_EQ(boxes.shown[0].text, boxes.shown[1].text);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_EQ(boxes.shown[0].title, "Klávesové zkratky");
    EXPECT_TRUE(boxes.shown[0].had_parent);
    // The list is compared word for word, so adding or changing a shortcut in the window's list
    // means changing it here as well.
    EXPECT_EQ(boxes.shown[0].text,
              "Enter, F2 – upravit překlad vybraného řádku\n"
              "Ctrl+Enter – označit jako zkontrolovaný a přejít na další\n"
              "Ctrl+Shift+Enter – přepnout značku „zkontrolováno“\n"
              "Ctrl+H – nahradit text v překladech\n"
              "Ctrl+Z – vrátit poslední změnu\n"
              "Ctrl+Y, Ctrl+Shift+Z – znovu provést vrácenou změnu\n"
              "Ctrl+F – přejít do pole Hledat (Enter v něm hledá)\n"
              "F3, Shift+F3 – další a předchozí výskyt hledaného textu\n"
              "F8, Shift+F8 – další a předchozí chyba ve značkách nebo varování\n"
              "Alt+Z – vybrat, které řádky se zobrazí\n"
              "Ctrl+C – zkopírovat originál vybraného řádku do schránky\n"
              "Pravé tlačítko myši – kopírovat originál a přepnout „Zkontrolováno“\n"
              "F1 – tento přehled klávesových zkratek\n"
              "\n"
              "V okně „Upravit překlad“:\n"
              "Ctrl+Enter – uložit, označit jako zkontrolovaný a přejít na další\n"
              "Ctrl+Z, Ctrl+Y – vrátit a znovu provést úpravu textu, potom kroky tabulky\n"
              "Tab – na další pole (Ctrl+Tab vloží tabulátor)\n"
              "Ctrl+1 … Ctrl+5 – převzít překlad podobného řádku\n"
              "Alt+1 … Alt+9 – vložit překlad pojmu\n"
              "Ctrl+G – přidat pojem do glosáře\n"
              "Pod překladem ukazuje „Varianty:“ každou větu, kterou hra z podmínek řádku "
              "sestaví.");
    // The button opens the longer help text and not the list of keys, although its tooltip names
    // F1.
    press("Nápověda");
    ASSERT_EQ(boxes.shown.size(), 3U);
    EXPECT_EQ(boxes.shown[2].title, "Nápověda");
    EXPECT_FALSE(boxes.shown[2].text.contains("F1")) << "the help text stays as it was";
}

} // namespace
} // namespace quorvane::testing

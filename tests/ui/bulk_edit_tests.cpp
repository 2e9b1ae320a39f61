// SPDX-License-Identifier: GPL-2.0-or-later
// Replace in translations, undo and redo, and the jump to broken markup, driven through the
// real window's keys.
#include "data/overlay.h"
#include "tests/ui/tool_fixture.h"
#include "ui/replace_dialog.h"
#include "ui/row_model.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

// Row 2 is the one that tells the searches apart. Without regard to case, "LO" occurs in it three
// times, while "LOĎKA" occurs only twice, because "Loďky" ends differently. Row 3 holds neither,
// so a right count names three rows out of four. Rows 1 and 3 have a token in the original, and
// row 3's translation lacks it.
Rows boat_rows() {
    return {
        {"k::1", "The boat", "Loďka pluje"},
        {"k::2", "{SHIP} sails", "{SHIP} a loďka"},
        {"k::3", "Boats", "Loďky, loďka a LOĎKA"},
        {"k::4", "Pay {AMOUNT}", "Zaplať"},
    };
}

// Adds what these tests share on top of ToolTest: real focus in the table, the visible replace
// dialog, and the translations as plain strings. Keys go to whatever has the focus, so a test that
// means the table calls focus_table() first.
class BulkEditTest : public ToolTest {
protected:
    // The offscreen platform gives the window no activation back when a dialog closes, as a
    // window manager does.
    void focus_table() {
        // Activation has to come first, since a widget's hasFocus() stays false while its window
        // is inactive. The wait below would then run out.
        tool->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
        tool->tree->setFocus();
        // ASSERT macros return from the function they stand in, so a failure here ends only this
        // helper and the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tool->tree->hasFocus(); }));
    }

    // A hidden dialog counts as closed. Whether closing deletes the dialog or only hides it, this
    // gives null afterwards, and only the first child of the type is looked at.
    ReplaceDialog* replace_dialog() const {
        const auto dialogs = tool->findChildren<ReplaceDialog*>();
        return dialogs.isEmpty() || !dialogs.front()->isVisible() ? nullptr : dialogs.front();
    }

    // Gives null when the shortcut opened nothing, so each caller asserts on the result before
    // using it.
    ReplaceDialog* open_replace() {
        focus_table();
        key(Qt::Key_H, Qt::ControlModifier);
        return replace_dialog();
    }

    // Copies the texts out as std::string, so that a whole table can be compared with a literal
    // list, in row order.
    std::vector<std::string> targets() const {
        std::vector<std::string> texts;
        for (const TranslationRow& row : tool->rows) {
            texts.push_back(row.Target.str());
        }
        return texts;
    }
};

// One long session with a single dialog: count while typing, replace, close, search, undo, reopen.
// The later steps need the state the earlier ones leave, so their order matters.
TEST_F(BulkEditTest, ReplaceDialogCountsLiveAndReplacesInOneStep) {
    open(boat_rows());
    ReplaceDialog* dialog = open_replace();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Nahradit v překladech");
    EXPECT_EQ(dialog->parentWidget(), tool.data());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_FALSE(dialog->case_box()->isChecked());
    EXPECT_FALSE(dialog->words_box()->isChecked());
    EXPECT_EQ(dialog->case_box()->text(), "Rozlišovat velká a malá písmena");
    EXPECT_EQ(dialog->words_box()->text(), "Jen celá slova");
    EXPECT_EQ(dialog->replace_button()->text(), "Nahradit vše");
    EXPECT_EQ(dialog->close_button()->text(), "Zavřít");
    // With an empty find field nothing matches, and the text then names no rows.
    EXPECT_EQ(dialog->count_label()->text(), "Nalezeno 0 výskytů");

    dialog->find_field()->setFocus();
    QTest::keyClicks(dialog->find_field(), "LO");
    // The count may come a moment after the key, hence the wait. One "LO" each in rows 0 and 1 and
    // three in row 2 make five.
    EXPECT_EVENTUALLY(dialog->count_label()->text() == "Nalezeno 5 výskytů ve 3 řádcích");
    // insert() puts the text at the cursor, behind the typed "LO", so the field now reads "LOĎKA".
    // "Loďky" drops out and four matches remain.
    dialog->find_field()->insert(QStringLiteral("ĎKA")); // QTest types ASCII only
    EXPECT_EVENTUALLY(dialog->count_label()->text() == "Nalezeny 4 výskyty ve 3 řádcích");
    dialog->words_box()->click();
    // The four matches were whole words already, so the box changes nothing here.
    EXPECT_EVENTUALLY(dialog->count_label()->text() == "Nalezeny 4 výskyty ve 3 řádcích");
    dialog->case_box()->click();
    // With case respected only the capital "LOĎKA" in row 2 is left.
    EXPECT_EVENTUALLY(dialog->count_label()->text() == "Nalezen 1 výskyt v 1 řádku");
    // Switched back, so that the replacement below meets all four matches again. The whole-words
    // box stays checked until the end.
    dialog->case_box()->click();
    dialog->replacement_field()->setText(QStringLiteral("člun"));

    // Enter in either field neither replaces nor closes.
    QTest::keyClick(dialog->find_field(), Qt::Key_Return);
    QTest::keyClick(dialog->replacement_field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dialog->isVisible());
    // Compared with a fresh copy of the starting rows, so a change in any row would show.
    EXPECT_EQ(tool->rows, boat_rows());

    QTest::mouseClick(dialog->replace_button(), Qt::LeftButton);
    // "Loďky" survives because the match is the whole word "loďka". The replacement goes in as
    // typed, whatever the case of the match: "Loďka", "loďka" and "LOĎKA" all become "člun".
    EXPECT_EQ(targets(), (std::vector<std::string>{"člun pluje", "{SHIP} a člun",
                                                   "Loďky, člun a člun", "Zaplať"}));
    EXPECT_EQ(cell(2, 1), "Loďky, člun a člun");
    // The model, not only the stored rows, has to know of the change: a row that was replaced
    // takes the colour of edited text.
    EXPECT_EQ(tool->tree->model()->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
              RowModel::EDITED_TEXT);
    // The label turns from what was found to what was replaced. It is read without waiting, so the
    // click itself has to set it.
    EXPECT_EQ(dialog->count_label()->text(), "Nahrazeny 4 výskyty ve 3 řádcích");

    // The search's lowercase copies follow at once.
    QTest::mouseClick(dialog->close_button(), Qt::LeftButton);
    EXPECT_EQ(replace_dialog(), nullptr);
    EXPECT_EVENTUALLY(QApplication::activeWindow() == tool.data()) << "the keys go back to it";
    // Capitals in the query find the lowercase "člun", which works only if the text the search
    // compares was renewed together with the row.
    search_for("ČLUN", true);
    EXPECT_EQ(selected(), 0U);

    // All of it is one step.
    focus_table();
    key(Qt::Key_Z, Qt::ControlModifier);
    // A single Ctrl+Z takes back all three rows. Were each row its own step, two of them would
    // still hold "člun".
    EXPECT_EQ(tool->rows, boat_rows());
    EXPECT_EQ(cell(2, 1), "Loďky, loďka a LOĎKA");
    search_for("člun", true);
    // Exactly one message also shows that the search before the undo raised none.
    EXPECT_EQ(boxes.shown.size(), 1U) << "nothing found after the undo";

    // The dialog still holds what was typed.
    dialog = open_replace();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->find_field()->text(), "LOĎKA");
    EXPECT_EQ(dialog->replacement_field()->text(), "člun");
    EXPECT_TRUE(dialog->words_box()->isChecked());
    // Read without waiting: on opening, the dialog must already have counted anew over the
    // restored rows, with the old settings.
    EXPECT_EQ(dialog->count_label()->text(), "Nalezeny 4 výskyty ve 3 řádcích");
}

// "x" by "{" breaks the markup of the rows that had no stray brace in their original.
Rows brace_rows() {
    // Four "x" in three rows: one, two and one. Only row 2 has a lone brace in its original, so
    // only there may the translation get one. Row 3 has no "x" and must not be counted as skipped.
    return {
        {"k::1", "Ship", "Loď x"},
        {"k::2", "Boat", "Loďka x x"},
        {"k::3", "Brace {", "Závorka x"},
        {"k::4", "Pay {AMOUNT}", "Zaplať"},
    };
}

// The count says what a replacement would really do, so it must change with the replacement field
// as well as with the find field.
TEST_F(BulkEditTest, CountFollowsTheReplacementAndNamesTheRowsItSkips) {
    open(brace_rows());
    ReplaceDialog* dialog = open_replace();
    ASSERT_NE(dialog, nullptr);
    dialog->find_field()->setFocus();
    QTest::keyClicks(dialog->find_field(), "x");
    EXPECT_EVENTUALLY(dialog->count_label()->text() == "Nalezeny 4 výskyty ve 3 řádcích");

    dialog->replacement_field()->setFocus();
    QTest::keyClicks(dialog->replacement_field(), "{");
    // Rows 0 and 1 are left out with their three matches, so of four in three rows one in one row
    // remains.
    EXPECT_EVENTUALLY(dialog->count_label()->text() ==
                      "Nalezen 1 výskyt v 1 řádku (2 řádky vynechány, aby zůstaly značky)");
    QTest::keyClick(dialog->replacement_field(), Qt::Key_Backspace);
    QTest::keyClicks(dialog->replacement_field(), "x");
    // The find text still has its four matches, but putting "x" for "x" alters no row, so none is
    // counted and none is named as skipped.
    EXPECT_EVENTUALLY(dialog->count_label()->text() == "Nalezeno 0 výskytů")
        << "the same text changes nothing";
    QTest::keyClick(dialog->replacement_field(), Qt::Key_Backspace);
    QTest::keyClicks(dialog->replacement_field(), "{");
    EXPECT_EVENTUALLY(dialog->count_label()->text() ==
                      "Nalezen 1 výskyt v 1 řádku (2 řádky vynechány, aby zůstaly značky)");

    QTest::mouseClick(dialog->replace_button(), Qt::LeftButton);
    // Row 1 holds two matches and keeps both: a row is skipped as a whole, never replaced in part.
    EXPECT_EQ(targets(), (std::vector<std::string>{"Loď x", "Loďka x x", "Závorka {", "Zaplať"}));
    // The result names the skipped rows too, with the same numbers the live count gave before the
    // click.
    EXPECT_EQ(dialog->count_label()->text(),
              "Nahrazen 1 výskyt v 1 řádku (2 řádky vynechány, aby zůstaly značky)");
}

TEST_F(BulkEditTest, CtrlHOpensTheDialogFromTheSearchFieldToo) {
    open(boat_rows());
    // The focus has to be in the field itself. From the table this would only repeat what the
    // other tests do.
    tool->search_entry->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->search_entry->hasFocus(); }));
    QTest::keyClicks(tool->search_entry, "lod");
    key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_NE(replace_dialog(), nullptr);
    // The field must not take the shortcut as an editing key of its own, which would leave "lo".
    EXPECT_EQ(tool->search_entry->text(), "lod") << "Ctrl+H deleted nothing";
}

TEST_F(BulkEditTest, EmptyFindReplacesNothingAndMarkupStaysWhole) {
    open(boat_rows());
    ReplaceDialog* dialog = open_replace();
    ASSERT_NE(dialog, nullptr);
    dialog->replacement_field()->setText("x");
    // With an empty find text the button does not even report a replacement: the label keeps
    // "Nalezeno", where the click further down gives "Nahrazeno".
    QTest::mouseClick(dialog->replace_button(), Qt::LeftButton);
    EXPECT_EQ(tool->rows, boat_rows());
    EXPECT_EQ(dialog->count_label()->text(), "Nalezeno 0 výskytů");

    // "SHIP" stands in the translation of row 1, but only inside the token {SHIP}.
    dialog->find_field()->setText("SHIP");
    QTest::mouseClick(dialog->replace_button(), Qt::LeftButton);
    EXPECT_EQ(tool->rows, boat_rows()) << "a token is never replaced";
    EXPECT_EQ(dialog->count_label()->text(), "Nahrazeno 0 výskytů");
}

// One key combination for redo. GoogleTest builds the test's name from the name field, so it may
// hold only letters, digits and underscores.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Takes the helpers from the fixture and the key combination from the parameter, so the same steps
// run once for each redo shortcut.
class HistoryKeys : public BulkEditTest, public ::testing::WithParamInterface<KeyCase> {};

// Undo and redo act on the rows from the table, and are the field's own in the search field.
TEST_P(HistoryKeys, RedoKeysCarryAChangeOutAgain) {
    open();
    const Rows before = tool->rows;
    // Two separate steps in different rows, so that the order of undo and redo can be read from
    // the selection.
    tool->update_translation(1, "Vytáhnout plachty");
    tool->update_translation(3, "Člověk přes palubu");
    const Rows after = tool->rows;
    focus_table();
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->rows, before);
    // The last step is undone first: row 3, then row 1, which leaves row 1 selected.
    EXPECT_EQ(selected(), 1U) << "the undone row is selected";

    tool->search_entry->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->search_entry->hasFocus(); }));
    // Typing first matters. It gives the field an undo step of its own, and after Ctrl+Z a redo
    // step, so both keys have work to do there and go no further.
    QTest::keyClicks(tool->search_entry, "ab");
    key(Qt::Key_Z, Qt::ControlModifier);
    key(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(tool->rows, before) << "keys in the search field never reach the rows";

    focus_table();
    key(GetParam().key, GetParam().modifiers);
    key(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(tool->rows, after);
    // Redo runs the other way, row 1 and then row 3, so the selection ends on row 3.
    EXPECT_EQ(selected(), 3U);
    EXPECT_EQ(cell(3, 1), "Člověk přes palubu");
}

// Both usual shortcuts for redo must work alike, in the table as well as in the field.
INSTANTIATE_TEST_SUITE_P(Keys, HistoryKeys,
                         ::testing::Values(KeyCase{"CtrlY", Qt::Key_Y, Qt::ControlModifier},
                                           KeyCase{"CtrlShiftZ", Qt::Key_Z,
                                                   Qt::ControlModifier | Qt::ShiftModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulkEditTest, UndoInTheSearchFieldUndoesTyping) {
    open();
    // Leaves a step in the table's history that Ctrl+Z could take by mistake. Without it the last
    // check would prove nothing.
    tool->update_translation(0, "Loď!");
    tool->search_entry->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->search_entry->hasFocus(); }));
    QTest::keyClicks(tool->search_entry, "kotva");
    key(Qt::Key_Z, Qt::ControlModifier);
    // One Ctrl+Z clears the whole word, as letters typed in a row form one step of the field's
    // undo.
    EXPECT_EQ(tool->search_entry->text(), "");
    EXPECT_EQ(tool->rows[0].Target, "Loď!");
}

// Makes a step in row 2 and one in row 0, then saves row 1 unchanged. Counting the undos shows
// whether that last save left a step behind.
TEST_F(BulkEditTest, EditsAndCopyAreStepsButASaveOfTheSameTextIsNot) {
    open();
    click_row(2);
    double_click(viewport(), row_point(2));
    QPointer<EditDialog> dialog = open_dialog();
    ASSERT_TRUE(dialog);
    dialog->set_translation_text("  Zakotvit \n");
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    // The pointer turns null once the closed dialog has been deleted, which may take a turn of the
    // event loop.
    EXPECT_EVENTUALLY(dialog.isNull());

    click_row(0);
    // Acts on the selected row, hence the click on row 0 just before.
    tool->copy_original_to_translation();
    click_row(1);
    double_click(viewport(), row_point(1));
    dialog = open_dialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton); // the same text
    EXPECT_EVENTUALLY(dialog.isNull());

    focus_table();
    key(Qt::Key_Z, Qt::ControlModifier);
    // The first undo reaches the copy in row 0. Had the unchanged save been a step, this key would
    // have been spent on row 1 and the copy would still stand.
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru");
    EXPECT_EQ(selected(), 0U);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->rows, sample_rows());
    // The second undo takes back the edit of row 2, the oldest step.
    EXPECT_EQ(selected(), 2U);
    key(Qt::Key_Z, Qt::ControlModifier); // nothing left
    EXPECT_EQ(tool->rows, sample_rows());
}

// The reset changed the file at once, so its undo and redo do too: a crash right after the undo
// must not lose the edits it brought back.
TEST_F(BulkEditTest, UndoOfTheResetBringsEveryRowBackAndSavesThemAtOnce) {
    Rows saved = sample_rows();
    saved[0].Target = "Uložená úprava";
    // Has to be written before open(), so that the window starts with this edit loaded from the
    // overlay.
    write_file(overlay_path(), encode_overlay(saved));
    open();
    // This second edit lives only in memory, so the overlay on disk knows row 0's change but not
    // this one.
    tool->update_translation(3, "Neuložená úprava");
    const Rows edited = tool->rows;

    // The reset asks before it acts, and this is the answer the fixture gives to the question.
    boxes.answers = {true};
    press("Obnovit původní");
    EXPECT_EQ(tool->rows, sample_rows());
    EXPECT_FALSE(std::filesystem::exists(overlay_path()));

    focus_table();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->rows, edited);
    EXPECT_EQ(cell(0, 1), "Uložená úprava");
    EXPECT_EQ(cell(3, 1), "Neuložená úprava");
    // Nothing was saved by hand and the window is still open, so the undo itself must have written
    // the file.
    ASSERT_TRUE(std::filesystem::exists(overlay_path()));
    // The edit that was never saved before the reset is in the file now. The keys count from 1, so
    // "::4" is the row at index 3.
    EXPECT_EQ(decode_overlay_to_dict(read_file(overlay_path())).at("NavalDLC/de/a.xml::4"),
              "Neuložená úprava");

    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(tool->rows, sample_rows());
    // Redo carries the reset out in full again, the removal of the file included.
    EXPECT_FALSE(std::filesystem::exists(overlay_path()));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(overlay_path()));
    // Neither undo nor redo asks anything, though redo removes the file just as the reset did.
    EXPECT_TRUE(boxes.shown.size() == 1U) << "only the reset's question";
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    const OverlayMap file = decode_overlay_to_dict(read_file(overlay_path()));
    EXPECT_EQ(file.at("NavalDLC/de/a.xml::1"), "Uložená úprava");
    EXPECT_EQ(file.at("NavalDLC/de/a.xml::4"), "Neuložená úprava");
}

// The view asks for rows when the reset is announced and while the model goes away: the rows
// must be the new ones by then, and still there. The reset is no model reset, which would drop
// the selection.
TEST_F(BulkEditTest, ResetIsAnnouncedWithTheNewRowsAndTheModelGoesFirst) {
    // Two things are watched through signals, because the order of events cannot be seen once they
    // are over: what the rows hold while dataChanged is sent, and whether they still exist when
    // the model is destroyed.
    open();
    tool->update_translation(0, "Jiný");
    QAbstractItemModel* model = tool->tree->model();
    int model_resets = 0;
    std::string target_when_announced;
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++model_resets; });
    // Reads the rows from inside the signal, where a view would ask for them. Rows swapped in only
    // after the signal would show "Jiný" here.
    QObject::connect(model, &QAbstractItemModel::dataChanged,
                     [&] { target_when_announced = tool->rows[0].Target.str(); });
    boxes.answers = {true};
    press("Obnovit původní");
    EXPECT_EQ(model_resets, 0);
    EXPECT_EQ(target_when_announced, "Loď na obzoru");

    bool rows_alive_when_model_went = false;
    // The cast in the slot below needs the plain address, taken while the window is still whole.
    TranslationTool* window = tool.data();
    QObject::connect(model, &QObject::destroyed, [&] {
        // Still a TranslationTool, so its members (the rows) are not destroyed yet.
        rows_alive_when_model_went = qobject_cast<TranslationTool*>(window) != nullptr;
    });
    // A direct delete runs the whole destruction before it returns, so the flag has its final
    // value on the next line.
    delete window;
    EXPECT_TRUE(rows_alive_when_model_went);
}

// Rows 1 and 3 are broken: the one lacks {AMOUNT}, the other has {C} in place of {B}. Sound rows
// lie before, between and after them, so each jump has something to pass over.
Rows markup_rows() {
    return {
        {"k::0", "{A} sails", "{A} pluje"}, {"k::1", "Pay {AMOUNT}", "Zaplať"},
        {"k::2", "Plain", "Prostý"},        {"k::3", "{B}", "{C}"},
        {"k::4", "Rest", "Zbytek"},
    };
}

// Goes round the two broken rows both ways, first from one to the other and then from sound rows,
// and at last with nothing left to find.
TEST_F(BulkEditTest, F8GoesToTheNextBrokenMarkupAndWraps) {
    open(markup_rows());
    tool->search_entry->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->search_entry->hasFocus(); }));
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 1U);
    // The current item moves along with the selection, so the arrow keys would go on from the row
    // just found.
    EXPECT_EQ(tool->tree->currentIndex().row(), 1);
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 3U);
    key(Qt::Key_F8);
    // From row 3 the search runs past row 4 and starts again at the top.
    EXPECT_EQ(selected(), 1U);
    key(Qt::Key_F8, Qt::ShiftModifier);
    // Backwards from row 1 only the sound row 0 is left, so it goes round to the bottom and stops
    // at row 3.
    EXPECT_EQ(selected(), 3U);
    EXPECT_TRUE(tool->search_entry->hasFocus()) << "the keyboard focus stays";

    click_row(4);
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 1U);
    click_row(2);
    key(Qt::Key_F8, Qt::ShiftModifier);
    // The start is the selected row itself, broken or not: upwards from row 2 the nearest broken
    // one is row 1.
    EXPECT_EQ(selected(), 1U);
    // Going round the end is silent. The message is kept for when there is nothing to jump to.
    EXPECT_TRUE(boxes.shown.empty());

    // A fixed row is out of the jump at once.
    tool->update_translation(1, "Zaplať {AMOUNT}");
    // Both broken rows now carry the tokens of their originals, so no target is left.
    tool->update_translation(3, "{B}");
    key(Qt::Key_F8);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_EQ(boxes.shown[0].title, "Kontrola");
    EXPECT_EQ(boxes.shown[0].text, "Žádný překlad nemá chybu ani varování.");
}

TEST_F(BulkEditTest, ShiftF8WithNothingSelectedStartsFromTheBottom) {
    open(markup_rows());
    focus_table();
    select_nothing();
    ASSERT_FALSE(selected());
    key(Qt::Key_F8, Qt::ShiftModifier);
    // With no row to start from, going backwards begins behind the last row, passes the sound row
    // 4 and stops at row 3.
    EXPECT_EQ(selected(), 3U);
}

// The shortcuts have to be found by those who use the mouse, so the tooltip of the button nearest
// in meaning must name them.
TEST_F(BulkEditTest, ToolbarTooltipsNameTheKeys) {
    open();
    EXPECT_TRUE(button("Najít")->toolTip().contains("Ctrl+H"));
    EXPECT_TRUE(button("Další")->toolTip().contains("F8"));
    EXPECT_TRUE(button("Obnovit původní")->toolTip().contains("Ctrl+Z"));
}

// The two texts expected for one set of numbers. They are written out in full rather than built
// here, so that a wrong word form cannot be wrong in both places.
struct CountCase {
    const char* name;
    std::size_t occurrences;
    std::size_t rows;
    std::size_t skipped_rows;
    const char* found;
    const char* replaced;
};

// Needs no window: both functions turn numbers into text and nothing else.
class CountTexts : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTexts, AgreeWithTheNumber) {
    const CountCase& c = GetParam();
    EXPECT_EQ(found_text(c.occurrences, c.rows, c.skipped_rows).toStdString(), c.found);
    // The same numbers go through both functions, since the two texts must agree in everything but
    // the verb.
    EXPECT_EQ(replaced_text(c.occurrences, c.rows, c.skipped_rows).toStdString(), c.replaced);
}

// Czech has three forms: one, two to four, and five or more, the last also used for zero. The
// whole number decides, not its last digit, so 22 takes "řádků". The preposition follows the sound
// of the numeral: "ve" before 2, 3, 4, 12, 40 and 100, "v" before 1, 5, 7, 11 and 1000. With no
// occurrences the rows are not named, but skipped rows still are. Thousands are set apart by a
// no-break space.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CountTexts,
    ::testing::Values(
        CountCase{"None", 0, 0, 0, "Nalezeno 0 výskytů", "Nahrazeno 0 výskytů"},
        CountCase{"One", 1, 1, 0, "Nalezen 1 výskyt v 1 řádku", "Nahrazen 1 výskyt v 1 řádku"},
        CountCase{"FewInOneRow", 3, 1, 0, "Nalezeny 3 výskyty v 1 řádku",
                  "Nahrazeny 3 výskyty v 1 řádku"},
        CountCase{"Four", 4, 4, 0, "Nalezeny 4 výskyty ve 4 řádcích",
                  "Nahrazeny 4 výskyty ve 4 řádcích"},
        CountCase{"Many", 12, 7, 0, "Nalezeno 12 výskytů v 7 řádcích",
                  "Nahrazeno 12 výskytů v 7 řádcích"},
        CountCase{"FiveRows", 5, 5, 0, "Nalezeno 5 výskytů v 5 řádcích",
                  "Nahrazeno 5 výskytů v 5 řádcích"},
        CountCase{"TwelveRows", 30, 12, 0, "Nalezeno 30 výskytů ve 12 řádcích",
                  "Nahrazeno 30 výskytů ve 12 řádcích"},
        CountCase{"ElevenRows", 22, 11, 0, "Nalezeno 22 výskytů v 11 řádcích",
                  "Nahrazeno 22 výskytů v 11 řádcích"},
        CountCase{"HundredRows", 100, 100, 0, "Nalezeno 100 výskytů ve 100 řádcích",
                  "Nahrazeno 100 výskytů ve 100 řádcích"},
        CountCase{"ThousandRows", 3127, 1000, 0, "Nalezeno 3\u00A0127 výskytů v 1\u00A0000 řádcích",
                  "Nahrazeno 3\u00A0127 výskytů v 1\u00A0000 řádcích"},
        CountCase{"OneSkipped", 2, 2, 1,
                  "Nalezeny 2 výskyty ve 2 řádcích (1 řádek vynechán, aby zůstaly značky)",
                  "Nahrazeny 2 výskyty ve 2 řádcích (1 řádek vynechán, aby zůstaly značky)"},
        CountCase{"FewSkipped", 1, 1, 4,
                  "Nalezen 1 výskyt v 1 řádku (4 řádky vynechány, aby zůstaly značky)",
                  "Nahrazen 1 výskyt v 1 řádku (4 řádky vynechány, aby zůstaly značky)"},
        CountCase{"ManySkipped", 40, 40, 5,
                  "Nalezeno 40 výskytů ve 40 řádcích (5 řádků vynecháno, aby zůstaly značky)",
                  "Nahrazeno 40 výskytů ve 40 řádcích (5 řádků vynecháno, aby zůstaly značky)"},
        CountCase{"TwentyTwoSkipped", 1, 1, 22,
                  "Nalezen 1 výskyt v 1 řádku (22 řádků vynecháno, aby zůstaly značky)",
                  "Nahrazen 1 výskyt v 1 řádku (22 řádků vynecháno, aby zůstaly značky)"},
        CountCase{"AllSkipped", 0, 0, 3,
                  "Nalezeno 0 výskytů (3 řádky vynechány, aby zůstaly značky)",
                  "Nahrazeno 0 výskytů (3 řádky vynechány, aby zůstaly značky)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
// The edit dialog's "Podobné řádky:" and "Uložit i do ostatních řádků se stejným originálem",
// driven through the real window and dialog with real keys: Ctrl+1 … Ctrl+5 with the numbers
// carried over, Ctrl+Z in the box after them, the pane following the dialog's Ctrl+Enter and the
// table's changes, and one text for every row of an original as one step of the history.
#include "data/similar.h"
#include "tests/ui/tool_fixture.h"
#include "ui/similar_pane.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <string>
#include <vector>

namespace quorvane::testing {
namespace {

// Rows picked so that one dialog meets each kind of match. Rows 0 and 2 differ just in the "{=x}"
// prefix and are expected as one match, "(2×)". Of the six words in row 1's original, row 0 shares
// four and row 3 three, in line with the 66 % and 50 % expected below. Rows 4 to 6 have one
// original with three different translations, one of them empty, for saving into all rows at once.
// Row 7 resembles no other.
Rows fleet_rows() {
    return {
        {"k0", "Buy 3 ships for 100 gold", "Kup 3 lodě za 100 zlatých"},
        {"k1", "Buy 5 ships for 250 gold", "Kupte lodě"},
        {"k2", "{=x}Buy 3 ships for 100 gold", "Kup 3 lodě za 100 zlatých"},
        {"k3", "Buy 5 ships", "Kup 5 lodí"},
        {"k4", "Drop anchor", "Spustit kotvu"},
        {"k5", "Drop anchor", "Zakotvit"},
        {"k6", "Drop anchor", ""},
        {"k7", "Man overboard", "Muž přes palubu"},
    };
}

class SimilarRowsTest : public ToolTest {
protected:
    // Opens the dialog for a row as a user does with F2, and returns once it is the active window,
    // so that keys sent next reach it. A failure here is recorded without stopping the test, and
    // the result may then be null.
    EditDialog* edit(std::size_t row) {
        // A dialog closed earlier in the same test may have left the window inactive, and F2 has
        // to arrive at the table.
        tool->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
        tool->tree->setFocus();
        click_row(row);
        key(Qt::Key_F2);
        EditDialog* dialog = open_dialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
        return dialog;
    }

    static SimilarPane* pane_of(EditDialog* dialog) { return dialog->findChild<SimilarPane*>(); }

    // Sends the key straight to the translation box, wherever the focus is. A test of keys
    // arriving at the dialog itself uses key() after moving the focus.
    static void press_in_box(EditDialog* dialog, Qt::Key k, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(dialog->translation_box(), k, modifiers);
    }
};

TEST_F(SimilarRowsTest, CtrlNumberTakesAMatchWithItsNumbersAsOneStepOfTheBoxsUndo) {
    open(fleet_rows());
    // Marks row 3 as checked, which is where the ✓ in the second entry of the pane comes from.
    mark(3);
    QPointer<EditDialog> dialog = edit(1);
    SimilarPane* pane = pane_of(dialog);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    // The word diff against "Buy 5 ships for 250 gold": what the match has instead, then what
    // it lacks.
    EXPECT_EQ(pane->shown_text().toStdString(),
              "Ctrl+1 | 66 % (2×) | Buy 3 5 ships for 100 250 gold\nKup 3 lodě za 100 zlatých\n"
              "Ctrl+2 | 50 % ✓ | Buy 5 ships for 250 gold\nKup 5 lodí");

    press_in_box(dialog, Qt::Key_1, Qt::ControlModifier);
    // The match's original has 3 and 100 where this row has 5 and 250, so "Kup 3 lodě za 100
    // zlatých" is taken over with both numbers exchanged.
    EXPECT_EQ(dialog->translation_text(), "Kup 5 lodě za 250 zlatých");
    EXPECT_TRUE(pane->shown_text().endsWith("\nČísla upravena: 3 → 5, 100 → 250"))
        << pane->shown_text().toStdString();
    press_in_box(dialog, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Kupte lodě") << "one step of the box's undo";
    EXPECT_FALSE(pane->shown_text().contains(QStringLiteral("Čísla"))) << "gone with the text";

    // One number against two: the translation comes as it is, and nothing is said of numbers.
    press_in_box(dialog, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Kup 5 lodí");
    EXPECT_FALSE(pane->shown_text().contains(QStringLiteral("Čísla")));
    press_in_box(dialog, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Kup 5 lodí") << "no third match";
    // A single Ctrl+Z returns to the text from before Ctrl+2, so the Ctrl+3 without a match has
    // added no undo step of its own.
    press_in_box(dialog, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Kupte lodě");

    // Opened by a double click the dialog holds the focus itself: the key works there too, and
    // Ctrl+Z then takes it back in the box, not in the table's history.
    dialog->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->hasFocus(); }));
    key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Kup 5 lodě za 250 zlatých");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Kupte lodě");

    // The table's change reaches the open pane: the match's translation as it is now.
    tool->update_translation(3, RowText("Kupte 5 lodí"));
    EXPECT_TRUE(pane->shown_text().endsWith("\nKupte 5 lodí")) << pane->shown_text().toStdString();
    // The first match stands for rows 0 and 2 together, so both translations are emptied to remove
    // it. The 50 % match then moves up and takes over Ctrl+1.
    tool->update_translation(0, RowText(""));
    tool->update_translation(2, RowText(""));
    EXPECT_TRUE(pane->shown_text().startsWith("Ctrl+1 | 50 %")) << pane->shown_text().toStdString();
    QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
}

TEST_F(SimilarRowsTest, APaneWithoutMatchesSaysSoInOneLine) {
    open(fleet_rows());
    QPointer<EditDialog> dialog = edit(7);
    SimilarPane* pane = pane_of(dialog);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->shown_text().toStdString(), "Žádný podobný řádek.");
    EXPECT_TRUE(pane->matches().empty());
    EXPECT_FALSE(dialog->same_original_box()->isVisible()) << "no other row has its original";
    // With no match to take, the key has to leave the text as it is.
    press_in_box(dialog, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), "Muž přes palubu");
    QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
}

TEST_F(SimilarRowsTest, LongMatchesAreCutSoTheDialogStaysOnScreen) {
    // The 300 words come to 2,290 characters, far more than a pane can show. The six originals
    // differ in their closing number alone, so each of the other five rows is a match for row 0.
    std::string words;
    for (int i = 0; i < 300; ++i) {
        words += "word" + std::to_string(i) + " ";
    }
    Rows rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back({"k" + std::to_string(i), words + std::to_string(i), "Překlad " + words});
    }
    open(rows);
    QPointer<EditDialog> dialog = edit(0);
    SimilarPane* pane = pane_of(dialog);
    ASSERT_EQ(pane->matches().size(), 5U);
    EXPECT_EQ(pane->shown_text().count(QStringLiteral("…")), 10) << "each original and translation";
    // Ten texts of under 300 characters on average. Two originals left uncut would already exceed
    // the 3,000 allowed.
    EXPECT_LT(pane->shown_text().size(), 5 * 2 * 300);
    press_in_box(dialog, Qt::Key_1, Qt::ControlModifier);
    // The pane cuts the text for display only; the key takes the full translation. The trailing
    // space left by the word loop is trimmed before comparing.
    EXPECT_EQ(dialog->translation_text(), q(rows[1].Target.str()).trimmed()) << "taken whole";
    QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
}

TEST_F(SimilarRowsTest, SaveIntoEveryRowOfTheOriginalIsOneStep) {
    open(fleet_rows());
    QPointer<EditDialog> dialog = edit(4);
    QCheckBox* box = dialog->same_original_box();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Uložit i do ostatních řádků se stejným originálem (2)");
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->isChecked());
    // Typing then replaces the old translation instead of adding to it.
    dialog->translation_box()->selectAll();
    QTest::keyClicks(dialog->translation_box(), "Zakotvit");
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(dialog.isNull());
    for (const std::size_t row : {4, 5, 6}) {
        EXPECT_EQ(tool->rows[row].Target, "Zakotvit") << row;
        // Saving writes the text into all three rows but checks none of them, in contrast to
        // Ctrl+Enter in the test further down.
        EXPECT_FALSE(tool->state.is_checked(row)) << row;
    }
    EXPECT_EQ(tool->status_bar->findChild<QComboBox*>() != nullptr, true);
    // One undo has to give each row its own former text back, including the empty one in row 6.
    tool->on_undo();
    EXPECT_EQ(tool->rows[4].Target, "Spustit kotvu") << "all three back in one step";
    EXPECT_EQ(tool->rows[5].Target, "Zakotvit");
    EXPECT_EQ(tool->rows[6].Target, "");

    // Unchecked, "Uložit" saves the one row only.
    dialog = edit(5);
    // The tick from the dialog before must not carry over, or this save would overwrite rows 4 and
    // 6 as well.
    EXPECT_FALSE(dialog->same_original_box()->isChecked());
    dialog->translation_box()->selectAll();
    QTest::keyClicks(dialog->translation_box(), "Kotva");
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(dialog.isNull());
    EXPECT_EQ(tool->rows[4].Target, "Spustit kotvu");
    EXPECT_EQ(tool->rows[5].Target, "Kotva");
}

TEST_F(SimilarRowsTest, DialogCtrlEnterChecksEveryRowOfTheOriginalAndThePaneFollowsTenRows) {
    Rows rows;
    for (int i = 0; i < 12; ++i) {
        // Twelve rows with six originals, so rows i and i + 6 share one: every row visited in the
        // loop below has exactly one other row with its original.
        rows.push_back({"r" + std::to_string(i), "Fire cannon " + std::to_string(i % 6) + " now",
                        "Pal z děla " + std::to_string(i % 6)});
    }
    rows.push_back({"a0", "Drop anchor", "Spustit kotvu"});
    rows.push_back({"a1", "Drop anchor", "Zakotvit"});
    rows.push_back({"a2", "Drop anchor", "Kotva"});
    open(rows);
    // Built once for the whole test: saving changes translations and checks, not the originals,
    // and matches() is handed the current rows and checks at each call.
    const SimilarIndex index(tool->rows);
    QPointer<EditDialog> dialog = edit(12);
    QCheckBox* box = dialog->same_original_box();
    ASSERT_TRUE(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    // Nothing was typed, so row 12's own "Spustit kotvu" is what goes into rows 13 and 14.
    press_in_box(dialog, Qt::Key_Return, Qt::ControlModifier);
    for (const std::size_t row : {12, 13, 14}) {
        EXPECT_EQ(tool->rows[row].Target, "Spustit kotvu") << row;
        EXPECT_TRUE(tool->state.is_checked(row)) << row;
    }
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->row_position(), 0U) << "on past the rows just checked, from the top";

    for (int step = 0; step < 10; ++step) {
        const std::size_t row = dialog->row_position();
        SCOPED_TRACE(row);
        EXPECT_FALSE(box->isChecked()) << "unchecked at each row";
        EXPECT_TRUE(box->isVisible()) << "each original is in two rows";
        // Compares the open pane with a fresh query for the same row, so a pane still showing the
        // row before, or older checks, fails here.
        EXPECT_EQ(pane_of(dialog)->matches(),
                  index.matches(tool->rows, tool->state.checked(), row));
        EXPECT_EQ(pane_of(dialog)->matches().size(), 5U);
        press_in_box(dialog, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(tool->state.is_checked(row));
        ASSERT_TRUE(dialog);
    }
    EXPECT_EQ(dialog->row_position(), 10U);
    // The checked rows come first among equal scores.
    EXPECT_TRUE(pane_of(dialog)->matches().front().checked);
    QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
    // Eleven undos in all: ten for the rows checked one by one in the loop and a last one for the
    // three rows checked together. That last one also brings back the translations overwritten in
    // rows 13 and 14.
    tool->on_undo();
    tool->on_undo();
    for (int step = 0; step < 9; ++step) {
        tool->on_undo();
    }
    for (const std::size_t row : {12, 13, 14}) {
        EXPECT_FALSE(tool->state.is_checked(row)) << row;
    }
    EXPECT_EQ(tool->rows[13].Target, "Zakotvit");
    EXPECT_EQ(tool->rows[14].Target, "Kotva");
}

} // namespace
} // namespace quorvane::testing

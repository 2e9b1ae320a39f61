// SPDX-License-Identifier: GPL-2.0-or-later
// "Varianty:" in "Upravit překlad" as the player uses it: the sentences of a row with tests, the
// translation's following every key typed into the box, the branch at the cursor marked, its
// height within a third of the dialog; and the variant warnings in the table.
#include "tests/ui/tool_fixture.h"
#include "ui/row_view.h"
#include "ui/variants_pane.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

namespace quorvane::testing {
namespace {

// Runs the variants pane on four rows whose texts hold no condition, one in the translation alone,
// one in both texts, and six. The pane tests open a row's dialog, type or move the cursor in the
// translation box, and read the pane back as plain lines, three to a variant: label, original,
// translation. The marked branch is read from the background of the text runs. The last test needs
// no dialog and looks at the table's tooltip, the warning count and F8. Tests pick rows by index,
// so the order here matters.
Rows variant_rows() {
    return {
        {"k::0", "Cog", "Koga"},
        {"k::1", "You captured {SHIP_NAME}!",
         "{?PLAYER.GENDER}Zajala{?}Zajal{\\?} jsi loď {SHIP_NAME}!"},
        {"k::2", "Aye, {?PLAYER.GENDER}ma'am!{?}sir!{\\?}", "{?PLAYER.GENDER}Rozkaz, paní!{?}{\\?}"},
        {"k::3",
         "{?A}a{\\?}{?B}b{\\?}{?C}c{\\?}{?D}d{\\?}{?E}e{\\?}{?F}f{\\?} The long sentence of a "
         "row with six tests, long enough to be wrapped in a narrow dialog.",
         "{?A}a{\\?}{?B}b{\\?}{?C}c{\\?}{?D}d{\\?}{?E}e{\\?}{?F}f{\\?} Dlouhá věta řádku se šesti "
         "podmínkami, dost dlouhá, aby se v úzkém okně zalomila."},
    };
}

class VariantsPaneTest : public ToolTest {
protected:
    // Selects the row, opens its dialog with F2 and hands it back. A missing dialog is reported
    // with EXPECT, since ASSERT works only in functions that return nothing.
    EditDialog* edit(std::size_t row) {
        click_row(row);
        key(Qt::Key_F2);
        EditDialog* dialog = open_dialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    static VariantsPane* pane_of(EditDialog* dialog) {
        VariantsPane* pane = dialog->findChild<VariantsPane*>();
        EXPECT_NE(pane, nullptr);
        return pane;
    }

    // One string per block of the pane's text. Variant v, counted from 0, takes strings 3v to 3v +
    // 2, so the second variant's translation is string 5.
    static QStringList lines(const VariantsPane* pane) {
        QStringList shown;
        for (QTextBlock block = pane->view()->document()->firstBlock(); block.isValid();
             block = block.next()) {
            shown.append(block.text());
        }
        return shown;
    }

    // The text of the block's runs on the branch's ground.
    static QString marked(const QTextBlock& block) {
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A run without a ground of its own has a brush of style NoBrush. Only the other runs
            // are joined, so an unmarked block gives an empty string.
            if (it.fragment().charFormat().background().style() != Qt::NoBrush) {
                text += it.fragment().text();
            }
        }
        return text;
    }

    static void put_cursor(EditDialog* dialog, int position) {
        QTextCursor cursor = dialog->translation_box()->textCursor();
        cursor.setPosition(position);
        // textCursor() gave a copy, so the move reaches the box only when the cursor is set back.
        dialog->translation_box()->setTextCursor(cursor);
    }
};

TEST_F(VariantsPaneTest, ShowsEachVariantsOriginalAndTranslationWithVariablesAsSlots) {
    open(variant_rows());
    VariantsPane* pane = pane_of(edit(1));
    ASSERT_TRUE(pane->isVisible());
    EXPECT_NE(pane->findChild<QLabel*>()->text(), QString());
    EXPECT_EQ(pane->findChild<QLabel*>()->text(), "Varianty:");
    EXPECT_TRUE(pane->view()->isReadOnly());
    // Only the translation has the condition here, so the original's sentence is the same in both
    // variants.
    EXPECT_EQ(lines(pane),
              (QStringList{"žena", "You captured ‹SHIP_NAME›!", "Zajala jsi loď ‹SHIP_NAME›!",
                           "muž", "You captured ‹SHIP_NAME›!", "Zajal jsi loď ‹SHIP_NAME›!"}));
}

TEST_F(VariantsPaneTest, ARowWithoutTestsHasNoPaneUntilTheTranslationGetsOne) {
    open(variant_rows());
    EditDialog* dialog = edit(0);
    VariantsPane* pane = pane_of(dialog);
    EXPECT_FALSE(pane->isVisible());
    // Typed key by key after "Koga", so the pane also meets every unfinished stage of the tags.
    QTest::keyClicks(dialog->translation_box(), " {?IS_FEMALE}pani{?}pan{\\?}");
    ASSERT_TRUE(pane->isVisible()) << "a test only the Czech has";
    EXPECT_EQ(lines(pane), (QStringList{"žena", "Cog", "Koga pani", "muž", "Cog", "Koga pan"}));
    // The typed text has 27 characters; taking away 18 leaves the first nine, " {?IS_FEM", a tag
    // without its closing brace, which no longer counts as a test.
    for (int i = 0; i < 18; ++i) {
        QTest::keyClick(dialog->translation_box(), Qt::Key_Backspace);
    }
    EXPECT_EQ(dialog->translation_text(), "Koga {?IS_FEM");
    EXPECT_FALSE(pane->isVisible());
}

TEST_F(VariantsPaneTest, TypingIntoABranchChangesAndMarksItInTheVariantsThatTakeIt) {
    open(variant_rows());
    EditDialog* dialog = edit(1);
    VariantsPane* pane = pane_of(dialog);
    // The opening tag takes 16 characters and "Zajala" six, so 22 is the last position before the
    // {?} that ends the branch.
    put_cursor(dialog, 22); // after "Zajala", in the true branch
    QTest::keyClicks(dialog->translation_box(), "ch");
    const QStringList shown = lines(pane);
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[2], "Zajalach jsi loď ‹SHIP_NAME›!");
    QTextDocument* document = pane->view()->document();
    EXPECT_EQ(marked(document->findBlockByNumber(2)), "Zajalach");
    EXPECT_EQ(marked(document->findBlockByNumber(5)), "")
        << "the other variant takes no part of it";
    EXPECT_EQ(marked(document->findBlockByNumber(1)), "") << "the original is not marked";

    // The two typed letters moved the else text to start at 27, so 28 lies between its "Z" and
    // "a".
    put_cursor(dialog, 28); // in the else branch
    EXPECT_EQ(marked(document->findBlockByNumber(2)), "");
    EXPECT_EQ(marked(document->findBlockByNumber(5)), "Zajal");
    dialog->translation_box()->moveCursor(QTextCursor::End);
    EXPECT_EQ(marked(document->findBlockByNumber(5)), "") << "outside every block";
}

TEST_F(VariantsPaneTest, TellsOfAnEmptyVariantAndOfTooManyTests) {
    open(variant_rows());
    EditDialog* dialog = edit(2);
    VariantsPane* pane = pane_of(dialog);
    // The else branch is all the translation has for the second variant, and it is empty; a dash
    // stands in its place.
    EXPECT_EQ(lines(pane),
              (QStringList{"žena", "Aye, ma'am!", "Rozkaz, paní!", "muž", "Aye, sir!", "–"}));
    dialog->translation_box()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog->translation_box(), "{?G}x{\\?}");
    // The second condition doubles the variants from two to four, at three lines each.
    EXPECT_EQ(lines(pane).size(), 4 * 3);
    // Six conditions are still listed, as the next test shows with 64 variants. The seventh
    // replaces the whole list with one line, and it comes from counting both texts together.
    dialog->set_translation_text("{?A}{\\?}{?B}{\\?}{?C}{\\?}{?D}{\\?}{?E}{\\?}{?F}{\\?}");
    EXPECT_EQ(lines(pane), (QStringList{"Příliš mnoho podmínek (7)."}))
        << "the original's test and six of the translation's";
}

// A long row in a low, narrow dialog: the pane keeps to a third of its height and scrolls, and
// the translation box keeps its size rules above it.
TEST_F(VariantsPaneTest, TakesAtMostAThirdOfTheDialogAndScrolls) {
    open(variant_rows());
    EditDialog* dialog = edit(3);
    VariantsPane* pane = pane_of(dialog);
    ASSERT_TRUE(pane->isVisible());
    // Six conditions with two outcomes each make 2^6 = 64 variants.
    EXPECT_EQ(lines(pane).size(), 64 * 3);
    EXPECT_LE(pane->height(), dialog->height() / 3);
    EXPECT_GT(pane->view()->verticalScrollBar()->maximum(), 0);
    const int box_height = dialog->translation_box()->height();

    dialog->resize(360, dialog->height() + 300);
    // Lets the pending layout work run, so that the heights below are those of the resized dialog.
    QApplication::processEvents();
    EXPECT_LE(pane->height(), dialog->height() / 3);
    EXPECT_GT(dialog->translation_box()->height(), box_height) << "the box takes the rest";
    EXPECT_GT(pane->view()->verticalScrollBar()->maximum(), 0);

    // A branch first taken far down the list scrolls into view when the cursor enters it.
    dialog->set_translation_text("{?A}x{?}y{\\?}{?B}{\\?}{?C}{\\?}{?D}{\\?}{?E}{\\?}{?F}{\\?}");
    // Starts from the top, so a value above 0 later can only come from the pane's own scrolling.
    pane->view()->verticalScrollBar()->setValue(0);
    // {?A}, x and {?} fill the first eight characters, so 9 is just after "y", in the else branch
    // of A.
    put_cursor(dialog, 9);
    // A changes slowest: variants 0 to 31 have it true, and variant 32 is the first to take "y".
    // Its translation is the third of its lines, block 98.
    const QTextBlock first_taken = pane->view()->document()->findBlockByNumber(32 * 3 + 2);
    EXPECT_EQ(marked(first_taken), "y");
    EXPECT_GT(pane->view()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(pane->view()->viewport()->rect().contains(pane->view()->cursorRect()));
}

TEST_F(VariantsPaneTest, TheVariantWarningsShowInTheTooltipAndF8VisitsThem) {
    open(variant_rows());
    EXPECT_EQ(tool->tree->tooltip_text(tool->tree->model()->index(2, 1)),
              "varianta „muž“ je prázdná");
    // Row 2 alone counts; the broken markup of row 1 is an error and not in this number.
    EXPECT_EQ(tool->status_bar->warnings_label()->text(), "Varování 1");
    click_row(1); // its condition is the markup check's error
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 2U);
    // The search passes row 3, wraps to the top, passes row 0 and stops at the error in row 1.
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 1U) << "the row with six tests has sound variants";
    mark(2);
    EXPECT_EQ(tool->tree->tooltip_text(tool->tree->model()->index(2, 1)), "Zkontrolováno")
        << "a checked row shows none";
}

} // namespace
} // namespace quorvane::testing

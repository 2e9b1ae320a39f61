// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/ui/tool_fixture.h"

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

// Runs the window's search over a small fixed table and checks after each step which row is
// selected and how many message boxes were shown. The scenarios are counted out by hand on these
// six rows: "sea" is in rows 0 and 2, "a" in every row but 3, "anchor" in row 1. The window keeps
// its search position and last text from one step to the next, so the order of steps within a case
// matters. Moving or rewording a row here shifts the indexes expected below.
Rows search_rows() {
    return {
        {"k0", "Open the sea chart", "Otevřít námořní mapu"},
        {"k1", "Anchor", "Kotva"},
        {"k2", "Sea battle", "Námořní bitva"},
        {"k3", "ČLUN", "Člun"},
        {"k4", "Greek ΟΔΟΣ", "řecká cesta"},
        {"k5", "Sails", "Plachty"},
    };
}

struct SearchStep {
    const char* typed;
    bool first; // "Najít" or "Další"
    // Index of the selected row once the step is done, std::nullopt for no selection. A step that
    // finds nothing repeats the index of the step before, as the selection has to stay.
    std::optional<std::size_t> selected_after;
    bool nothing_found_message = false;
};

struct SearchCase {
    const char* name;
    std::vector<SearchStep> steps;
};

class SearchTest : public ToolTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTest, SelectsEachHitInTurn) {
    open(search_rows());
    // KeysAreNotSearched ends with no row selected after a miss. A miss leaves the selection
    // alone, so that can hold only if nothing is selected at the start.
    select_nothing();
    // Running total of the boxes expected so far. Comparing it at every step, not just at those
    // with a message, also catches a box that a successful or blank search should not have shown.
    std::size_t messages = 0;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const SearchStep& step = GetParam().steps[i];
        search_for(q(step.typed), step.first);
        EXPECT_EQ(tool->get_selected_index(), step.selected_after) << "step " << i;
        if (step.nothing_found_message) {
            ++messages;
        }
        // Stops the test on a mismatch: with no box shown, back() below would read from an empty
        // list.
        ASSERT_EQ(boxes.shown.size(), messages) << "step " << i;
        if (step.nothing_found_message) {
            EXPECT_EQ(boxes.shown.back().kind, "information");
            EXPECT_EQ(boxes.shown.back().title, "Hledat");
            EXPECT_EQ(boxes.shown.back().text, "Nic dalšího nenalezeno.");
        }
    }
}

// In the first case "sea" goes 0, 2, then wraps to 0 and on to 2. In the last one, the two blank
// steps leave row 0 selected and the following "sea" gives 2, not 0: a blank field resets neither
// the position nor the remembered text.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, SearchTest,
    ::testing::Values(
        SearchCase{"FindStartsAtTheTopAndNextWrapsAround",
                   {{"sea", true, 0}, {"sea", false, 2}, {"sea", false, 0}, {"sea", false, 2}}},
        SearchCase{"FindAlwaysRestarts", {{"sea", true, 0}, {"sea", false, 2}, {"sea", true, 0}}},
        SearchCase{"SurroundingSpacesNeitherMatterNorRestart",
                   {{"  sea\t", true, 0}, {"sea", false, 2}, {" sea ", false, 0}}},
        SearchCase{"OtherTextOnNextStartsAtTheTop",
                   {{"sea", true, 0}, {"sea", false, 2}, {"námořní", false, 0}}},
        SearchCase{"CaseOnlyChangeOnNextStartsAtTheTop",
                   {{"sea", true, 0}, {"sea", false, 2}, {"SEA", false, 0}}},
        SearchCase{"SingleMatchIsFoundEveryTime",
                   {{"anchor", true, 1}, {"anchor", false, 1}, {"anchor", false, 1}}},
        SearchCase{"TranslationOnlyMatch", {{"MAPU", true, 0}, {"mapu", false, 0}}},
        SearchCase{"AccentedLettersIgnoreCaseBothWays",
                   {{"člun", true, 3}, {"ČLUN", true, 3}, {"čLuN", false, 3}}},
        SearchCase{"GreekSigmaInAllItsForms",
                   {{"οδος", true, 4}, {"ΟΔΟΣ", true, 4}, {"Οδος", false, 4}}},
        SearchCase{"NoMatchShowsTheMessageEachTime",
                   {{"sails", true, 5},
                    {"xyz", false, 5, true},
                    {"xyz", false, 5, true},
                    {"sails", true, 5}}},
        SearchCase{"KeysAreNotSearched", {{"k1", true, std::nullopt, true}}},
        SearchCase{"BlankFieldDoesNothingAndKeepsTheState",
                   {{"sea", true, 0}, {"   ", false, 0}, {"", true, 0}, {"sea", false, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// F3 runs "Další"; Shift+F3 goes to the match before the last hit, so that each takes back the
// other, wrapping around the same way. The keys work wherever the focus is in the window.
enum class Press { Find, F3, ShiftF3 };

struct KeyStep {
    const char* typed;
    Press press;
    std::optional<std::size_t> selected_after;
    bool nothing_found_message = false;
};

struct KeySearchCase {
    const char* name;
    // True puts the focus in the table by clicking row 3, the one row with neither "a" nor "sea";
    // false puts it in the search field.
    bool focus_in_table;
    std::vector<KeyStep> steps;
};

class KeySearchTest : public ToolTest, public ::testing::WithParamInterface<KeySearchCase> {};

// Rows holding an "a": 0, 1, 2, 4 and 5; "sea": 0 and 2.
TEST_P(KeySearchTest, KeysStepThroughTheHits) {
    open(search_rows());
    if (GetParam().focus_in_table) {
        click_row(3);
    } else {
        tool->search_entry->setFocus();
    }
    std::size_t messages = 0;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const KeyStep& step = GetParam().steps[i];
        // Setting the text from code leaves the focus where it is, so the key below is still sent
        // to the table in the cases that start there.
        tool->search_entry->setText(q(step.typed));
        // Taken before the key is sent, for two uses: it is the widget that receives F3, and the
        // search has to leave the focus on it, which is compared below.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        switch (step.press) {
        case Press::Find:
            press(QStringLiteral("Najít"));
            break;
        case Press::F3:
            QTest::keyClick(focused, Qt::Key_F3);
            break;
        case Press::ShiftF3:
            QTest::keyClick(focused, Qt::Key_F3, Qt::ShiftModifier);
            break;
        }
        EXPECT_EQ(tool->get_selected_index(), step.selected_after) << "step " << i;
        EXPECT_EQ(QApplication::focusWidget(), focused) << "step " << i;
        messages += step.nothing_found_message ? 1 : 0;
        ASSERT_EQ(boxes.shown.size(), messages) << "step " << i;
        if (step.nothing_found_message) {
            EXPECT_EQ(boxes.shown.back().title, "Hledat");
            EXPECT_EQ(boxes.shown.back().text, "Nic dalšího nenalezeno.");
        }
    }
}

// Shift+F3 counts from the last hit: with "a" at row 4 it skips row 3, which has no "a", and gives
// 2. Text that differs, even in case alone, starts from the end: after "sea" at row 2, "SEA"
// backwards gives 2 again, where a step back from the hit would have given 0. After the miss on
// "xyz", "sea" is new text once more, so F3 finds 0 and Shift+F3 wraps to 2.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, KeySearchTest,
    ::testing::Values(
        KeySearchCase{"F3IsNextAndWrapsAround",
                      false,
                      {{"sea", Press::Find, 0}, {"sea", Press::F3, 2}, {"sea", Press::F3, 0}}},
        KeySearchCase{"F3ThenShiftF3ComeBackToTheSameRow",
                      false,
                      {{"a", Press::Find, 0},
                       {"a", Press::F3, 1},
                       {"a", Press::F3, 2},
                       {"a", Press::ShiftF3, 1},
                       {"a", Press::ShiftF3, 0},
                       {"a", Press::F3, 1}}},
        KeySearchCase{"ShiftF3SkipsRowsThatDoNotMatch",
                      false,
                      {{"a", Press::Find, 0},
                       {"a", Press::F3, 1},
                       {"a", Press::F3, 2},
                       {"a", Press::F3, 4},
                       {"a", Press::ShiftF3, 2}}},
        KeySearchCase{"ShiftF3WrapsFromTheFirstHitToTheLast",
                      false,
                      {{"a", Press::Find, 0}, {"a", Press::ShiftF3, 5}, {"a", Press::F3, 0}}},
        KeySearchCase{"ShiftF3FirstOfAllFindsTheLastMatch", false, {{"a", Press::ShiftF3, 5}}},
        KeySearchCase{"ShiftF3FirstOfAllFindsTheLastMatchAboveTheEnd",
                      false,
                      {{"sea", Press::ShiftF3, 2}, {"sea", Press::ShiftF3, 0}}},
        KeySearchCase{"ShiftF3WithOtherTextStartsFromTheEnd",
                      false,
                      {{"sea", Press::Find, 0}, {"a", Press::ShiftF3, 5}}},
        KeySearchCase{"ShiftF3AfterACaseOnlyChangeStartsFromTheEnd",
                      false,
                      {{"sea", Press::Find, 0}, {"sea", Press::F3, 2}, {"SEA", Press::ShiftF3, 2}}},
        KeySearchCase{
            "SingleMatchIsFoundBothWays",
            false,
            {{"anchor", Press::Find, 1}, {"anchor", Press::ShiftF3, 1}, {"anchor", Press::F3, 1}}},
        KeySearchCase{"NoMatchBackwardsShowsTheMessageAndLeavesTheSelection",
                      false,
                      {{"sea", Press::Find, 0},
                       {"sea", Press::F3, 2},
                       {"xyz", Press::ShiftF3, 2, true},
                       {"sea", Press::F3, 0},
                       {"sea", Press::ShiftF3, 2}}},
        KeySearchCase{"BlankFieldDoesNothing",
                      false,
                      {{"sea", Press::Find, 0}, {"  ", Press::ShiftF3, 0}, {"", Press::F3, 0}}},
        KeySearchCase{"KeysWorkWithTheFocusInTheTable",
                      true,
                      {{"sea", Press::F3, 0}, {"sea", Press::F3, 2}, {"sea", Press::ShiftF3, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no rows even the "nothing found" box stays away, unlike a miss in a filled table. Both
// directions are tried, since each has to cope with a row count of zero.
TEST_F(ToolTest, SearchOnAnEmptyTableDoesNothing) {
    open({});
    search_for("sea", true);
    search_for("sea", false);
    QTest::keyClick(tool->search_entry, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(tool->get_selected_index(), std::nullopt);
}

TEST_F(ToolTest, NextContinuesAfterTheLastHitNotAfterAClickedRow) {
    open(search_rows());
    search_for("a", true); // every row but the fourth holds an "a"
    EXPECT_EQ(tool->get_selected_index(), 0U);
    // Moves the selection but not the search position. Going on from the clicked row would give 5;
    // going on from the hit in row 0 gives 1.
    click_row(4);
    search_for("a", false);
    EXPECT_EQ(tool->get_selected_index(), 1U);
}

TEST_F(ToolTest, HitBecomesTheCurrentRowAndTheFocusStaysInTheField) {
    open(search_rows());
    // Puts the selection on the last row first, so that the hit in row 2 has to move it.
    click_row(5);
    tool->search_entry->setFocus();
    ASSERT_TRUE(tool->search_entry->hasFocus());
    search_for("battle", true);
    EXPECT_EQ(tool->get_selected_index(), 2U);
    EXPECT_TRUE(tool->search_entry->hasFocus());
    // Qt keeps the current index apart from the selection, and the arrow keys start from the
    // current index. Selecting the hit without making it current would send Down off from the
    // wrong row.
    EXPECT_EQ(tool->tree->currentIndex().row(), 2);
    // The arrow keys go on from the hit.
    QTest::keyClick(tool->tree, Qt::Key_Down);
    EXPECT_EQ(tool->get_selected_index(), 3U);
}

TEST_F(ToolTest, HitFarDownIsScrolledIntoView) {
    Rows rows;
    for (int i = 0; i < 300; ++i) {
        // Just row 250 holds the word searched for; the others end in the same "cíl", which must
        // not count as a hit.
        rows.push_back({"k", "row " + std::to_string(i), i == 250 ? "hledaný cíl" : "cíl"});
    }
    open(rows);
    search_for("HLEDANÝ", true);
    ASSERT_EQ(tool->get_selected_index(), 250U);
    // The row's point is inside the viewport only if the table has scrolled, as row 250 is far
    // below the rows first shown.
    EXPECT_TRUE(viewport()->rect().contains(row_point(250)));
}

TEST_F(ToolTest, NoMatchLeavesThePositionWhereItWas) {
    open(search_rows());
    search_for("anchor", true);
    // The position is the row after the hit: a hit in row 1 leaves 2. It is compared modulo the
    // six rows, so the test does not depend on whether a position past the last row is kept as 6
    // or as 0.
    ASSERT_EQ(tool->search_pos % 6, 2U);
    search_for("ANCHOR", false); // restarts at the top, finds row 1
    // The same text goes on from row 2, wraps around to the single match in row 1 and so leaves 2
    // again.
    search_for("ANCHOR", false);
    EXPECT_EQ(tool->search_pos % 6, 2U);
    tool->search_entry->setText("zzz");
    tool->on_search();
    // New text sends the position back to the top, and the miss then leaves it there. The text is
    // remembered although nothing was found.
    EXPECT_EQ(tool->search_pos % 6, 0U);
    EXPECT_EQ(tool->search_text, "zzz");
}

} // namespace
} // namespace quorvane::testing

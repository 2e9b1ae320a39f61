// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/replace.h"
#include "data/row_change.h"
#include "data/working_state.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>

namespace quorvane {
namespace {

// The tests drive a WorkingState through change, reset, undo and redo, and compare its rows and
// marks with lists written out in full. A change goes in as entries of row index, optional text
// and optional mark, and comes out as one step on the history, or as none when it alters nothing.
// Undo and redo walk that history and return null at its ends, so the order of calls decides what
// each expectation sees. Two tests go below the state and call apply_row_change on plain rows and
// marks.
const Rows BASE = {
    {"k::1", "Ship ahoy", "Loď na obzoru"},
    {"k::2", "Raise the sails", "Napnout plachty"},
    {"k::3", "Drop anchor", "Spustit kotvu"},
};

// A state whose working rows carry an edit of their own, as after a few commands.
class EditedState : public WorkingState {
public:
    // The edit is a step of its own, so the history is not empty when a case starts, and a reset
    // has row 2 to bring back.
    EditedState() : WorkingState(BASE) { change({{2, "Kotvu dolů"}}); }
};

// Takes the translations alone, in row order, so that a case can list three texts instead of whole
// rows.
std::vector<std::string> targets(const Rows& rows) {
    std::vector<std::string> texts;
    for (const TranslationRow& row : rows) {
        texts.push_back(row.Target.str());
    }
    return texts;
}

// What the observers were told: every step's redo, and whether it spanned the whole table.
class Recorder : public StateObserver {
public:
    std::vector<std::string> events;
    void rows_about_to_change(bool whole_table) override {
        events.push_back(whole_table ? "begin whole" : "begin");
    }
    // Counts the entries of the step's redo, not those asked for: a change of two rows of which
    // one stays the same gives "rows 1".
    void rows_changed(const RowStep& step, bool whole_table) override {
        events.push_back((whole_table ? "whole " : "rows ") + std::to_string(step.redo.size()));
    }
};

// The command runs with row 2 edited and row 0 marked, so both lists of results contain that
// starting point beside the command's own effect.
struct StepCase {
    const char* name;
    std::function<void(WorkingState&)> command;
    std::vector<std::string> targets_after;
    std::vector<bool> checked_after;
    // The test library prints a parameter through this overload, which keeps a failure down to the
    // name of the case.
    friend void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }
};

class HistoryStepKind : public ::testing::TestWithParam<StepCase> {};

TEST_P(HistoryStepKind, IsOneStepThatUndoesAndRedoes) {
    const StepCase& c = GetParam();
    EditedState state;
    state.change({{0, std::nullopt, true}}); // a mark the reset takes too
    // Taken before the command, as the one undo below must lead back to exactly these rows.
    const Rows before = copy_rows(state.rows());
    const std::vector<bool> marks_before = state.checked();
    // Walks the whole history back and forth first: the command must work the same on a state
    // reached by redo. Each loop ends on the null that marks the end of the history.
    while (state.undo() != nullptr) {
    }
    while (state.redo() != nullptr) {
    }
    c.command(state);
    EXPECT_EQ(targets(state.rows()), c.targets_after);
    EXPECT_EQ(state.checked(), c.checked_after);

    // One undo has to bring back everything. A command stored as two steps would still show half
    // of its effect here.
    ASSERT_NE(state.undo(), nullptr);
    EXPECT_EQ(state.rows(), before);
    EXPECT_EQ(state.checked(), marks_before);
    ASSERT_NE(state.redo(), nullptr);
    EXPECT_EQ(targets(state.rows()), c.targets_after);
    EXPECT_EQ(state.checked(), c.checked_after);
    EXPECT_FALSE(state.can_redo());
}

// In the reset case row 2 returns to the table's text, while row 0 already has it, so its mark
// stays.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HistoryStepKind,
    ::testing::Values(StepCase{"SaveOfAnotherTextClearsTheMark",
                               [](WorkingState& s) {
                                   s.change({{0, "Loď!"}});
                               },
                               {"Loď!", "Napnout plachty", "Kotvu dolů"},
                               {false, false, false}},
                      StepCase{"CopyOriginalToTranslation",
                               [](WorkingState& s) {
                                   s.change({{1, s.rows()[1].Source}});
                               },
                               {"Loď na obzoru", "Raise the sails", "Kotvu dolů"},
                               {true, false, false}},
                      StepCase{
                          "ReplaceAllIsOneStepForAllRowsAndTheirMarks",
                          [](WorkingState& s) {
                              // All three translations contain an "o", so each gets a new text,
                              // and row 0 loses its mark by the same rule as in a single save.
                              s.change(plan_replace(s.rows(), {"o", "0", false, false}).change);
                          },
                          {"L0ď na 0bz0ru", "Napn0ut plachty", "K0tvu d0lů"},
                          {false, false, false}},
                      StepCase{"MarkAsChecked",
                               [](WorkingState& s) {
                                   // Without a text the entry touches the mark alone.
                                   s.change({{1, std::nullopt, true}});
                               },
                               {"Loď na obzoru", "Napnout plachty", "Kotvu dolů"},
                               {true, true, false}},
                      StepCase{"SaveAndMarkIsOneStep",
                               [](WorkingState& s) {
                                   // Text and mark share one entry, so the new text does not clear
                                   // the mark given with it.
                                   s.change({{2, "Zakotvit", true}});
                               },
                               {"Loď na obzoru", "Napnout plachty", "Zakotvit"},
                               {true, false, true}},
                      StepCase{"ResetKeepsTheMarksOfRowsWhoseTextStays",
                               [](WorkingState& s) { s.reset(); },
                               {"Loď na obzoru", "Napnout plachty", "Spustit kotvu"},
                               {true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkingStateHistory, StepsUndoInTheReverseOrder) {
    WorkingState state(BASE);
    state.change({{0, "a"}});
    state.change({{0, "b"}, {1, "c"}});
    // The reset is a step like the others: the first undo takes it back and shows "b" and "c"
    // again.
    state.reset();
    state.undo();
    EXPECT_EQ(targets(state.rows()), (std::vector<std::string>{"b", "c", "Spustit kotvu"}));
    state.undo();
    EXPECT_EQ(targets(state.rows()),
              (std::vector<std::string>{"a", "Napnout plachty", "Spustit kotvu"}));
    state.undo();
    EXPECT_EQ(state.rows(), BASE);
    EXPECT_EQ(state.undo(), nullptr);
    // Two of the three steps are redone, which stops just before the reset.
    state.redo();
    state.redo();
    EXPECT_EQ(targets(state.rows()), (std::vector<std::string>{"b", "c", "Spustit kotvu"}));
}

TEST(WorkingStateHistory, NewChangeDropsWhatCouldBeRedone) {
    WorkingState state(BASE);
    state.change({{0, "a"}});
    state.change({{1, "b"}});
    state.undo();
    ASSERT_TRUE(state.can_redo());
    // The undone "b" can no longer follow, as the history now holds "a" and then "c". Two undos
    // therefore reach the table again.
    state.change({{2, "c"}});
    EXPECT_FALSE(state.can_redo());
    EXPECT_EQ(state.redo(), nullptr);
    state.undo();
    state.undo();
    EXPECT_EQ(state.rows(), BASE);
}

TEST(WorkingStateHistory, ChangeThatChangesNothingIsNoStep) {
    WorkingState state(BASE);
    state.change({{0, "a"}});
    state.change({{1, "Napnout plachty"}});   // a save of the same text
    state.change({{2, std::nullopt, false}}); // a mark it does not have
    state.change({});
    // A single undo reaches the start only if the three calls above left no step behind.
    state.undo();
    EXPECT_EQ(state.rows(), BASE);
    EXPECT_FALSE(state.can_undo());
}

TEST(WorkingStateHistory, ObserversHearEveryChangeWithWhatReallyChanged) {
    WorkingState state(BASE);
    Recorder recorder;
    state.add_observer(recorder);
    state.change({{0, "a"}, {1, "Napnout plachty"}});
    state.reset();
    // Undoing a reset counts as a whole-table change too, and still reports the one row of its
    // step.
    state.undo();
    state.remove_observer(recorder);
    // Happens after the observer has left, so the list ends at three pairs of events.
    state.redo();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "rows 1", "begin whole",
                                                         "whole 1", "begin whole", "whole 1"}));
}

TEST(RowChange, AppliesOnlyRealChangesAndUndoesARowListedTwice) {
    Rows rows = BASE;
    std::vector<bool> checked(rows.size(), false);
    // Row 1 has this text and no mark already, so its entry is dropped from the redo. Both entries
    // of row 0 stay, in their order.
    const RowStep step = apply_row_change(
        {rows, checked}, {{0, "x"}, {1, "Napnout plachty", false}, {0, "y", true}});
    EXPECT_EQ(step.redo, (RowChange{{0, "x"}, {0, "y", true}}));
    EXPECT_EQ(rows[0].Target, "y");
    EXPECT_TRUE(checked[0]);
    // Row 0 went from its first text to "x" and then to "y". The undo must end on the first text,
    // not on the "x" in between.
    apply_row_change({rows, checked}, step.undo);
    EXPECT_EQ(rows, BASE);
    EXPECT_EQ(checked, std::vector<bool>(3, false));
}

// A mark holds for the text it was given to: a new text clears it unless the change gives the
// mark too, the same text clears nothing, and each undo sets text and mark back as they were.
TEST(WorkingStateHistory, ANewTextWithoutAMarkOfItsOwnClearsTheMark) {
    WorkingState state(BASE);
    state.change({{0, std::nullopt, true}, {1, std::nullopt, true}, {2, std::nullopt, true}});
    state.change({{0, "x"}});
    state.change({{1, "y", true}}); // the dialog's Ctrl+Enter with a new text
    state.change({{2, "Spustit kotvu"}});
    EXPECT_EQ(state.checked(), (std::vector<bool>{false, true, true}));
    // Takes back "y", since the save of the same text made no step. Row 1 was marked before that
    // change as well, so its mark stays.
    state.undo();
    EXPECT_EQ(state.rows()[1].Target, "Napnout plachty");
    EXPECT_EQ(state.checked(), (std::vector<bool>{false, true, true}));
    // Takes back "x", and with it returns the mark that the new text had cleared from row 0.
    state.undo();
    EXPECT_EQ(state.rows(), BASE);
    EXPECT_EQ(state.checked(), std::vector<bool>(3, true));
    state.redo();
    state.redo();
    EXPECT_EQ(state.checked(), (std::vector<bool>{false, true, true}));
}

TEST(RowChange, RowBeyondTheEndChangesNothing) {
    Rows rows = BASE;
    std::vector<bool> checked(rows.size(), false);
    // The last row is 2. The entry for row 0 is valid and comes first, yet it must leave no trace
    // when the one after it throws.
    EXPECT_THROW(apply_row_change({rows, checked}, {{0, "x"}, {3, "y"}}), std::out_of_range);
    EXPECT_EQ(rows, BASE);
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/replace.h"
#include "data/row_change.h"
#include "data/row_history.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>

namespace quorvane {
namespace {

const Rows BASE = {
    {"k::1", "Ship ahoy", "Loď na obzoru"},
    {"k::2", "Raise the sails", "Napnout plachty"},
    {"k::3", "Drop anchor", "Spustit kotvu"},
};

// The working rows with an edit of their own, as after a few commands.
Rows edited_rows() {
    Rows rows = BASE;
    rows[2].Target = "Kotvu dolů";
    return rows;
}

// Every change goes through here, as in the window: applied, then recorded.
void change(Rows& rows, RowHistory& history, const RowChange& c, bool whole_table = false) {
    history.record({apply_row_change(rows, c), whole_table});
}

void undo(Rows& rows, RowHistory& history) {
    const HistoryStep* step = history.undo();
    ASSERT_NE(step, nullptr);
    apply_row_change(rows, step->rows.undo);
}

void redo(Rows& rows, RowHistory& history) {
    const HistoryStep* step = history.redo();
    ASSERT_NE(step, nullptr);
    apply_row_change(rows, step->rows.redo);
}

struct StepCase {
    const char* name;
    std::function<RowChange(const Rows&)> command;
    bool whole_table;
    std::vector<std::string> targets_after;
    friend void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<std::string> targets(const Rows& rows) {
    std::vector<std::string> texts;
    for (const TranslationRow& row : rows) {
        texts.push_back(row.Target.str());
    }
    return texts;
}

class HistoryStepKind : public ::testing::TestWithParam<StepCase> {};

TEST_P(HistoryStepKind, IsOneStepThatUndoesAndRedoes) {
    const StepCase& c = GetParam();
    Rows rows = edited_rows();
    RowHistory history;
    change(rows, history, c.command(rows), c.whole_table);
    EXPECT_EQ(targets(rows), c.targets_after);
    ASSERT_TRUE(history.can_undo());

    undo(rows, history);
    EXPECT_EQ(rows, edited_rows());
    EXPECT_FALSE(history.can_undo());
    EXPECT_TRUE(history.can_redo());
    EXPECT_EQ(history.redo()->whole_table, c.whole_table);
    apply_row_change(rows, history.undo()->rows.undo); // back, as redo left it
    EXPECT_EQ(rows, edited_rows());

    redo(rows, history);
    EXPECT_EQ(targets(rows), c.targets_after);
    EXPECT_FALSE(history.can_redo());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HistoryStepKind,
    ::testing::Values(StepCase{"Save",
                               [](const Rows&) {
                                   return RowChange{{0, "Loď!"}};
                               },
                               false,
                               {"Loď!", "Napnout plachty", "Kotvu dolů"}},
                      StepCase{"CopyOriginalToTranslation",
                               [](const Rows& rows) {
                                   return RowChange{{1, rows[1].Source}};
                               },
                               false,
                               {"Loď na obzoru", "Raise the sails", "Kotvu dolů"}},
                      StepCase{"ReplaceAllIsOneStepForAllRows",
                               [](const Rows& rows) {
                                   return plan_replace(rows, {"o", "0", false, false}).change;
                               },
                               false,
                               {"L0ď na 0bz0ru", "Napn0ut plachty", "K0tvu d0lů"}},
                      StepCase{"ResetBringsEveryRowBackOnUndo",
                               [](const Rows&) { return reset_change(BASE); },
                               true,
                               {"Loď na obzoru", "Napnout plachty", "Spustit kotvu"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowHistory, StepsUndoInTheReverseOrder) {
    Rows rows = BASE;
    RowHistory history;
    change(rows, history, {{0, "a"}});
    change(rows, history, {{0, "b"}, {1, "c"}});
    change(rows, history, reset_change(BASE), true);
    undo(rows, history);
    EXPECT_EQ(targets(rows), (std::vector<std::string>{"b", "c", "Spustit kotvu"}));
    undo(rows, history);
    EXPECT_EQ(targets(rows), (std::vector<std::string>{"a", "Napnout plachty", "Spustit kotvu"}));
    undo(rows, history);
    EXPECT_EQ(rows, BASE);
    EXPECT_EQ(history.undo(), nullptr);
    redo(rows, history);
    redo(rows, history);
    EXPECT_EQ(targets(rows), (std::vector<std::string>{"b", "c", "Spustit kotvu"}));
}

TEST(RowHistory, NewChangeDropsWhatCouldBeRedone) {
    Rows rows = BASE;
    RowHistory history;
    change(rows, history, {{0, "a"}});
    change(rows, history, {{1, "b"}});
    undo(rows, history);
    ASSERT_TRUE(history.can_redo());
    change(rows, history, {{2, "c"}});
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.redo(), nullptr);
    undo(rows, history);
    undo(rows, history);
    EXPECT_EQ(rows, BASE);
}

TEST(RowHistory, ChangeThatChangesNothingIsNoStep) {
    Rows rows = BASE;
    RowHistory history;
    change(rows, history, {{0, "a"}});
    change(rows, history, {{1, "Napnout plachty"}}); // a save of the same text
    change(rows, history, reset_change(rows));       // nothing differs
    change(rows, history, {});
    undo(rows, history);
    EXPECT_EQ(rows, BASE);
    EXPECT_FALSE(history.can_undo());
}

TEST(RowChange, AppliesOnlyRealChangesAndUndoesARowListedTwice) {
    Rows rows = BASE;
    const RowStep step = apply_row_change(rows, {{0, "x"}, {1, "Napnout plachty"}, {0, "y"}});
    EXPECT_EQ(step.redo, (RowChange{{0, "x"}, {0, "y"}}));
    EXPECT_EQ(rows[0].Target, "y");
    apply_row_change(rows, step.undo);
    EXPECT_EQ(rows, BASE);
}

TEST(RowChange, RowBeyondTheEndChangesNothing) {
    Rows rows = BASE;
    EXPECT_THROW(apply_row_change(rows, {{0, "x"}, {3, "y"}}), std::out_of_range);
    EXPECT_EQ(rows, BASE);
}

} // namespace
} // namespace quorvane

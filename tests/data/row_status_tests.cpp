// SPDX-License-Identifier: GPL-2.0-or-later
// The counts and the filter over the working state: kept up to date change by change, they must
// always equal a count made afresh.
#include "data/overlay.h"
#include "data/replace.h"
#include "data/row_navigation.h"
#include "data/row_status.h"
#include "data/working_state.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace quorvane {

// The tests build a RowStatus on a WorkingState, run commands on the state, and check the counts,
// facts, warnings and filtered rows that the status then gives. A status built before the commands
// has to follow them through the state's changes, while one built afterwards reads the finished
// state, and both must agree. Observers of the status record which rows it reports. The filter and
// the walk over shown rows are tested apart from any state, on facts and row lists written out by
// hand.
void PrintTo(const RowCounts& c, std::ostream* out) {
    *out << "{rows " << c.rows << ", changed " << c.changed << ", checked " << c.checked
         << ", errors " << c.errors << ", warnings " << c.warnings << "}";
}

namespace {

// Row 2 lacks the {AMOUNT} of its original, which gives every count here a first error. Rows 3 and
// 4 share an original, so an edit of one can put a warning on both.
const Rows BASE = {
    {"k::0", "Ship ahoy", "Loď na obzoru"},
    {"k::1", "{HERO.NAME} sails", "{HERO.NAME} pluje"},
    {"k::2", "Pay {AMOUNT}", "Zaplať"}, // broken from the start
    {"k::3", "Drop anchor", "Spustit kotvu"},
    {"k::3", "Drop anchor", "Spustit kotvu"}, // a key twice, as the real table has
};

// The counts are those of the whole table after the commands, in the order rows, changed, checked,
// errors, warnings. They include the error that row 2 starts with.
struct CountCase {
    const char* name;
    std::function<void(WorkingState&)> commands;
    RowCounts counts;
    friend void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }
};

class RowStatusCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(RowStatusCounts, FollowEveryChangeAsAFreshCountWould) {
    WorkingState state(BASE);
    // Must exist before the commands run, otherwise it would only count the finished state, as the
    // fresh one below does.
    RowStatus status(state, Warnings::On);
    ASSERT_EQ(status.counts(), (RowCounts{5, 0, 0, 1, 0}));
    GetParam().commands(state);
    EXPECT_EQ(status.counts(), GetParam().counts);
    const RowStatus fresh(state, Warnings::On);
    EXPECT_EQ(fresh.counts(), GetParam().counts) << "the case's own numbers are wrong";
    // Equal totals could hide facts that sit on the wrong rows, so each row is compared as well.
    for (std::size_t row = 0; row < state.size(); ++row) {
        EXPECT_EQ(status.facts(row), fresh.facts(row)) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RowStatusCounts,
    ::testing::Values(CountCase{"EditThatBreaksMarkup",
                                [](WorkingState& s) {
                                    // Row 1 loses {HERO.NAME} and joins row 2, which makes two
                                    // errors.
                                    s.change({{1, "pluje"}});
                                },
                                {5, 1, 0, 2, 0}},
                      CountCase{"EditThatMendsMarkup",
                                [](WorkingState& s) {
                                    s.change({{2, "Zaplať {AMOUNT}"}});
                                },
                                {5, 1, 0, 0, 0}},
                      CountCase{"EditBackToTheTableIsNoChange",
                                [](WorkingState& s) {
                                    s.change({{0, "Loď!"}});
                                    // Changed means different from the table, not edited at some
                                    // time, so two edits that end on the table's text count as
                                    // none.
                                    s.change({{0, "Loď na obzoru"}});
                                },
                                {5, 0, 0, 1, 0}},
                      CountCase{"MarksAlone",
                                [](WorkingState& s) {
                                    // Row 2 stays checked and still counts as an error: a mark
                                    // silences warnings, not errors.
                                    s.change({{0, std::nullopt, true}, {2, std::nullopt, true}});
                                    s.change({{0, std::nullopt, false}});
                                },
                                {5, 0, 1, 1, 0}},
                      // Row 4 now translates row 3's original otherwise.
                      CountCase{"EditAndMarkInOneStep",
                                [](WorkingState& s) {
                                    // Rows 3 and 4 both disagree now, but row 3 is checked, so
                                    // only the warning of row 4 is counted.
                                    s.change({{3, "Zakotvit", true}});
                                },
                                {5, 1, 1, 1, 1}},
                      CountCase{"ARowListedTwice",
                                [](WorkingState& s) {
                                    // The entries apply in order, so the mark comes after the new
                                    // text and is not cleared by it. The row still counts once as
                                    // changed and once as checked.
                                    s.change({{1, "pluje"}, {1, std::nullopt, true}});
                                },
                                {5, 1, 1, 2, 0}},
                      CountCase{"WarningCountsUntilTheRowIsChecked",
                                [](WorkingState& s) {
                                    // Both question mark endings warn at first. The mark on row 1
                                    // then leaves the warning of row 0 alone.
                                    s.change({{0, "Loď??"}, {1, "{HERO.NAME} pluje??"}});
                                    s.change({{1, std::nullopt, true}});
                                },
                                {5, 2, 1, 1, 1}},
                      // Row 3 warns of its control character, and row 4 of row 3.
                      CountCase{"AControlCharacterWarnsUntilTheRowIsChecked",
                                [](WorkingState& s) {
                                    // Row 3 has two reasons to warn, its own character and its
                                    // difference from row 4, but the count is of rows, so the two
                                    // rows give 2.
                                    s.change({{0, "Loď\tna obzoru"}, {3, "Spustit\akotvu"}});
                                    s.change({{0, std::nullopt, true}});
                                },
                                {5, 2, 1, 1, 2}},
                      CountCase{"AGroupThatSplitsWarnsInBothRows",
                                [](WorkingState& s) {
                                    // One row is edited and two warn, so the status has to look
                                    // beyond the rows that the change names.
                                    s.change({{3, "Zakotvit"}});
                                },
                                {5, 1, 0, 1, 2}},
                      CountCase{"AndAgreesAgain",
                                [](WorkingState& s) {
                                    s.change({{3, "Zakotvit"}});
                                    // The second edit clears the warning of row 3 too, although it
                                    // names only row 4.
                                    s.change({{4, "Zakotvit"}});
                                },
                                {5, 2, 0, 1, 0}},
                      CountCase{"ARowOfTheGroupWithoutTranslation",
                                [](WorkingState& s) {
                                    s.change({{3, "Zakotvit"}});
                                    // A translation of one space leaves a single warning, where
                                    // two differing texts would give two.
                                    s.change({{4, " "}});
                                },
                                {5, 2, 0, 1, 1}},
                      CountCase{"TheLastOfTwoTextsOfARowInOneStep",
                                [](WorkingState& s) {
                                    // Only the text the row ends with counts. It is the table's
                                    // own, so there is neither a change nor a split.
                                    s.change({{3, "Zakotvit"}, {3, "Spustit kotvu"}});
                                },
                                {5, 0, 0, 1, 0}},
                      CountCase{"UndoOfTheSplit",
                                [](WorkingState& s) {
                                    s.change({{3, "Zakotvit"}});
                                    // The undo names row 3 alone, yet row 4 must lose its warning
                                    // as well.
                                    s.undo();
                                },
                                {5, 0, 0, 1, 0}},
                      CountCase{
                          "ReplaceAll",
                          [](WorkingState& s) {
                              // Each row but row 2 contains a "u", which makes four changes. Rows
                              // 3 and 4 change alike and so still agree.
                              s.change(plan_replace(s.rows(), {"u", "ú", false, false}).change);
                          },
                          {5, 4, 0, 1, 0}},
                      CountCase{"ResetTakesEditsAndMarks",
                                [](WorkingState& s) {
                                    s.change({{0, "Loď??", true}, {1, "pluje"}, {3, "Zakotvit"}});
                                    // Row 0 gets its old text back and loses its mark with the new
                                    // one, and the split of rows 3 and 4 ends. What remains is the
                                    // error of row 2.
                                    s.reset();
                                },
                                {5, 0, 0, 1, 0}},
                      CountCase{"UndoOfTheResetBringsThemBack",
                                [](WorkingState& s) {
                                    s.change({{0, "Loď??", true}, {1, "pluje"}});
                                    s.reset();
                                    // Rows 0 and 1 are changed again and row 1 is broken again
                                    // beside row 2. The ending of row 0 adds no warning, because
                                    // its mark came back too.
                                    s.undo();
                                },
                                {5, 2, 1, 2, 0}},
                      CountCase{"UndoAndRedo",
                                [](WorkingState& s) {
                                    s.change({{2, "Zaplať {AMOUNT}", true}});
                                    s.change({{4, "??"}});
                                    s.undo();
                                    s.undo();
                                    // Redoes the first step only: row 2 is mended and checked, and
                                    // row 4 keeps the table's text.
                                    s.redo();
                                },
                                {5, 1, 1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowStatus, CountsWhatTheFilesBringAtStart) {
    testing::TempDir dir;
    Rows edited = copy_rows(BASE);
    edited[0].Target = "Loď";
    // Drops {HERO.NAME}, so the edited texts bring two changed rows and, with row 2, two errors.
    edited[1].Target = "pluje";
    testing::write_file(dir / "overlay.dat", encode_overlay(edited));
    // Both rows of the key twice, and a key the table does not have.
    testing::write_file(dir / "review.txt", "k::3\nk::9\n");
    WorkingState state(BASE, dir / "overlay.dat", dir / "review.txt");
    // Has to come before the status is built, since the test is about what a new status counts by
    // itself.
    state.load_files();
    const RowStatus status(state);
    // The one line "k::3" marks both rows of that key, and "k::9" marks none, hence two checked
    // rows. Warnings stay at 0 because this status does not look for them.
    EXPECT_EQ(status.counts(), (RowCounts{5, 2, 2, 2, 0}));
    EXPECT_FALSE(status.checks_warnings());
    EXPECT_TRUE(RowStatus(state, Warnings::On).checks_warnings());
}

// What the observers hear: each row whose facts changed, once and in order, and nothing for a
// change the counts cannot see.
class Heard : public RowStatusObserver {
public:
    // One entry per call, in step with the list of flags below it.
    std::vector<std::vector<std::size_t>> rows;
    std::vector<bool> whole;
    void row_status_changed(std::span<const std::size_t> changed, bool whole_table) override {
        // The span is only a view of the caller's list, so the rows are copied to outlast the
        // call.
        rows.emplace_back(changed.begin(), changed.end());
        whole.push_back(whole_table);
    }
};

TEST(RowStatus, TellsTheRowsWhoseFactsChanged) {
    WorkingState state(BASE);
    RowStatus status(state);
    Heard heard;
    status.add_observer(heard);
    // Row 3 is listed twice and before row 0, but is heard once and in row order, as {0, 3}.
    state.change({{3, "Zakotvit"}, {0, "Loď", true}, {3, "Zakotvi"}});
    state.change({{1, "{HERO.NAME} pluje dál"}});
    state.change({{1, "{HERO.NAME} pluje dál!"}}); // the same facts as before
    // Rows 0, 1 and 3 go back to the table's text in one whole-table report.
    state.reset();
    // The facts of both rows are found to be the same as before, so asking for them again tells
    // nobody.
    status.refresh(std::vector<std::size_t>{2, 0});
    status.remove_observer(heard);
    state.undo();
    EXPECT_EQ(heard.rows, (std::vector<std::vector<std::size_t>>{{0, 3}, {1}, {0, 1, 3}}));
    EXPECT_EQ(heard.whole, (std::vector<bool>{false, false, true}));
}

// A new translation gives or takes the Inconsistent warning of the other rows of its original:
// they are heard of too, and only those whose facts changed.
TEST(RowStatus, TellsTheOtherRowsOfAnOriginalWhoseWarningChanged) {
    Rows rows = copy_rows(BASE);
    // Makes a third row for the original of rows 3 and 4, at index 5.
    rows.push_back({"k::5", "Drop anchor", "Spustit kotvu"});
    WorkingState state(rows);
    RowStatus status(state, Warnings::On);
    Heard heard;
    status.add_observer(heard);
    // Row 3 is now changed and warns, and rows 4 and 5 warn because of it, so all three are heard.
    state.change({{3, "Zakotvit"}});
    // Row 4 becomes a changed row. Rows 3 and 5 warned before and still do, so neither is heard.
    state.change({{4, "Zakotvit"}});    // row 5 warns still, against two rows now
    // Row 5 becomes changed, and the warnings of all three end.
    state.change({{5, "Zakotvit"}});    // the three agree
    state.change({{0, "Loď na moři"}}); // alone with its original
    state.undo();
    // The new text of row 3 splits the group again, so three rows warn. The mark on row 4 keeps it
    // out of the count, which leaves two.
    state.change({{4, std::nullopt, true}, {3, "Kotvit"}}); // row 4 warns, but is checked
    EXPECT_EQ(heard.rows, (std::vector<std::vector<std::size_t>>{
                              {3, 4, 5}, {4}, {3, 4, 5}, {0}, {0}, {3, 4, 5}}));
    EXPECT_EQ(status.counts().warnings, 2U) << "rows 3 and 5";
    EXPECT_TRUE(status.facts(4).warning);
    EXPECT_FALSE(status.facts(4).open_warning());
}

// What a tooltip lists: the row's warnings with the grouping's count, none for a checked row.
TEST(RowStatus, OpenWarningsAreTheRowsOwnUnlessChecked) {
    Rows rows = copy_rows(BASE);
    rows.push_back({"k::5", "Drop anchor", "Spustit kotvu"});
    WorkingState state(rows);
    const RowStatus status(state, Warnings::On);
    // Watches the same state without warnings, to show that the lists and facts then stay empty of
    // them.
    const RowStatus without(state);
    // Rows 3, 4 and 5 now have three different texts, so each differs from two others.
    state.change({{3, "Zakotvit?"}, {4, "Kotvit"}});
    // Row 3 has a warning of its own as well: its original ends without a mark, its translation
    // with a question mark. That one is listed before the one of the group.
    EXPECT_EQ(status.open_warnings(3),
              (RowWarnings{{.kind = RowWarning::Kind::End,
                            .source_end = EndClass::None,
                            .target_end = EndClass::Question},
                           {.kind = RowWarning::Kind::Inconsistent, .others = 2}}));
    EXPECT_EQ(status.open_warnings(5),
              (RowWarnings{{.kind = RowWarning::Kind::Inconsistent, .others = 2}}));
    EXPECT_EQ(status.open_warnings(0), RowWarnings{});
    // The mark empties the list of open warnings, but the fact that the row warns is kept.
    state.change({{3, std::nullopt, true}});
    EXPECT_EQ(status.open_warnings(3), RowWarnings{});
    EXPECT_TRUE(status.facts(3).warning);
    EXPECT_EQ(without.open_warnings(5), RowWarnings{});
    EXPECT_FALSE(without.facts(5).warning);
}

// The filter, for every kind of row.
struct FilterCase {
    // The facts are written in the order changed, checked, error, warning.
    const char* name;
    RowFacts facts;
    std::set<RowFilter> shown_by; // All shows every row
    friend void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }
};

class RowFilterShows : public ::testing::TestWithParam<FilterCase> {};

TEST_P(RowFilterShows, RowsWithTheirFacts) {
    // Every filter is tried on the facts, so a case also fails when a filter shows a row that it
    // should hide.
    for (const RowFilter filter : {RowFilter::All, RowFilter::Unchecked, RowFilter::Changed,
                                   RowFilter::Problems, RowFilter::Checked}) {
        EXPECT_EQ(filter_shows(filter, GetParam().facts),
                  filter == RowFilter::All || GetParam().shown_by.contains(filter))
            << "filter " << static_cast<int>(filter);
    }
}

using enum RowFilter;
// A broken row stays among the problems when it is checked, whereas a warned row leaves them.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowFilterShows,
    ::testing::Values(
        FilterCase{"Untouched", {false, false, false, false}, {Unchecked}},
        FilterCase{"Edited", {true, false, false, false}, {Unchecked, Changed}},
        FilterCase{"Checked", {false, true, false, false}, {Checked}},
        FilterCase{"EditedAndChecked", {true, true, false, false}, {Changed, Checked}},
        FilterCase{"Broken", {false, false, true, false}, {Unchecked, Problems}},
        FilterCase{"BrokenAndChecked", {false, true, true, false}, {Problems, Checked}},
        FilterCase{"Warned", {false, false, false, true}, {Unchecked, Problems}},
        FilterCase{"WarnedButChecked", {false, true, false, true}, {Checked}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowStatus, ShownRowsAreTheFilteredRowsInOrder) {
    WorkingState state(BASE);
    // Row 1 loses its placeholder and is marked in the same entry, so it appears under Changed,
    // Problems and Checked, but not under Unchecked.
    state.change({{4, std::nullopt, true}, {1, "pluje", true}, {0, "Loď"}});
    const RowStatus status(state);
    EXPECT_EQ(status.shown_rows(All), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(status.shown_rows(Unchecked), (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(status.shown_rows(Changed), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(status.shown_rows(Problems), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(status.shown_rows(Checked), (std::vector<std::size_t>{1, 4}));
}

// The walk to the next row over the shown rows 2, 5, 7 and 9 of ten.
struct WalkCase {
    const char* name;
    // The row to start from, which need not be a shown one. Without it the walk begins at the
    // first shown row, or at the last when it goes backwards.
    std::optional<std::size_t> after;
    bool backwards;
    std::optional<std::size_t> found;
    // Defaults to all the shown rows, so a case names it only when some are to be passed over.
    std::vector<std::size_t> wanted = {2, 5, 7, 9};
    friend void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }
};

class ShownRowWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ShownRowWalk, FindsTheNextWantedShownRow) {
    const std::vector<std::size_t> shown = {2, 5, 7, 9};
    const WalkCase& c = GetParam();
    EXPECT_EQ(find_shown_row(shown, c.after, c.backwards,
                             [&](std::size_t row) {
                                 // The walk may ask only about shown rows, even when it starts
                                 // from a hidden one such as 6.
                                 EXPECT_TRUE(std::ranges::binary_search(shown, row)) << row;
                                 return std::ranges::find(c.wanted, row) != c.wanted.end();
                             }),
              c.found);
}

// From the hidden row 6 the walk goes on to 7, or back to 5, and from 9 it wraps to 2. A shown
// start is asked last, after a full round: from 5 with only 5 wanted it finds 5 itself.
INSTANTIATE_TEST_SUITE_P(
    Walks, ShownRowWalk,
    ::testing::Values(WalkCase{"FromNothingTheFirst", std::nullopt, false, 2},
                      WalkCase{"FromNothingBackwardsTheLast", std::nullopt, true, 9},
                      WalkCase{"AfterAShownRow", 5, false, 7},
                      WalkCase{"BeforeAShownRow", 5, true, 2},
                      WalkCase{"AfterAHiddenRowTheShownRowAfterIt", 6, false, 7},
                      WalkCase{"BeforeAHiddenRowTheShownRowBeforeIt", 6, true, 5},
                      WalkCase{"AfterTheLastWraps", 9, false, 2},
                      WalkCase{"HiddenBeyondTheLastWraps", 11, false, 2},
                      WalkCase{"HiddenBeforeTheFirstBackwardsWraps", 0, true, 9},
                      WalkCase{"HiddenBeforeTheFirst", 0, false, 2},
                      WalkCase{"HiddenBeyondTheLastBackwards", 11, true, 9},
                      WalkCase{"SkipsUnwanted", 2, false, 9, {9}},
                      WalkCase{"ItselfLast", 5, false, 5, {5}},
                      WalkCase{"HiddenRowIsNeverItself", 5, true, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShownRowWalk, NothingShown) {
    // Every row would be wanted, but with no shown row there is nothing to find, and the start at
    // 3 does not matter.
    EXPECT_EQ(find_shown_row({}, 3, false, [](std::size_t) { return true; }), std::nullopt);
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/ui/window_test_support.h"
#include "ui/filter_model.h"
#include "ui/row_model.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>
#include <functional>
#include <ostream>

namespace quorvane::testing {
namespace {

// Collects what QAbstractItemModelTester reports, so a broken model fails the test.
class ModelTesterLog {
public:
    // Qt has one message handler for the whole process. Installing a new one returns the one it
    // replaces, which the destructor puts back, so tests that follow get their usual output again.
    ModelTesterLog() { previous = qInstallMessageHandler(&ModelTesterLog::handle); }
    ~ModelTesterLog() { qInstallMessageHandler(previous); }
    // The handler is a plain function with no object to reach, so the list has to be static. It
    // therefore outlives the log that filled it, and a test must clear it before it relies on it
    // being empty.
    static QStringList& messages() {
        static QStringList list;
        return list;
    }

private:
    // Warnings and worse are kept, while debug and info messages are dropped. Nothing is passed on
    // to the previous handler, so a kept message reaches the test's output only through the join
    // of the list in a failed expectation.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            messages().append(message);
        }
    }
    QtMessageHandler previous;
};

// Members are built from top to bottom and destroyed in reverse. The log has to come first so that
// the handler is in place before the tester exists and stays until the tester is gone; state and
// status come before the model that is built from them. Reordering the fields breaks this.
class RowModelTest : public ::testing::Test {
protected:
    void SetUp() override { ModelTesterLog::messages().clear(); }

    ModelTesterLog log;
    WorkingState state{sample_rows()};
    RowStatus status{state, Warnings::On};
    RowModel model{state, status};
    // In Warning mode the tester reports a broken rule as a Qt warning, which lands in the log,
    // instead of stopping the process. The tester listens to the model's signals, so it checks
    // again on changes without being called by the test.
    QAbstractItemModelTester tester{&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(RowModelTest, CellsShowSourceAndTranslationOnAlternatingBackgrounds) {
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.index(3, 0).data().toString(), "Man overboard");
    EXPECT_EQ(model.index(3, 1).data().toString(), "Muž přes palubu");
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QModelIndex index = model.index(row, column);
            EXPECT_EQ(index.data(Qt::BackgroundRole).value<QBrush>().color(),
                      QColor(row % 2 == 0 ? "#f1f1f1" : "#ffffff"));
            // The role's value may also carry a vertical flag. The mask leaves just the horizontal
            // part to compare.
            EXPECT_EQ(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                          Qt::AlignHorizontal_Mask,
                      Qt::AlignLeft);
        }
    }
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Originál");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Překlad");
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

TEST_F(RowModelTest, ChangeOfOneRowAnnouncesOnlyItsCell) {
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // A change is a list of entries, each with a row number and its new text, here row 2 alone.
    state.change({{2, "Zakotvit"}});
    EXPECT_EQ(state.rows()[2].Target, "Zakotvit");
    EXPECT_EQ(state.rows()[2].Source, "Drop anchor");
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex cell = model.index(2, static_cast<int>(RowModel::Column::Translation));
    // The first two arguments of dataChanged are the top left and bottom right corners of the
    // changed range. Both being the same cell means that neither the original's column nor another
    // row was announced.
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), cell);
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), cell);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.index(2, 1).data().toString(), "Zakotvit");
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

// A new translation can give the other rows of its original a warning: their cells are part of
// the change's one announcement.
TEST(RowModelWarnings, AnEditAnnouncesTheOtherRowsOfItsOriginalWithIt) {
    ModelTesterLog log;
    ModelTesterLog::messages().clear();
    // Rows 0 and 2 share both original and translation, so they agree at first. Row 1 has an
    // original of its own and sits between them, which shows how the announced range is formed.
    WorkingState state({{"k::0", "Drop anchor", "Spustit kotvu"},
                        {"k::1", "Sail", "Plachta"},
                        {"k::2", "Drop anchor", "Spustit kotvu"}});
    RowStatus status(state, Warnings::On);
    RowModel model(state, status);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Row 0 now differs from row 2, so row 2 gains a warning although its own text is untouched.
    // One signal can carry only one rectangle, so the range runs from row 0 to row 2 and takes in
    // row 1 as well.
    state.change({{0, "Zakotvit"}});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(0, 1));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(2, 1));
    EXPECT_EQ(signs_of(model.index(2, 1)), CellSigns{CellSign::Warning});
    // The number in brackets is 1 because row 0 is the one other row with this original and a
    // different translation.
    EXPECT_EQ(model.index(2, 1).data(Qt::ToolTipRole).toString(),
              "stejný originál je jinde přeložen jinak (1×)");

    // No other row has the original "Sail", so the range shrinks to the single edited cell. The
    // count is 2 because the spy still holds the first signal, and the new one is at position 1.
    state.change({{1, "Plachty"}}); // alone with its original
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1][0].value<QModelIndex>(), model.index(1, 1));
    EXPECT_EQ(changed[1][1].value<QModelIndex>(), model.index(1, 1));
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

// One dataChanged over every translation cell, and no model reset: that would drop the view's
// selection.
TEST_F(RowModelTest, ResetShowsReplacedRows) {
    // The edit is made before the spies exist, so they count only what the reset emits.
    state.change({{0, "Jiný text"}});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    state.reset();
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 1));
    // Only row 0 differed from its base text, yet the range reaches the last row: a reset
    // announces the whole column rather than working out which rows changed.
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(model.rowCount() - 1, 1));
    EXPECT_EQ(model.index(0, 1).data().toString(), "Loď na obzoru");
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

enum class Colour { Plain, Edited, Problem };

struct MarkupCase {
    const char* name;
    TranslationRow row;
    std::string base_target;
    Colour colour;
    const char* tooltip;
    CellSigns signs = {};
};

class RowModelMarkup : public ::testing::TestWithParam<MarkupCase> {};

// Only the translation cell tells; the original and every background stay as they are. A
// warning is a sign of its own on a sound row, and its lines follow the markup's in a paragraph
// of their own.
TEST_P(RowModelMarkup, TranslationCellShowsEditsAndBrokenMarkup) {
    const MarkupCase& c = GetParam();
    // The state starts from the base text and is changed before the status and the model are
    // built. Both must therefore pick up edits that already exist when they are constructed, not
    // only those they are told of later.
    WorkingState state({{c.row.Key, c.row.Source, c.base_target}});
    state.change({{0, c.row.Target}});
    RowStatus status(state, Warnings::On);
    RowModel model(state, status);
    const QModelIndex translation = model.index(0, 1);
    const QVariant colour = translation.data(Qt::ForegroundRole);
    switch (c.colour) {
    case Colour::Plain:
        // An invalid value leaves the text colour to the view, so a plain row must return nothing
        // at all rather than some default colour.
        EXPECT_FALSE(colour.isValid());
        break;
    case Colour::Edited:
        EXPECT_EQ(colour.value<QBrush>().color(), RowModel::EDITED_TEXT);
        break;
    case Colour::Problem:
        EXPECT_EQ(colour.value<QBrush>().color(), RowModel::MARKUP_PROBLEM_TEXT);
        break;
    }
    // An invalid value also turns into an empty string, so an empty tooltip in a case covers both
    // no tooltip and an empty one.
    EXPECT_EQ(translation.data(Qt::ToolTipRole).toString(), q(c.tooltip));
    EXPECT_EQ(signs_of(translation), c.signs);
    EXPECT_FALSE(model.index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(translation.data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#f1f1f1"));
}

// Broken markup takes precedence over an edit for the colour, and it also suppresses the warning
// sign, though the warning's line stays in the tooltip after a blank line. A translation of only
// blanks is not compared for markup: " \n" against "{A}" reports no missing tag. In the case with
// many problems, {B} appears once against twice in the original, and the last {\\?} is unpaired
// because the two before it close {?T} and {?S}.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowModelMarkup,
    ::testing::Values(
        MarkupCase{"SoundAndUnchanged",
                   {"k", "{HERO.NAME} sails", "{HERO.NAME} pluje"},
                   "{HERO.NAME} pluje",
                   Colour::Plain,
                   ""},
        MarkupCase{"SoundAndEdited",
                   {"k", "{HERO.NAME} sails", "{HERO.NAME} odplouvá"},
                   "{HERO.NAME} pluje",
                   Colour::Edited,
                   ""},
        MarkupCase{"BrokenWinsOverEdited",
                   {"k", "{HERO.NAME} sails", "{HRDINA} odplouvá"},
                   "{HERO.NAME} pluje",
                   Colour::Problem,
                   "Značky překladu neodpovídají originálu:\nchybí {HERO.NAME}\n"
                   "navíc {HRDINA} – v originálu není"},
        MarkupCase{"BrokenInTheBaseTable",
                   {"k", "{A} and {B}", "{A} a"},
                   "{A} a",
                   Colour::Problem,
                   "Značky překladu neodpovídají originálu:\nchybí {B}"},
        MarkupCase{"EmptyTranslationIsNotChecked", {"k", "{A}", " \n"}, "{A}", Colour::Edited, ""},
        MarkupCase{"EveryKindOfProblem",
                   {"k", "{A}{B}{B}{?S}x{\\?}", "{B}{D}{ E}{?T}x{\\?}{?S}y{\\?}{\\?}{"},
                   "",
                   Colour::Problem,
                   "Značky překladu neodpovídají originálu:\n"
                   "chybí {A}\n"
                   "navíc {D} – v originálu není\n"
                   "{B} je tu méněkrát než v originálu\n"
                   "poškozená značka { E}\n"
                   "podmínka {?T} v originálu není\n"
                   "nespárovaná značka {\\?}\n"
                   "osamocená závorka {"},
        MarkupCase{"WarningsOfAnEditedRow",
                   {"k", "Ship ahoy!", "loď  na obzoru"},
                   "Loď na obzoru!",
                   Colour::Edited,
                   "na konci originálu je „!“, na konci překladu není nic\n"
                   "dvojitá mezera\n"
                   "překlad začíná malým písmenem, originál velkým",
                   {CellSign::Warning}},
        MarkupCase{"WarningsAfterTheMarkupAndNoSign",
                   {"k", "Pay {AMOUNT} for 3 ships", "Zaplať za lodě"},
                   "",
                   Colour::Problem,
                   "Značky překladu neodpovídají originálu:\nchybí {AMOUNT}\n\n"
                   "čísla se liší od originálu: chybí 3"},
        MarkupCase{"NoTranslationWarns",
                   {"k", "Ship ahoy", ""},
                   "Loď na obzoru",
                   Colour::Edited,
                   "chybí překlad",
                   {CellSign::Warning}}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter between the row model and the table, checked by Qt's model tester throughout.
Rows filter_rows() {
    // Only row 3 starts with broken markup, as its translation lacks {AMOUNT}. The step lists and
    // the persistent index test count on these positions, so a row added in the middle would shift
    // their expected numbers.
    return {
        {"k::0", "Ship ahoy", "Loď na obzoru"},
        {"k::1", "{HERO.NAME} sails", "{HERO.NAME} pluje"},
        {"k::2", "Drop anchor", "Spustit kotvu"},
        {"k::3", "Pay {AMOUNT}", "Zaplať"},
        {"k::4", "Man overboard", "Muž přes palubu"},
    };
}

class FilterModelTest : public ::testing::Test {
protected:
    void SetUp() override { ModelTesterLog::messages().clear(); }

    // Returns the source row behind each shown position, in shown order, and checks on the way
    // that the mapping works in both directions and that text and flags come through unchanged. It
    // uses EXPECT because ASSERT needs a function that returns void.
    std::vector<std::size_t> shown_rows() const {
        std::vector<std::size_t> rows;
        for (int position = 0; position < filter.rowCount(); ++position) {
            const QModelIndex source = filter.mapToSource(filter.index(position, 1));
            EXPECT_EQ(filter.mapFromSource(source), filter.index(position, 1));
            EXPECT_EQ(filter.index(position, 1).data().toString(), source.data().toString());
            // With rows 0, 2 and 3 shown, row 2 stands at position 1 and must be white, although
            // the row model by itself gives it the grey of an even row.
            EXPECT_EQ(filter.index(position, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                      QColor(position % 2 == 0 ? "#f1f1f1" : "#ffffff"))
                << "the stripes follow the shown position";
            EXPECT_EQ(filter.flags(filter.index(position, 1)), source.flags());
            rows.push_back(static_cast<std::size_t>(source.row()));
        }
        return rows;
    }

    ModelTesterLog log;
    WorkingState state{filter_rows()};
    RowStatus status{state}; // before the model, which is told of changes after it
    RowModel model{state, status};
    FilterModel filter{model, status};
    // The tester is attached to the filter rather than to the row model, so it is the filter's own
    // signals and indexes that are checked here.
    QAbstractItemModelTester tester{&filter,
                                    QAbstractItemModelTester::FailureReportingMode::Warning};
};

// A command gets both the state and the filter, so one step can edit, undo or choose a filter. The
// numbers in shown are rows of the source table, not shown positions.
struct FilterStep {
    std::function<void(WorkingState&, FilterModel&)> command;
    std::vector<std::size_t> shown;
};

struct FilterCase {
    const char* name;
    std::vector<FilterStep> steps;
    // Without this, GoogleTest would print a failed parameter as raw bytes.
    friend void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }
};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class FilterModelSteps : public FilterModelTest,
                         public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterModelSteps, ShowsTheMatchingRowsInOrderAfterEveryChange) {
    EXPECT_EQ(shown_rows(), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        // The steps share one state and one filter, so each starts from what the one before it
        // left. The filter last chosen stays in force while later steps edit or undo.
        GetParam().steps[i].command(state, filter);
        EXPECT_EQ(shown_rows(), GetParam().steps[i].shown) << "step " << i;
        EXPECT_EQ(filter.rowCount(), static_cast<int>(filter.shown().size()));
    }
    EXPECT_EQ(filter.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Překlad");
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

// The filter is captured by value because the returned command runs long after this call has
// ended.
const auto choose = [](RowFilter chosen) {
    return [chosen](WorkingState&, FilterModel& f) { f.set_filter(chosen); };
};
// An entry holds a row, an optional text and an optional mark. {2, "Zakotvit", true} sets both,
// {4, std::nullopt, true} only marks the row, and {0, "Loď"} only changes the text.
const auto change = [](RowChange c) { return [c](WorkingState& s, FilterModel&) { s.change(c); }; };
const auto undo = [](WorkingState& s, FilterModel&) { s.undo(); };

// In the first case rows 0 and 2 are edited and rows 2 and 4 marked, so Unchecked shows 0, 1, 3
// and Changed shows 0, 2. One call of change is one undo step however many rows it holds: marking
// 0 and 4 together is taken back by a single undo. Writing the base text again ends the edit, so
// row 1 leaves Changed. A reset can be undone as well, which brings rows 0 and 4 back.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterModelSteps,
    ::testing::Values(
        FilterCase{"EveryFilterOverTheSameRows",
                   {{change({{2, "Zakotvit", true}, {4, std::nullopt, true}, {0, "Loď"}}),
                     {0, 1, 2, 3, 4}},
                    {choose(RowFilter::Unchecked), {0, 1, 3}},
                    {choose(RowFilter::Changed), {0, 2}},
                    {choose(RowFilter::Problems), {3}},
                    {choose(RowFilter::Checked), {2, 4}},
                    {choose(RowFilter::All), {0, 1, 2, 3, 4}}}},
        FilterCase{"AMarkedRowLeavesAndComesBackOnUndo",
                   {{choose(RowFilter::Unchecked), {0, 1, 2, 3, 4}},
                    {change({{1, std::nullopt, true}}), {0, 2, 3, 4}},
                    {change({{0, std::nullopt, true}, {4, std::nullopt, true}}), {2, 3}},
                    {undo, {0, 2, 3, 4}},
                    {undo, {0, 1, 2, 3, 4}}}},
        FilterCase{"EditsComeAndGoUnderChanged",
                   {{choose(RowFilter::Changed), {}},
                    {change({{3, "Zaplať {AMOUNT}"}}), {3}},
                    {change({{1, "pluje"}}), {1, 3}},
                    {change({{1, "{HERO.NAME} pluje"}}), {3}}}},
        FilterCase{"MarkupMendedAndBrokenUnderProblems",
                   {{choose(RowFilter::Problems), {3}},
                    {change({{3, "Zaplať {AMOUNT}"}, {1, "pluje"}}), {1}},
                    {undo, {3}}}},
        FilterCase{"ResetAndItsUndoUnderChanged",
                   {{change({{0, "Loď"}, {4, "Muž!", true}}), {0, 1, 2, 3, 4}},
                    {choose(RowFilter::Changed), {0, 4}},
                    {[](WorkingState& s, FilterModel&) { s.reset(); }, {}},
                    {undo, {0, 4}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterModelTest, PersistentIndexesFollowTheirRowsAndThoseThatLeaveBecomeInvalid) {
    filter.set_filter(RowFilter::Unchecked);
    // No row is marked yet, so Unchecked shows the full table and position 4 is source row 4. The
    // two indexes use different columns, so both columns must be followed.
    const QPersistentModelIndex fourth(filter.index(4, 0));
    const QPersistentModelIndex second(filter.index(1, 1));
    // Rows 0 and 1 leave in one change, and rows 2, 3 and 4 remain. Source row 4 moves from
    // position 4 to 2, while the index on row 1 has nothing left to point to.
    state.change({{0, std::nullopt, true}, {1, std::nullopt, true}});
    EXPECT_FALSE(second.isValid());
    ASSERT_TRUE(fourth.isValid());
    EXPECT_EQ(fourth.row(), 2);
    EXPECT_EQ(filter.mapToSource(fourth).row(), 4);
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

TEST_F(FilterModelTest, AChangedCellIsAnnouncedAtItsShownPosition) {
    filter.set_filter(RowFilter::Unchecked);
    // Marking row 1 hides it and leaves 0, 2, 3 and 4, so that source row 3 stands at position 2.
    // Without this step both numbers would be 3, and a filter that forgot to map the index would
    // pass.
    state.change({{1, std::nullopt, true}});
    QSignalSpy changed(&filter, &QAbstractItemModel::dataChanged);
    QSignalSpy layout(&filter, &QAbstractItemModel::layoutChanged);
    state.change({{3, "Zaplať {AMOUNT}"}});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), filter.index(2, 1));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), filter.index(2, 1));
    EXPECT_EQ(layout.count(), 0) << "the row still matches";
    // The count is still 1 after this, so the edit of hidden row 1 was not passed on. Forwarding
    // it would need an index for a row that has no shown position.
    state.change({{1, "pluje", true}}); // a hidden row that stays hidden: nothing to tell
    EXPECT_EQ(changed.count(), 1);
}

TEST(RowModelEmpty, AnEmptyTableHasNoRowsButBothHeadings) {
    ModelTesterLog log;
    ModelTesterLog::messages().clear();
    // The braces matter: with Rows() in their place this line would declare a function instead of
    // an object.
    WorkingState state(Rows{});
    RowStatus status(state, Warnings::On);
    RowModel model(state, status);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.rowCount(), 0);
    // The heading must not depend on there being a row to ask.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Překlad");
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

} // namespace
} // namespace quorvane::testing

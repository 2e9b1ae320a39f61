// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/ui/window_test_support.h"
#include "ui/row_model.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>

namespace quorvane::testing {
namespace {

// Collects what QAbstractItemModelTester reports, so a broken model fails the test.
class ModelTesterLog {
public:
    ModelTesterLog() { previous = qInstallMessageHandler(&ModelTesterLog::handle); }
    ~ModelTesterLog() { qInstallMessageHandler(previous); }
    static QStringList& messages() {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            messages().append(message);
        }
    }
    QtMessageHandler previous;
};

class RowModelTest : public ::testing::Test {
protected:
    void SetUp() override { ModelTesterLog::messages().clear(); }

    ModelTesterLog log;
    WorkingState state{sample_rows()};
    RowModel model{state};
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
    state.change({{2, "Zakotvit"}});
    EXPECT_EQ(state.rows()[2].Target, "Zakotvit");
    EXPECT_EQ(state.rows()[2].Source, "Drop anchor");
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex cell = model.index(2, static_cast<int>(RowModel::Column::Translation));
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), cell);
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), cell);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.index(2, 1).data().toString(), "Zakotvit");
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

TEST_F(RowModelTest, ResetShowsReplacedRows) {
    state.change({{0, "Jiný text"}});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    state.reset();
    EXPECT_EQ(reset.count(), 1);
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
};

class RowModelMarkup : public ::testing::TestWithParam<MarkupCase> {};

// Only the translation cell tells; the original and every background stay as they are.
TEST_P(RowModelMarkup, TranslationCellShowsEditsAndBrokenMarkup) {
    const MarkupCase& c = GetParam();
    WorkingState state({{c.row.Key, c.row.Source, c.base_target}});
    state.change({{0, c.row.Target}});
    RowModel model(state);
    const QModelIndex translation = model.index(0, 1);
    const QVariant colour = translation.data(Qt::ForegroundRole);
    switch (c.colour) {
    case Colour::Plain:
        EXPECT_FALSE(colour.isValid());
        break;
    case Colour::Edited:
        EXPECT_EQ(colour.value<QBrush>().color(), RowModel::EDITED_TEXT);
        break;
    case Colour::Problem:
        EXPECT_EQ(colour.value<QBrush>().color(), RowModel::MARKUP_PROBLEM_TEXT);
        break;
    }
    EXPECT_EQ(translation.data(Qt::ToolTipRole).toString(), q(c.tooltip));
    EXPECT_FALSE(model.index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(translation.data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#f1f1f1"));
}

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
                   "osamocená závorka {"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowModelEmpty, AnEmptyTableHasNoRowsButBothHeadings) {
    ModelTesterLog log;
    ModelTesterLog::messages().clear();
    WorkingState state(Rows{});
    RowModel model(state);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Překlad");
    EXPECT_TRUE(ModelTesterLog::messages().isEmpty())
        << ModelTesterLog::messages().join("\n").toStdString();
}

} // namespace
} // namespace quorvane::testing

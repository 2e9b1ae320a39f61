// SPDX-License-Identifier: GPL-2.0-or-later
// The warnings as the window shows them: the orange sign at the end of a translation, the
// warnings' lines in its tooltip, the warnings of the other rows of an original following an
// edit at once, and F8 over warnings and broken markup.
#include "tests/ui/tool_fixture.h"
#include "ui/cell_signs.h"
#include "ui/row_model.h"
#include "ui/status_bar.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QToolTip>
#include <algorithm>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

const QString END_LINE = QStringLiteral("na konci originálu je „!“, na konci překladu není nic");
const QString CAPS_LINE = QStringLiteral("překlad začíná malým písmenem, originál velkým");
const QString NO_PROBLEM = QStringLiteral("Žádný překlad nemá chybu ani varování.");

Rows warned_rows() {
    return {
        {"k::0", "Ship ahoy", "Loď na obzoru"},
        {"k::1", "Raise the sails!", "Napnout plachty"}, // ends otherwise
        {"k::2", "Pay {AMOUNT}", "Zaplať"},              // broken markup
        {"k::3", "Drop anchor", "Spustit kotvu"},
        {"k::4", "Drop anchor", "Spustit kotvu"},
        {"k::5", "Pay 3 {AMOUNT}", "Zaplať {AMOUNT}"}, // a number missing
        {"k::6", "Full sail", "Plnou parou"},
    };
}

class WarningsWindowTest : public ToolTest {
protected:
    static bool orange(const QColor& c) {
        return c.red() > 180 && c.green() > 90 && c.green() < 180 && c.blue() < 80;
    }
    static bool dark_blue(const QColor& c) {
        return c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
    }
    static bool red(const QColor& c) { return c.red() > 120 && c.green() < 60 && c.blue() < 60; }

    QModelIndex translation(std::size_t row) const {
        return tool->tree->model()->index(static_cast<int>(row), 1);
    }
    QString tooltip_of(std::size_t row) const { return tool->tree->tooltip_text(translation(row)); }

    QString warnings_count() const { return tool->status_bar->warnings_label()->text(); }
};

// Orange at the end of the cell of a row with a warning and sound markup, in a slot of its own;
// nothing on a clean row, a red row or a checked one, and an edited row keeps its dark blue.
TEST_F(WarningsWindowTest, TheSignMarksRowsWithWarningsAndSoundMarkup) {
    open(warned_rows());
    tool->update_translation(6, "plnou parou"); // edited, and a small first letter
    mark(5);
    const int width = cell_image(0).width();
    const int slot = width - SIGN_SLOT_WIDTH;

    const QImage warned = cell_image(1);
    EXPECT_GT(count(warned, slot, width, orange), 10);
    EXPECT_EQ(count(warned, 0, slot, orange), 0) << "the sign covers no text";
    EXPECT_EQ(signs_of(translation(1)), CellSigns{CellSign::Warning});
    EXPECT_EQ(signs_of(tool->tree->model()->index(1, 0)), CellSigns{}) << "the original has none";

    EXPECT_EQ(count(cell_image(0), 0, width, orange), 0) << "a clean row";
    const QImage broken = cell_image(2);
    EXPECT_EQ(count(broken, 0, width, orange), 0) << "red says enough";
    EXPECT_GT(count(broken, 0, slot, red), 0);

    const QImage checked = cell_image(5);
    EXPECT_EQ(count(checked, 0, width, orange), 0) << "a checked row shows no warnings";
    EXPECT_GT(count(checked, slot, width, green), 10);

    const QImage edited = cell_image(6);
    EXPECT_GT(count(edited, slot, width, orange), 10);
    EXPECT_GT(count(edited, 0, slot, dark_blue), 0) << "still the edited row's dark blue";
    EXPECT_EQ(count(edited, 0, slot, orange), 0);

    // The sign goes with the warning, and with a mark.
    tool->update_translation(1, "Napnout plachty!");
    EXPECT_EQ(count(cell_image(1), 0, width, orange), 0);
    mark(6);
    EXPECT_EQ(count(cell_image(6), 0, width, orange), 0);
    EXPECT_GT(count(cell_image(6), slot, width, green), 10);
}

struct TooltipCase {
    const char* name;
    TranslationRow row;
    bool checked;
    const char* tooltip;
};

class WarningTooltipTest : public WarningsWindowTest,
                           public ::testing::WithParamInterface<TooltipCase> {};

// The warnings' lines, in their order, come after the markup's and before the whole text, each
// a paragraph; a checked row names none.
TEST_P(WarningTooltipTest, ListsTheWarningsAfterTheMarkup) {
    const TooltipCase& c = GetParam();
    open({c.row});
    if (c.checked) {
        mark(0);
    }
    EXPECT_EQ(tooltip_of(0), q(c.tooltip));
    EXPECT_EQ(tool->tree->tooltip_text(tool->tree->model()->index(0, 0)),
              q(c.row.Source).contains('\n') ? q(c.row.Source) : QString())
        << "the original's tooltip names no warning";
}

INSTANTIATE_TEST_SUITE_P(
    Cells, WarningTooltipTest,
    ::testing::Values(
        TooltipCase{"OneWarning",
                    {"k", "Raise the sails!", "Napnout plachty"},
                    false,
                    "na konci originálu je „!“, na konci překladu není nic"},
        TooltipCase{"SeveralInTheirOrder",
                    {"k", "Pay 3 ships!", "zaplať  za lodě?"},
                    false,
                    "na konci originálu je „!“, na konci překladu „?“\n"
                    "dvojitá mezera\n"
                    "čísla se liší od originálu: chybí 3\n"
                    "překlad začíná malým písmenem, originál velkým"},
        TooltipCase{"NoTranslation", {"k", "Raise the sails", " "}, false, "chybí překlad"},
        TooltipCase{"AfterTheMarkupLines",
                    {"k", "Pay {AMOUNT} for 3 ships", "Zaplať za lodě"},
                    false,
                    "Značky překladu neodpovídají originálu:\nchybí {AMOUNT}\n\n"
                    "čísla se liší od originálu: chybí 3"},
        TooltipCase{"BeforeTheWholeText",
                    {"k", "Two\nlines!", "Dva\nřádky"},
                    false,
                    "na konci originálu je „!“, na konci překladu není nic\n\nDva\nřádky"},
        TooltipCase{"NoneWhenChecked",
                    {"k", "Two\nlines {A}!", "Dva\nřádky"},
                    true,
                    "Značky překladu neodpovídají originálu:\nchybí {A}\n\nDva\nřádky\n\n"
                    "Zkontrolováno"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WarningsWindowTest, HoveringShowsTheWarningsAsAParagraphOfTheirOwn) {
    open({{"k", "Pay {AMOUNT} for 3 ships!", "Zaplať za lodě"}});
    const QPoint pos = tool->tree->visualRect(translation(0)).center();
    QHelpEvent hover(QEvent::ToolTip, pos, viewport()->mapToGlobal(pos));
    QApplication::sendEvent(viewport(), &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString paragraph = QStringLiteral("<p style='white-space:pre'>");
    EXPECT_EQ(QToolTip::text(),
              paragraph + "Značky překladu neodpovídají originálu:\nchybí {AMOUNT}</p>" +
                  paragraph + END_LINE + "\nčísla se liší od originálu: chybí 3</p>");
    QToolTip::hideText();
}

// An edit of one row of an original gives the other rows of that original their Inconsistent
// warning at once, and takes it away again: sign, tooltip, counts and filter.
TEST_F(WarningsWindowTest, TheOtherRowsOfAnOriginalFollowAnEditAtOnce) {
    open(warned_rows());
    const int width = cell_image(0).width();
    ASSERT_EQ(warnings_count(), "Varování 2");
    ASSERT_EQ(count(cell_image(4), 0, width, orange), 0);
    QSignalSpy changed(tool->tree->model(), &QAbstractItemModel::dataChanged);

    click_row(3);
    double_click(viewport(), row_point(3));
    QPointer<EditDialog> dialog = open_dialog();
    ASSERT_TRUE(dialog);
    dialog->set_translation_text(QStringLiteral("Zakotvit"));
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(dialog.isNull());

    EXPECT_EQ(tooltip_of(4), "stejný originál je jinde přeložen jinak (1×)");
    EXPECT_EQ(tooltip_of(3), "stejný originál je jinde přeložen jinak (1×)");
    EXPECT_GT(count(cell_image(4), width - SIGN_SLOT_WIDTH, width, orange), 10);
    EXPECT_EQ(warnings_count(), "Varování 4");
    // The view is told to paint row 4 again, though only row 3 changed.
    const auto announces = [&](int row) {
        return std::ranges::any_of(changed, [row](const QList<QVariant>& signal) {
            return signal[0].value<QModelIndex>().row() <= row &&
                   row <= signal[1].value<QModelIndex>().row() &&
                   signal[1].value<QModelIndex>().column() == 1;
        });
    };
    EXPECT_TRUE(announces(4));
    choose(RowFilter::Problems);
    EXPECT_EQ(tool->tree->model()->rowCount(), 5) << "rows 1 to 5";

    // The offscreen platform gives the window no activation back when a dialog closes.
    tool->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
    tool->tree->setFocus();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[3].Target, "Spustit kotvu");
    EXPECT_EQ(tooltip_of(0), END_LINE) << "row 1, shown first";
    EXPECT_EQ(tool->tree->model()->rowCount(), 3) << "rows 3 and 4 left the filter at once";
    EXPECT_EQ(warnings_count(), "Varování 2");

    choose(RowFilter::All);
    tool->update_translation(4, "Zakotvit");
    tool->update_translation(3, "Zakotvit"); // the two agree again
    EXPECT_EQ(tooltip_of(4), "");
    EXPECT_EQ(count(cell_image(4), 0, width, orange), 0);
    EXPECT_EQ(warnings_count(), "Varování 2");
}

// F8 and Shift+F8 over the shown rows with a markup problem or an open warning, wrapping; a
// checked row's warning is no longer open.
TEST_F(WarningsWindowTest, F8GoesOverWarningsAndBrokenMarkupOfTheShownRows) {
    open(warned_rows());
    mark(5);
    tool->tree->setFocus();
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 1U);
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 2U);
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 1U) << "row 5 is checked";
    key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(selected(), 2U);

    tool->update_translation(6, "plnou parou");
    choose(RowFilter::Changed);
    key(Qt::Key_F8);
    EXPECT_EQ(selected(), 6U) << "the only changed row with a warning";
    tool->update_translation(3, "Zakotvit");
    key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(selected(), 3U) << "row 4 warns now too, but is not shown";
    EXPECT_TRUE(boxes.shown.empty());

    choose(RowFilter::Checked);
    key(Qt::Key_F8);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_EQ(boxes.shown[0].title, "Kontrola");
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        q("Žádný zobrazený překlad nemá chybu ani varování.\nSkryté řádky s chybou nebo "
          "varováním: ")))
        << "the filter hides the warnings";

    choose(RowFilter::All);
    tool->update_translation(1, "Napnout plachty!");
    tool->update_translation(2, "Zaplať {AMOUNT}");
    tool->update_translation(6, "Plnou parou");
    tool->update_translation(3, "Spustit kotvu");
    key(Qt::Key_F8, Qt::ShiftModifier);
    ASSERT_EQ(boxes.shown.size(), 2U) << "every problem mended or checked";
    EXPECT_EQ(boxes.shown[1].title, "Kontrola");
    EXPECT_EQ(boxes.shown[1].text, NO_PROBLEM);
}

TEST_F(WarningsWindowTest, TheHintsOfF8NameErrorsAndWarnings) {
    open();
    EXPECT_EQ(button("Další")->toolTip(),
              "Hledá dál. Další chyba nebo varování: F8, předchozí: Shift+F8");
    tool->show_keys();
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_TRUE(boxes.shown[0].text.contains(
        "\nF8, Shift+F8 – další a předchozí chyba ve značkách nebo varování\n"));
}

} // namespace
} // namespace quorvane::testing

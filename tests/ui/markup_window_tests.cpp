// SPDX-License-Identifier: GPL-2.0-or-later
// Broken game markup and the user's own edits, as the table shows them while the user works.
#include "tests/ui/tool_fixture.h"
#include "ui/row_model.h"

#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <string>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

// Opens the real translation window over rows with deliberate markup faults and long or broken
// texts, then compares colours, drawn pixels and tooltips with what each row should show. Column 0
// holds the original and column 1 the translation, and the helpers read both through the tree's
// model. The first test edits by dialog, copy and reset and reads the same cells again after each
// step, so its order matters. The width tests open a single row of their own, send a help event
// and measure the tooltip label that Qt creates.
const QString PROBLEMS = QStringLiteral("Značky překladu neodpovídají originálu:");

// The tests address these rows by position: row 0 is sound, row 1 lacks {AMOUNT}, row 2 has an
// original too long for its cell, and row 3 has line breaks on both sides plus an extra {X}.
// Changing the order breaks the indices below.
Rows markup_rows() {
    return {
        {"NavalDLC/de/a.xml::1", "{HERO.NAME} sails", "{HERO.NAME} pluje"},
        {"NavalDLC/de/a.xml::2", "Pay {AMOUNT}", "Zaplať"},
        {"NavalDLC/de/a.xml::3", std::string(300, 'w'), "krátký"},
        {"NavalDLC/de/a.xml::4", "Two\nlines", "řádky\n{X}"},
    };
}

class MarkupWindowTest : public ToolTest {
protected:
    // A cell without foreground data yields a default-constructed QBrush, whose colour is black.
    // Comparing with Qt::black therefore also stands for "no special colour".
    QColor colour_of(std::size_t row) const {
        return tool->tree->model()
            ->index(static_cast<int>(row), 1)
            .data(Qt::ForegroundRole)
            .value<QBrush>()
            .color();
    }
    QString tooltip_of(std::size_t row, int column) const {
        return tool->tree->tooltip_text(tool->tree->model()->index(static_cast<int>(row), column));
    }
    // The QPointer turns null once the dialog is deleted, so the final wait keeps the next step
    // from finding a dialog that is still closing.
    void save_in_dialog(std::size_t row, const QString& text) {
        click_row(row);
        double_click(viewport(), row_point(row));
        QPointer<EditDialog> dialog = open_dialog();
        ASSERT_TRUE(dialog);
        dialog->set_translation_text(text);
        QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
        EXPECT_EVENTUALLY(dialog.isNull());
    }
    // Whether the translation cell holds pixels of the problem colour, as drawn.
    bool drawn_in_problem_colour(std::size_t row) const {
        const QModelIndex cell = tool->tree->model()->index(static_cast<int>(row), 1);
        const QImage image = viewport()->grab(tool->tree->visualRect(cell)).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The limits pick out strong red and leave room for smoothed letter edges: (200,
                // 30, 30) counts, while black fails on red and white fails on green and blue.
                if (pixel.red() > 120 && pixel.green() < 60 && pixel.blue() < 60) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(MarkupWindowTest, ColoursAndTooltipsFollowEditsCopyAndReset) {
    open(markup_rows());
    EXPECT_EQ(colour_of(0), QColor(Qt::black)) << "untouched and sound: the default text";
    EXPECT_EQ(colour_of(1), RowModel::MARKUP_PROBLEM_TEXT);
    EXPECT_TRUE(drawn_in_problem_colour(1));
    EXPECT_FALSE(drawn_in_problem_colour(0));
    EXPECT_EQ(tooltip_of(1, 1), PROBLEMS + "\nchybí {AMOUNT}");

    save_in_dialog(1, "Zaplať {AMOUNT}");
    EXPECT_EQ(colour_of(1), RowModel::EDITED_TEXT);
    EXPECT_EQ(tooltip_of(1, 1), "");
    EXPECT_FALSE(drawn_in_problem_colour(1));

    // Row 0 is now both edited and broken, and the problem colour wins over the colour for edits.
    save_in_dialog(0, "{HERO} pluje");
    EXPECT_EQ(colour_of(0), RowModel::MARKUP_PROBLEM_TEXT);
    EXPECT_TRUE(tooltip_of(0, 1).startsWith(PROBLEMS + "\nchybí {HERO.NAME}"));

    // No row is passed: the copy acts on the selection, which the last save left on row 0.
    tool->copy_original_to_translation();
    EXPECT_EQ(colour_of(0), RowModel::EDITED_TEXT) << "the original's own markup is sound";

    // The answer has to be queued before the press, because the reset asks its question during it.
    // Afterwards row 1 has its loaded text again, which lacks {AMOUNT}, so the red returns.
    boxes.answers = {true};
    press("Obnovit původní");
    EXPECT_EQ(colour_of(0), QColor(Qt::black));
    EXPECT_EQ(colour_of(1), RowModel::MARKUP_PROBLEM_TEXT);
    EXPECT_TRUE(drawn_in_problem_colour(1));
}

TEST_F(MarkupWindowTest, TooltipsShowWholeTextsThatTheCellCutsOrBreaks) {
    open(markup_rows());
    EXPECT_EQ(tooltip_of(0, 0), "") << "a short one-line text needs no tooltip";
    EXPECT_EQ(tooltip_of(2, 0), q(std::string(300, 'w')));
    // Original and translation both begin with a small letter here, so the capitalisation warning
    // that row 3 gets does not arise.
    EXPECT_EQ(tooltip_of(2, 1), "");
    EXPECT_EQ(tooltip_of(3, 0), "Two\nlines");
    EXPECT_EQ(tooltip_of(3, 1), PROBLEMS + "\nnavíc {X} – v originálu není" + "\n\n" +
                                    "překlad začíná malým písmenem, originál velkým" + "\n\n" +
                                    "řádky\n{X}")
        << "the problems, the warnings, then the whole text";
}

TEST_F(MarkupWindowTest, HoveringAFlaggedTranslationShowsItsProblems) {
    open(markup_rows());
    const QModelIndex cell = tool->tree->model()->index(1, 1);
    const QPoint pos = tool->tree->visualRect(cell).center();
    QHelpEvent hover(QEvent::ToolTip, pos, viewport()->mapToGlobal(pos));
    QApplication::sendEvent(viewport(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("chybí {AMOUNT}")))
        << QToolTip::text().toStdString();

    const QPoint sound = tool->tree->visualRect(tool->tree->model()->index(0, 1)).center();
    QHelpEvent elsewhere(QEvent::ToolTip, sound, viewport()->mapToGlobal(sound));
    QApplication::sendEvent(viewport(), &elsewhere);
    // Row 0 has no tooltip text, so the tip goes away; Qt hides it after a short delay, hence the
    // wait.
    EXPECT_EVENTUALLY(!QToolTip::isVisible());
}

// The shown tooltip: Qt's own label, a top-level widget of its own.
QWidget* shown_tooltip() {
    // QTipLabel is private to Qt, so it can be recognised by its class name alone. The visibility
    // test passes over a label that was hidden but still exists.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

struct TooltipWidthCase {
    const char* name;
    std::string source;
    bool long_text;
};

class TooltipWidthTest : public MarkupWindowTest,
                         public ::testing::WithParamInterface<TooltipWidthCase> {};

// A long text wraps at about 80 characters, or half the screen when that is narrower; a short
// one keeps its own width.
TEST_P(TooltipWidthTest, LongTextsWrapAtASensibleWidth) {
    const TooltipWidthCase& c = GetParam();
    open({{"k", c.source, "cíl"}});
    const QPoint pos = tool->tree->visualRect(tool->tree->model()->index(0, 0)).center();
    QHelpEvent hover(QEvent::ToolTip, pos, viewport()->mapToGlobal(pos));
    QApplication::sendEvent(viewport(), &hover);
    QWidget* tip = shown_tooltip();
    ASSERT_NE(tip, nullptr);

    const QFontMetrics metrics(QToolTip::font());
    // With an average character of 7 pixels the limit is 560; on a screen 800 wide, half of it,
    // 400, is smaller and wins.
    const int limit =
        std::min(80 * metrics.averageCharWidth(), tool->screen()->availableGeometry().width() / 2);
    const int chrome = 40; // the label's frame, margins and indent
    EXPECT_LE(tip->width(), limit + chrome);
    if (c.long_text) {
        // A line ends where its next word does not fit.
        EXPECT_GE(tip->width(), limit - metrics.horizontalAdvance(QStringLiteral("Plachetnice ")));
        // Wrapped into lines enough for the whole text, not cut.
        const int needed = metrics.horizontalAdvance(q(c.source)) / limit + 1;
        // The quotient is rounded down and one is added: a text of 1500 pixels at a limit of 560
        // gives 2 + 1 = 3 lines.
        EXPECT_GE(tip->height() / metrics.lineSpacing(), needed);
    } else {
        // Being narrower than both words on one line shows that the line break was kept.
        EXPECT_LT(tip->width(), metrics.horizontalAdvance(QStringLiteral("Two lines")) + chrome);
    }
    QToolTip::hideText();
}

// Cycles through three pieces, so 60 gives twenty rounds.
std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i % 3 == 0 ? "Plachetnice " : i % 3 == 1 ? "pluje " : "k ostrovu, ";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(Texts, TooltipWidthTest,
                         ::testing::Values(TooltipWidthCase{"LongText", words(60), true},
                                           TooltipWidthCase{"VeryLongText", words(150), true},
                                           TooltipWidthCase{"TwoShortLines", "Two\nlines", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::testing

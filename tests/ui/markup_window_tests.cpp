// SPDX-License-Identifier: GPL-2.0-or-later
// Broken game markup and the user's own edits, as the table shows them while the user works.
#include "tests/ui/tool_fixture.h"
#include "ui/row_model.h"

#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

namespace quorvane::testing {
namespace {

const QString PROBLEMS = QStringLiteral("Značky překladu neodpovídají originálu:");

Rows markup_rows() {
    return {
        {"NavalDLC/de/a.xml::1", "{HERO.NAME} sails", "{HERO.NAME} pluje"},
        {"NavalDLC/de/a.xml::2", "Pay {AMOUNT}", "Zaplať"},
        {"NavalDLC/de/a.xml::3", std::string(300, 'w'), "krátký"},
        {"NavalDLC/de/a.xml::4", "Two\nlines", "{X}\nřádky"},
    };
}

class MarkupWindowTest : public ToolTest {
protected:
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

    save_in_dialog(0, "{HERO} pluje");
    EXPECT_EQ(colour_of(0), RowModel::MARKUP_PROBLEM_TEXT);
    EXPECT_TRUE(tooltip_of(0, 1).startsWith(PROBLEMS + "\nchybí {HERO.NAME}"));

    tool->copy_original_to_translation();
    EXPECT_EQ(colour_of(0), RowModel::EDITED_TEXT) << "the original's own markup is sound";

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
    EXPECT_EQ(tooltip_of(2, 1), "");
    EXPECT_EQ(tooltip_of(3, 0), "Two\nlines");
    EXPECT_EQ(tooltip_of(3, 1),
              PROBLEMS + "\nnavíc {X} – v originálu není" + "\n\n" + "{X}\nřádky");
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
    EXPECT_EVENTUALLY(!QToolTip::isVisible());
}

} // namespace
} // namespace quorvane::testing

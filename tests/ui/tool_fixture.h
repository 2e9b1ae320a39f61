// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "tests/ui/window_test_support.h"
#include "ui/edit_dialog.h"
#include "ui/row_view.h"
#include "ui/status_bar.h"
#include "ui/translation_tool.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <optional>

namespace quorvane::testing {

// A real main window over a temp program folder, shown on the offscreen platform.
class ToolTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedBoxes boxes;
    QPointer<TranslationTool> tool;

    void TearDown() override { delete tool.data(); }

    std::filesystem::path overlay_path() const { return dir / "user_translations_dlc.dat"; }

    TranslationTool& open(const Rows& rows = sample_rows()) {
        tool = new TranslationTool(rows, overlay_path(), dir.path(), boxes);
        tool->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
        return *tool;
    }

    QWidget* viewport() const { return tool->tree->viewport(); }

    QPoint row_point(std::size_t row) const {
        return tool->tree->visualRect(tool->tree->model()->index(static_cast<int>(row), 0))
            .center();
    }

    QPoint below_last_row() const { return {viewport()->width() / 2, viewport()->height() - 3}; }

    void click_row(std::size_t row) {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, row_point(row));
    }

    // What a real double click delivers: press, release, press, double click, release.
    static void double_click(QWidget* widget, QPoint pos) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
        QTest::mousePress(widget, Qt::LeftButton, {}, pos);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    }

    QString cell(std::size_t row, int column) const {
        return tool->tree->model()->index(static_cast<int>(row), column).data().toString();
    }

    QPushButton* button(const QString& text) const {
        for (QPushButton* candidate : tool->findChildren<QPushButton*>()) {
            if (candidate->text() == text && candidate->window() == tool) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    void press(const QString& text) { QTest::mouseClick(button(text), Qt::LeftButton); }

    void search_for(const QString& text, bool first) {
        tool->search_entry->setText(text);
        press(first ? QStringLiteral("Najít") : QStringLiteral("Další"));
    }

    // The translation cell as painted, and its pixels in columns [from, to) that pass a test:
    // how the signs at the end of a cell are seen.
    QImage cell_image(std::size_t row) const {
        const QModelIndex cell = tool->tree->model()->index(static_cast<int>(row), 1);
        return viewport()->grab(tool->tree->visualRect(cell)).toImage();
    }
    template <typename Test> static int count(const QImage& image, int from, int to, Test test) {
        int found = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x) {
                found += test(image.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return found;
    }
    static bool green(const QColor& c) {
        return c.green() > 110 && c.green() > c.red() + 50 && c.green() > c.blue() + 50;
    }

    // A key as the user presses it: to the widget with the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : tool.data(), k, modifiers);
    }
    std::optional<std::size_t> selected() const { return tool->get_selected_index(); }
    // No row selected, as after a filter that showed none for a while.
    void select_nothing() { tool->tree->selectionModel()->clear(); }
    void mark(std::size_t row, bool checked = true) {
        tool->state.change({{row, std::nullopt, checked}});
    }
    // "Zobrazit:" as a click on its entry sets it.
    void choose(RowFilter filter) {
        QComboBox* box = tool->status_bar->filter_box();
        box->setCurrentIndex(static_cast<int>(filter));
        emit box->activated(static_cast<int>(filter));
    }

    EditDialog* open_dialog() const {
        for (EditDialog* dialog : tool->findChildren<EditDialog*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
};

} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
// The window at a fractional scale (QUORVANE_TEST_SCALE, set for this program by CTest), as at 125
// % and 150 % on Windows: nothing it draws may lose its edge to the rounding of device pixels.
#include "tests/ui/tool_fixture.h"

#include <QScrollBar>
#include <cmath>

namespace quorvane::testing {
namespace {

class ScaledWindowTest : public ToolTest {
protected:
    // Where a window coordinate lies in device pixels.
    double device(int logical) const { return logical * tool->devicePixelRatioF(); }

    static bool whole(double device_pixels) {
        return std::abs(device_pixels - std::round(device_pixels)) < 1e-6;
    }

    QRect in_window(const QWidget* widget) const {
        return {widget->mapTo(tool, QPoint()), widget->size()};
    }

    // The table's own scroll bars, beside it.
    QScrollBar* scroll_bar(Qt::Orientation orientation) const {
        for (QScrollBar* bar : tool->findChildren<QScrollBar*>()) {
            if (bar->parentWidget() == tool->tree->parentWidget() &&
                bar->orientation() == orientation) {
                return bar;
            }
        }
        ADD_FAILURE() << "no scroll bar";
        return nullptr;
    }

    // Each toolbar button's right border is drawn: the last device column of the button, at
    // its middle height, is not the window's ground.
    void expect_right_borders_drawn() {
        ASSERT_FALSE(whole(tool->devicePixelRatioF())) << "this program runs at a fractional scale";
        const QImage image = tool->grab().toImage();
        const QColor ground = tool->palette().color(QPalette::Window);
        const QList<QPushButton*> buttons =
            tool->search_entry->parentWidget()->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 6);
        for (const QPushButton* shown : buttons) {
            if (!shown->isVisible()) {
                continue; // in "»"
            }
            const std::string text = shown->text().toStdString();
            const QRect at = in_window(shown);
            const int x = static_cast<int>(std::floor(device(at.x() + at.width()) - 0.5));
            const int y = static_cast<int>(device(at.y() + at.height() / 2));
            EXPECT_NE(image.pixelColor(x, y), ground) << text;
            EXPECT_TRUE(whole(device(at.x())) && whole(device(at.x() + at.width()))) << text;
        }
        // No column of pixels between the table's two scroll bars belongs to neither.
        const QRect horizontal = in_window(scroll_bar(Qt::Horizontal));
        const QRect vertical = in_window(scroll_bar(Qt::Vertical));
        EXPECT_EQ(horizontal.x() + horizontal.width(), vertical.x());
        EXPECT_TRUE(whole(device(vertical.x())));
        const QRect table = in_window(tool->tree);
        EXPECT_EQ(table.x() + table.width(), vertical.x());
        EXPECT_TRUE(whole(device(table.y() + table.height())));
    }
};

TEST_F(ScaledWindowTest, ToolbarButtonsAndScrollBarsLieOnWholeDevicePixels) {
    open();
    expect_right_borders_drawn();
    // Any width the user drags the window to, and the toolbar's items as they change.
    for (const int width : {853, 1001, 777, 613}) {
        tool->resize(width, 611);
        QApplication::processEvents();
        SCOPED_TRACE(width);
        ASSERT_EQ(tool->width(), width);
        expect_right_borders_drawn();
    }
    button(QStringLiteral("Nápověda"))->setText(QStringLiteral("Nápověda F1"));
    QApplication::processEvents();
    expect_right_borders_drawn();
}

} // namespace
} // namespace quorvane::testing

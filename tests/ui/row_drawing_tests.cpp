// SPDX-License-Identifier: GPL-2.0-or-later
// The rows as they are drawn: the selection's own flat colour whatever the focus and the
// window's state, and no highlight for the row under the pointer, under every style.
#include "tests/ui/tool_fixture.h"

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <map>
#include <memory>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

const QColor SELECTED("#cde6ff");
const QColor EVEN("#f1f1f1");
const QColor ODD("#ffffff");

// Rows 1 and 2 have no text, so every pixel of them shows the row's background.
Rows rows_with_blank_ones() {
    return {{"k0", "Ship ahoy", "Loď na obzoru"},
            {"k1", "", ""},
            {"k2", "", ""},
            {"k3", "Drop anchor", "Spustit kotvu"}};
}

// Paints a hovered item as a light blue panel, as Windows' own style does from its theme; so
// the hover state shows on any platform.
class HoverPanelStyle : public QProxyStyle {
public:
    static inline const QColor HOT{210, 226, 242};

    HoverPanelStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            view->viewport()->setAttribute(Qt::WA_Hover);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_PanelItemViewItem && option->state.testFlag(State_MouseOver)) {
            painter->fillRect(option->rect, HOT);
        }
    }
};

class RowDrawingTest : public ToolTest {
protected:
    QRect row_rect(std::size_t row) const {
        const QRect cell =
            tool->tree->visualRect(tool->tree->model()->index(static_cast<int>(row), 0));
        return {0, cell.top(), viewport()->width(), cell.height()};
    }

    // The colours found in the row as drawn, with how many pixels have each.
    std::map<std::string, int> colours_of(std::size_t row) const {
        const QRect rect = row_rect(row);
        const QImage image = viewport()->grab(rect).toImage();
        std::map<std::string, int> found;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ++found[image.pixelColor(x, y).name().toStdString()];
            }
        }
        return found;
    }

    // What colours_of gives for a row drawn in one colour only.
    std::map<std::string, int> flat(std::size_t row, const QColor& colour) const {
        const QSize size = viewport()->grab(row_rect(row)).size();
        return {{colour.name().toStdString(), size.width() * size.height()}};
    }
};

struct SelectionCase {
    const char* name;
    bool by_key;          // Down from the row above, else a click
    bool window_inactive; // another window took the focus afterwards
};

class SelectionDrawingTest : public RowDrawingTest,
                             public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionDrawingTest, SelectedRowIsFlatSelectionBlue) {
    const SelectionCase& c = GetParam();
    open(rows_with_blank_ones());
    if (c.by_key) {
        click_row(0);
        QTest::keyClick(tool->tree, Qt::Key_Down);
    } else {
        click_row(1);
    }
    ASSERT_EQ(tool->get_selected_index(), std::optional<std::size_t>(1));
    ASSERT_TRUE(tool->tree->hasFocus());
    std::unique_ptr<QWidget> other;
    if (c.window_inactive) {
        other = std::make_unique<QWidget>();
        other->show();
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
        ASSERT_FALSE(tool->isActiveWindow());
    }
    EXPECT_EQ(colours_of(1), flat(1, SELECTED));
    EXPECT_EQ(colours_of(2), flat(2, EVEN)) << "the row below keeps its own background";
}

INSTANTIATE_TEST_SUITE_P(Ways, SelectionDrawingTest,
                         ::testing::Values(SelectionCase{"ClickedInTheActiveWindow", false, false},
                                           SelectionCase{"KeyInTheActiveWindow", true, false},
                                           SelectionCase{"ClickedThenWindowInactive", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every style this platform offers, and one that paints hovered items as Windows does.
std::vector<QString> style_names() {
    std::vector<QString> names{QStringLiteral("hover panel")};
    for (const QString& key : QStyleFactory::keys()) {
        names.push_back(key);
    }
    return names;
}

TEST_F(RowDrawingTest, HoveredRowsLookLikeTheOthers) {
    for (const QString& name : style_names()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QStyle> style(name == QStringLiteral("hover panel")
                                          ? new HoverPanelStyle
                                          : QStyleFactory::create(name));
        open(rows_with_blank_ones());
        tool->tree->setStyle(style.get());
        tool->tree->viewport()->setAttribute(Qt::WA_Hover);
        click_row(1);

        QTest::mouseMove(viewport(), row_point(2));
        EXPECT_EVENTUALLY(colours_of(2) == flat(2, EVEN));
        EXPECT_EQ(colours_of(1), flat(1, SELECTED));

        QTest::mouseMove(viewport(), row_point(1));
        EXPECT_EVENTUALLY(colours_of(1) == flat(1, SELECTED)) << "hovered and selected";
        EXPECT_EQ(colours_of(2), flat(2, EVEN));

        delete tool.data();
    }
}

} // namespace
} // namespace quorvane::testing

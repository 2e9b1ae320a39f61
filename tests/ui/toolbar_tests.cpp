// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/ui/tool_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <memory>

namespace quorvane::testing {
namespace {

// A toolbar too narrow for its items: what would be cut off at its edge goes, in order, into the
// menu of its "»" button, and every command stays within reach.
class ToolbarTest : public ToolTest {
protected:
    QToolButton* overflow_button() const {
        for (QToolButton* candidate : tool->findChildren<QToolButton*>()) {
            if (candidate->text() == QStringLiteral("»")) {
                return candidate;
            }
        }
        return nullptr;
    }

    QMenu* overflow_menu() const {
        QToolButton* overflow = overflow_button();
        return overflow != nullptr ? overflow->menu() : nullptr;
    }

    // The toolbar's items in their order.
    std::vector<QWidget*> items() const {
        std::vector<QWidget*> found;
        QLayout* layout = tool->search_entry->parentWidget()->layout();
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget* item = layout->itemAt(i)->widget()) {
                found.push_back(item);
            }
        }
        return found;
    }

    // The menu's entries as their names: a button's text, the label's, and "<entry>" for the
    // search field.
    QStringList entries() const {
        QStringList texts;
        for (QAction* action : overflow_menu()->actions()) {
            auto* widget_entry = qobject_cast<QWidgetAction*>(action);
            QWidget* widget = widget_entry != nullptr ? widget_entry->defaultWidget() : nullptr;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                texts << label->text();
            } else if (qobject_cast<QLineEdit*>(widget) != nullptr) {
                texts << QStringLiteral("<entry>");
            } else {
                texts << action->text();
            }
        }
        return texts;
    }

    void resize_to(int width) {
        tool->resize(width, 600);
        EXPECT_EVENTUALLY(tool->width() == width);
    }

    static QRect in_window(const QWidget* widget) {
        return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
    }

    // Clicks "»" as a user does and picks the entry with the mouse once the menu is up.
    void choose_from_overflow(const QString& entry) {
        auto chosen = std::make_shared<bool>(false);
        QTimer::singleShot(0, tool, [chosen, entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            for (QAction* action : menu->actions()) {
                if (action->text() == entry) {
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(action).center());
                    *chosen = true;
                    return;
                }
            }
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        QTest::mouseClick(overflow_button(), Qt::LeftButton);
        EXPECT_TRUE(*chosen) << "no entry " << entry.toStdString() << " in the menu";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The offscreen platform never hands activation back after a popup; a window manager
        // does.
        tool->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
    }
};

TEST_F(ToolbarTest, ItemsThatDoNotFitGoIntoTheMenuInOrder) {
    open();
    QToolButton* overflow = overflow_button();
    ASSERT_NE(overflow, nullptr) << "no \"»\" button";
    ASSERT_NE(overflow_menu(), nullptr);
    const std::vector<QWidget*> all = items();
    ASSERT_EQ(all.size(), 8U);
    std::vector<QRect> natural;
    for (QWidget* item : all) {
        natural.push_back(in_window(item));
    }
    const int needed = tool->search_entry->parentWidget()->sizeHint().width();
    for (const int width : {needed, needed - 1, 800, 700, 600, 300, 120, 40}) {
        SCOPED_TRACE(width);
        resize_to(width);
        const bool cut = width < needed;
        ASSERT_EQ(overflow->isVisible(), cut);
        const int limit = cut ? in_window(overflow).left() - 5 : width - 5;
        if (cut) {
            EXPECT_EQ(in_window(overflow).right() + 1, width - 5);
            EXPECT_EQ(overflow->text(), QStringLiteral("»"));
        }
        QStringList hidden_items;
        bool hiding = false;
        for (std::size_t i = 0; i < all.size(); ++i) {
            QWidget* item = all[i];
            const QString name = item == tool->search_entry ? QStringLiteral("<entry>")
                                                            : item->property("text").toString();
            // The items shown stand where they stand at full width, and before the limit.
            if (item->isVisible()) {
                EXPECT_FALSE(hiding) << name.toStdString() << " shown after a hidden item";
                EXPECT_LE(in_window(item).right() + 1, limit) << name.toStdString();
                if (i + 1 < all.size()) { // "Ukončit" follows the stretch
                    EXPECT_EQ(in_window(item), natural[i]) << name.toStdString();
                }
                continue;
            }
            // The first hidden item is one that would have crossed the limit, or goes with
            // "Najít", which would have.
            const bool with_find = i == 3 || i == 4;
            if (!hiding) {
                EXPECT_GT(in_window(with_find ? all[5] : item).right() + 1, limit)
                    << name.toStdString();
            }
            hiding = true;
            hidden_items << name;
        }
        EXPECT_EQ(entries(), hidden_items);
    }
    // 700 px, the width a user tried: "Další" and "Ukončit" are in the menu.
    resize_to(700);
    ASSERT_GE(entries().size(), 2);
    EXPECT_EQ(entries().mid(entries().size() - 2),
              (QStringList{QStringLiteral("Další"), QStringLiteral("Ukončit")}));

    // Wide again: everything back in its place, "Ukončit" at the right edge, the menu empty.
    // (Wine's fonts need more than the 900 px at start.)
    const int wide = std::max(900, needed);
    resize_to(wide);
    EXPECT_FALSE(overflow->isVisible());
    EXPECT_TRUE(entries().isEmpty());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(all[i]->isVisible());
        if (i + 1 < all.size()) {
            EXPECT_EQ(in_window(all[i]), natural[i]);
        }
    }
    EXPECT_EQ(in_window(all.back()).right() + 1, wide - 5);
}

// A narrow window takes "Hledat:" and the field into "»" with "Najít", in order; Ctrl+F finds the
// field wherever it is, and Enter in it runs "Najít", then "Další" while the text stays.
TEST_F(ToolbarTest, TheSearchFieldGoesWithFindAndCtrlFReachesIt) {
    open({{"k0", "Sea chart", "Mapa"}, {"k1", "Anchor", "Kotva"}, {"k2", "Sea battle", "Bitva"}});
    const std::vector<QWidget*> all = items();
    const int find_right = all[5]->mapTo(tool, QPoint(all[5]->width(), 0)).x();
    resize_to(find_right); // "Najít" just does not fit
    EXPECT_FALSE(tool->search_entry->isVisible());
    EXPECT_FALSE(all[3]->isVisible()) << "the label goes with its field";
    ASSERT_GE(entries().size(), 4);
    EXPECT_EQ(entries().mid(0, 4),
              (QStringList{QStringLiteral("Hledat:"), QStringLiteral("<entry>"),
                           QStringLiteral("Najít"), QStringLiteral("Další")}));

    tool->tree->setFocus();
    QTest::keyClick(tool->tree, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return QApplication::activePopupWidget() == overflow_menu(); }));
    QLineEdit* field = tool->menu_search_field();
    EXPECT_EVENTUALLY(field->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "sea");
    EXPECT_EQ(tool->search_entry->text(), "sea") << "one text in both fields";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tool->get_selected_index(), 0U);
    EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    tool->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(tool));

    // Wide again: the same text in the toolbar's field, where Ctrl+F goes now.
    resize_to(std::max(900, tool->search_entry->parentWidget()->sizeHint().width()));
    ASSERT_TRUE(tool->search_entry->isVisible());
    tool->tree->setFocus();
    QTest::keyClick(tool->tree, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(tool->search_entry->hasFocus());
    EXPECT_EQ(tool->search_entry->selectedText(), "sea");
    QTest::keyClick(tool->search_entry, Qt::Key_Return);
    EXPECT_EQ(tool->get_selected_index(), 2U) << "the same text: \"Další\"";
    QTest::keyClick(tool->search_entry, Qt::Key_Return);
    EXPECT_EQ(tool->get_selected_index(), 0U) << "wrapping around";
    QTest::keyClicks(tool->search_entry, "Anchor");
    QTest::keyClick(tool->search_entry, Qt::Key_Return);
    EXPECT_EQ(tool->get_selected_index(), 1U) << "a new text: \"Najít\"";
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(tool->search_entry->hasFocus());
}

TEST_F(ToolbarTest, EntriesRunTheirButtonsCommands) {
    open({{"k0", "Sea chart", "Mapa"}, {"k1", "Anchor", "Kotva"}, {"k2", "Sea battle", "Bitva"}});
    resize_to(700);
    ASSERT_NE(overflow_menu(), nullptr) << "no \"»\" button";
    tool->search_entry->setFocus();
    tool->search_entry->setText(QStringLiteral("sea"));
    choose_from_overflow(QStringLiteral("Najít"));
    EXPECT_EQ(tool->get_selected_index(), 0U);
    choose_from_overflow(QStringLiteral("Další"));
    EXPECT_EQ(tool->get_selected_index(), 2U);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(qobject_cast<QAbstractButton*>(QApplication::focusWidget()), nullptr)
        << "a button took the keyboard focus";

    choose_from_overflow(QStringLiteral("Ukončit"));
    EXPECT_EVENTUALLY(tool.isNull());
}

// The hints of the buttons (the keys for undo, replace, F8) stay within reach too.
TEST_F(ToolbarTest, EntriesShowTheButtonsTooltips) {
    open();
    resize_to(300);
    ASSERT_NE(overflow_menu(), nullptr) << "no \"»\" button";
    EXPECT_TRUE(overflow_menu()->toolTipsVisible());
    int with_tooltip = 0;
    for (const QAction* action : overflow_menu()->actions()) {
        if (qobject_cast<const QWidgetAction*>(action) != nullptr) {
            continue; // the search field and its label
        }
        const QString tooltip = button(action->text())->toolTip();
        if (!tooltip.isEmpty()) {
            EXPECT_EQ(action->toolTip(), tooltip) << action->text().toStdString();
            ++with_tooltip;
        }
    }
    EXPECT_GE(with_tooltip, 2);
}

} // namespace
} // namespace quorvane::testing

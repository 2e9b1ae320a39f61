// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHash>
#include <QToolButton>
#include <QWidget>

class QAbstractButton;
class QAction;
class QMenu;

namespace quorvane {

// The "»" button of a toolbar too narrow for its items: a tool button whose menu opens at a
// click, drawn without the small arrow Qt adds for a menu, as QToolBar's own extension is.
class OverflowButton : public QToolButton {
    Q_OBJECT

public:
    explicit OverflowButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A toolbar whose items, laid out by the caller in row()'s layout, keep their natural size and
// place at any width. When the toolbar is narrower than the row, the items that would be cut off
// at its right edge are hidden, and the buttons among them are offered in order in the menu of
// a "»" button at that edge, as QToolBar does with its extension. QToolBar itself cannot serve:
// it spaces its items by the style, not by the gaps the row needs, and never moves a widget added
// with addWidget, such as a QPushButton, into its menu.
class OverflowToolbar : public QWidget {
    Q_OBJECT

public:
    // gap: the space left between the last item shown and the "»" button.
    OverflowToolbar(QWidget* parent, int gap);

    QWidget* row() const { return items_row; }
    OverflowButton* overflow_button() const { return overflow; }
    QMenu* overflow_menu() const { return menu; }

    // The item's entry in the menu while it is cut off; a button gets one of its own making, and
    // an item without one is only hidden. The toolbar does not own the entry.
    void set_menu_entry(QWidget* item, QAction* entry);
    // These items, in the row's order, go into the menu together as soon as the last of them
    // does not fit: a label and its field stay with the button that acts on the field.
    void keep_together(const QList<QWidget*>& items);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_items();
    QAction* entry_for(QAbstractButton* button);

    int gap;
    QWidget* items_row = nullptr;
    OverflowButton* overflow = nullptr;
    QMenu* menu = nullptr;
    QHash<QAbstractButton*, QAction*> entries; // made when a button is first cut off
    QHash<QWidget*, QAction*> given_entries;
    QHash<QWidget*, QWidget*> group_last; // an item kept together with others: the last of them
};

} // namespace quorvane

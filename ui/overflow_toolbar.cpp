// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/overflow_toolbar.h"

#include "ui/device_pixels.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QList>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

namespace quorvane {

OverflowButton::OverflowButton(QWidget* parent) : QToolButton(parent) {
    setText(QStringLiteral("»"));
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    // Like the toolbar's buttons: no key may press it, and a click leaves the focus alone.
    setFocusPolicy(Qt::NoFocus);
}

void OverflowButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

OverflowToolbar::OverflowToolbar(QWidget* parent, int gap)
    : QWidget(parent), gap(gap), items_row(new DevicePixelArea(this)),
      overflow(new OverflowButton(this)), menu(new QMenu(overflow)) {
    menu->setToolTipsVisible(true);
    overflow->setMenu(menu);
    overflow->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OverflowToolbar::set_menu_entry(QWidget* item, QAction* entry) {
    given_entries.insert(item, entry);
    place_items();
}

void OverflowToolbar::keep_together(const QList<QWidget*>& items) {
    for (QWidget* item : items) {
        group_last.insert(item, items.back());
    }
    place_items();
}

QSize OverflowToolbar::sizeHint() const {
    return items_row->sizeHint();
}

// Any width will do: what does not fit goes into the menu.
QSize OverflowToolbar::minimumSizeHint() const {
    return {0, items_row->sizeHint().height()};
}

bool OverflowToolbar::event(QEvent* event) {
    // The row's layout asks for this when its items' sizes change.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place_items();
    }
    return QWidget::event(event);
}

void OverflowToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place_items();
}

void OverflowToolbar::place_items() {
    QLayout* layout = items_row->layout();
    if (layout == nullptr) {
        return;
    }
    // A hidden item keeps its room, so the items before it stay where they are.
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* item = layout->itemAt(i)->widget()) {
            QSizePolicy policy = item->sizePolicy();
            if (!policy.retainSizeWhenHidden()) {
                policy.setRetainSizeWhenHidden(true);
                item->setSizePolicy(policy);
            }
        }
    }
    items_row->setGeometry(0, 0, std::max(width(), items_row->minimumSizeHint().width()), height());
    // The row's layout would place the items only once the row is shown; where they end is
    // needed now.
    layout->setGeometry(items_row->rect());
    place_on_device_pixels(items_row);

    const bool cut = items_row->width() > width();
    int limit = width();
    if (cut) {
        const QMargins margins = layout->contentsMargins();
        const int button_width = overflow->sizeHint().width();
        overflow->setGeometry(width() - margins.right() - button_width, margins.top(), button_width,
                              height() - margins.top() - margins.bottom());
        limit = overflow->x() - gap;
    }
    if (overflow->isHidden() == cut) {
        overflow->setVisible(cut);
    }

    QList<QAction*> cut_off;
    bool fits = true;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* item = layout->itemAt(i)->widget();
        if (item == nullptr) {
            continue; // a gap or the stretch
        }
        fits = fits && group_last.value(item, item)->geometry().right() < limit;
        if (item->isHidden() == fits) {
            item->setVisible(fits);
        }
        if (fits) {
            continue;
        }
        if (QAction* given = given_entries.value(item)) {
            cut_off.append(given);
        } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
            cut_off.append(entry_for(button));
        }
    }
    // QList's own == hands memcmp the null data of an empty list, which the sanitizer rejects.
    if (!std::ranges::equal(menu->actions(), cut_off)) {
        menu->clear();
        menu->addActions(cut_off);
    }
}

QAction* OverflowToolbar::entry_for(QAbstractButton* button) {
    QAction*& entry = entries[button];
    if (entry == nullptr) {
        entry = new QAction(this);
        connect(entry, &QAction::triggered, button, &QAbstractButton::click);
    }
    entry->setText(button->text());
    entry->setToolTip(button->toolTip());
    entry->setEnabled(button->isEnabled());
    return entry;
}

} // namespace quorvane

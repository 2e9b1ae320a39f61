// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/device_pixels.h"

#include <QEvent>
#include <QLayout>
#include <QtGlobal>

namespace quorvane {

namespace {

// The logical step at which a coordinate lies on a whole device pixel: 4 at 125 %, 2 at 150 %.
int device_pixel_step(qreal ratio) {
    constexpr int LARGEST_STEP = 8;
    for (int step = 1; step <= LARGEST_STEP; ++step) {
        const qreal device = step * ratio;
        if (qAbs(device - qRound(device)) < 1e-6) {
            return step;
        }
    }
    return 1;
}

} // namespace

void place_on_device_pixels(QWidget* container) {
    const int step = device_pixel_step(container->devicePixelRatioF());
    QLayout* layout = container->layout();
    if (step == 1 || layout == nullptr) {
        return;
    }
    const QPoint offset = container->mapTo(container->window(), QPoint());
    const auto nearest = [step](int at, int from) {
        return qRound(static_cast<double>(at + from) / step) * step - from;
    };
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* item = layout->itemAt(i)->widget();
        if (item == nullptr) {
            continue;
        }
        const QRect at = item->geometry();
        const int left = nearest(at.x(), offset.x());
        const int top = nearest(at.y(), offset.y());
        const QRect placed(left, top, nearest(at.x() + at.width(), offset.x()) - left,
                           nearest(at.y() + at.height(), offset.y()) - top);
        if (placed != at) {
            item->setGeometry(placed);
        }
    }
}

bool DevicePixelArea::event(QEvent* event) {
    // The layout has placed the items by now: QApplication hands it the event first.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
        place_on_device_pixels(this);
    }
    return handled;
}

} // namespace quorvane

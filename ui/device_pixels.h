// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QWidget>

namespace quorvane {

// At a fractional scale (125 %, 150 %), a widget that lies between device pixels loses the line
// it draws at its right or bottom edge to the rounding of its clip, and a column of pixels
// between two neighbours may belong to neither. This moves the edges of each widget in the
// container's layout to the nearest coordinates that are whole device pixels in the window,
// which keeps their order and their adjacency. Nothing moves at a whole scale.
void place_on_device_pixels(QWidget* container);

// A container whose layout's widgets are placed on device pixels each time the layout places
// them: when the container is resized and when its items change.
class DevicePixelArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* event) override;
};

} // namespace quorvane

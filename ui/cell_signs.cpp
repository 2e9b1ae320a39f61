// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/cell_signs.h"

#include <QColor>
#include <QModelIndex>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QVariant>
#include <array>
#include <cstddef>

namespace quorvane {

namespace {

// A green that stands out on the white, grey and blue backgrounds and is none of the text
// colours (black, dark blue for edited, red for broken markup).
const QColor CHECK_MARK_GREEN(0x1e, 0x9e, 0x3c);
// An orange apart from the red of broken markup, on every background a row has.
const QColor WARNING_ORANGE(0xe8, 0x86, 0x00);

void draw_check_mark(QPainter& painter, const QRectF& box) {
    QPainterPath mark;
    mark.moveTo(box.left(), box.top() + box.height() * 0.55);
    mark.lineTo(box.left() + box.width() * 0.38, box.bottom());
    mark.lineTo(box.right(), box.top());
    painter.setPen(QPen(CHECK_MARK_GREEN, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mark);
}

// A filled triangle with a white exclamation mark, the sign of "look here" in every program.
void draw_warning_sign(QPainter& painter, const QRectF& box) {
    QPainterPath triangle;
    triangle.moveTo(box.center().x(), box.top());
    triangle.lineTo(box.right(), box.bottom());
    triangle.lineTo(box.left(), box.bottom());
    triangle.closeSubpath();
    painter.setPen(QPen(WARNING_ORANGE, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(WARNING_ORANGE);
    painter.drawPath(triangle);
    const double x = box.center().x();
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(x, box.top() + box.height() * 0.32),
                     QPointF(x, box.top() + box.height() * 0.66));
    painter.drawLine(QPointF(x, box.top() + box.height() * 0.78),
                     QPointF(x, box.top() + box.height() * 0.92));
}

struct SignLook {
    const char* tooltip_line; // UTF-8
    void (*draw)(QPainter&, const QRectF&);
};

// In the order of CellSign.
constexpr std::array<SignLook, 2> LOOKS = {{
    {"Zkontrolováno", draw_check_mark},
    {"", draw_warning_sign},
}};

const SignLook& look_of(CellSign sign) {
    return LOOKS.at(static_cast<std::size_t>(sign));
}

constexpr double SIGN_SIZE = 10.0;

} // namespace

CellSigns signs_of(const QModelIndex& index) {
    return index.data(SIGNS_ROLE).value<CellSigns>();
}

QString sign_tooltip_line(CellSign sign) {
    return QString::fromUtf8(look_of(sign).tooltip_line);
}

void draw_sign(QPainter& painter, const QRect& slot, CellSign sign) {
    const QRectF box(slot.x() + (slot.width() - SIGN_SIZE) / 2.0,
                     slot.y() + (slot.height() - SIGN_SIZE) / 2.0, SIGN_SIZE, SIGN_SIZE);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    look_of(sign).draw(painter, box);
    painter.restore();
}

} // namespace quorvane

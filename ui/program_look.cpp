// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/program_look.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>
#include <qdrawutil.h>

namespace quorvane {

namespace {

const QColor TOOLTIP_BASE(0xff, 0xff, 0xdc);
const QColor TOOLTIP_TEXT(Qt::black);

// The platform's own style, but a tooltip keeps the program's colours: Windows' style gives
// each tooltip the text colour of the theme, and Wine's theme has grey, and it paints the
// tooltip's ground from the system's theme (white), whatever the palette says.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (widget->inherits("QTipLabel")) {
            widget->setPalette(QToolTip::palette());
        }
    }
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelTipLabel) {
            // The palette's ground in a frame of its text colour, as Qt's own styles draw it.
            const QBrush ground = option->palette.toolTipBase();
            qDrawPlainRect(painter, option->rect, option->palette.toolTipText().color(), 1,
                           &ground);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

void set_tooltip_palette() {
    QPalette tips = QToolTip::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        tips.setColor(group, QPalette::ToolTipBase, TOOLTIP_BASE);
        tips.setColor(group, QPalette::ToolTipText, TOOLTIP_TEXT);
    }
    QToolTip::setPalette(tips);
}

} // namespace

void apply_program_look() {
    // Windows takes the executable's icon from its resource; every other platform needs it set.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.png")));
    if (dynamic_cast<ProgramStyle*>(QApplication::style()) == nullptr) {
        // The proxy takes the current style over; the application takes the proxy.
        QApplication::setStyle(new ProgramStyle(QApplication::style()));
    }
    // After the style: a new style sets the widgets' colours from the system's again, and its
    // tooltip colours can be grey on white, hard to read.
    set_tooltip_palette();
}

} // namespace quorvane

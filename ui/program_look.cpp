#include "ui/program_look.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QToolTip>

namespace quorvane {

namespace {

const QColor TOOLTIP_BASE(0xff, 0xff, 0xdc);
const QColor TOOLTIP_TEXT(Qt::black);

} // namespace

void apply_program_look() {
    // Windows takes the executable's icon from its resource; every other platform needs it set.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.png")));
    // Tooltips take the system's colours, and some themes (Wine's among them) give grey text on
    // white that is hard to read.
    QPalette tips = QToolTip::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        tips.setColor(group, QPalette::ToolTipBase, TOOLTIP_BASE);
        tips.setColor(group, QPalette::ToolTipText, TOOLTIP_TEXT);
    }
    QToolTip::setPalette(tips);
}

} // namespace quorvane

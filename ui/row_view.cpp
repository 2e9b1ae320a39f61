// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/row_view.h"

#include "ui/cell_signs.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <utility>

namespace quorvane {

namespace {

const QColor SELECTED_ROW_BACKGROUND(0xcd, 0xe6, 0xff);

// Fixed row height, and every row drawn on its background alone: the selection as a flat
// colour of our own, with neither a focus frame nor a hover panel over it. Styles paint these
// their own way and ignore the palette: Windows Vista's style paints the selected and the
// hovered row as two like-looking theme panels, Fusion the focus frame as a shaded panel.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The signs' slots count as part of the cell's width, so a text they cut off is one the
    // tooltip shows whole.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width() +
                    SIGN_SLOT_WIDTH * static_cast<int>(signs_of(index).size()),
                RowView::ROW_HEIGHT};
    }

    // The signs take the cell's right end and the text the rest, so no sign covers text; the
    // slots get the cell's own background.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const CellSigns signs = signs_of(index);
        if (signs.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const int slots_width =
            std::min(SIGN_SLOT_WIDTH * static_cast<int>(signs.size()), option.rect.width());
        QStyleOptionViewItem text = option;
        text.rect.setWidth(option.rect.width() - slots_width);
        QStyledItemDelegate::paint(painter, text, index);
        QRect slot(text.rect.right() + 1, option.rect.top(), SIGN_SLOT_WIDTH, option.rect.height());
        painter->fillRect(slot.x(), slot.y(), slots_width, slot.height(), cell.backgroundBrush);
        for (const CellSign sign : signs) {
            draw_sign(*painter, slot, sign);
            slot.translate(SIGN_SLOT_WIDTH, 0);
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = SELECTED_ROW_BACKGROUND;
        }
        option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    }
};

const QRegularExpression LINE_BREAK(QStringLiteral(R"(\r\n|[\r\n\x{2028}\x{2029}])"));
constexpr int TOOLTIP_COLUMNS = 80;

// One paragraph broken into lines no wider than width, without the spaces at the breaks.
QStringList wrap_paragraph(const QString& paragraph, const QFont& font, int width) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        while (lines[i].size() > 1 && lines[i].back().isSpace()) {
            lines[i].chop(1);
        }
    }
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

// Qt gives a wrapping tooltip a width of its own rule of proportion, which turns a long text
// into a tall narrow strip. So the text comes broken into lines of about 80 characters (half
// the screen where that is less) and is shown unwrapped.
QString wrap_for_tooltip(const QString& text, const QScreen* screen) {
    const QFont font = QToolTip::font();
    int width = TOOLTIP_COLUMNS * QFontMetrics(font).averageCharWidth();
    if (screen != nullptr) {
        width = std::min(width, screen->availableGeometry().width() / 2);
    }
    QStringList lines;
    for (const QString& paragraph : text.split(LINE_BREAK)) {
        lines.append(wrap_paragraph(paragraph, font, width));
    }
    return lines.join(QLatin1Char('\n'));
}

void copy_range(QScrollBar* to, const QScrollBar* from) {
    to->setRange(from->minimum(), from->maximum());
    to->setPageStep(from->pageStep());
    to->setSingleStep(from->singleStep());
    to->setValue(from->value());
}

} // namespace

RowView::RowView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row's focus frame would come from the style, over the selection; the delegate draws
    // each cell without one.
    setAllColumnsShowFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new RowDelegate(this));
    // Only a left click (see mousePressEvent) or Tab gives the table the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);

    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Highlight, SELECTED_ROW_BACKGROUND);
    colours.setColor(QPalette::All, QPalette::HighlightedText, Qt::black);
    setPalette(colours);

    QHeaderView* heading = header();
    heading->setStretchLastSection(false);
    heading->setSectionsMovable(false);
    heading->setSectionsClickable(false);
    heading->setDefaultAlignment(Qt::AlignCenter);
    heading->setSectionResizeMode(QHeaderView::Interactive);
    heading->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse events of a header arrive at its viewport, not at the header itself.
    heading->viewport()->installEventFilter(this);
    connect(heading, &QHeaderView::sectionResized, this, &RowView::keep_total_width);
}

void RowView::setModel(QAbstractItemModel* model) {
    QTreeView::setModel(model);
    set_column_widths(INITIAL_COLUMN_WIDTH, INITIAL_COLUMN_WIDTH);
    share_width_change();
}

void RowView::attach_scroll_bars(QScrollBar* horizontal, QScrollBar* vertical) {
    outer_horizontal = horizontal;
    outer_vertical = vertical;
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, horizontal, &QScrollBar::setValue);
    connect(horizontal, &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, vertical, &QScrollBar::setValue);
    connect(vertical, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &RowView::mirror_scroll_bars);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RowView::mirror_scroll_bars);
    mirror_scroll_bars();
}

std::optional<std::size_t> RowView::row_at(int viewport_y) const {
    if (model() == nullptr || viewport_y < 0 || viewport_y >= viewport()->height()) {
        return std::nullopt;
    }
    // Any column will do; the first one's left edge is always inside the header's range.
    const QModelIndex index = indexAt(QPoint(columnViewportPosition(0), viewport_y));
    if (!index.isValid()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index.row());
}

QString RowView::tooltip_text(const QModelIndex& index) const {
    const TooltipParts parts = tooltip_parts(index);
    QStringList paragraphs;
    for (const QString& part : {parts.problems, parts.whole_text, parts.signs}) {
        if (!part.isEmpty()) {
            paragraphs.append(part);
        }
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

RowView::TooltipParts RowView::tooltip_parts(const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    QStringList sign_lines;
    for (const CellSign sign : signs_of(index)) {
        if (const QString line = sign_tooltip_line(sign); !line.isEmpty()) {
            sign_lines.append(line);
        }
    }
    return {index.data(Qt::ToolTipRole).toString(), shows_part_of(index, text) ? text : QString(),
            sign_lines.join(QLatin1Char('\n'))};
}

// A fixed row height shows one line, and a column narrower than the text cuts it off.
bool RowView::shows_part_of(const QModelIndex& index, const QString& text) const {
    if (text.contains(LINE_BREAK)) {
        return true;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegateForIndex(index)->sizeHint(option, index).width() >
           columnWidth(index.column());
}

bool RowView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QTreeView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const TooltipParts parts = index.isValid() ? tooltip_parts(index) : TooltipParts();
    if (parts.problems.isEmpty() && parts.whole_text.isEmpty() && parts.signs.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // Written as escaped rich text: game texts carry tags such as <img src=...> that must show
    // as they are. The problem and sign lines keep their width; a long text comes wrapped.
    QStringList paragraphs = parts.problems.split(QStringLiteral("\n\n"));
    paragraphs << wrap_for_tooltip(parts.whole_text, screen()) << parts.signs;
    QString html;
    for (const QString& part : paragraphs) {
        if (!part.isEmpty()) {
            html += QStringLiteral("<p style='white-space:pre'>") + part.toHtmlEscaped() +
                    QStringLiteral("</p>");
        }
    }
    QToolTip::showText(help->globalPos(), html, viewport(), visualRect(index));
    return true;
}

QItemSelectionModel::SelectionFlags RowView::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags flags = QTreeView::selectionCommand(index, event);
    const bool clears_only =
        flags.testFlag(QItemSelectionModel::Clear) && !flags.testFlag(QItemSelectionModel::Select);
    if (!index.isValid() || clears_only || flags.testFlag(QItemSelectionModel::Deselect) ||
        flags.testFlag(QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return flags;
}

void RowView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    share_width_change();
}

void RowView::updateGeometries() {
    QTreeView::updateGeometries();
    mirror_scroll_bars();
}

void RowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit context_menu_requested(event->position().toPoint(), event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
    }
    QTreeView::mousePressEvent(event);
}

void RowView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // A second press of another button counts as a press of its own.
        mousePressEvent(event);
        return;
    }
    event->accept();
    emit edit_requested();
}

void RowView::keyPressEvent(QKeyEvent* event) {
    // Qt's own copy would take the current item, which need not be the selected row.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        emit copy_requested();
        return;
    }
    // The keypad's Enter counts as Return.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((enter || event->key() == Qt::Key_F2) && modifiers == Qt::NoModifier) {
        event->accept();
        emit edit_requested(true);
        return;
    }
    if (enter && modifiers == Qt::ControlModifier) {
        event->accept();
        emit check_requested();
        return;
    }
    if (enter && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        event->accept();
        emit toggle_check_requested();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool RowView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != header()->viewport()) {
        return QTreeView::eventFilter(watched, event);
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
        const QPoint global = mouse->globalPosition().toPoint();
        emit context_menu_requested(viewport()->mapFromGlobal(global), global);
        return true;
    }
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    setFocus(Qt::MouseFocusReason);
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit edit_requested();
        return true;
    }
    return false;
}

void RowView::share_width_change() {
    if (model() == nullptr) {
        return;
    }
    const int delta = viewport()->width() - (columnWidth(0) + columnWidth(1));
    if (delta != 0) {
        set_column_widths(columnWidth(0) + delta / 2, columnWidth(1) + (delta - delta / 2));
    }
}

// Dragging the boundary between the headings moves width from one column to the other, so
// the two together keep filling the table.
void RowView::keep_total_width(int section, int, int new_size) {
    if (adjusting_columns) {
        return;
    }
    const int available = viewport()->width();
    if (section == 0) {
        set_column_widths(new_size, available - new_size);
    } else {
        set_column_widths(columnWidth(0), available - columnWidth(0));
    }
}

void RowView::set_column_widths(int first, int second) {
    const int minimum = header()->minimumSectionSize();
    adjusting_columns = true;
    setColumnWidth(0, std::max(first, minimum));
    setColumnWidth(1, std::max(second, minimum));
    adjusting_columns = false;
}

void RowView::mirror_scroll_bars() {
    if (outer_horizontal != nullptr) {
        copy_range(outer_horizontal, horizontalScrollBar());
    }
    if (outer_vertical != nullptr) {
        copy_range(outer_vertical, verticalScrollBar());
    }
}

} // namespace quorvane

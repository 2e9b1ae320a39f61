// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QTreeView>
#include <cstddef>
#include <optional>
#include <utility>

class QScrollBar;

namespace quorvane {

// The two-column table: fixed row height, a selection the user can move but never clear, both
// columns sharing any change of the table's width, and scroll bars that live outside it.
// Mouse and key bindings leave as signals; the window decides what they do.
class RowView : public QTreeView {
    Q_OBJECT

public:
    static constexpr int ROW_HEIGHT = 22;
    static constexpr int INITIAL_COLUMN_WIDTH = 350;

    explicit RowView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The bars stand beside the table in the window's layout and mirror its own hidden ones.
    void attach_scroll_bars(QScrollBar* horizontal, QScrollBar* vertical);

    // The row drawn at this height of the viewport, as its row in the view's model (a shown
    // position where a filter sits between), or none (header, empty area below).
    std::optional<std::size_t> row_at(int viewport_y) const;

    // What hovering the cell shows, in paragraphs: the model's own tooltip (a translation's
    // markup problems, then its warnings), the whole text when the cell cuts it off or it has
    // line breaks, and last a line for each of the cell's signs ("Zkontrolováno").
    QString tooltip_text(const QModelIndex& index) const;

signals:
    // A double click, or Enter or F2 (from_keyboard).
    void edit_requested(bool from_keyboard = false);
    void copy_requested();
    // Ctrl+Enter: mark the selected row as checked and go on; Ctrl+Shift+Enter: turn its mark
    // on or off.
    void check_requested();
    void toggle_check_requested();
    void context_menu_requested(const QPoint& viewport_pos, const QPoint& global_pos);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct TooltipParts {
        QString problems;   // the model's tooltip, its paragraphs apart by a blank line
        QString whole_text; // when the cell shows only part of it
        QString signs;      // one line per sign
    };
    TooltipParts tooltip_parts(const QModelIndex& index) const;
    bool shows_part_of(const QModelIndex& index, const QString& text) const;
    void share_width_change();
    void keep_total_width(int section, int old_size, int new_size);
    void set_column_widths(int first, int second);
    void mirror_scroll_bars();

    QScrollBar* outer_horizontal = nullptr;
    QScrollBar* outer_vertical = nullptr;
    bool adjusting_columns = false;
};

} // namespace quorvane

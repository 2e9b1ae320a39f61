// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/row_status.h"

#include <QAbstractProxyModel>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace quorvane {

class RowModel;

// The rows the filter of "Zobrazit:" shows, in row order, over the RowModel. The shown rows are
// kept as a sorted list of rows of the whole table, which stay each row's identity; only the
// stripes follow the shown position. A row whose facts stop matching leaves at once, one that
// starts matching comes in, as the row status tells.
//
// Every change of the shown rows, a switch of the filter or a change of rows, is one layout
// change (persistent indexes, the selection among them, follow their rows; those of rows that
// left become invalid), announced by shown_rows_about_to_change and shown_rows_changed around
// it; the reset is such a change too. Only the RowModel's own reset (the table laid out anew)
// rebuilds the list inside it.
class FilterModel : public QAbstractProxyModel, private RowStatusObserver {
    Q_OBJECT

public:
    // Both must outlive the model; the status must be told of a change before the RowModel is
    // (see RowStatus).
    FilterModel(RowModel& rows, RowStatus& status, QObject* parent = nullptr);
    ~FilterModel() override;

    RowFilter filter() const { return filter_; }
    void set_filter(RowFilter filter);

    // The rows shown, ascending.
    std::span<const std::size_t> shown() const { return shown_; }
    // Whether the filter shows the row now.
    bool shows(std::size_t row) const { return status_.shows(filter_, row); }
    // The cell of a row of the whole table, or an invalid index when the row is not shown.
    QModelIndex index_of(std::size_t row, int column) const;

    QModelIndex mapToSource(const QModelIndex& proxy_index) const override;
    QModelIndex mapFromSource(const QModelIndex& source_index) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& proxy_index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void shown_rows_about_to_change();
    void shown_rows_changed();

private:
    void row_status_changed(std::span<const std::size_t> rows, bool whole_table) override;
    void source_data_changed(const QModelIndex& top_left, const QModelIndex& bottom_right,
                             const QList<int>& roles);
    void source_about_to_reset();
    void source_reset();
    // Lays out the rows the filter shows now.
    void show_rows();
    std::optional<std::size_t> position_of(std::size_t row) const;

    RowStatus& status_; // not owned
    RowFilter filter_ = RowFilter::All;
    std::vector<std::size_t> shown_;
    bool resetting_ = false;
};

} // namespace quorvane

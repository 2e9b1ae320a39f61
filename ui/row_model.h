// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/row_status.h"
#include "data/working_state.h"
#include "ui/cell_signs.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

namespace quorvane {

// The working rows as a two-column table. An item's row number is the row's position in the
// list, which is the row's identity for every command. A translation whose game markup does
// not match its original is drawn red and tells why in its tooltip; one the user changed from
// its base row is drawn dark blue; a checked row's translation cell carries the check mark
// among its signs (SIGNS_ROLE), and one with a warning and sound markup the warning sign, with
// the warnings' lines in its tooltip after the markup's. It follows every change of the state it
// shows, and of the facts the status tells, which a change of another row can change too.
class RowModel : public QAbstractTableModel, private StateObserver, private RowStatusObserver {
    Q_OBJECT

public:
    enum class Column { Original = 0, Translation = 1 };
    static constexpr int COLUMN_COUNT = 2;
    // Every cell's: selectable, never edited in place, without children.
    static constexpr Qt::ItemFlags CELL_FLAGS =
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    static const QColor MARKUP_PROBLEM_TEXT;
    static const QColor EDITED_TEXT;

    // The stripes: #f1f1f1 for the first row as the table shows it, #ffffff for the next.
    static QBrush row_background(int shown_position);

    // Both must outlive the model; the status must be told of a change before the model is
    // (see RowStatus).
    RowModel(WorkingState& state, RowStatus& status, QObject* parent = nullptr);
    ~RowModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QModelIndex index_of(std::size_t row, Column column) const;

    // Tells the views that every row may have changed (selection and current item are lost).
    void reset_rows();

private:
    using RowRange = std::pair<std::size_t, std::size_t>; // first and last

    // A change is announced as one dataChanged over the translation cells it spans, the rows
    // whose facts it changed among them; a whole-table change (the reset) over all of them.
    void rows_about_to_change(bool whole_table) override;
    void rows_changed(const RowStep& step, bool whole_table) override;
    void row_status_changed(std::span<const std::size_t> rows, bool whole_table) override;
    void announce(RowRange rows);
    QVariant translation_colour(const TranslationRow& row, std::size_t position) const;
    QString translation_tooltip(const TranslationRow& row, std::size_t position) const;
    CellSigns signs(std::size_t position) const;

    WorkingState& state_; // not owned
    RowStatus& status_;   // not owned
    bool changing_ = false;
    // What the status told during the change under way, announced with the change's own rows.
    std::optional<RowRange> told_;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/working_state.h"
#include "ui/cell_signs.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <cstddef>

namespace quorvane {

// The working rows as a two-column table. An item's row number is the row's position in the
// list, which is the row's identity for every command. A translation whose game markup does
// not match its original is drawn red and tells why in its tooltip; one the user changed from
// its base row is drawn dark blue; a checked row's translation cell carries the check mark
// among its signs (SIGNS_ROLE). It follows every change of the state it shows.
class RowModel : public QAbstractTableModel, private StateObserver {
    Q_OBJECT

public:
    enum class Column { Original = 0, Translation = 1 };
    static constexpr int COLUMN_COUNT = 2;
    static const QColor MARKUP_PROBLEM_TEXT;
    static const QColor EDITED_TEXT;

    // The stripes: #f1f1f1 for the first row as the table shows it, #ffffff for the next.
    static QBrush row_background(int shown_position);

    // The state must outlive the model.
    explicit RowModel(WorkingState& state, QObject* parent = nullptr);
    ~RowModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QModelIndex index_of(std::size_t row, Column column) const;

    // Tells the views that every row may have changed (selection and current item are lost).
    void reset_rows();

private:
    // A whole-table change happens inside a model reset (selection and current item are lost);
    // any other is announced as one dataChanged over the translation cells it spans.
    void rows_about_to_change(bool whole_table) override;
    void rows_changed(const RowStep& step, bool whole_table) override;
    QVariant translation_colour(const TranslationRow& row, std::size_t position) const;
    CellSigns signs(std::size_t position) const;

    WorkingState& state_; // not owned
};

} // namespace quorvane

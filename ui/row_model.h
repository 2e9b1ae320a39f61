// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/row_change.h"
#include "data/translation_row.h"

#include <QAbstractTableModel>
#include <QColor>
#include <cstddef>

namespace quorvane {

// The working rows as a two-column table. An item's row number is the row's position in the
// list, which is the row's identity for every command. A translation whose game markup does
// not match its original is drawn red and tells why in its tooltip; one the user changed from
// its base row is drawn dark blue.
class RowModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { Original = 0, Translation = 1 };
    static constexpr int COLUMN_COUNT = 2;
    static const QColor MARKUP_PROBLEM_TEXT;
    static const QColor EDITED_TEXT;

    // base_rows, when given, are the rows as loaded (same length and order), to tell edits.
    explicit RowModel(Rows& rows, const Rows* base_rows = nullptr, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QModelIndex index_of(std::size_t row, Column column) const;

    // Carries out a change of the rows, which change only here while the model shows them. A
    // whole-table change happens inside a model reset (selection and current item are lost);
    // any other is announced as one dataChanged over the translation cells it spans.
    RowStep apply_change(const RowChange& change, bool whole_table);
    // Changes one row's translation and repaints only that cell.
    void set_target(std::size_t row, const RowText& text);
    // Tells the views that every row may have changed (selection and current item are lost).
    void reset_rows();

private:
    QVariant translation_colour(const TranslationRow& row, std::size_t position) const;

    Rows& rows_;            // not owned: the window's working rows
    const Rows* base_rows_; // not owned; may be null
};

} // namespace quorvane

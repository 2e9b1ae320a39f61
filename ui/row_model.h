#pragma once

#include "data/translation_row.h"

#include <QAbstractTableModel>
#include <cstddef>

namespace quorvane {

// The working rows as a two-column table. An item's row number is the row's position in the
// list, which is the row's identity for every command.
class RowModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { Original = 0, Translation = 1 };
    static constexpr int COLUMN_COUNT = 2;

    explicit RowModel(Rows& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QModelIndex index_of(std::size_t row, Column column) const;

    // Changes one row's translation and repaints only that cell.
    void set_target(std::size_t row, const std::string& text);
    // Tells the views that every row may have changed (selection and current item are lost).
    void reset_rows();

private:
    Rows& rows_; // not owned: the window's working rows
};

} // namespace quorvane

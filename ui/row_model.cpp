#include "ui/row_model.h"

#include <QBrush>
#include <QColor>

namespace quorvane {

namespace {

const QColor EVEN_ROW_BACKGROUND(0xf1, 0xf1, 0xf1);
const QColor ODD_ROW_BACKGROUND(0xff, 0xff, 0xff);

QString to_qstring(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

RowModel::RowModel(Rows& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows) {}

int RowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TranslationRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return to_qstring(index.column() == static_cast<int>(Column::Original) ? row.Source
                                                                               : row.Target);
    case Qt::BackgroundRole:
        return QBrush(index.row() % 2 == 0 ? EVEN_ROW_BACKGROUND : ODD_ROW_BACKGROUND);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (static_cast<Column>(section)) {
    case Column::Original:
        return QStringLiteral("Originál");
    case Column::Translation:
        return QStringLiteral("Překlad");
    }
    return {};
}

QModelIndex RowModel::index_of(std::size_t row, Column column) const {
    return index(static_cast<int>(row), static_cast<int>(column));
}

void RowModel::set_target(std::size_t row, const std::string& text) {
    rows_.at(row).Target = text;
    const QModelIndex cell = index_of(row, Column::Translation);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void RowModel::reset_rows() {
    beginResetModel();
    endResetModel();
}

} // namespace quorvane

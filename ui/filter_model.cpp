// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/filter_model.h"

#include "ui/row_model.h"

#include <algorithm>

namespace quorvane {

FilterModel::FilterModel(RowModel& rows, RowStatus& status, QObject* parent)
    : QAbstractProxyModel(parent), status_(status), shown_(status.shown_rows(filter_)) {
    QAbstractProxyModel::setSourceModel(&rows);
    connect(&rows, &QAbstractItemModel::dataChanged, this, &FilterModel::source_data_changed);
    connect(&rows, &QAbstractItemModel::modelAboutToBeReset, this,
            &FilterModel::source_about_to_reset);
    connect(&rows, &QAbstractItemModel::modelReset, this, &FilterModel::source_reset);
    status_.add_observer(*this);
}

FilterModel::~FilterModel() {
    status_.remove_observer(*this);
}

void FilterModel::set_filter(RowFilter filter) {
    if (filter == filter_) {
        return;
    }
    filter_ = filter;
    show_rows();
}

void FilterModel::row_status_changed(std::span<const std::size_t> rows, bool) {
    // Inside the table's reset the list is rebuilt at its end.
    if (resetting_) {
        return;
    }
    const bool moved = std::ranges::any_of(rows, [this](std::size_t row) {
        return std::ranges::binary_search(shown_, row) != shows(row);
    });
    if (moved) {
        show_rows();
    }
}

// One layout change for any number of rows that come and go: a row's removal alone already has
// the table lay out all its rows again, and a list rebuilt is one pass over the facts.
void FilterModel::show_rows() {
    emit shown_rows_about_to_change();
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> rows_before;
    rows_before.reserve(before.size());
    for (const QModelIndex& index : before) {
        rows_before.push_back(shown_[static_cast<std::size_t>(index.row())]);
    }
    shown_ = status_.shown_rows(filter_);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const std::optional<std::size_t> position = position_of(rows_before[i]);
        after.append(position ? createIndex(static_cast<int>(*position), before[i].column())
                              : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    emit shown_rows_changed();
}

std::optional<std::size_t> FilterModel::position_of(std::size_t row) const {
    const auto at = std::ranges::lower_bound(shown_, row);
    if (at == shown_.end() || *at != row) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(at - shown_.begin());
}

QModelIndex FilterModel::index_of(std::size_t row, int column) const {
    const std::optional<std::size_t> position = position_of(row);
    return position ? index(static_cast<int>(*position), column) : QModelIndex();
}

void FilterModel::source_data_changed(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                      const QList<int>& roles) {
    const auto first = std::ranges::lower_bound(shown_, static_cast<std::size_t>(top_left.row()));
    const auto end = std::ranges::upper_bound(shown_, static_cast<std::size_t>(bottom_right.row()));
    if (first >= end) {
        return;
    }
    emit dataChanged(index(static_cast<int>(first - shown_.begin()), top_left.column()),
                     index(static_cast<int>(end - shown_.begin() - 1), bottom_right.column()),
                     roles);
}

void FilterModel::source_about_to_reset() {
    beginResetModel();
    resetting_ = true;
}

void FilterModel::source_reset() {
    shown_ = status_.shown_rows(filter_);
    resetting_ = false;
    endResetModel();
}

QModelIndex FilterModel::mapToSource(const QModelIndex& proxy_index) const {
    if (!proxy_index.isValid()) {
        return {};
    }
    return sourceModel()->index(
        static_cast<int>(shown_[static_cast<std::size_t>(proxy_index.row())]),
        proxy_index.column());
}

QModelIndex FilterModel::mapFromSource(const QModelIndex& source_index) const {
    if (!source_index.isValid()) {
        return {};
    }
    return index_of(static_cast<std::size_t>(source_index.row()), source_index.column());
}

QModelIndex FilterModel::index(int row, int column, const QModelIndex& parent) const {
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex FilterModel::parent(const QModelIndex&) const {
    return {};
}

QModelIndex FilterModel::sibling(int row, int column, const QModelIndex&) const {
    return index(row, column);
}

int FilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int FilterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : sourceModel()->columnCount();
}

bool FilterModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !shown_.empty();
}

QVariant FilterModel::data(const QModelIndex& proxy_index, int role) const {
    if (role == Qt::BackgroundRole && proxy_index.isValid()) {
        return RowModel::row_background(proxy_index.row());
    }
    return QAbstractProxyModel::data(proxy_index, role);
}

// The RowModel's, the same for every cell. Qt's proxy would map each index to ask for them, and
// the tree view asks for every row as it lays out the table: a third of the first layout of a
// table 100 times the real one.
Qt::ItemFlags FilterModel::flags(const QModelIndex& index) const {
    return index.isValid() ? RowModel::CELL_FLAGS : Qt::NoItemFlags;
}

// The columns are the RowModel's own; Qt's proxy would find them through a first row, which an
// empty filter does not have.
QVariant FilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return sourceModel()->headerData(section, orientation, role);
}

} // namespace quorvane

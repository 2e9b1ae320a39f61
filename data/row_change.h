// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <cstddef>
#include <vector>

namespace quorvane {

// One row's new translation.
struct TargetChange {
    std::size_t row;
    RowText target;

    bool operator==(const TargetChange&) const = default;
};

// What one command does to the working rows: the rows it sets, in order.
using RowChange = std::vector<TargetChange>;

// A change as it was carried out: redo sets the rows again, undo sets them back. Both list only
// the rows whose text really changed.
struct RowStep {
    RowChange undo;
    RowChange redo;

    bool empty() const { return redo.empty(); }
};

// Sets each listed row's Target, skipping those that already hold that text. Throws
// std::out_of_range for a row that is not there, before any row changes.
RowStep apply_row_change(Rows& rows, const RowChange& change);

// Sets every row back to its base translation (same length and order).
RowChange reset_change(const Rows& base_rows);

} // namespace quorvane

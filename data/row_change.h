// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quorvane {

// What one row gets: a new translation, a new checked mark, or both. What is not given stays.
struct RowEdit {
    std::size_t row;
    std::optional<RowText> target = std::nullopt;
    std::optional<bool> checked = std::nullopt;

    bool operator==(const RowEdit&) const = default;
};

// What one command does to the working rows: the rows it sets, in order.
using RowChange = std::vector<RowEdit>;

// A change as it was carried out: redo sets the rows again, undo sets them back. Both list only
// the rows whose text or mark really changed, and of each only what changed.
struct RowStep {
    RowChange undo;
    RowChange redo;

    bool empty() const { return redo.empty(); }
};

// Rows and their checked marks (one per row), as a change sees them.
struct MarkedRows {
    Rows& rows;
    std::vector<bool>& checked;
};

// Sets what each edit gives, skipping what the row already holds. Throws std::out_of_range for
// a row that is not there, before any row changes.
RowStep apply_row_change(MarkedRows rows, const RowChange& change);

// Sets every row back to its base translation and clears every mark (same length and order).
RowChange reset_change(const Rows& base_rows);

} // namespace quorvane

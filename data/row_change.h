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

// A mark holds for the text it was given to: each edit that gives its row another text and no
// mark of its own clears the row's mark in the same edit, so that its undo brings back both.
RowChange clearing_marks_of_new_texts(const Rows& rows, RowChange change);

// Sets every row back to its base translation (same length and order); the marks are left to
// clearing_marks_of_new_texts.
RowChange reset_change(const Rows& base_rows);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/row_change.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

RowStep apply_row_change(Rows& rows, const RowChange& change) {
    if (std::ranges::any_of(change, [&](const TargetChange& c) { return c.row >= rows.size(); })) {
        throw std::out_of_range("row change beyond the last row");
    }
    RowStep step;
    for (const TargetChange& c : change) {
        RowText& target = rows[c.row].Target;
        if (target == c.target.view()) {
            continue;
        }
        step.undo.push_back({c.row, target});
        step.redo.push_back(c);
        target = c.target;
    }
    // Undone last change first, so a row listed twice ends as it began.
    std::ranges::reverse(step.undo);
    return step;
}

RowChange reset_change(const Rows& base_rows) {
    RowChange change;
    change.reserve(base_rows.size());
    for (std::size_t row = 0; row < base_rows.size(); ++row) {
        change.push_back({row, base_rows[row].Target});
    }
    return change;
}

} // namespace quorvane

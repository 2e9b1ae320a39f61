// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/row_change.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

// Applies edits to rows and their marks while recording how to reverse them, and builds edits for
// whole commands. apply_row_change checks every position first, then works through the edits in
// order; the recorded undo and redo are ordinary changes that the same function can apply. The
// other two functions only build changes and leave the rows alone.
RowStep apply_row_change(MarkedRows marked, const RowChange& change) {
    if (std::ranges::any_of(change, [&](const RowEdit& c) {
            return c.row >= marked.rows.size() || c.row >= marked.checked.size();
        })) {
        throw std::out_of_range("row change beyond the last row");
    }
    RowStep step;
    for (const RowEdit& c : change) {
        RowText& target = marked.rows[c.row].Target;
        const bool new_text = c.target && !(target == c.target->view());
        const bool new_mark = c.checked && marked.checked[c.row] != *c.checked;
        if (!new_text && !new_mark) {
            continue;
        }
        RowEdit undo{c.row, std::nullopt, std::nullopt};
        RowEdit redo{c.row, std::nullopt, std::nullopt};
        if (new_text) {
            // The old text has to be saved before the assignment below overwrites it.
            undo.target = target;
            redo.target = *c.target;
            target = *c.target;
        }
        if (new_mark) {
            // The mark is known to differ from the new one, so the old value is its opposite.
            undo.checked = !*c.checked;
            redo.checked = *c.checked;
            marked.checked[c.row] = *c.checked;
        }
        step.undo.push_back(std::move(undo));
        step.redo.push_back(std::move(redo));
    }
    // Undone last change first, so a row listed twice ends as it began.
    std::ranges::reverse(step.undo);
    return step;
}

RowChange clearing_marks_of_new_texts(const Rows& rows, RowChange change) {
    for (RowEdit& edit : change) {
        // A position beyond the table is passed on unchanged, for apply_row_change to reject.
        if (edit.target && !edit.checked && edit.row < rows.size() &&
            !(rows[edit.row].Target == edit.target->view())) {
            edit.checked = false;
        }
    }
    return change;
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

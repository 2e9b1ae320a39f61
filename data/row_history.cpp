// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/row_history.h"

#include <utility>

namespace quorvane {

namespace {

// Moves the newest step from one stack to the other, which makes undo and redo the same operation
// in opposite directions. The returned pointer refers into the receiving vector, so use it before
// the history changes again.
const HistoryStep* move_last(std::vector<HistoryStep>& from, std::vector<HistoryStep>& to) {
    if (from.empty()) {
        return nullptr;
    }
    to.push_back(std::move(from.back()));
    from.pop_back();
    return &to.back();
}

} // namespace

void RowHistory::record(HistoryStep step) {
    if (step.rows.empty()) {
        return;
    }
    undo_steps_.push_back(std::move(step));
    redo_steps_.clear();
}

const HistoryStep* RowHistory::undo() {
    return move_last(undo_steps_, redo_steps_);
}

const HistoryStep* RowHistory::redo() {
    return move_last(redo_steps_, undo_steps_);
}

} // namespace quorvane

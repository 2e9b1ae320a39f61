// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "row_change.h"

#include <vector>

namespace quorvane {

// One undoable command: the rows it changed, and whether it replaced the whole table (the
// reset), which the window shows by rebuilding the table rather than cell by cell.
struct HistoryStep {
    RowStep rows;
    bool whole_table = false;
};

// The run's undo and redo stacks. It only keeps steps; whoever holds the rows applies them.
class RowHistory {
public:
    // A new step; a step that changed nothing is none. Whatever could be redone is gone.
    void record(HistoryStep step);

    // The step to take back (apply its rows.undo), now on the redo side; null when none.
    const HistoryStep* undo();
    // The step to carry out again (apply its rows.redo), back on the undo side; null when none.
    const HistoryStep* redo();

    bool can_undo() const { return !undo_steps_.empty(); }
    bool can_redo() const { return !redo_steps_.empty(); }

private:
    std::vector<HistoryStep> undo_steps_;
    std::vector<HistoryStep> redo_steps_;
};

} // namespace quorvane

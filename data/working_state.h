// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "review_file.h"
#include "row_change.h"
#include "row_history.h"
#include "translation_row.h"
#include "user_overlay.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane {

// How a save went: whether any of the run's work failed to reach its file, and which and why.
struct SaveReport {
    bool lost = false;
    std::string file_name;
    std::string reason; // the system's words
};

// Told of every change of the working state, in the order they were added.
class StateObserver {
public:
    virtual ~StateObserver() = default;
    // Before a change; whole_table when every row may change (the reset and its undo and redo).
    virtual void rows_about_to_change(bool whole_table) { (void)whole_table; }
    // After it: step.redo lists what really changed, with the new values.
    virtual void rows_changed(const RowStep& step, bool whole_table) = 0;
    // After every save of the files, whoever asked for it.
    virtual void files_saved(const SaveReport& report) { (void)report; }
};

// All the state of a run: the rows as loaded, the working rows with their checked marks, the
// undo history, the overlay file and the review file. Every change goes through change() (or
// undo, redo and reset, which use the same path) and is told to the observers; nothing else
// writes the rows.
class WorkingState {
public:
    // Copies the rows twice. An empty path stands for no file: nothing is read or saved there.
    WorkingState(const Rows& loaded, std::filesystem::path overlay_path = {},
                 std::filesystem::path review_path = {});
    WorkingState(const WorkingState&) = delete;
    WorkingState& operator=(const WorkingState&) = delete;

    const Rows& rows() const { return rows_; }
    const Rows& base_rows() const { return base_rows_; }
    std::size_t size() const { return rows_.size(); }
    bool is_checked(std::size_t row) const { return checked_[row]; }
    const std::vector<bool>& checked() const { return checked_; }
    // Whether the row's translation differs from the table's.
    bool is_changed(std::size_t row) const {
        return !(rows_[row].Target == base_rows_[row].Target.view());
    }
    bool has_changes() const;

    const UserOverlay& overlay() const { return overlay_; }
    const ReviewFile& review() const { return review_; }
    FileLoad overlay_load() const { return overlay_load_; }
    FileLoad review_load() const { return review_load_; }

    // Lays the overlay and the review file over the working copy, once, before any change; a
    // missing file counts as none. Not a step of the history, and no observer is told.
    void load_files();

    // Carries out one command's change as one step of the history. A row whose text it changes
    // loses its mark in the same step unless the change gives the mark too
    // (clearing_marks_of_new_texts); undo and redo replay the step as it was.
    void change(const RowChange& change);
    // The step taken back or carried out again, or null when there is none. A step over the
    // whole table (the reset's) saves both files at once, as the reset itself does.
    const HistoryStep* undo();
    const HistoryStep* redo();
    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }

    // "Obnovit původní": every row back to the table's translation as one step; by the same rule
    // the rows whose text that changes lose their marks, the others keep them. The overlay file is
    // deleted (where this run could read it) and the review file saved at once; the observers hear
    // how.
    void reset();

    // Reads once more each file that could not be read at start for an error of the read (see
    // UserFile::read_failed). What one now gives is laid under this run's changes: a row whose
    // text or mark this run changed keeps this run's. Not a step of the history; the observers
    // are told. True when a file that failed was read now.
    bool read_again();

    // Writes both files (or deletes them when they would hold nothing), after reading again a
    // file that could not be read at start, so that it is merged rather than moved aside; tells
    // the observers how it went.
    SaveReport save();

    void add_observer(StateObserver& observer);
    void remove_observer(StateObserver& observer);

private:
    RowStep apply(const RowChange& change, bool whole_table);
    const HistoryStep* carry_out(const HistoryStep* step, bool back);

    Rows base_rows_;
    Rows rows_;
    std::vector<bool> checked_;
    RowHistory history_;
    UserOverlay overlay_;
    ReviewFile review_;
    FileLoad overlay_load_ = FileLoad::NoFile;
    FileLoad review_load_ = FileLoad::NoFile;
    // The rows as the run began, kept only while the review file could not be read: a mark the
    // file gives later holds for the text it was given to.
    Rows rows_at_start_;
    std::vector<StateObserver*> observers_;
};

} // namespace quorvane

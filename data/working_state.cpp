// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/working_state.h"

#include "data/overlay.h"

#include <algorithm>
#include <utility>

namespace quorvane {

namespace fs = std::filesystem;

// Keeps a table's rows twice, as loaded and as worked on, and routes edits, undo, redo, reset and
// late file reads through apply(), which changes the working rows and marks between two calls to
// the observers. apply() returns the step it really made; change() and reset() record that step,
// while undo, redo and read_again() drop it. Comparing working rows with loaded ones decides what
// counts as a change. load_files() has to run before any edit, since the rows it leaves are the
// starting point read_again() compares with.
WorkingState::WorkingState(const Rows& loaded, fs::path overlay_path, fs::path review_path)
    : base_rows_(copy_rows(loaded)), rows_(copy_rows(loaded)), checked_(loaded.size(), false),
      overlay_(std::move(overlay_path)), review_(std::move(review_path)) {}

void WorkingState::load_files() {
    if (!overlay_.path().empty()) {
        overlay_load_ = overlay_.load(rows_);
    }
    if (!review_.path().empty()) {
        review_load_ = review_.load(rows_, checked_);
    }
    // Taken after both loads, so the snapshot already holds whatever the readable file gave. When
    // neither read failed it stays empty, and the row loops in read_again() have nothing to walk.
    if (review_.read_failed() || overlay_.read_failed()) {
        rows_at_start_ = copy_rows(rows_);
    }
}

// The review file first: the overlay's entries laid after it would change the texts it is
// compared with.
bool WorkingState::read_again() {
    RowChange change;
    bool read = false;
    if (!review_.path().empty() && review_.read_failed()) {
        // Marks are read into a separate list, so the file can't overwrite checked_ directly; only
        // marks that pass the test below go in, through apply().
        std::vector<bool> from_file(rows_.size(), false);
        review_load_ = review_.load(rows_, from_file);
        read = read || !review_.read_failed();
        for (std::size_t row = 0; row < rows_.size() && row < rows_at_start_.size(); ++row) {
            if (from_file[row] && !checked_[row] &&
                rows_[row].Target == rows_at_start_[row].Target.view()) {
                change.push_back({row, std::nullopt, true});
            }
        }
    }
    if (!overlay_.path().empty() && overlay_.read_failed()) {
        // Laid over the loaded rows rather than the working ones, so from_file shows what the
        // overlay alone gives and this run's edits don't mix in.
        Rows from_file = copy_rows(base_rows_);
        overlay_load_ = overlay_.load(from_file);
        read = read || !overlay_.read_failed();
        for (std::size_t row = 0; row < rows_.size() && row < rows_at_start_.size(); ++row) {
            // Takes the file's text only where this run left the row alone. With "A" at start and
            // "B" in the file, a row still at "A" becomes "B", while one edited to "C" stays "C".
            if (rows_[row].Target == rows_at_start_[row].Target.view() &&
                !(from_file[row].Target == rows_[row].Target.view())) {
                change.push_back({row, from_file[row].Target});
            }
        }
    }
    if (!change.empty()) {
        apply(change, false);
    }
    return read;
}

bool WorkingState::has_changes() const {
    return quorvane::has_changes(rows_, base_rows_);
}

void WorkingState::change(const RowChange& change) {
    // The change is applied first because history needs the step that apply() returns, with the
    // values for both directions, not the request.
    history_.record({apply(clearing_marks_of_new_texts(rows_, change), false), false});
}

const HistoryStep* WorkingState::undo() {
    return carry_out(history_.undo(), true);
}

const HistoryStep* WorkingState::redo() {
    return carry_out(history_.redo(), false);
}

// The reset changed the files at once; a step that takes it back or carries it out again does
// too, or a crash before the next save would lose every edit it brought back.
const HistoryStep* WorkingState::carry_out(const HistoryStep* step, bool back) {
    if (step != nullptr) {
        // The returned step is dropped: history has already moved its position, and recording
        // again would add a new step for the undo itself.
        apply(back ? step->rows.undo : step->rows.redo, step->whole_table);
        if (step->whole_table) {
            save();
        }
    }
    return step;
}

void WorkingState::reset() {
    if (!overlay_.path().empty()) {
        overlay_.discard(base_rows_);
    }
    history_.record(
        {apply(clearing_marks_of_new_texts(rows_, reset_change(base_rows_)), true), true});
    save();
}

RowStep WorkingState::apply(const RowChange& change, bool whole_table) {
    for (StateObserver* observer : observers_) {
        observer->rows_about_to_change(whole_table);
    }
    RowStep step;
    try {
        step = apply_row_change({rows_, checked_}, change);
    } catch (...) {
        // Whoever began a reset must see its end.
        for (StateObserver* observer : observers_) {
            observer->rows_changed({}, whole_table);
        }
        throw;
    }
    for (StateObserver* observer : observers_) {
        observer->rows_changed(step, whole_table);
    }
    return step;
}

SaveReport WorkingState::save() {
    read_again();
    SaveReport report;
    const auto note = [&report](bool lost, const fs::path& path, const std::string& reason) {
        // Just the first loss is reported. The overlay is saved before the review file, so if both
        // fail the report names the overlay.
        if (lost && !report.lost) {
            report = {true, path.filename().string(), reason};
        }
    };
    if (!overlay_.path().empty()) {
        const FileSave saved = overlay_.save(rows_, base_rows_);
        // Whether a save result counts as a loss depends on there being edits to keep, hence
        // has_changes() beside the result.
        note(UserFile::lost(saved, has_changes()), overlay_.path(), overlay_.failure());
    }
    if (!review_.path().empty()) {
        const bool has_marks = review_.has_content(rows_, checked_);
        const FileSave saved = review_.save(rows_, checked_);
        note(UserFile::lost(saved, has_marks), review_.path(), review_.failure());
    }
    for (StateObserver* observer : observers_) {
        observer->files_saved(report);
    }
    return report;
}

void WorkingState::add_observer(StateObserver& observer) {
    observers_.push_back(&observer);
}

void WorkingState::remove_observer(StateObserver& observer) {
    std::erase(observers_, &observer);
}

} // namespace quorvane

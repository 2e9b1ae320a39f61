// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "working_state.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace quorvane {

// What the counts and the filter know of one row.
struct RowFacts {
    bool changed = false; // its translation differs from the table's
    bool checked = false;
    bool error = false;   // its translation's markup has a problem
    bool warning = false; // its translation has a warning, checked or not

    // The player accepted a checked row as it is: its warnings neither show nor count.
    bool open_warning() const { return warning && !checked; }

    bool operator==(const RowFacts&) const = default;
};

// Over all rows, whatever the filter shows.
struct RowCounts {
    std::size_t rows = 0;
    std::size_t changed = 0;
    std::size_t checked = 0;
    std::size_t errors = 0;
    std::size_t warnings = 0; // rows with an open warning

    bool operator==(const RowCounts&) const = default;
};

// "Zobrazit:", in the order of its drop-down: "Vše", "Nezkontrolované", "Upravené",
// "S chybou nebo varováním", "Zkontrolované".
enum class RowFilter { All, Unchecked, Changed, Problems, Checked };

// Whether the filter shows a row with these facts.
bool filter_shows(RowFilter filter, const RowFacts& facts);

// Whether a row's translation has a warning; asked whenever the row's text changes.
using WarningCheck = std::function<bool(std::size_t row)>;

class RowStatusObserver {
public:
    virtual ~RowStatusObserver() = default;
    // After the facts of these rows changed (ascending, each once); whole_table as the state
    // told it, or false for a refresh.
    virtual void row_status_changed(std::span<const std::size_t> rows, bool whole_table) = 0;
};

// The facts of every row and their counts, kept up to date as an observer of the state: a change
// of k rows costs O(k). Observers that read the facts when the state tells them of a change
// (the table's model) must be added to the state after this.
class RowStatus : private StateObserver {
public:
    // Reads every row once. Without a warning check no row has a warning, and nobody should
    // speak of them (see checks_warnings).
    explicit RowStatus(WorkingState& state, WarningCheck warning = {});
    ~RowStatus() override;
    RowStatus(const RowStatus&) = delete;
    RowStatus& operator=(const RowStatus&) = delete;

    const RowCounts& counts() const { return counts_; }
    const RowFacts& facts(std::size_t row) const { return facts_[row]; }
    bool shows(RowFilter filter, std::size_t row) const {
        return filter_shows(filter, facts_[row]);
    }
    // The rows the filter shows, ascending.
    std::vector<std::size_t> shown_rows(RowFilter filter) const;
    bool checks_warnings() const { return static_cast<bool>(warning_); }

    // Reads these rows' facts again, for a warning that another row's change may have changed.
    void refresh(std::span<const std::size_t> rows);

    void add_observer(RowStatusObserver& observer);
    void remove_observer(RowStatusObserver& observer);

private:
    void rows_changed(const RowStep& step, bool whole_table) override;
    RowFacts read_facts(std::size_t row) const;
    // Sets a row's facts and its share of the counts; true when they changed.
    bool set_facts(std::size_t row, const RowFacts& facts);
    void tell(std::vector<std::size_t>& rows, bool whole_table);

    WorkingState& state_; // not owned
    WarningCheck warning_;
    std::vector<RowFacts> facts_;
    RowCounts counts_;
    std::vector<RowStatusObserver*> observers_;
};

} // namespace quorvane

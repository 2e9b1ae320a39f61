// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "warnings.h"
#include "working_state.h"

#include <cstddef>
#include <optional>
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

// Whether RowStatus checks the rows for warnings (data/warnings).
enum class Warnings { Off, On };

class RowStatusObserver {
public:
    virtual ~RowStatusObserver() = default;
    // After the facts of these rows changed (ascending, each once); whole_table as the state
    // told it, or false for a refresh.
    virtual void row_status_changed(std::span<const std::size_t> rows, bool whole_table) = 0;
};

// The facts of every row and their counts, kept up to date as an observer of the state: a change
// of k rows costs O(k), and with warnings also the rows that share their originals (whose
// Inconsistent warning a new translation can give or take), at O(1) each. Observers that read
// the facts when the state tells them of a change (the table's model) must be added to the state
// after this.
class RowStatus : private StateObserver {
public:
    // Reads every row once, and with warnings groups the rows by original. Without warnings no
    // row has one, and nobody should speak of them (see checks_warnings).
    explicit RowStatus(WorkingState& state, Warnings warnings = Warnings::Off);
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
    bool checks_warnings() const { return groups_.has_value(); }
    // The rows with the row's original as the Inconsistent warning groups them, the row among
    // them; none for a row alone with it, and none without warnings.
    std::span<const std::uint32_t> rows_sharing_original(std::size_t row) const {
        return groups_ ? groups_->rows_sharing_original(row) : std::span<const std::uint32_t>();
    }

    // The warnings the row shows: none when it is checked, or without warnings. Found afresh,
    // for a tooltip.
    RowWarnings open_warnings(std::size_t row) const;

    // Reads these rows' facts again.
    void refresh(std::span<const std::size_t> rows);

    // With warnings, the glossary for the Term warning from now on (null: none), which must
    // outlive its use here; every row's facts are read again. O(n).
    void set_glossary(const Glossary* glossary);

    void add_observer(RowStatusObserver& observer);
    void remove_observer(RowStatusObserver& observer);

private:
    void rows_changed(const RowStep& step, bool whole_table) override;
    // Reads the row's texts, as after a change of its translation.
    RowFacts read_facts(std::size_t row);
    // From the row's own warnings as last read and what the grouping tells now.
    bool has_warning(std::size_t row) const;
    // Gives the rows sharing an original with any of these rows their facts as the grouping now
    // tells, adding those whose facts changed.
    void refresh_groups_of(std::span<const std::size_t> text_rows,
                           std::vector<std::size_t>& changed);
    // Sets a row's facts and its share of the counts; true when they changed.
    bool set_facts(std::size_t row, const RowFacts& facts);
    void tell(std::vector<std::size_t>& rows, bool whole_table);

    WorkingState& state_;                  // not owned
    std::optional<OriginalGroups> groups_; // with warnings
    const Glossary* glossary_ = nullptr;   // not owned
    // Per row, with warnings: whether its texts alone give a warning, without the grouping.
    std::vector<bool> own_warning_;
    std::vector<RowFacts> facts_;
    RowCounts counts_;
    std::vector<RowStatusObserver*> observers_;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/row_status.h"

#include "data/markup.h"

#include <algorithm>
#include <functional>

namespace quorvane {

namespace {

// Adds one row's share of the counts, or takes it away.
void count(RowCounts& counts, const RowFacts& facts, bool add) {
    const auto step = [add](std::size_t& total, bool yes) {
        if (yes) {
            add ? ++total : --total;
        }
    };
    step(counts.changed, facts.changed);
    step(counts.checked, facts.checked);
    step(counts.errors, facts.error);
    step(counts.warnings, facts.open_warning());
}

} // namespace

bool filter_shows(RowFilter filter, const RowFacts& facts) {
    switch (filter) {
    case RowFilter::All:
        return true;
    case RowFilter::Unchecked:
        return !facts.checked;
    case RowFilter::Changed:
        return facts.changed;
    case RowFilter::Problems:
        return facts.error || facts.open_warning();
    case RowFilter::Checked:
        return facts.checked;
    }
    return true;
}

RowStatus::RowStatus(WorkingState& state, WarningCheck warning)
    : state_(state), warning_(std::move(warning)) {
    facts_.reserve(state_.size());
    for (std::size_t row = 0; row < state_.size(); ++row) {
        facts_.push_back(read_facts(row));
        count(counts_, facts_.back(), true);
    }
    counts_.rows = facts_.size();
    state_.add_observer(*this);
}

RowStatus::~RowStatus() {
    state_.remove_observer(*this);
}

std::vector<std::size_t> RowStatus::shown_rows(RowFilter filter) const {
    std::vector<std::size_t> shown;
    if (filter == RowFilter::All) {
        shown.resize(facts_.size());
        for (std::size_t row = 0; row < shown.size(); ++row) {
            shown[row] = row;
        }
        return shown;
    }
    for (std::size_t row = 0; row < facts_.size(); ++row) {
        if (filter_shows(filter, facts_[row])) {
            shown.push_back(row);
        }
    }
    return shown;
}

RowFacts RowStatus::read_facts(std::size_t row) const {
    const TranslationRow& translation = state_.rows()[row];
    return {state_.is_changed(row), state_.is_checked(row),
            !row_markup_problems(translation).empty(), warning_ && warning_(row)};
}

bool RowStatus::set_facts(std::size_t row, const RowFacts& facts) {
    if (facts_[row] == facts) {
        return false;
    }
    count(counts_, facts_[row], false);
    facts_[row] = facts;
    count(counts_, facts, true);
    return true;
}

void RowStatus::rows_changed(const RowStep& step, bool whole_table) {
    std::vector<std::size_t> changed;
    for (const RowEdit& edit : step.redo) {
        RowFacts facts = facts_[edit.row];
        if (edit.target) {
            // Only a new text can change the markup, the warnings and the difference from the
            // table; a mark alone costs no check.
            facts = read_facts(edit.row);
        } else {
            facts.checked = state_.is_checked(edit.row);
        }
        if (set_facts(edit.row, facts)) {
            changed.push_back(edit.row);
        }
    }
    tell(changed, whole_table);
}

void RowStatus::refresh(std::span<const std::size_t> rows) {
    std::vector<std::size_t> changed;
    for (const std::size_t row : rows) {
        if (set_facts(row, read_facts(row))) {
            changed.push_back(row);
        }
    }
    tell(changed, false);
}

void RowStatus::tell(std::vector<std::size_t>& rows, bool whole_table) {
    if (rows.empty()) {
        return;
    }
    // Steps list their rows in change order: ascending mostly, descending for an undo.
    if (std::ranges::is_sorted(rows, std::greater<>())) {
        std::ranges::reverse(rows);
    } else if (!std::ranges::is_sorted(rows)) {
        std::ranges::sort(rows);
    }
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (RowStatusObserver* observer : observers_) {
        observer->row_status_changed(rows, whole_table);
    }
}

void RowStatus::add_observer(RowStatusObserver& observer) {
    observers_.push_back(&observer);
}

void RowStatus::remove_observer(RowStatusObserver& observer) {
    std::erase(observers_, &observer);
}

} // namespace quorvane

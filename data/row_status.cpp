// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/row_status.h"

#include "data/markup.h"

#include <algorithm>
#include <functional>

namespace quorvane {

namespace {

// Adds one row's share of the counts, or takes it away.
void count(RowCounts& counts, const RowFacts& facts, bool add) {
    // A row is taken away with the same facts it was added with, so no total drops below zero.
    const auto step = [add](std::size_t& total, bool yes) {
        if (yes) {
            add ? ++total : --total;
        }
    };
    step(counts.changed, facts.changed);
    step(counts.checked, facts.checked);
    step(counts.errors, facts.error);
    // Checking a row that has a warning lowers this total, although its warning fact stays true.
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
    // Reached only by a value outside the enumerators, which then hides no row.
    return true;
}

// The grouping and own_warning_ must be ready before the loop, because read_facts writes the one
// and asks the other. The state is observed last, once every row has its facts and its share of
// the counts.
RowStatus::RowStatus(WorkingState& state, Warnings warnings) : state_(state) {
    if (warnings == Warnings::On) {
        groups_.emplace(state_.rows());
        own_warning_.resize(state_.size());
    }
    facts_.reserve(state_.size());
    for (std::size_t row = 0; row < state_.size(); ++row) {
        facts_.push_back(read_facts(row));
        count(counts_, facts_.back(), true);
    }
    // Set once here: count() leaves this total alone, and no later change touches it.
    counts_.rows = facts_.size();
    state_.add_observer(*this);
}

RowStatus::~RowStatus() {
    // The state must still be alive here, so it has to outlive this object.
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

RowFacts RowStatus::read_facts(std::size_t row) {
    const TranslationRow& translation = state_.rows()[row];
    if (groups_) {
        // The count of 0 keeps Inconsistent out of the stored flag: that warning can change
        // through another row's translation, so has_warning asks the grouping for it each time.
        // The flag must be written before the return below, which reads it through has_warning.
        own_warning_[row] = has_row_warnings(translation, 0, glossary_);
    }
    return {state_.is_changed(row), state_.is_checked(row),
            !row_markup_problems(translation).empty(), has_warning(row)};
}

// As has_row_warnings with the grouping's count: Inconsistent is the last warning looked for, and
// a row without a translation has no others.
bool RowStatus::has_warning(std::size_t row) const {
    return groups_ && (own_warning_[row] || groups_->others_translated_differently(row) > 0);
}

RowWarnings RowStatus::open_warnings(std::size_t row) const {
    if (!groups_ || state_.is_checked(row)) {
        return {};
    }
    return row_warnings(state_.rows()[row], groups_->others_translated_differently(row), glossary_);
}

// The old share is taken out before the facts are overwritten, then the new one is added. When an
// unchecked row with a warning is checked, warnings falls by one and checked rises by one. The
// result tells the callers whether to report the row.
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
    std::vector<std::size_t> text_rows;
    for (const RowEdit& edit : step.redo) {
        if (edit.target) {
            text_rows.push_back(edit.row);
        }
    }
    // The grouping first: the facts read what it tells. A row listed twice reads its last text.
    if (groups_) {
        for (const std::size_t row : text_rows) {
            groups_->update(row, state_.rows()[row].Target);
        }
    }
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
        // A row listed twice is normally added once: the second reading finds the facts already
        // set.
        if (set_facts(edit.row, facts)) {
            changed.push_back(edit.row);
        }
    }
    if (groups_) {
        // Runs after the edited rows have their own facts, and corrects the other rows whose
        // Inconsistent warning came or went with the new texts.
        refresh_groups_of(text_rows, changed);
    }
    tell(changed, whole_table);
}

void RowStatus::refresh_groups_of(std::span<const std::size_t> text_rows,
                                  std::vector<std::size_t>& changed) {
    // Each group once, however many of its rows changed: the reset changes them all.
    std::vector<std::uint32_t> groups;
    for (const std::size_t row : text_rows) {
        // The first row of a group stands for the whole group, so two edited rows with the same
        // original give the same number and the group is walked once. A row alone with its
        // original has no group to refresh.
        if (const auto rows = groups_->rows_sharing_original(row); !rows.empty()) {
            groups.push_back(rows.front());
        }
    }
    std::ranges::sort(groups);
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    for (const std::uint32_t first : groups) {
        for (const std::uint32_t row : groups_->rows_sharing_original(first)) {
            RowFacts facts = facts_[row];
            facts.warning = has_warning(row);
            if (set_facts(row, facts)) {
                // The row may be in the list already: a step that checks row 3 and gives row 7,
                // with the same original, a new text can add row 3 twice. tell() drops the repeat.
                changed.push_back(row);
            }
        }
    }
}

// Reads only the listed rows and does not update the grouping, which learns of new texts in
// rows_changed alone.
void RowStatus::refresh(std::span<const std::size_t> rows) {
    std::vector<std::size_t> changed;
    for (const std::size_t row : rows) {
        if (set_facts(row, read_facts(row))) {
            changed.push_back(row);
        }
    }
    tell(changed, false);
}

void RowStatus::set_glossary(const Glossary* glossary) {
    if (!groups_) {
        return;
    }
    // Must be set before the refresh, since read_facts passes it on to the warning check.
    glossary_ = glossary;
    std::vector<std::size_t> all(facts_.size());
    for (std::size_t row = 0; row < all.size(); ++row) {
        all[row] = row;
    }
    refresh(all);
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
    // An observer must not add or remove observers from within the call, as that would invalidate
    // this loop's iterators.
    for (RowStatusObserver* observer : observers_) {
        observer->row_status_changed(rows, whole_table);
    }
}

void RowStatus::add_observer(RowStatusObserver& observer) {
    // Only the address is kept, so an observer must be removed before it is destroyed. One added
    // twice is told twice, and a single removal erases both entries.
    observers_.push_back(&observer);
}

void RowStatus::remove_observer(RowStatusObserver& observer) {
    std::erase(observers_, &observer);
}

} // namespace quorvane

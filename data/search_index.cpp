// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/search_index.h"

#include "data/text.h"

namespace quorvane {

// Lowers the texts once, so that matches only looks for substrings in the copies. Both vectors are
// filled and emptied together, so one row number serves both. A changed translation must go
// through update_target, or the search keeps finding the old text.
void SearchIndex::rebuild(const Rows& rows) {
    sources_.clear();
    targets_.clear();
    sources_.reserve(rows.size());
    targets_.reserve(rows.size());
    for (const TranslationRow& row : rows) {
        sources_.push_back(to_lower(row.Source));
        targets_.push_back(to_lower(row.Target));
    }
}

void SearchIndex::clear() {
    sources_.clear();
    targets_.clear();
}

void SearchIndex::update_target(std::size_t row, std::string_view target) {
    if (row < targets_.size()) {
        targets_[row] = to_lower(target);
    }
}

bool SearchIndex::matches(std::size_t row, std::string_view needle_lower) const {
    if (row >= sources_.size()) {
        return false;
    }
    // An empty needle is found in any text, so it matches every row in range.
    return sources_[row].find(needle_lower) != std::string::npos ||
           targets_[row].find(needle_lower) != std::string::npos;
}

} // namespace quorvane

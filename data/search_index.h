// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Lowercased copies of every row's Source and Target, so a search never converts the table.
class SearchIndex {
public:
    void rebuild(const Rows& rows);
    void clear();
    void update_target(std::size_t row, std::string_view target);

    // needle_lower must already be lowercased with to_lower().
    bool matches(std::size_t row, std::string_view needle_lower) const;
    std::size_t size() const { return sources_.size(); }

private:
    std::vector<std::string> sources_;
    std::vector<std::string> targets_;
};

} // namespace quorvane

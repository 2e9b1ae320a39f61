// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/search_loop.h"

namespace quorvane {

std::optional<std::size_t> find_next_match(const SearchIndex& index, std::string_view needle_lower,
                                           std::size_t& search_pos,
                                           const std::function<bool(std::size_t)>& shown) {
    const std::size_t n = index.size();
    for (std::size_t examined = 0; examined < n; ++examined) {
        const std::size_t idx = search_pos % n;
        if (shown(idx) && index.matches(idx, needle_lower)) {
            search_pos = idx + 1;
            return idx;
        }
        ++search_pos;
    }
    return std::nullopt;
}

} // namespace quorvane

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

std::optional<std::size_t> find_previous_match(const SearchIndex& index,
                                               std::string_view needle_lower,
                                               std::size_t& search_pos,
                                               const std::function<bool(std::size_t)>& shown) {
    const std::size_t n = index.size();
    if (n == 0) {
        return std::nullopt;
    }
    // A hit leaves search_pos at least 1, so 0 is a search that has found nothing yet.
    const std::size_t last_hit = search_pos == 0 ? 0 : (search_pos - 1) % n;
    std::size_t idx = last_hit;
    for (std::size_t examined = 0; examined < n; ++examined) {
        idx = idx == 0 ? n - 1 : idx - 1;
        if (shown(idx) && index.matches(idx, needle_lower)) {
            search_pos = idx + 1;
            return idx;
        }
    }
    return std::nullopt;
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/row_navigation.h"

#include <algorithm>

namespace quorvane {

// Searches in a circle: find_row steps through positions modulo count and asks wanted at most once
// for each, so it ends even when nothing is accepted. find_shown_row finds by binary search where
// a row stands among the ascending shown rows, lets find_row walk those positions and turns the
// result back into a row.
std::optional<std::size_t> find_row(std::size_t count, std::optional<std::size_t> after,
                                    bool backwards,
                                    const std::function<bool(std::size_t)>& wanted) {
    if (count == 0) {
        return std::nullopt;
    }
    // Stepping back by count - 1 modulo count is one step back.
    const std::size_t step = backwards ? count - 1 : 1;
    // With count 5, backwards from 0 gives (0 + 4) % 5 = 4. An `after` equal to count becomes 0
    // first, so stepping back from it also gives the last position, 4.
    std::size_t position = after ? (*after % count + step) % count : (backwards ? count - 1 : 0);
    for (std::size_t examined = 0; examined < count; ++examined) {
        if (wanted(position)) {
            return position;
        }
        position = (position + step) % count;
    }
    return std::nullopt;
}

std::optional<std::size_t> find_shown_row(std::span<const std::size_t> shown,
                                          std::optional<std::size_t> after, bool backwards,
                                          const std::function<bool(std::size_t)>& wanted) {
    std::optional<std::size_t> position;
    if (after) {
        const auto at = std::ranges::lower_bound(shown, *after);
        const auto index = static_cast<std::size_t>(at - shown.begin());
        if (at != shown.end() && *at == *after) {
            position = index;
        } else if (backwards) {
            // One past the rows before it: the walk back starts at the last of them.
            position = index;
        } else if (index > 0) {
            // With rows 2, 5 and 9 shown and `after` 6, index is 2: position 1 makes the walk
            // start at row 9. At index 0 the position stays empty and the walk starts at the first
            // shown row.
            position = index - 1;
        }
    }
    const auto found = find_row(shown.size(), position, backwards,
                                [&](std::size_t p) { return wanted(shown[p]); });
    if (!found) {
        return std::nullopt;
    }
    return shown[*found];
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/row_navigation.h"

namespace quorvane {

std::optional<std::size_t> find_row(std::size_t count, std::optional<std::size_t> after,
                                    bool backwards,
                                    const std::function<bool(std::size_t)>& wanted) {
    if (count == 0) {
        return std::nullopt;
    }
    // Stepping back by count - 1 modulo count is one step back.
    const std::size_t step = backwards ? count - 1 : 1;
    std::size_t position = after ? (*after % count + step) % count : (backwards ? count - 1 : 0);
    for (std::size_t examined = 0; examined < count; ++examined) {
        if (wanted(position)) {
            return position;
        }
        position = (position + step) % count;
    }
    return std::nullopt;
}

} // namespace quorvane

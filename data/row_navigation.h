// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

namespace quorvane {

// The first position after `after` (from the first when none is given), or before it when
// backwards, among count positions, that wanted accepts; the search wraps around the end and
// comes back to `after` itself last. Positions are the rows as a list shows them.
std::optional<std::size_t> find_row(std::size_t count, std::optional<std::size_t> after,
                                    bool backwards, const std::function<bool(std::size_t)>& wanted);

// The same over the rows a filter shows (rows of the whole list, ascending): the first shown row
// after the row `after` (before it when backwards) that wanted accepts, wrapping around. `after`
// is a row of the whole list, and need not be shown: the walk then starts where it would be.
std::optional<std::size_t> find_shown_row(std::span<const std::size_t> shown,
                                          std::optional<std::size_t> after, bool backwards,
                                          const std::function<bool(std::size_t)>& wanted);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/search_index.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace quorvane {

// One press of "Najít"/"Další" over the cached lowercase texts: examines every row at most
// once, starting at search_pos, and leaves search_pos one past the hit, or n further on when
// nothing matched. needle_lower must already be lowercased. Rows that shown turns down (the
// filter hides them) never match.
std::optional<std::size_t> find_next_match(const SearchIndex& index, std::string_view needle_lower,
                                           std::size_t& search_pos,
                                           const std::function<bool(std::size_t)>& shown);

// One press of Shift+F3, the mirror image: examines every row at most once, backwards from the
// row before the last hit (search_pos - 1) and ending with that hit, and leaves search_pos one
// past the new hit, as a hit of find_next_match does, so that "Další" and Shift+F3 each take
// back the other. A search_pos of 0 has no hit yet: it is the top of the table, and backwards
// from there is the last row. When nothing matches, search_pos stays. Hidden rows never match.
std::optional<std::size_t> find_previous_match(const SearchIndex& index,
                                               std::string_view needle_lower,
                                               std::size_t& search_pos,
                                               const std::function<bool(std::size_t)>& shown);

} // namespace quorvane

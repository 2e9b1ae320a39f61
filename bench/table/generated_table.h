// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace quorvane::bench {

// Size of the real machine-translated table, the yardstick for generated ones.
inline constexpr std::size_t REAL_TABLE_BYTES = 611658;

// A table of at least `bytes` bytes shaped like the real one: DE keys, quoted texts with
// commas, doubled quotes, line breaks, placeholders and Czech letters.
std::string generated_table(std::size_t bytes);

} // namespace quorvane::bench

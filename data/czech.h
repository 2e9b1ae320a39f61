// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// How a Czech noun agrees with a count written in digits: "1 řádek", "2 řádky" (2 to 4 only),
// "5 řádků" (0 and all the rest, 22 included).
enum class CountForm {
    One,
    Few,
    Many,
};

CountForm count_form(std::uint64_t count);

// The preposition "v" as it is written before a number in digits: "ve" where the number as it
// is read starts with "dv", "tř", "čt" or "st" ("ve 2", "ve 12", "ve 40", "ve 100", "ve 2000"),
// "v" otherwise ("v 1", "v 5", "v 11", "v 1000", "v 1000000").
std::string_view preposition_v_before(std::uint64_t number);

// A non-breaking space (U+00A0) in UTF-8: Czech puts one between groups of thousands and before
// the percent sign, so that a number never breaks across lines.
inline constexpr std::string_view CZECH_NUMBER_SPACE = "\u00A0";

// "7", "412", "3 127", "1 000 000": digits in groups of three from the right.
std::string czech_number(std::uint64_t number);

// part of whole as "13 %", rounded down, so "100 %" only when part is whole; "0 %" for a whole
// of 0. Both are counts of rows, far below the range where part * 100 would overflow.
std::string czech_percent(std::uint64_t part, std::uint64_t whole);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A UTF-8 word's key for Czech alphabetical order; keys compare with <. First the letters:
// "č" after "c", "ch" after "h", "ř" after "r", "š" after "s", "ž" after "z", other letters
// lowercased with a known accent taken off ("á", "ě", "ů", "ď", "ä", "ł"...) and by their code
// point, so digits come before letters and letters of other scripts after them. On a tie the
// accents ("e" < "é" < "ě"), and on a tie again the letter case (lowercase first). A letter
// followed by a combining accent sorts as the composed one. Our own rules, not ICU's collator:
// the Windows build's ICU data holds no collation.
using CzechSortKey = std::vector<std::uint32_t>;
CzechSortKey czech_sort_key(std::string_view word);

// Whether a comes before b in Czech order; words the key holds equal are in byte order.
bool czech_less(std::string_view a, std::string_view b);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The white space the whole program agrees on: U+0009..U+000D, U+001C..U+001F, U+0020, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_white_space(char32_t c);

// Strips that white space from both ends of a UTF-8 text.
std::string trim(std::string_view text);

// The same as trim, as a view into text, for callers that must not allocate.
std::string_view trimmed(std::string_view text);

// Unicode default lowercase with full mappings and the final-sigma rule (ICU root locale).
std::string to_lower(std::string_view text);

// A text's lowercase (as to_lower gives it, for valid UTF-8) with the way back: source_offset[i]
// is where in the text the code point starts whose lowercase begins at byte i of lower, or
// NOT_A_BOUNDARY when byte i lies inside the lowercase of one code point that became several
// (U+0130 becomes two). source_offset has one more entry, for the end.
struct LowerCaseMap {
    static constexpr std::size_t NOT_A_BOUNDARY = static_cast<std::size_t>(-1);
    std::string lower;
    std::vector<std::size_t> source_offset;
};

LowerCaseMap to_lower_mapped(std::string_view text);

// Rejects overlong forms, surrogates and code points above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Offset of the first byte that does not begin a valid sequence, or npos when all are valid.
std::size_t find_invalid_utf8(std::string_view bytes);

// Keeps the valid UTF-8 sequences and drops every byte that is not part of one.
std::string drop_invalid_utf8(std::string_view bytes);

} // namespace quorvane

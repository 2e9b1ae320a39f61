// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <vector>

namespace quorvane {

// What a code point is to the words of a text. The spell check, the replace's whole-word mode
// and the warnings all read words this one way.
enum class CharClass {
    Other,      // ends a word
    Letter,     // Unicode's letters
    Mark,       // a combining mark: part of the word it follows
    Digit,      // a decimal digit
    Underscore, // "_", which game identifiers use inside words
};

// Class Other for -1, which U8_NEXT gives for a byte that begins no valid sequence.
CharClass char_class(UChar32 c);

inline bool is_word_char(UChar32 c) {
    return char_class(c) != CharClass::Other;
}

// Calls visit(pos, size, c) for every code point of a UTF-8 text; a byte that begins no valid
// sequence is one code point of value -1.
template <typename Visit> void for_each_code_point(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    std::int32_t pos = 0;
    while (pos < size) {
        const std::int32_t start = pos;
        UChar32 c = 0;
        U8_NEXT(bytes, pos, size, c);
        visit(static_cast<std::size_t>(start), static_cast<std::size_t>(pos - start), c);
    }
}

// Where a word lies in a UTF-8 text, in bytes.
struct WordSpan {
    std::size_t pos;
    std::size_t size;

    bool operator==(const WordSpan&) const = default;
};

// The words of a text: maximal runs of letters, combining marks, decimal digits and "_".
std::vector<WordSpan> split_words(std::string_view text);

} // namespace quorvane

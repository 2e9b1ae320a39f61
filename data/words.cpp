// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/words.h"

namespace quorvane {

// Sorts code points by Unicode general category and cuts UTF-8 text into words, given as byte
// offsets and sizes with no copy of the text.
CharClass char_class(UChar32 c) {
    if (c < 0) {
        return CharClass::Other;
    }
    // Unicode files "_" under connector punctuation, so the category tests below would class it as
    // Other.
    if (c == '_') {
        return CharClass::Underscore;
    }
    const std::uint32_t mask = U_GET_GC_MASK(c);
    if ((mask & U_GC_L_MASK) != 0) {
        return CharClass::Letter;
    }
    if ((mask & U_GC_M_MASK) != 0) {
        return CharClass::Mark;
    }
    return (mask & U_GC_ND_MASK) != 0 ? CharClass::Digit : CharClass::Other;
}

std::vector<WordSpan> split_words(std::string_view text) {
    constexpr std::size_t NO_WORD = std::string_view::npos;
    std::vector<WordSpan> words;
    std::size_t start = NO_WORD;
    for_each_code_point(text, [&](std::size_t pos, std::size_t, UChar32 c) {
        if (!is_word_char(c)) {
            if (start != NO_WORD) {
                words.push_back({start, pos - start});
                start = NO_WORD;
            }
        } else if (start == NO_WORD) {
            start = pos;
        }
    });
    // A word that runs to the end of the text meets no closing character: in "a bc" the span {2,
    // 2} is added here.
    if (start != NO_WORD) {
        words.push_back({start, text.size() - start});
    }
    return words;
}

} // namespace quorvane

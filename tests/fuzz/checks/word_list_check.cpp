// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/spell_check.h"
#include "data/text.h"
#include "tests/fuzz/checks/fuzz_checks.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::fuzz {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool damaged(std::string_view content) {
    return !is_valid_utf8(content) || content.find('\0') != std::string_view::npos;
}

} // namespace

// The raw input as the content of user_dictionary.txt: refused exactly when it is damaged, else
// words that are whole trimmed lines of it, which the written list gives back unchanged.
void check_word_list(std::string_view input) {
    const std::optional<WordSet> words = parse_user_words(input);
    require(words.has_value() == !damaged(input), "damaged content is not refused exactly");
    if (!words) {
        return;
    }
    for (const std::string& word : *words) {
        require(!word.empty() && trim(word) == word, "a word is empty or untrimmed");
        require(word.find_first_of("\r\n") == std::string::npos, "a word holds a line break");
        require(input.find(word) != std::string_view::npos, "a word is not in the content");
    }
    const std::string written = format_user_words(*words);
    require(parse_user_words(written) == words, "the written list reads back otherwise");
    // Written again in the form the content had, the list keeps its mark and its line ends.
    const LineForm form = line_form_of(input);
    const std::string kept = format_user_words(*words, form);
    require(parse_user_words(kept) == words, "the list in its own form reads back otherwise");
    require(words->empty() || line_form_of(kept) == form, "the list lost its form");
    if (!input.starts_with(BYTE_ORDER_MARK)) {
        require(parse_user_words(std::string(BYTE_ORDER_MARK) + std::string(input)) == words,
                "a byte order mark in front changes the words");
    }
}

} // namespace quorvane::fuzz

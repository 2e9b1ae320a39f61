// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/spell_check.h"

#include "data/atomic_file.h"
#include "data/czech.h"
#include "data/line_list.h"
#include "data/markup.h"
#include "data/text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace quorvane {

namespace {

namespace fs = std::filesystem;

// Spell-checks translations against a dictionary extended with the user's own word list, and keeps
// that list on disk. UserWords reads the list and rewrites its file on each add, and
// UserDictionary passes the resulting words to the SpellChecker it owns. RowSpeller then asks such
// a checker about one row, first setting aside markup, words shared with the source, and words
// whose shape exempts them. row_unknown_words runs that check on a row's trimmed translation and
// removes repeats.
struct WordShape {
    std::size_t letters = 0;
    bool has_digit = false;
};

WordShape shape_of(std::string_view word) {
    WordShape shape;
    for_each_code_point(word, [&](std::size_t, std::size_t, UChar32 c) {
        const CharClass kind = char_class(c);
        // Counts code points rather than bytes, so a lone "č" of two bytes is still one letter.
        shape.letters += kind == CharClass::Letter ? 1 : 0;
        // "_", like a digit, makes a word one the check leaves alone.
        shape.has_digit =
            shape.has_digit || kind == CharClass::Digit || kind == CharClass::Underscore;
    });
    return shape;
}

// Whether the word starts inside one of the spans, which are in text order; from moves on
// with the words, so a text's words cost one pass over its spans.
bool inside_markup(const WordSpan& word, const std::vector<MarkupSpan>& spans, std::size_t& from) {
    // Spans passed here are never looked at again, so words must come in ascending order with the
    // same from. A span at 3 of size 4 ends at 7: a word starting at 5 is inside, one at 7 is not.
    while (from < spans.size() && spans[from].pos + spans[from].size <= word.pos) {
        ++from;
    }
    return from < spans.size() && spans[from].pos <= word.pos;
}

std::string_view word_text(std::string_view text, const WordSpan& span) {
    return text.substr(span.pos, span.size);
}

class WordListCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "word list"; }
    std::string message(int) const override {
        return "the word list is damaged (not UTF-8, or a NUL byte)";
    }
};

} // namespace

const std::error_category& word_list_category() {
    // Error categories compare by address, so every error code must refer to this one instance.
    static const WordListCategory category;
    return category;
}

// Found by argument-dependent lookup when a WordListError converts to std::error_code; Damaged is
// 1, so the code tests as a failure.
std::error_code make_error_code(WordListError error) {
    return {static_cast<int>(error), word_list_category()};
}

std::optional<WordSet> parse_user_words(std::string_view content) {
    return parse_line_list(content);
}

namespace {

// The set's byte order stays for words whose keys are equal (one composed, one not).
std::vector<std::string_view> czech_sorted(const WordSet& words) {
    // Each key is computed once, not at every comparison. The views point into words, which must
    // outlive the result.
    std::vector<std::pair<CzechSortKey, std::string_view>> keyed;
    keyed.reserve(words.size());
    for (const std::string& word : words) {
        keyed.emplace_back(czech_sort_key(word), word);
    }
    std::ranges::stable_sort(keyed, {}, &std::pair<CzechSortKey, std::string_view>::first);
    std::vector<std::string_view> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed) {
        sorted.push_back(entry.second);
    }
    return sorted;
}

} // namespace

std::string format_user_words(const WordSet& words, LineForm form) {
    return format_lines(czech_sorted(words), form);
}

namespace {

// The one reading of a word list, for the load and for each add.
ListRead<WordSet> read_list(const fs::path& path) {
    return read_list_file<WordSet>(path, parse_user_words, WordListError::Damaged);
}

} // namespace

UserWords UserWords::load(const fs::path& path) {
    ListRead<WordSet> file = read_list(path);
    UserWords list;
    list.path_ = path;
    list.load_result_ = file.state;
    list.words_ = std::move(file.value);
    list.load_failure_ = file.failure;
    return list;
}

std::error_code UserWords::add(std::string_view word) {
    if (path_.empty()) {
        words_.emplace(word);
        return {};
    }
    ListRead<WordSet> now = read_list(path_);
    if (now.state == Load::Unusable) {
        if (!set_unusable_list_aside(load_result_, path_)) {
            return now.failure;
        }
        // Also empties the content, so line_form_of below sees nothing of the list moved aside.
        now = {}; // written anew in the plain form
    }
    now.value.emplace(word);
    try {
        write_user_file_atomically(path_, format_user_words(now.value, line_form_of(now.content)));
    } catch (const std::system_error& failure) {
        return failure.code();
    }
    // Reached only after the write succeeded, so a failure leaves the words in memory untouched.
    words_ = std::move(now.value);
    // From here on, a list that becomes unusable no longer counts as one that load found so.
    load_result_ = Load::Loaded;
    return {};
}

UserDictionary::UserDictionary(std::unique_ptr<SpellChecker> dictionary, UserWords list)
    : dictionary_(std::move(dictionary)), list_(std::move(list)) {
    for (const std::string& word : list_.words()) {
        learn(word);
    }
}

void UserDictionary::learn(std::string_view word) {
    // Must be asked before the add below, after which the word would count as known and never
    // reach learned_.
    if (!dictionary_->known(word)) {
        learned_.insert(to_lower(word));
    }
    dictionary_->add(word);
}

void UserDictionary::accept(std::string_view word) {
    learn(word);
}

std::vector<std::string> UserDictionary::stems(std::string_view word) const {
    // The lookup is exact and learned_ holds lower case: a learned "Praha" is found as "praha"
    // only.
    return learned_.contains(word) ? std::vector<std::string>() : dictionary_->stems(word);
}

std::error_code UserDictionary::add(std::string_view word) {
    if (const std::error_code failure = list_.add(word)) {
        return failure;
    }
    // Words gone from the file stay in the dictionary for this run, as SpellChecker has no way to
    // remove one.
    for (const std::string& known : list_.words()) {
        learn(known);
    }
    return {};
}

RowSpeller::RowSpeller(const SpellChecker& dictionary, std::string_view source)
    : dictionary_(&dictionary) {
    for (const WordSpan& span : split_words(source)) {
        // Copies each word, so source need not outlive the speller.
        source_words_.emplace(word_text(source, span));
    }
}

bool RowSpeller::is_checked(std::string_view word) const {
    const WordShape shape = shape_of(word);
    return !shape.has_digit && shape.letters > 1 && !source_words_.contains(word);
}

std::vector<WordSpan> RowSpeller::unknown_words(std::string_view text) const {
    const std::vector<MarkupSpan> markup = markup_token_spans(text);
    std::vector<WordSpan> unknown;
    std::size_t next_markup = 0;
    for (const WordSpan& span : split_words(text)) {
        const std::string_view word = word_text(text, span);
        // The dictionary is asked last, only about words that no other rule exempts.
        if (inside_markup(span, markup, next_markup) || !is_checked(word) ||
            dictionary_->known(word)) {
            continue;
        }
        unknown.push_back(span);
    }
    return unknown;
}

std::vector<std::string> row_unknown_words(const SpellChecker& dictionary,
                                           const TranslationRow& row) {
    const std::string_view target = trimmed(row.Target);
    if (target.empty()) {
        return {};
    }
    std::vector<std::string> words;
    const RowSpeller speller(dictionary, row.Source);
    // The spans are offsets into the trimmed target, not into row.Target.
    for (const WordSpan& span : speller.unknown_words(target)) {
        const std::string_view word = word_text(target, span);
        // Compares exactly, so "Slovo" and "slovo" are listed separately.
        if (std::ranges::find(words, word) == words.end()) {
            words.emplace_back(word);
        }
    }
    return words;
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/spell_check.h"

#include "data/atomic_file.h"
#include "data/markup.h"
#include "data/text.h"

#include <algorithm>
#include <system_error>

namespace quorvane {

namespace {

struct WordShape {
    std::size_t letters = 0;
    bool has_digit = false;
};

WordShape shape_of(std::string_view word) {
    WordShape shape;
    for_each_code_point(word, [&](std::size_t, std::size_t, UChar32 c) {
        const CharClass kind = char_class(c);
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
    while (from < spans.size() && spans[from].pos + spans[from].size <= word.pos) {
        ++from;
    }
    return from < spans.size() && spans[from].pos <= word.pos;
}

std::string_view word_text(std::string_view text, const WordSpan& span) {
    return text.substr(span.pos, span.size);
}

} // namespace

std::optional<WordSet> parse_user_words(std::string_view content) {
    if (!is_valid_utf8(content) || content.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    WordSet words;
    std::size_t start = 0;
    while (start <= content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", start), content.size());
        const std::string_view word = trimmed(content.substr(start, end - start));
        if (!word.empty()) {
            words.emplace(word);
        }
        start = end + 1;
    }
    return words;
}

std::string format_user_words(const WordSet& words) {
    std::string text;
    for (const std::string& word : words) {
        text += word;
        text += '\n';
    }
    return text;
}

UserWords UserWords::load(const std::filesystem::path& path) {
    UserWords list;
    list.path_ = path;
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) {
        return list;
    }
    list.load_result_ = Load::Unusable;
    try {
        if (std::optional<WordSet> words = parse_user_words(read_whole_file(path))) {
            list.words_ = std::move(*words);
            list.load_result_ = Load::Loaded;
        }
    } catch (const std::system_error&) {
    }
    return list;
}

bool UserWords::add(std::string_view word) {
    words_.emplace(word);
    if (path_.empty()) {
        return false;
    }
    // The list that could not be read keeps its words at a name of its own, as the overlay does.
    if (load_result_ == Load::Unusable) {
        if (!move_aside_to_backup(path_)) {
            return false;
        }
        load_result_ = Load::Loaded;
    }
    try {
        write_file_atomically(path_, format_user_words(words_));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

RowSpeller::RowSpeller(const SpellChecker& dictionary, const UserWords& user_words,
                       std::string_view source)
    : dictionary_(&dictionary), user_words_(&user_words) {
    for (const WordSpan& span : split_words(source)) {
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
        if (inside_markup(span, markup, next_markup) || !is_checked(word) ||
            user_words_->contains(word) || dictionary_->known(word)) {
            continue;
        }
        unknown.push_back(span);
    }
    return unknown;
}

std::vector<std::string> row_unknown_words(const SpellChecker& dictionary,
                                           const UserWords& user_words, const TranslationRow& row) {
    const std::string_view target = trimmed(row.Target);
    if (target.empty()) {
        return {};
    }
    std::vector<std::string> words;
    const RowSpeller speller(dictionary, user_words, row.Source);
    for (const WordSpan& span : speller.unknown_words(target)) {
        const std::string_view word = word_text(target, span);
        if (std::ranges::find(words, word) == words.end()) {
            words.emplace_back(word);
        }
    }
    return words;
}

} // namespace quorvane

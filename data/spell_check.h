// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"
#include "words.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

inline constexpr std::string_view USER_DICTIONARY_FILE_NAME = "user_dictionary.txt";

// Whether a dictionary knows a word, and what it would offer instead. Words are UTF-8.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;
    virtual bool known(std::string_view word) const = 0;
    // Best first, at most limit of them.
    virtual std::vector<std::string> suggestions(std::string_view word,
                                                 std::size_t limit) const = 0;
};

using WordSet = std::set<std::string, std::less<>>;

// A word list's words: one a line (LF, CR LF or CR), trimmed, blank lines skipped. Nothing when
// the content is damaged: not UTF-8, or holding a NUL byte.
std::optional<WordSet> parse_user_words(std::string_view content);

// One word a line, sorted, each line ended by LF.
std::string format_user_words(const WordSet& words);

// The words the user accepted, kept in the word list file of the program directory.
class UserWords {
public:
    enum class Load {
        NoFile,   // nothing at the path
        Loaded,   // read and parsed
        Unusable, // present but unreadable or damaged: it gave no words, and the first add moves it
                  // aside to <file>.bak (.bak2, ...) before writing
    };

    // No words and no file.
    UserWords() = default;
    // These words, and no file.
    explicit UserWords(WordSet words) : words_(std::move(words)) {}

    // Never throws: a missing, unreadable or damaged list gives no words.
    static UserWords load(const std::filesystem::path& path);

    Load load_result() const { return load_result_; }
    const WordSet& words() const { return words_; }
    bool contains(std::string_view word) const { return words_.contains(word); }

    // Accepts the word from now on and replaces the file atomically with the whole sorted list.
    // False when the file was not written (the word then holds for this run): a list that could
    // not be read and cannot be moved aside stays where it is, and a failed write leaves the old
    // file whole.
    bool add(std::string_view word);

private:
    std::filesystem::path path_;
    WordSet words_;
    Load load_result_ = Load::NoFile;
};

// The spell check of one row's translation. Not checked: words inside markup tokens, words
// that also occur in the row's Source (letter case included), words with a digit or "_", and
// single letters. A word is right when the dictionary or the user's list knows it.
class RowSpeller {
public:
    // Both must outlive the speller.
    RowSpeller(const SpellChecker& dictionary, const UserWords& user_words,
               std::string_view source);

    // The words of text the check finds wrong, in text order.
    std::vector<WordSpan> unknown_words(std::string_view text) const;

    const SpellChecker& dictionary() const { return *dictionary_; }

private:
    bool is_checked(std::string_view word) const;

    const SpellChecker* dictionary_;
    const UserWords* user_words_;
    WordSet source_words_;
};

// The unknown words of a row's trimmed translation, each once, in order of first occurrence.
std::vector<std::string> row_unknown_words(const SpellChecker& dictionary,
                                           const UserWords& user_words, const TranslationRow& row);

} // namespace quorvane

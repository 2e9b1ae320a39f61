// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "line_list.h"
#include "list_file.h"
#include "translation_row.h"
#include "words.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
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
    // Knows the word from now on as one of its own, with the same letter-case rules: one added in
    // lower case also holds capitalised and in capitals, one with capitals only so.
    virtual void add(std::string_view word) = 0;
    // The word's stems, as the dictionary knows them; none when it does not.
    virtual std::vector<std::string> stems(std::string_view) const { return {}; }
};

using WordSet = LineSet;

// A word list whose content is no list of words: not UTF-8, or holding a NUL byte.
enum class WordListError { Damaged = 1 };
const std::error_category& word_list_category();
std::error_code make_error_code(WordListError error);

// A word list's words: one a line (LF, CR LF or CR), trimmed, blank lines skipped, a UTF-8 byte
// order mark in front of a word dropped. Nothing when the content is damaged.
std::optional<WordSet> parse_user_words(std::string_view content);

// One word a line, in Czech order (czech_sort_key: "č" after "c", "ch" after "h"), in the form
// given: each line ended by LF or CR LF, after a byte order mark when the form has one.
std::string format_user_words(const WordSet& words, LineForm form = {});

// The words the user accepted, kept in the word list file of the program directory. The window
// and quorvane-headless read it through load alone.
class UserWords {
public:
    using Load = ListLoad;

    // No words and no file.
    UserWords() = default;
    // These words, and no file.
    explicit UserWords(WordSet words) : words_(std::move(words)) {}

    // Never throws: a missing, unreadable or damaged list gives no words.
    static UserWords load(const std::filesystem::path& path);

    Load load_result() const { return load_result_; }
    // Why the list found by load was Unusable: the system's error, or WordListError::Damaged.
    std::error_code load_failure() const { return load_failure_; }
    const std::filesystem::path& path() const { return path_; }
    const WordSet& words() const { return words_; }
    bool contains(std::string_view word) const { return words_.contains(word); }

    // Writes the file as it is now (words added or removed by hand meanwhile stay so) with the
    // word, in Czech order and in the file's own form (its byte order mark, its CR LF), replacing
    // it atomically; a list that is a link is written through to the file
    // it names. The words are then the file's. The list that load found Unusable is moved aside
    // first; one that became unusable since, a folder in its place or a link to nothing stays,
    // and refuses. Returns the failure, the system's error or WordListError::Damaged, and then
    // leaves the words as they were. A list without a file just takes the word.
    std::error_code add(std::string_view word);

private:
    std::filesystem::path path_;
    WordSet words_;
    Load load_result_ = Load::NoFile;
    std::error_code load_failure_;
};

// A run's spell check: a dictionary with the user's word list in it, whose words count as the
// dictionary's own from the load on.
class UserDictionary {
public:
    UserDictionary(std::unique_ptr<SpellChecker> dictionary, UserWords list);

    const SpellChecker& checker() const { return *dictionary_; }
    const UserWords& list() const { return list_; }

    // Writes the word to the list (UserWords::add), then gives the dictionary the list's words,
    // those added by hand meanwhile too. The list's failure when it was not written: the word
    // is then not accepted either.
    std::error_code add(std::string_view word);
    // Accepts the word for this run without writing it to the list (the glossary's words).
    void accept(std::string_view word);

    // The dictionary's stems of a lower-case word, none for one it knows only from the list or
    // through accept (Hunspell stems a word added to it to itself).
    std::vector<std::string> stems(std::string_view word) const;

private:
    void learn(std::string_view word);

    std::unique_ptr<SpellChecker> dictionary_;
    UserWords list_;
    WordSet learned_; // lower-cased: the words added that the dictionary did not know
};

// The spell check of one row's translation. Not checked: words inside markup tokens, words
// that also occur in the row's Source (letter case included), words with a digit or "_", and
// single letters. A word is right when the dictionary knows it (the user's words are in it).
class RowSpeller {
public:
    // The dictionary must outlive the speller.
    RowSpeller(const SpellChecker& dictionary, std::string_view source);

    // The words of text the check finds wrong, in text order.
    std::vector<WordSpan> unknown_words(std::string_view text) const;

    const SpellChecker& dictionary() const { return *dictionary_; }

private:
    bool is_checked(std::string_view word) const;

    const SpellChecker* dictionary_;
    WordSet source_words_;
};

// The unknown words of a row's trimmed translation, each once, in order of first occurrence.
std::vector<std::string> row_unknown_words(const SpellChecker& dictionary,
                                           const TranslationRow& row);

} // namespace quorvane

template <> struct std::is_error_code_enum<quorvane::WordListError> : std::true_type {};

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class Glossary;

// The quieter mistakes of a machine translation, beside its markup problems (data/markup):
// they inform and never change a translation or the export.
//
// Every check reads a text as the player reads it: with each token of the markup check's
// tokenizer removed (markup_token_spans, stray braces included), then trimmed, as the export
// writes it. Where a token was, words, digit runs and runs of spaces end, so "{A} {B}" holds no
// double space and "{A}3{B}4" two numbers. Letters and words are those of data/words, their
// case ICU's.
//
// A row the player has marked as checked shows and counts no warnings: the caller leaves it
// out, as nothing here knows the marks. Its markup problems still show.

// What ends a text, read after its trailing white space, closing quotes and brackets.
enum class EndClass : std::uint8_t { None, Period, Exclamation, Question, Colon, Ellipsis };

// "", ".", "!", "?", ":" or "…" ("..." reads as "…").
std::string_view end_class_text(EndClass end);

struct RowWarning {
    // In the order a row lists them.
    enum class Kind : std::uint8_t {
        Empty,        // no translation, where the original has a letter; the row's only warning
        Unchanged,    // the translation is the original, which has lower-case words
        End,          // the two end in different classes
        DoubleSpace,  // two spaces in a row that the original does not have
        Numbers,      // the digit runs differ
        Caps,         // the original starts with a capital, the translation with a small letter
        Term,         // a glossary term of the original that the translation does not use
        Inconsistent, // other rows translate the same original differently
    };

    Kind kind;
    EndClass source_end = EndClass::None;  // End
    EndClass target_end = EndClass::None;  // End
    std::vector<std::string> missing = {}; // Numbers: the original's runs lacking, in its order
    std::vector<std::string> extra = {};   // Numbers: the translation's own, in its order
    std::size_t others = 0;                // Inconsistent: how many other rows
    std::string english = {};              // Term: the term's English and Czech, as the
    std::string czech = {};                // glossary writes them

    bool operator==(const RowWarning&) const = default;
};

using RowWarnings = std::vector<RowWarning>;

// "empty", "unchanged", "end", "double-space", "numbers", "caps", "term" or "inconsistent".
std::string_view warning_code(RowWarning::Kind kind);

// The warning's line in the row's tooltip, in Czech.
std::string warning_line(const RowWarning& warning);

// The row's warnings in Kind order; others_translated_differently is what OriginalGroups
// tells for the row. A blank translation gets Empty or nothing. Cheap enough to ask whenever a
// row is drawn: texts without braces or digits cost no allocation but for the warnings found.
// Term only with a glossary (the first term it finds unused).
RowWarnings row_warnings(const TranslationRow& row, std::size_t others_translated_differently,
                         const Glossary* glossary = nullptr);

// Whether the row has a warning, as row_warnings would find: without building any, for a count
// or a search over many rows.
bool has_row_warnings(const TranslationRow& row, std::size_t others_translated_differently,
                      const Glossary* glossary = nullptr);

// The rows grouped by original, for the Inconsistent warning: built once over the rows, then
// told of every change of a row's translation. Two rows have the same original when their
// Sources read the same as the checks read them (tokens removed, trimmed, then byte for byte:
// letter case and inner white space count), and different translations when their Targets,
// read so, differ; a Target that reads empty is no translation. So "{=a}Sail" and "{=b}Sail"
// share an original, and "{A} pluje" and "pluje {A}" are one translation: what differs only in
// markup is the markup check's.
class OriginalGroups {
public:
    OriginalGroups() = default;
    explicit OriginalGroups(const Rows& rows);

    // How many other rows have the row's original and a translation other than the row's own,
    // none when the row has no translation; row is a position in the rows built over. O(1).
    std::size_t others_translated_differently(std::size_t row) const;

    // The row's Target is now new_target. O(log n).
    void update(std::size_t row, std::string_view new_target);

    // The rows with the row's original, the row among them, ascending; none for a row alone with
    // it. A change of the row's translation changes what others_translated_differently tells
    // for these rows and no others. Their first row names the group.
    std::span<const std::uint32_t> rows_sharing_original(std::size_t row) const;

private:
    using Translations = std::map<std::string, std::size_t, std::less<>>; // text → rows

    struct Group {
        std::size_t translated = 0; // its rows that have a translation
        Translations translations;
        std::uint32_t rows_begin = 0; // its rows in group_rows_
        std::uint32_t rows_end = 0;
    };

    // Lists each group's rows, in row order, once every row has its group.
    void list_group_rows();

    // The row, which is in a group, has now this translation, read as the checks read it.
    void set_translation(std::size_t row, std::string_view translation);

    static constexpr std::uint32_t ALONE = UINT32_MAX; // the only row with its original

    std::vector<std::uint32_t> group_of_;             // per row: index into groups_, or ALONE
    std::vector<Translations::value_type*> entry_of_; // per row: its translation, or null
    std::vector<Group> groups_;
    std::vector<std::uint32_t> group_rows_; // the rows of each group in turn
};

} // namespace quorvane

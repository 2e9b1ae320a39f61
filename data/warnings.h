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
// The checks read a text trimmed, as the export writes it. Most read it as the player reads
// it: with each token of the markup check's tokenizer removed (markup_token_spans, stray braces
// included). Where a token was, words, numbers and runs of spaces end, so "{A} {B}" holds no
// double space and "{A}3{B}4" two numbers. The end and the first letter are read with the
// markup in place, where what the game puts for a token decides them: "{GOLD}{ICON}" ends in no
// mark, and "{HERO.NAME} ti děkuje" starts with no letter. Letters and words are those of
// data/words, their case ICU's. A row whose original starts with "{=!}" is a string the game
// does not localise: no translation, or the original left in place, is no mistake there.
//
// A row the player has marked as checked shows and counts no warnings: the caller leaves it
// out, as nothing here knows the marks. Its markup problems still show.

// What ends a text, read after its trailing white space, closing quotes and brackets; a text
// that ends in a markup token there ends in none.
enum class EndClass : std::uint8_t { None, Period, Exclamation, Question, Colon, Ellipsis };

// "", ".", "!", "?", ":" or "…" ("..." reads as "…").
std::string_view end_class_text(EndClass end);

struct RowWarning {
    // In the order a row lists them.
    enum class Kind : std::uint8_t {
        Empty,            // no translation, where the original has a letter; the row's only warning
        Unchanged,        // the translation is the original, which has lower-case words
        End,              // the two end in different classes
        DoubleSpace,      // two spaces in a row that the original does not have
        Numbers,          // the numbers differ, compared by their digits ("1 000" is "1000")
        Caps,             // the original starts with a capital, the translation with a small letter
        Control,          // the translation holds a control character that the original does not
        Term,             // a glossary term of the original that the translation does not use
        VariantEmpty,     // a variant of the translation is empty (data/variants)
        VariantUnchanged, // a variant of the translation is its original's
        VariantsSame,     // two variants that differ in the original are one in the translation
        Inconsistent,     // other rows translate the same original differently
    };

    Kind kind;
    EndClass source_end = EndClass::None;  // End
    EndClass target_end = EndClass::None;  // End
    std::vector<std::string> missing = {}; // Numbers: the original's lacking, in its order
    std::vector<std::string> extra = {};   // Numbers: the translation's own, in its order
    char32_t control = 0;                  // Control: the translation's first such character
    std::size_t others = 0;                // Inconsistent: how many other rows
    std::vector<std::string> labels = {};  // Variant…: the variants' labels (data/variants)
    std::string english = {};              // Term: the term's English and Czech, as the
    std::string czech = {};                // glossary writes them

    bool operator==(const RowWarning&) const = default;
};

using RowWarnings = std::vector<RowWarning>;

// "empty", "unchanged", "end", "double-space", "numbers", "caps", "control", "term",
// "variant-empty", "variant-unchanged", "variants-same" or "inconsistent".
std::string_view warning_code(RowWarning::Kind kind);

// "U+0009": how the warnings name a character.
std::string code_point_text(char32_t c);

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

struct MarkupSpan;

// A text as every check reads it (see above), its tokens given: a view into the text, or into
// room when it has tokens.
std::string_view checked_reading(std::string_view text, std::span<const MarkupSpan> tokens,
                                 std::string& room);

// The Unchanged rule, on an original and a translation read as the checks read them.
bool reads_unchanged(std::string_view source, std::string_view target);

// A number of a text as the Numbers warning reads it, and where it lies in the text, in bytes.
struct TextNumber {
    std::size_t pos;
    std::size_t size;
    std::string value; // its digits, which the warning compares ("1 000" is "1000")

    bool operator==(const TextNumber&) const = default;
};

// The numbers of a text in text order, read as the Numbers warning reads them: for whoever must
// agree with that warning on what the numbers of a text are.
std::vector<TextNumber> text_numbers(std::string_view text);

// The rows grouped by original, for the Inconsistent warning: built once over the rows, then
// told of every change of a row's translation. Two rows have the same original when their
// Sources are the same with only the id prefix ("{=…}" at the start) removed and trimmed, then
// byte for byte: tokens, letter case and inner white space count. Their translations differ
// when their Targets, read so, differ; a Target that the checks read empty (blank, or markup
// only) is no translation. So "{=a}Sail" and "{=b}Sail" share an original, while
// "{HERO.NAME} has fallen." and "{SETTLEMENT} has fallen." do not: the Czech agrees with the
// subject.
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

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "row_change.h"
#include "translation_row.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quorvane {

// "Nahradit v překladech": what to find in the translations and what to put in its place.
struct ReplaceQuery {
    std::string find;
    std::string replacement;
    bool match_case = false;  // otherwise both sides compare in full Unicode lowercase
    bool whole_words = false; // no word character (data/words.h) right before or after
};

// One text with its occurrences replaced, and how many of them it changed.
struct TextReplace {
    std::size_t occurrences = 0;
    std::string text;
};

// Occurrences are taken from the left and never overlap; one that overlaps a markup token (as
// the markup check reads them) is skipped, and the scan goes on at the next character. An
// occurrence that is already the replacement, letter for letter, changes nothing and is not
// counted; nor is any when the text comes out as it was.
TextReplace replace_in_text(std::string_view text, const ReplaceQuery& query);

struct ReplacePlan {
    std::size_t occurrences = 0;
    std::size_t rows = 0;         // the rows of change
    std::size_t skipped_rows = 0; // rows the replace would change but whose markup it would break
    RowChange change;             // the rows whose translation becomes another text, in row order
};

// Every row's Target as replace_in_text treats it. A row whose new translation would have a
// markup problem more than before (a second stray "{" counts) keeps its text and counts only
// as skipped, so a replace never breaks markup. An empty find text finds nothing.
ReplacePlan plan_replace(const Rows& rows, const ReplaceQuery& query);
// The same over only these rows (positions in rows, ascending): those a filter shows.
ReplacePlan plan_replace(const Rows& rows, const ReplaceQuery& query,
                         std::span<const std::size_t> considered);

} // namespace quorvane

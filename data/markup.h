// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// One fault of a translation's game markup (the brace tokens such as {HERO.NAME},
// {?IS_FEMALE}…{?}…{\?} or {@PLURAL}…{\@}) against its original.
struct MarkupProblem {
    enum class Kind {
        Missing,    // a variable or other token of the original is gone
        Extra,      // a variable the original does not have
        Count,      // a token kept, but fewer times than in the original
        Malformed,  // a token that is no variable and not in the original
        Condition,  // a condition or plural that tests what the original does not know
        Unbalanced, // a block opener, else or closer out of place
        Stray,      // a brace that opens or closes no token
    };

    Kind kind;
    std::string token; // with its braces; the brace alone for Stray

    bool operator==(const MarkupProblem&) const = default;
};

using MarkupProblems = std::vector<MarkupProblem>;

// "missing", "extra", "count", "malformed", "condition", "unbalanced" or "stray".
std::string_view markup_problem_name(MarkupProblem::Kind kind);

// The target's faults against the source, ordered by kind and then by position. Faults that
// the source has itself are not counted against the target, so a target equal to its source
// has none. Texts without braces are checked without allocating.
MarkupProblems markup_problems(std::string_view source, std::string_view target);

// The first row after `after` (from the first row when none is given), or before it when
// backwards, whose translation has a markup problem; the search wraps around the end and comes
// back to `after` itself last.
std::optional<std::size_t>
find_markup_problem_row(const Rows& rows, std::optional<std::size_t> after, bool backwards);

// Where a text's brace tokens lie, stray braces included, in text order: what the check reads
// as markup and not as words.
struct MarkupSpan {
    std::size_t pos;
    std::size_t size;

    bool operator==(const MarkupSpan&) const = default;
};
std::vector<MarkupSpan> markup_token_spans(std::string_view text);
// The same into spans, whose room serves again: for callers that read many texts.
void markup_token_spans(std::string_view text, std::vector<MarkupSpan>& spans);

// A token as the check reads it: for callers that follow a text's conditions.
struct MarkupToken {
    enum class Kind : std::uint8_t {
        IdPrefix,  // {=…} opening the text: the string's id, which the game does not show
        Grammar,   // {.…}: a grammar tag for the text around it
        Var,       // {HERO.NAME}
        Other,     // any other brace token
        If,        // {?EXPR}
        Else,      // {?}
        EndIf,     // {\?}
        Plural,    // {@EXPR}
        EndPlural, // {\@}
        Stray,     // a brace that belongs to no token
    };

    Kind kind;
    std::size_t pos;
    std::size_t size;

    bool operator==(const MarkupToken&) const = default;
};
// The text's tokens in text order, into tokens, whose room serves again; whether its block
// openers, elses and closers are all in place (none the check would call unbalanced).
bool markup_tokens(std::string_view text, std::vector<MarkupToken>& tokens);

// A row is checked once its translation is not blank: its trimmed Target against its Source.
MarkupProblems row_markup_problems(const TranslationRow& row);

} // namespace quorvane

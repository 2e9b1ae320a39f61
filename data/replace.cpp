// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/replace.h"

#include "data/markup.h"
#include "data/text.h"
#include "data/words.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unicode/utf8.h>
#include <vector>

namespace quorvane {

namespace {

// Finds a text in translations and puts another in its place, working with byte offsets into
// UTF-8. The find text becomes a needle, lowercased unless case matters; occurrences_in chooses
// what to search, find_occurrences returns spans of the original text, and with_replacements
// rebuilds the text from them. replace_in_text does this for one text, while plan_replace does it
// for many rows and holds back those that would gain a markup problem. A plan only collects edits,
// and the rows themselves stay unchanged.
constexpr std::size_t NOT_FOUND = std::string_view::npos;

bool word_char_before(std::string_view text, std::size_t pos) {
    // The start of the text borders on no word character, so a match at 0 can still be a whole
    // word.
    if (pos == 0) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto offset = static_cast<std::int32_t>(pos);
    UChar32 c = 0;
    // Steps back over the whole code point that ends at pos, so a letter of several bytes, such as
    // č, is judged as a letter and not by its last byte.
    U8_PREV(bytes, 0, offset, c);
    return is_word_char(c);
}

bool word_char_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto offset = static_cast<std::int32_t>(pos);
    UChar32 c = 0;
    U8_NEXT(bytes, offset, static_cast<std::int32_t>(text.size()), c);
    return is_word_char(c);
}

// Bytes from pos to the next code point, at least one. pos has to lie inside text, because U8_NEXT
// reads the byte there without checking.
std::size_t code_point_length(std::string_view text, std::size_t pos) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto offset = static_cast<std::int32_t>(pos);
    UChar32 c = 0;
    U8_NEXT(bytes, offset, static_cast<std::int32_t>(text.size()), c);
    return static_cast<std::size_t>(offset) - pos;
}

// The markup tokens of one text, asked in rising order of position.
class TokenGuard {
public:
    explicit TokenGuard(std::string_view text) : spans_(markup_token_spans(text)) {}

    // next_ only moves forward, past tokens that end at or before begin, so begin must not fall
    // from one call to the next. Ranges exclude their end: with a token at 5 to 8, the range 2 to
    // 5 is free and 7 to 9 overlaps.
    bool overlaps(std::size_t begin, std::size_t end) {
        while (next_ < spans_.size() && spans_[next_].pos + spans_[next_].size <= begin) {
            ++next_;
        }
        return next_ < spans_.size() && spans_[next_].pos < end;
    }

private:
    std::vector<MarkupSpan> spans_;
    std::size_t next_ = 0;
};

// A byte range of the original text, end excluded.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// Where the occurrences lie in text. haystack is text itself or its lowercase, and
// source_offset leads from haystack's offsets back to text's (empty: the same offsets).
std::vector<Span> find_occurrences(std::string_view text, std::string_view haystack,
                                   const std::vector<std::size_t>& source_offset,
                                   std::string_view needle, bool whole_words) {
    const auto to_source = [&](std::size_t pos) {
        return source_offset.empty() ? pos : source_offset[pos];
    };
    std::vector<Span> spans;
    TokenGuard tokens(text);
    std::size_t pos = haystack.find(needle);
    while (pos != NOT_FOUND) {
        const std::size_t begin = to_source(pos);
        const std::size_t end = to_source(pos + needle.size());
        // Lowercasing can turn one character into several, so a match in the lowercase may begin
        // or end in the middle of what one source character became. Such a match has no exact
        // range in text and is refused before its offsets are used.
        const bool whole_code_points =
            begin != LowerCaseMap::NOT_A_BOUNDARY && end != LowerCaseMap::NOT_A_BOUNDARY;
        if (whole_code_points && !tokens.overlaps(begin, end) &&
            (!whole_words || (!word_char_before(text, begin) && !word_char_at(text, end)))) {
            spans.push_back({begin, end});
            // Going on behind the match keeps spans apart and ascending: "aa" in "aaaa" gives 0 to
            // 2 and 2 to 4.
            pos = haystack.find(needle, pos + needle.size());
        } else {
            // A refused match gives up only its first code point, since a good one may start
            // inside it. With whole words, "a a" in "ba a a" is refused at 1, after the b, and
            // accepted at 3.
            pos = haystack.find(needle, pos + code_point_length(haystack, pos));
        }
    }
    return spans;
}

std::vector<Span> occurrences_in(std::string_view text, const ReplaceQuery& query,
                                 std::string_view needle) {
    // An empty needle is found at every position, and a scan that advances by the needle's size
    // would stay in place forever.
    if (needle.empty()) {
        return {};
    }
    if (query.match_case) {
        return find_occurrences(text, text, {}, needle, query.whole_words);
    }
    // Most texts hold no occurrence: look in the plain lowercase before mapping offsets.
    if (to_lower(text).find(needle) == NOT_FOUND) {
        return {};
    }
    const LowerCaseMap lower = to_lower_mapped(text);
    return find_occurrences(text, lower.lower, lower.source_offset, needle, query.whole_words);
}

std::string needle_of(const ReplaceQuery& query) {
    return query.match_case ? query.find : to_lower(query.find);
}

// Only the occurrences that differ from the replacement are counted; a text that comes out as
// it was counts none, whatever its occurrences were.
TextReplace with_replacements(std::string_view text, const std::vector<Span>& spans,
                              std::string_view replacement) {
    TextReplace result;
    result.text.reserve(text.size() + spans.size() * replacement.size());
    // done is where the uncopied part of text starts, which needs the spans in ascending order.
    // For "a-b-c" with "-" replaced by "+", the pieces appended are "a", "+", "b", "+" and finally
    // "c".
    std::size_t done = 0;
    for (const Span& span : spans) {
        result.text.append(text.substr(done, span.begin - done));
        result.text.append(replacement);
        if (text.substr(span.begin, span.end - span.begin) != replacement) {
            ++result.occurrences;
        }
        done = span.end;
    }
    result.text.append(text.substr(done));
    if (result.text == text) {
        result.occurrences = 0;
    }
    return result;
}

// The same problem twice is two problems: the markup check reports each stray brace and each
// misplaced block token on its own.
bool gains_markup_problem(const TranslationRow& row, std::string_view new_target) {
    MarkupProblems after = row_markup_problems({row.Key, row.Source, RowText(new_target)});
    // With no problems left in the new text, none can be new, so the old row need not be checked.
    if (after.empty()) {
        return false;
    }
    MarkupProblems before = row_markup_problems(row);
    const auto by_kind_and_token = [](const MarkupProblem& a, const MarkupProblem& b) {
        return std::tie(a.kind, a.token) < std::tie(b.kind, b.token);
    };
    // std::ranges::includes needs both lists sorted by the same order and respects repeats: two
    // equal problems after and one before count as a gain, while a problem that disappears does
    // not.
    std::ranges::sort(after, by_kind_and_token);
    std::ranges::sort(before, by_kind_and_token);
    return !std::ranges::includes(before, after, by_kind_and_token);
}

} // namespace

TextReplace replace_in_text(std::string_view text, const ReplaceQuery& query) {
    return with_replacements(text, occurrences_in(text, query, needle_of(query)),
                             query.replacement);
}

ReplacePlan plan_replace(const Rows& rows, const ReplaceQuery& query) {
    // Lists the positions 0 to size - 1, so that the whole table goes through the same code as a
    // selection of rows.
    std::vector<std::size_t> every_row(rows.size());
    for (std::size_t row = 0; row < every_row.size(); ++row) {
        every_row[row] = row;
    }
    return plan_replace(rows, query, every_row);
}

ReplacePlan plan_replace(const Rows& rows, const ReplaceQuery& query,
                         std::span<const std::size_t> considered) {
    ReplacePlan plan;
    // The needle is the same for all rows, so it is made once, outside the loop.
    const std::string needle = needle_of(query);
    if (needle.empty()) {
        return plan;
    }
    for (const std::size_t row : considered) {
        const std::string_view target = rows[row].Target;
        const std::vector<Span> spans = occurrences_in(target, query, needle);
        if (spans.empty()) {
            continue;
        }
        TextReplace replaced = with_replacements(target, spans, query.replacement);
        // Decided before the markup check, so that a row whose text would stay the same is not
        // counted as skipped.
        if (replaced.occurrences == 0) {
            continue;
        }
        if (gains_markup_problem(rows[row], replaced.text)) {
            ++plan.skipped_rows;
            continue;
        }
        plan.occurrences += replaced.occurrences;
        ++plan.rows;
        plan.change.push_back({row, std::move(replaced.text)});
    }
    return plan;
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/warnings.h"

#include "data/markup.h"
#include "data/text.h"
#include "data/words.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>
#include <utility>

namespace quorvane {

namespace {

using Kind = RowWarning::Kind;

// Takes a token's place: white space to trim(), and neither a space, a word character nor a
// digit, so what stood on either side stays apart.
constexpr char TOKEN_PLACE = '\x1F';

// The text as the checks read it: a view into text, or into buffer when it has markup.
std::string_view plain_text(std::string_view text, std::string& buffer) {
    buffer.clear();
    const std::vector<MarkupSpan> tokens = markup_token_spans(text);
    if (tokens.empty()) {
        return trimmed(text);
    }
    buffer.reserve(text.size());
    std::size_t from = 0;
    for (const MarkupSpan& token : tokens) {
        buffer.append(text.substr(from, token.pos - from));
        buffer += TOKEN_PLACE;
        from = token.pos + token.size;
    }
    buffer.append(text.substr(from));
    return trimmed(buffer);
}

template <typename Test> bool any_code_point(std::string_view text, Test test) {
    bool found = false;
    for_each_code_point(text,
                        [&](std::size_t, std::size_t, UChar32 c) { found = found || test(c); });
    return found;
}

bool is_letter(UChar32 c) {
    return char_class(c) == CharClass::Letter;
}

bool has_letter(std::string_view text) {
    return any_code_point(text, is_letter);
}

// The first letter, or -1 when there is none.
UChar32 first_letter(std::string_view text) {
    UChar32 first = -1;
    any_code_point(text, [&](UChar32 c) {
        if (is_letter(c)) {
            first = c;
        }
        return first >= 0;
    });
    return first;
}

// At least two words of two or more letters, one of them all lower case: a sentence to
// translate, not a name such as "Ayn Assuadi".
bool has_lower_case_words(std::string_view text) {
    std::size_t long_words = 0;
    bool lower_case = false;
    for (const WordSpan& span : split_words(text)) {
        std::size_t letters = 0;
        bool all_lower = true;
        for_each_code_point(text.substr(span.pos, span.size),
                            [&](std::size_t, std::size_t, UChar32 c) {
                                if (is_letter(c)) {
                                    ++letters;
                                    all_lower = all_lower && u_isULowercase(c);
                                }
                            });
        if (letters >= 2) {
            ++long_words;
            lower_case = lower_case || all_lower;
        }
    }
    return long_words >= 2 && lower_case;
}

bool is_closing_mark(UChar32 c) {
    switch (c) {
    case '"':
    case '\'':
    case ')':
    case ']':
    case 0x201D: // ”
    case 0x201C: // “
    case 0x201E: // „
    case 0x00BB: // »
    case 0x00AB: // «
        return true;
    default:
        return false;
    }
}

EndClass end_class(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto end = static_cast<std::int32_t>(text.size());
    while (end > 0) {
        std::int32_t start = end;
        UChar32 c = 0;
        U8_PREV(bytes, 0, start, c);
        if (c < 0 || !(is_white_space(static_cast<char32_t>(c)) || is_closing_mark(c))) {
            break;
        }
        end = start;
    }
    const std::string_view rest = text.substr(0, static_cast<std::size_t>(end));
    if (rest.ends_with("...") || rest.ends_with("\u2026")) {
        return EndClass::Ellipsis;
    }
    switch (rest.empty() ? '\0' : rest.back()) {
    case '.':
        return EndClass::Period;
    case '!':
        return EndClass::Exclamation;
    case '?':
        return EndClass::Question;
    case ':':
        return EndClass::Colon;
    default:
        return EndClass::None;
    }
}

bool has_double_space(std::string_view text) {
    return text.find("  ") != std::string_view::npos;
}

using Runs = std::vector<std::string_view>;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

Runs digit_runs(std::string_view text) {
    Runs runs;
    for (std::size_t pos = 0; pos < text.size();) {
        if (!is_digit(text[pos])) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size() && is_digit(text[pos])) {
            ++pos;
        }
        runs.push_back(text.substr(start, pos - start));
    }
    return runs;
}

// The runs of `from` that `other` does not have as often, in from's order.
std::vector<std::string> runs_lacking(const Runs& from, Runs other) {
    std::ranges::sort(other);
    std::vector<std::pair<std::string_view, std::size_t>> counts;
    for (const std::string_view run : other) {
        if (counts.empty() || counts.back().first != run) {
            counts.emplace_back(run, 0);
        }
        ++counts.back().second;
    }
    std::vector<std::string> lacking;
    for (const std::string_view run : from) {
        const auto found =
            std::ranges::lower_bound(counts, run, {}, [](const auto& c) { return c.first; });
        if (found != counts.end() && found->first == run && found->second > 0) {
            --found->second;
        } else {
            lacking.emplace_back(run);
        }
    }
    return lacking;
}

void add_number_warning(RowWarnings& warnings, std::string_view source, std::string_view target) {
    const Runs in_source = digit_runs(source);
    const Runs in_target = digit_runs(target);
    if (in_source.empty() && in_target.empty()) {
        return;
    }
    RowWarning warning{.kind = Kind::Numbers,
                       .missing = runs_lacking(in_source, in_target),
                       .extra = runs_lacking(in_target, in_source)};
    if (!warning.missing.empty() || !warning.extra.empty()) {
        warnings.push_back(std::move(warning));
    }
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += between;
        }
        text += part;
    }
    return text;
}

std::string quoted_end(EndClass end) {
    return end == EndClass::None ? "nic" : "„" + std::string(end_class_text(end)) + "“";
}

std::string numbers_line(const RowWarning& warning) {
    std::vector<std::string> parts;
    if (!warning.missing.empty()) {
        parts.push_back("chybí " + joined(warning.missing, " "));
    }
    if (!warning.extra.empty()) {
        parts.push_back("navíc " + joined(warning.extra, " "));
    }
    return "čísla se liší od originálu: " + joined(parts, ", ");
}

} // namespace

std::string_view end_class_text(EndClass end) {
    static constexpr std::array<std::string_view, 6> TEXTS = {"", ".", "!", "?", ":", "\u2026"};
    return TEXTS[static_cast<std::size_t>(end)];
}

std::string_view warning_code(RowWarning::Kind kind) {
    static constexpr std::array<std::string_view, 7> CODES = {
        "empty", "unchanged", "end", "double-space", "numbers", "caps", "inconsistent"};
    return CODES[static_cast<std::size_t>(kind)];
}

std::string warning_line(const RowWarning& warning) {
    switch (warning.kind) {
    case Kind::Empty:
        return "chybí překlad";
    case Kind::Unchanged:
        return "překlad je stejný jako originál";
    case Kind::End:
        return "na konci originálu je " + quoted_end(warning.source_end) + ", na konci překladu " +
               quoted_end(warning.target_end);
    case Kind::DoubleSpace:
        return "dvojitá mezera";
    case Kind::Numbers:
        return numbers_line(warning);
    case Kind::Caps:
        return "překlad začíná malým písmenem, originál velkým";
    case Kind::Inconsistent:
        return "stejný originál je jinde přeložen jinak (" + std::to_string(warning.others) +
               "\u00D7)";
    }
    return {};
}

RowWarnings row_warnings(const TranslationRow& row, std::size_t others_translated_differently) {
    std::string source_buffer;
    std::string target_buffer;
    const std::string_view source = plain_text(row.Source, source_buffer);
    const std::string_view target = plain_text(row.Target, target_buffer);
    RowWarnings warnings;
    // The game shows the original then, so nothing else can be amiss.
    if (target.empty()) {
        if (has_letter(source)) {
            warnings.push_back({.kind = Kind::Empty});
        }
        return warnings;
    }
    if (target == source && has_lower_case_words(source)) {
        warnings.push_back({.kind = Kind::Unchanged});
    }
    if (const EndClass source_end = end_class(source), target_end = end_class(target);
        source_end != target_end) {
        warnings.push_back({.kind = Kind::End, .source_end = source_end, .target_end = target_end});
    }
    if (has_double_space(target) && !has_double_space(source)) {
        warnings.push_back({.kind = Kind::DoubleSpace});
    }
    add_number_warning(warnings, source, target);
    if (const UChar32 source_first = first_letter(source), target_first = first_letter(target);
        source_first >= 0 && target_first >= 0 && u_isUUppercase(source_first) &&
        u_isULowercase(target_first)) {
        warnings.push_back({.kind = Kind::Caps});
    }
    if (others_translated_differently > 0) {
        warnings.push_back({.kind = Kind::Inconsistent, .others = others_translated_differently});
    }
    return warnings;
}

OriginalGroups::OriginalGroups(const Rows& rows)
    : group_of_(rows.size(), ALONE), entry_of_(rows.size(), nullptr) {
    // The first row of each original, by the original as the checks read it; the texts made
    // for originals with markup stay in place while the map points into them.
    std::deque<std::string> made;
    std::unordered_map<std::string_view, std::size_t> first_row;
    first_row.reserve(rows.size());
    std::string buffer;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::string_view original = plain_text(rows[row].Source, buffer);
        if (!buffer.empty()) {
            original = made.emplace_back(original);
        }
        const auto [first, inserted] = first_row.try_emplace(original, row);
        if (inserted) {
            continue;
        }
        std::uint32_t& group = group_of_[first->second];
        if (group == ALONE) {
            group = static_cast<std::uint32_t>(groups_.size());
            groups_.emplace_back();
            update(first->second, rows[first->second].Target);
        }
        group_of_[row] = group;
        update(row, rows[row].Target);
    }
}

std::size_t OriginalGroups::others_translated_differently(std::size_t row) const {
    const Translations::value_type* entry = entry_of_[row];
    return entry == nullptr ? 0 : groups_[group_of_[row]].translated - entry->second;
}

void OriginalGroups::update(std::size_t row, std::string_view new_target) {
    if (group_of_[row] == ALONE) {
        return;
    }
    Group& group = groups_[group_of_[row]];
    std::string buffer;
    const std::string_view translation = plain_text(new_target, buffer);
    Translations::value_type*& entry = entry_of_[row];
    if (entry != nullptr) {
        if (entry->first == translation) {
            return;
        }
        --group.translated;
        if (--entry->second == 0) {
            group.translations.erase(group.translations.find(entry->first));
        }
        entry = nullptr;
    }
    if (translation.empty()) {
        return;
    }
    auto found = group.translations.find(translation);
    if (found == group.translations.end()) {
        found = group.translations.emplace(std::string(translation), 0).first;
    }
    ++found->second;
    ++group.translated;
    entry = &*found;
}

} // namespace quorvane

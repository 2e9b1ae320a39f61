// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/warnings.h"

#include "data/glossary.h"
#include "data/markup.h"
#include "data/platform/memory_hint.h"
#include "data/text.h"
#include "data/words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <optional>
#include <utility>

namespace quorvane {

namespace {

using Kind = RowWarning::Kind;

// Takes a token's place: white space to trim(), and neither a space, a word character nor a
// digit, so what stood on either side stays apart.
constexpr char TOKEN_PLACE = '\x1F';

// Reads texts as the checks do, into room that serves again: what it read last is a view into
// the text itself, or into its own copy when the text has markup, valid until the next read.
class PlainReader {
public:
    std::string_view read(std::string_view text) {
        made_.clear();
        markup_token_spans(text, tokens_);
        if (tokens_.empty()) {
            return trimmed(text);
        }
        std::size_t from = 0;
        for (const MarkupSpan& token : tokens_) {
            made_.append(text.substr(from, token.pos - from));
            made_ += TOKEN_PLACE;
            from = token.pos + token.size;
        }
        made_.append(text.substr(from));
        return trimmed(made_);
    }

private:
    std::vector<MarkupSpan> tokens_;
    std::string made_;
};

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

bool same_runs(Runs a, Runs b) {
    std::ranges::sort(a);
    std::ranges::sort(b);
    return a == b;
}

// The row's warnings into found, in Kind order; without found, only whether it has one, which
// is then over at the first and builds none of the warnings' data.
bool find_warnings(const TranslationRow& row, std::size_t others, const Glossary* glossary,
                   RowWarnings* found) {
    PlainReader source_reader;
    PlainReader target_reader;
    const std::string_view source = source_reader.read(row.Source);
    const std::string_view target = target_reader.read(row.Target);
    bool any = false;
    // Whether the search is over.
    const auto add = [&](RowWarning warning) {
        any = true;
        if (found != nullptr) {
            found->push_back(std::move(warning));
        }
        return found == nullptr;
    };
    // The game shows the original then, so nothing else can be amiss.
    if (target.empty()) {
        if (has_letter(source)) {
            add({.kind = Kind::Empty});
        }
        return any;
    }
    if (target == source && has_lower_case_words(source) && add({.kind = Kind::Unchanged})) {
        return true;
    }
    if (const EndClass source_end = end_class(source), target_end = end_class(target);
        source_end != target_end &&
        add({.kind = Kind::End, .source_end = source_end, .target_end = target_end})) {
        return true;
    }
    if (has_double_space(target) && !has_double_space(source) && add({.kind = Kind::DoubleSpace})) {
        return true;
    }
    if (Runs in_source = digit_runs(source), in_target = digit_runs(target);
        !same_runs(in_source, in_target)) {
        RowWarning numbers{.kind = Kind::Numbers};
        if (found != nullptr) {
            numbers.missing = runs_lacking(in_source, in_target);
            numbers.extra = runs_lacking(in_target, in_source);
        }
        if (add(std::move(numbers))) {
            return true;
        }
    }
    if (const UChar32 source_first = first_letter(source), target_first = first_letter(target);
        source_first >= 0 && target_first >= 0 && u_isUUppercase(source_first) &&
        u_isULowercase(target_first) && add({.kind = Kind::Caps})) {
        return true;
    }
    if (glossary != nullptr) {
        if (const std::optional<std::size_t> term = glossary->first_unused(source, target, true);
            term && add({.kind = Kind::Term,
                         .english = glossary->terms()[*term].english,
                         .czech = glossary->terms()[*term].czech})) {
            return true;
        }
    }
    if (others > 0) {
        add({.kind = Kind::Inconsistent, .others = others});
    }
    return any;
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

// The first row of each original: an open-addressing table of row numbers with the upper half
// of their original's hash. Its slots are most of the fresh memory a build takes.
class FirstRows {
public:
    explicit FirstRows(std::size_t rows) : mask_(std::bit_ceil(rows + rows / 2 + 1) - 1) {
        slots_.reserve(mask_ + 1);
        platform::advise_huge_pages(slots_.data(), slots_.capacity() * sizeof(Slot));
        slots_.resize(mask_ + 1);
    }

    void prefetch(std::size_t hash) const {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[hash & mask_]);
#else
        (void)hash;
#endif
    }

    // The first row before `row` whose original has this hash and for which same(first) holds,
    // or nothing once row is entered as the first of its original.
    template <typename Same>
    std::optional<std::size_t> find_or_add(std::size_t hash, std::size_t row, Same same) {
        const auto tag = static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
        for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
            if (slots_[slot].row == NO_ROW) {
                slots_[slot] = {static_cast<std::uint32_t>(row), tag};
                return std::nullopt;
            }
            if (slots_[slot].tag == tag && same(slots_[slot].row)) {
                return slots_[slot].row;
            }
        }
    }

private:
    static constexpr std::uint32_t NO_ROW = UINT32_MAX;

    struct Slot {
        std::uint32_t row = NO_ROW;
        std::uint32_t tag = 0;
    };

    std::size_t mask_;
    std::vector<Slot> slots_;
};

constexpr std::size_t READ_AHEAD = 8;

struct ReadAhead {
    PlainReader reader;
    std::string_view original;
    std::size_t hash = 0;
};

} // namespace

std::string_view end_class_text(EndClass end) {
    static constexpr std::array<std::string_view, 6> TEXTS = {"", ".", "!", "?", ":", "\u2026"};
    return TEXTS[static_cast<std::size_t>(end)];
}

std::string_view warning_code(RowWarning::Kind kind) {
    static constexpr std::array<std::string_view, 8> CODES = {
        "empty", "unchanged", "end", "double-space", "numbers", "caps", "term", "inconsistent"};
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
    case Kind::Term:
        return "pojem „" + warning.english + "“ není přeložen jako „" + warning.czech + "“";
    case Kind::Inconsistent:
        return "stejný originál je jinde přeložen jinak (" + std::to_string(warning.others) +
               "\u00D7)";
    }
    return {};
}

RowWarnings row_warnings(const TranslationRow& row, std::size_t others_translated_differently,
                         const Glossary* glossary) {
    RowWarnings warnings;
    find_warnings(row, others_translated_differently, glossary, &warnings);
    return warnings;
}

bool has_row_warnings(const TranslationRow& row, std::size_t others_translated_differently,
                      const Glossary* glossary) {
    return find_warnings(row, others_translated_differently, glossary, nullptr);
}

OriginalGroups::OriginalGroups(const Rows& rows)
    : group_of_(rows.size(), ALONE), entry_of_(rows.size(), nullptr) {
    FirstRows first_rows(rows.size());
    // An original is kept once it has a group; before, it is read again where hashes meet.
    std::vector<std::string> group_originals;
    PlainReader first_reader;
    const auto is_original_of = [&](std::size_t first, std::string_view original) {
        return group_of_[first] != ALONE ? group_originals[group_of_[first]] == original
                                         : first_reader.read(rows[first].Source) == original;
    };
    PlainReader target_reader;
    const auto add = [&](std::size_t row, const ReadAhead& read) {
        const std::optional<std::size_t> first =
            first_rows.find_or_add(read.hash, row, [&](std::size_t other) {
                return is_original_of(other, read.original);
            });
        if (!first) {
            return;
        }
        if (group_of_[*first] == ALONE) {
            group_of_[*first] = static_cast<std::uint32_t>(groups_.size());
            groups_.emplace_back();
            group_originals.emplace_back(read.original);
            set_translation(*first, target_reader.read(rows[*first].Target));
        }
        group_of_[row] = group_of_[*first];
        set_translation(row, target_reader.read(rows[row].Target));
    };
    // Each original is read and hashed READ_AHEAD rows before its slot is looked at, so that
    // the slot's memory is on its way meanwhile.
    std::array<ReadAhead, READ_AHEAD> ahead;
    for (std::size_t next = 0; next < rows.size() + READ_AHEAD; ++next) {
        ReadAhead& read = ahead[next % READ_AHEAD];
        if (next >= READ_AHEAD) {
            add(next - READ_AHEAD, read);
        }
        if (next < rows.size()) {
            read.original = read.reader.read(rows[next].Source);
            read.hash = std::hash<std::string_view>{}(read.original);
            first_rows.prefetch(read.hash);
        }
    }
    list_group_rows();
}

void OriginalGroups::list_group_rows() {
    for (const std::uint32_t group : group_of_) {
        if (group != ALONE) {
            ++groups_[group].rows_end;
        }
    }
    std::uint32_t begin = 0;
    for (Group& group : groups_) {
        const std::uint32_t size = group.rows_end;
        group.rows_begin = begin;
        group.rows_end = begin; // filled up to its end below
        begin += size;
    }
    group_rows_.resize(begin);
    for (std::size_t row = 0; row < group_of_.size(); ++row) {
        if (group_of_[row] != ALONE) {
            group_rows_[groups_[group_of_[row]].rows_end++] = static_cast<std::uint32_t>(row);
        }
    }
}

std::span<const std::uint32_t> OriginalGroups::rows_sharing_original(std::size_t row) const {
    if (group_of_[row] == ALONE) {
        return {};
    }
    const Group& group = groups_[group_of_[row]];
    return std::span(group_rows_).subspan(group.rows_begin, group.rows_end - group.rows_begin);
}

std::size_t OriginalGroups::others_translated_differently(std::size_t row) const {
    const Translations::value_type* entry = entry_of_[row];
    return entry == nullptr ? 0 : groups_[group_of_[row]].translated - entry->second;
}

void OriginalGroups::update(std::size_t row, std::string_view new_target) {
    if (group_of_[row] != ALONE) {
        PlainReader reader;
        set_translation(row, reader.read(new_target));
    }
}

void OriginalGroups::set_translation(std::size_t row, std::string_view translation) {
    Group& group = groups_[group_of_[row]];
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

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/warnings.h"

#include "data/glossary.h"
#include "data/markup.h"
#include "data/platform/memory_hint.h"
#include "data/text.h"
#include "data/variants.h"
#include "data/words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

namespace quorvane {

namespace {

using Kind = RowWarning::Kind;

// Takes a token's place: white space to trim(), and neither a space, a word character nor a
// digit, so what stood on either side stays apart.
constexpr char TOKEN_PLACE = '\x1F';

// Reads trimmed texts as the checks do, into room that serves again: what it read last is a
// view into the text itself, or into its own copy when the text has markup, valid until the
// next read.
class PlainReader {
public:
    std::string_view read(std::string_view text) {
        markup_token_spans(text, tokens_);
        return checked_reading(text, tokens_, made_);
    }

    // The tokens of the text read last, where they lie in it.
    const std::vector<MarkupSpan>& tokens() const { return tokens_; }

private:
    std::vector<MarkupSpan> tokens_;
    std::string made_;
};

constexpr std::string_view UNLOCALISED = "{=!}";

// A trimmed text as the game shows it: without the id prefix ("{=…}") that opens it.
std::string_view without_id_prefix(std::string_view text) {
    if (text.starts_with("{=")) {
        // The token runs to the first "}" with no "{" before it, as the markup check reads it.
        const std::size_t close = text.find('}');
        if (close != std::string_view::npos && text.find('{', 1) > close) {
            text = trimmed(text.substr(close + 1));
        }
    }
    return text;
}

// Reads Targets as the grouping compares them: as the game shows them, markup and all; what
// reads as no translation to the checks (blank, or markup only) reads empty.
class TranslationReader {
public:
    std::string_view read(std::string_view target) {
        const std::string_view shown = without_id_prefix(trimmed(target));
        // Two searches for one brace each: find_first_of would test every byte against both.
        if (shown.find('{') == std::string_view::npos &&
            shown.find('}') == std::string_view::npos) {
            return shown;
        }
        return plain_.read(shown).empty() ? std::string_view() : shown;
    }

private:
    PlainReader plain_;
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

bool is_opening_mark(UChar32 c) {
    switch (c) {
    case '"':
    case '\'':
    case '(':
    case '[':
    case 0x201E: // „
    case 0x201C: // “
    case 0x201D: // ”
    case 0x201A: // ‚
    case 0x2018: // ‘
    case 0x2019: // ’
    case 0x00BB: // »
    case 0x00AB: // «
    case 0x203A: // ›
    case 0x2039: // ‹
        return true;
    default:
        return false;
    }
}

// The letter a text starts with after its opening quotes and brackets, or -1 when it starts
// with anything else (a token, a digit, a sign) or is empty.
UChar32 starting_letter(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    std::int32_t pos = 0;
    while (pos < size) {
        UChar32 c = 0;
        U8_NEXT(bytes, pos, size, c);
        if (!is_opening_mark(c)) {
            return is_letter(c) ? c : -1;
        }
    }
    return -1;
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
    case 0x201A: // ‚
    case 0x2018: // ‘
    case 0x2019: // ’
    case 0x203A: // ›
    case 0x2039: // ‹
        return true;
    default:
        return false;
    }
}

// Read on the trimmed text with its markup, tokens being where its tokens lie: a text that ends
// in a token ends in what the game puts there (an icon, a number, a line break).
EndClass end_class(std::string_view text, const std::vector<MarkupSpan>& tokens) {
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
    if (!tokens.empty() &&
        tokens.back().pos + tokens.back().size == static_cast<std::size_t>(end)) {
        return EndClass::None;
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

// Numbers as the texts write them.
using Runs = std::vector<std::string_view>;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The length of a separator of grouped thousands at pos (a space, a no-break space, a narrow
// no-break space, a comma or a full stop), or 0.
std::size_t group_separator_at(std::string_view text, std::size_t pos) {
    const std::string_view rest = text.substr(pos);
    if (rest.starts_with(' ') || rest.starts_with(',') || rest.starts_with('.')) {
        return 1;
    }
    if (rest.starts_with("\u00A0")) {
        return 2;
    }
    return rest.starts_with("\u202F") ? 3 : 0;
}

// Exactly three digits at pos, and no digit after them.
bool is_group_at(std::string_view text, std::size_t pos) {
    return pos + 3 <= text.size() && is_digit(text[pos]) && is_digit(text[pos + 1]) &&
           is_digit(text[pos + 2]) && (pos + 3 == text.size() || !is_digit(text[pos + 3]));
}

// Runs of digits, each going on across a separator that a group of three digits follows:
// "1 000" and "10,000" are one number each, "2,5" two.
Runs numbers_of(std::string_view text) {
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
        for (std::size_t separator = 0; pos < text.size() &&
                                        (separator = group_separator_at(text, pos)) != 0 &&
                                        is_group_at(text, pos + separator);) {
            pos += separator + 3;
        }
        runs.push_back(text.substr(start, pos - start));
    }
    return runs;
}

// Numbers compared by their digits alone, however they are grouped.
int compare_digits(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < a.size() && !is_digit(a[i])) {
            ++i;
        }
        while (j < b.size() && !is_digit(b[j])) {
            ++j;
        }
        if (i == a.size() || j == b.size()) {
            return (i == a.size() ? 0 : 1) - (j == b.size() ? 0 : 1);
        }
        if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
}

bool digits_less(std::string_view a, std::string_view b) {
    return compare_digits(a, b) < 0;
}

// The numbers of `from` that `other` does not have as often, in from's order and form.
std::vector<std::string> runs_lacking(const Runs& from, Runs other) {
    std::ranges::sort(other, digits_less);
    std::vector<std::pair<std::string_view, std::size_t>> counts;
    for (const std::string_view run : other) {
        if (counts.empty() || compare_digits(counts.back().first, run) != 0) {
            counts.emplace_back(run, 0);
        }
        ++counts.back().second;
    }
    std::vector<std::string> lacking;
    for (const std::string_view run : from) {
        const auto found = std::ranges::lower_bound(counts, run, digits_less,
                                                    [](const auto& c) { return c.first; });
        if (found != counts.end() && compare_digits(found->first, run) == 0 && found->second > 0) {
            --found->second;
        } else {
            lacking.emplace_back(run);
        }
    }
    return lacking;
}

bool same_runs(Runs a, Runs b) {
    std::ranges::sort(a, digits_less);
    std::ranges::sort(b, digits_less);
    return std::ranges::equal(
        a, b, [](std::string_view x, std::string_view y) { return compare_digits(x, y) == 0; });
}

// A control character that the program's own texts never hold: TAB and the others below a
// space but the line breaks, and DEL.
bool is_control(char c) {
    return (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n') || c == '\x7F';
}

// The translation's first control character that the original does not hold, or -1. They are
// all ASCII, which no byte of a longer UTF-8 sequence is.
int new_control(std::string_view target, std::string_view source) {
    for (const char c : target) {
        if (is_control(c) && source.find(c) == std::string_view::npos) {
            return static_cast<unsigned char>(c);
        }
    }
    return -1;
}

// The row's warnings into found, in Kind order; without found, only whether it has one, which
// is then over at the first and builds none of the warnings' data.
bool find_warnings(const TranslationRow& row, std::size_t others, const Glossary* glossary,
                   RowWarnings* found) {
    const std::string_view source_text = trimmed(row.Source);
    const std::string_view target_text = trimmed(row.Target);
    PlainReader source_reader;
    PlainReader target_reader;
    const std::string_view source = source_reader.read(source_text);
    const std::string_view target = target_reader.read(target_text);
    // A string the game does not localise: its original is no mistake left in place.
    const bool localised = !source_text.starts_with(UNLOCALISED);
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
        if (localised && has_letter(source)) {
            add({.kind = Kind::Empty});
        }
        return any;
    }
    if (localised && reads_unchanged(source, target) && add({.kind = Kind::Unchanged})) {
        return true;
    }
    if (const EndClass source_end = end_class(source_text, source_reader.tokens()),
        target_end = end_class(target_text, target_reader.tokens());
        source_end != target_end &&
        add({.kind = Kind::End, .source_end = source_end, .target_end = target_end})) {
        return true;
    }
    if (has_double_space(target) && !has_double_space(source) && add({.kind = Kind::DoubleSpace})) {
        return true;
    }
    if (Runs in_source = numbers_of(source), in_target = numbers_of(target);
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
    if (const UChar32 source_first = starting_letter(without_id_prefix(source_text)),
        target_first = starting_letter(without_id_prefix(target_text));
        source_first >= 0 && target_first >= 0 && u_isUUppercase(source_first) &&
        u_isULowercase(target_first) && add({.kind = Kind::Caps})) {
        return true;
    }
    if (const int control = new_control(target_text, row.Source);
        control >= 0 && add({.kind = Kind::Control, .control = static_cast<char32_t>(control)})) {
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
    if (find_variant_warnings(row.Source, row.Target, found)) {
        any = true;
        if (found == nullptr) {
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
    return "„" + std::string(end_class_text(end)) + "“";
}

std::string end_line(const RowWarning& warning) {
    if (warning.source_end == EndClass::None) {
        return "na konci originálu není nic, na konci překladu " + quoted_end(warning.target_end);
    }
    if (warning.target_end == EndClass::None) {
        return "na konci originálu je " + quoted_end(warning.source_end) +
               ", na konci překladu není nic";
    }
    return "na konci originálu je " + quoted_end(warning.source_end) + ", na konci překladu " +
           quoted_end(warning.target_end);
}

std::string control_line(const RowWarning& warning) {
    return "překlad obsahuje řídicí znak " + (warning.control == U'\t'
                                                  ? std::string("(tabulátor)")
                                                  : code_point_text(warning.control));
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
    std::string_view original;
    std::size_t hash = 0;
};

} // namespace

std::string_view end_class_text(EndClass end) {
    static constexpr std::array<std::string_view, 6> TEXTS = {"", ".", "!", "?", ":", "\u2026"};
    return TEXTS[static_cast<std::size_t>(end)];
}

std::string_view warning_code(RowWarning::Kind kind) {
    switch (kind) {
    case Kind::Empty:
        return "empty";
    case Kind::Unchanged:
        return "unchanged";
    case Kind::End:
        return "end";
    case Kind::DoubleSpace:
        return "double-space";
    case Kind::Numbers:
        return "numbers";
    case Kind::Caps:
        return "caps";
    case Kind::Control:
        return "control";
    case Kind::Term:
        return "term";
    case Kind::VariantEmpty:
        return "variant-empty";
    case Kind::VariantUnchanged:
        return "variant-unchanged";
    case Kind::VariantsSame:
        return "variants-same";
    case Kind::Inconsistent:
        return "inconsistent";
    }
    return {};
}

std::string code_point_text(char32_t c) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(c));
    return text.data();
}

std::string warning_line(const RowWarning& warning) {
    switch (warning.kind) {
    case Kind::Empty:
        return "chybí překlad";
    case Kind::Unchanged:
        return "překlad je stejný jako originál";
    case Kind::End:
        return end_line(warning);
    case Kind::DoubleSpace:
        return "dvojitá mezera";
    case Kind::Numbers:
        return numbers_line(warning);
    case Kind::Caps:
        return "překlad začíná malým písmenem, originál velkým";
    case Kind::Control:
        return control_line(warning);
    case Kind::Term:
        return "pojem „" + warning.english + "“ není přeložen jako „" + warning.czech + "“";
    case Kind::VariantEmpty:
        return "varianta „" + warning.labels.at(0) + "“ je prázdná";
    case Kind::VariantUnchanged:
        return "varianta „" + warning.labels.at(0) + "“ je stejná jako originál";
    case Kind::VariantsSame:
        return "varianty „" + warning.labels.at(0) + "“ a „" + warning.labels.at(1) +
               "“ jsou v překladu stejné";
    case Kind::Inconsistent:
        return "stejný originál je jinde přeložen jinak (" + std::to_string(warning.others) +
               "\u00D7)";
    }
    return {};
}

std::string_view checked_reading(std::string_view text, std::span<const MarkupSpan> tokens,
                                 std::string& room) {
    if (tokens.empty()) {
        return trimmed(text);
    }
    room.clear();
    std::size_t from = 0;
    for (const MarkupSpan& token : tokens) {
        room.append(text.substr(from, token.pos - from));
        room += TOKEN_PLACE;
        from = token.pos + token.size;
    }
    room.append(text.substr(from));
    return trimmed(room);
}

bool reads_unchanged(std::string_view source, std::string_view target) {
    return target == source && has_lower_case_words(source);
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

// Each stretch between markup tokens is read as the warning reads the text, where a token ends
// every run.
std::vector<TextNumber> text_numbers(std::string_view text) {
    std::vector<TextNumber> numbers;
    std::size_t from = 0;
    const auto read_stretch = [&](std::size_t end) {
        const std::string_view stretch = text.substr(from, end - from);
        for (const std::string_view run : numbers_of(stretch)) {
            std::string digits;
            std::ranges::copy_if(run, std::back_inserter(digits), is_digit);
            numbers.push_back(
                {static_cast<std::size_t>(run.data() - text.data()), run.size(), digits});
        }
    };
    for (const MarkupSpan& token : markup_token_spans(text)) {
        read_stretch(token.pos);
        from = token.pos + token.size;
    }
    read_stretch(text.size());
    return numbers;
}

OriginalGroups::OriginalGroups(const Rows& rows)
    : group_of_(rows.size(), ALONE), entry_of_(rows.size(), nullptr) {
    FirstRows first_rows(rows.size());
    const auto is_original_of = [&](std::size_t first, std::string_view original) {
        return without_id_prefix(trimmed(rows[first].Source)) == original;
    };
    TranslationReader target_reader;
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
            read.original = without_id_prefix(trimmed(rows[next].Source));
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
        TranslationReader reader;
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

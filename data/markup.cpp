// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/markup.h"

#include "data/row_navigation.h"
#include "data/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory_resource>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quorvane {

namespace {

using Kind = MarkupProblem::Kind;

using TokenKind = MarkupToken::Kind;

// Checks the brace markup of a translation against its original. Both texts are scanned into
// tokens in text order; the name, condition and structure checks then each append to one list of
// findings, which is sorted and copied into problems that own their text. Tokens and findings are
// only views into the scanned texts, and their lists live in a buffer local to the call, so
// neither may outlive it. The functions that return spans or token kinds run the same scan without
// a comparison.
struct Token {
    TokenKind kind;
    std::size_t pos;
    std::string_view text;
};

// Lists live in one buffer per check, so that a typical row costs no heap allocation.
template <typename T> using List = std::pmr::vector<T>;

using Tokens = List<Token>;

// For Missing, pos lies in the source; for every other kind it lies in the target. The report
// sorts by kind first, so positions from the two texts are never compared with each other.
struct Finding {
    Kind kind;
    std::size_t pos;
    std::string_view token;
};

using Findings = List<Finding>;

// The largest size_t, which BraceFinder relies on: std::min prefers a real hit to it, and it is
// never below a start position, so a brace that has run out is not searched for again.
constexpr std::size_t NOT_FOUND = std::string_view::npos;

std::size_t find_byte(std::string_view text, char byte, std::size_t from) {
    // A caller may ask from one past the last byte. Without this test the length below could wrap
    // around, and an empty view could hand memchr a null pointer.
    if (from >= text.size()) {
        return NOT_FOUND;
    }
    const void* found = std::memchr(text.data() + from, byte, text.size() - from);
    return found == nullptr
               ? NOT_FOUND
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

bool has_brace(std::string_view text) {
    return find_byte(text, '{', 0) != NOT_FOUND || find_byte(text, '}', 0) != NOT_FOUND;
}

// The braces of a text from left to right. It looks for each brace with memchr and keeps
// the hit until it is passed, which is faster than a loop over the bytes.
class BraceFinder {
public:
    explicit BraceFinder(std::string_view text)
        : text_(text), open_(find_byte(text, '{', 0)), close_(find_byte(text, '}', 0)) {}

    // Calls must not go backwards, because a kept hit is only ever moved forward. In "{a}{b}",
    // next(0) gives 0, next(1) moves open_ to 3 and gives the kept 2, and next(3) moves close_ to
    // 5 and gives 3.
    std::size_t next(std::size_t from) {
        if (open_ < from) {
            open_ = find_byte(text_, '{', from);
        }
        if (close_ < from) {
            close_ = find_byte(text_, '}', from);
        }
        return std::min(open_, close_);
    }

private:
    std::string_view text_;
    std::size_t open_;
    std::size_t close_;
};

// Whether test(c) holds for every code point; a byte that begins no valid sequence is c < 0.
template <typename Test> bool all_code_points(std::string_view text, Test test) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    std::int32_t pos = 0;
    while (pos < size) {
        UChar32 c = 0;
        // U8_NEXT moves pos past the sequence itself, so the loop has no step of its own; it
        // indexes with 32-bit integers, hence the cast of the size.
        U8_NEXT(bytes, pos, size, c);
        if (!test(c)) {
            return false;
        }
    }
    return true;
}

bool is_word_char(UChar32 c) {
    // ASCII is settled without a Unicode lookup. A negative c, an invalid byte, also lands here
    // and fails every range; beyond ASCII only letters and numbers count.
    if (c < 0x80) {
        return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
               (c >= 'a' && c <= 'z');
    }
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// Runs of word characters joined by single dots.
bool is_dotted_name(std::string_view text) {
    // True at the start and after each dot. A leading or doubled dot is refused at once, while an
    // empty text or "HERO." is refused at the end, where a part is still expected.
    bool part_expected = true;
    const bool valid = all_code_points(text, [&](UChar32 c) {
        if (c == '.') {
            const bool empty_part = part_expected;
            part_expected = true;
            return !empty_part;
        }
        part_expected = false;
        return c >= 0 && is_word_char(c);
    });
    return valid && !part_expected;
}

bool has_white_space(std::string_view text) {
    // An invalid byte counts as white space here, so a token that starts with a dot and holds one
    // becomes Other, not Grammar.
    return !all_code_points(text, [](UChar32 c) { return c < 0 || !is_white_space(c); });
}

bool is_blank(std::string_view text) {
    return trimmed(text).empty();
}

TokenKind kind_of(std::string_view inside, bool opens_text) {
    if (inside.starts_with('=')) {
        return opens_text ? TokenKind::IdPrefix : TokenKind::Other;
    }
    // The exact spellings must be tested before the prefixes below: "?" alone also starts with
    // '?', but is an else and not a condition.
    if (inside == "?") {
        return TokenKind::Else;
    }
    // Some files double the backslash; the game reads both spellings alike.
    if (inside == "\\?" || inside == "\\\\?") {
        return TokenKind::EndIf;
    }
    if (inside == "\\@" || inside == "\\\\@") {
        return TokenKind::EndPlural;
    }
    // A condition with nothing to test, such as "{? }", is Other: it opens no block, so it needs
    // no closer and is compared by name instead. The plural below works alike.
    if (inside.starts_with('?')) {
        return is_blank(inside.substr(1)) ? TokenKind::Other : TokenKind::If;
    }
    if (inside.starts_with('@')) {
        return is_blank(inside.substr(1)) ? TokenKind::Other : TokenKind::Plural;
    }
    if (inside.starts_with('.')) {
        return has_white_space(inside.substr(1)) ? TokenKind::Other : TokenKind::Grammar;
    }
    return is_dotted_name(inside) ? TokenKind::Var : TokenKind::Other;
}

std::string_view inside_of(const Token& token) {
    // Needs a token with both braces; for a Stray of one character the length would wrap around.
    return token.text.substr(1, token.text.size() - 2);
}

std::string_view expression_of(const Token& opener) {
    // Drops the brace and its sign in front and the brace behind: the 14 characters of
    // "{?HERO.GENDER}" give the 11 of "HERO.GENDER".
    return opener.text.substr(2, opener.text.size() - 3);
}

// Calls visit(pos, size) for each token of a text in text order: a "{" up to the next "}" with
// no "{" between, or a brace that belongs to no such token (size 1).
template <typename Visit> void for_each_token(std::string_view text, Visit visit) {
    BraceFinder braces(text);
    std::size_t pos = braces.next(0);
    while (pos != NOT_FOUND) {
        const std::size_t next = braces.next(pos + 1);
        // An opening brace met by another one is reported alone, and the scan goes on from the
        // second. "{a{b}" gives a lone brace at 0 and then "{b}" at 2 with size 3.
        if (text[pos] == '}' || next == NOT_FOUND || text[next] == '{') {
            visit(pos, std::size_t{1});
            pos = next;
            continue;
        }
        visit(pos, next + 1 - pos);
        pos = braces.next(next + 1);
    }
}

Tokens scan_tokens(std::string_view text, std::pmr::memory_resource* memory) {
    Tokens tokens(memory);
    for_each_token(text, [&](std::size_t pos, std::size_t size) {
        const std::string_view token = text.substr(pos, size);
        // Size 1 can only mean a lone brace, since the shortest whole token, "{}", has two.
        if (size == 1) {
            tokens.push_back({TokenKind::Stray, pos, token});
            return;
        }
        // Leading white space is not part of the text: the translation is checked trimmed.
        const bool opens_text = tokens.empty() && trimmed(text.substr(0, pos)).empty();
        tokens.push_back({kind_of(token.substr(1, token.size() - 2), opens_text), pos, token});
    });
    return tokens;
}

// Equal texts stay in their order of position.
void sort_by_text(Tokens& tokens) {
    // This sort is not stable, so the position must break ties: without_faults_of_source excuses
    // from the front of each group and counts on the earliest being there.
    std::ranges::sort(tokens, [](const Token& a, const Token& b) {
        return a.text != b.text ? a.text < b.text : a.pos < b.pos;
    });
}

void sort_by_position(Tokens& tokens) {
    std::ranges::sort(tokens, {}, &Token::pos);
}

// Openers, else and closers that do not fit the blocks open at that point, in text order.
Tokens structure_faults(const Tokens& tokens) {
    struct Block {
        // Points into the tokens being checked, which stay unchanged while the blocks are in use.
        const Token* opener;
        bool has_else;
    };
    // The allocator is handed on so that the list draws from the buffer of the check; a pmr list
    // made without it would use the default resource.
    List<Block> open(tokens.get_allocator());
    Tokens faults(tokens.get_allocator());
    const auto top_is = [&](TokenKind kind) {
        return !open.empty() && open.back().opener->kind == kind;
    };
    for (const Token& token : tokens) {
        switch (token.kind) {
        case TokenKind::If:
        case TokenKind::Plural:
            open.push_back({&token, false});
            break;
        case TokenKind::Else:
            // An else is a fault outside any block, directly inside a plural, or as the second one
            // of its condition.
            if (top_is(TokenKind::If) && !open.back().has_else) {
                open.back().has_else = true;
            } else {
                faults.push_back(token);
            }
            break;
        case TokenKind::EndIf:
        case TokenKind::EndPlural:
            // A closer that does not fit leaves the open blocks alone. In "{?A}{@B}{\?}{\@}" the
            // "{\?}" meets the plural and is a fault, "{\@}" closes the plural, and "{?A}" stays
            // open and becomes the second fault.
            if (top_is(token.kind == TokenKind::EndIf ? TokenKind::If : TokenKind::Plural)) {
                open.pop_back();
            } else {
                faults.push_back(token);
            }
            break;
        default:
            break;
        }
    }
    for (const Block& block : open) {
        faults.push_back(*block.opener);
    }
    // Blocks never closed were appended after the other faults, though their openers may stand
    // earlier in the text.
    sort_by_position(faults);
    return faults;
}

Tokens strays(const Tokens& tokens) {
    Tokens found(tokens.get_allocator());
    std::ranges::copy_if(tokens, std::back_inserter(found),
                         [](const Token& token) { return token.kind == TokenKind::Stray; });
    return found;
}

// Takes out of the target's faults, earliest first, as many of each token as the source has.
Tokens without_faults_of_source(Tokens target, Tokens source) {
    // The target's faults come in already ordered by position, so with nothing to excuse they can
    // go back as they are.
    if (source.empty()) {
        return target;
    }
    sort_by_text(target);
    sort_by_text(source);
    Tokens kept(target.get_allocator());
    auto from_source = source.begin();
    for (auto it = target.begin(); it != target.end();) {
        const std::string_view text = it->text;
        const auto group_end =
            std::find_if(it, target.end(), [&](const Token& t) { return t.text != text; });
        // Both lists are sorted by text, so the source is walked once and never back; faults that
        // only the source has are passed over here.
        while (from_source != source.end() && from_source->text < text) {
            ++from_source;
        }
        auto excused = it;
        // Pairs off one target fault with one source fault. If the source has a faulty "{?}" once
        // and the target has it at 5, 20 and 40, the one at 5 is excused and the other two are
        // kept.
        while (excused != group_end && from_source != source.end() && from_source->text == text) {
            ++excused;
            ++from_source;
        }
        kept.insert(kept.end(), excused, group_end);
        it = group_end;
    }
    sort_by_position(kept);
    return kept;
}

void add_all(Findings& findings, Kind kind, const Tokens& tokens) {
    for (const Token& token : tokens) {
        findings.push_back({kind, token.pos, token.text});
    }
}

void add_structure_findings(Findings& findings, const Tokens& source, const Tokens& target) {
    add_all(findings, Kind::Unbalanced,
            without_faults_of_source(structure_faults(target), structure_faults(source)));
    add_all(findings, Kind::Stray, without_faults_of_source(strays(target), strays(source)));
}

// How often a variable or other token occurs, and where first.
struct Tally {
    std::string_view text;
    TokenKind kind;
    std::size_t first_pos;
    std::size_t count;
};

using Tallies = List<Tally>; // sorted by text

Tallies tally_names(const Tokens& tokens) {
    Tallies tallies(tokens.get_allocator());
    for (const Token& token : tokens) {
        // Blocks, id prefixes, grammar tags and strays are left out, so a translation may add or
        // drop grammar tags and id prefixes without a finding.
        if (token.kind == TokenKind::Var || token.kind == TokenKind::Other) {
            tallies.push_back({token.text, token.kind, token.pos, 1});
        }
    }
    std::ranges::sort(tallies, [](const Tally& a, const Tally& b) {
        return a.text != b.text ? a.text < b.text : a.first_pos < b.first_pos;
    });
    // Equal texts are now neighbours and are folded in place. kept never passes the entry being
    // read, so nothing unread is overwritten, and the first of each run brings the earliest
    // position.
    std::size_t kept = 0;
    for (const Tally& tally : tallies) {
        if (kept > 0 && tallies[kept - 1].text == tally.text) {
            ++tallies[kept - 1].count;
        } else {
            tallies[kept++] = tally;
        }
    }
    tallies.resize(kept);
    return tallies;
}

const Tally* find_tally(const Tallies& tallies, std::string_view text) {
    // The binary search holds only for tallies sorted by text, as tally_names leaves them.
    const auto found = std::ranges::lower_bound(tallies, text, {}, &Tally::text);
    return found != tallies.end() && found->text == text ? &*found : nullptr;
}

// Line breaks and icons are the engine's own: a translation may place them as it needs.
bool is_engine_wide(const Tally& name) {
    // This frees a name from the Extra and Count findings only: when the source has "{newline}"
    // and the target has none at all, it is still Missing.
    return name.kind == TokenKind::Var &&
           (name.text == "{newline}" || name.text == "{NEW_LINE}" || name.text.ends_with("_ICON}"));
}

void add_name_findings(Findings& findings, const Tokens& source, const Tokens& target) {
    const Tallies in_source = tally_names(source);
    const Tallies in_target = tally_names(target);
    for (const Tally& name : in_source) {
        if (find_tally(in_target, name.text) == nullptr) {
            findings.push_back({Kind::Missing, name.first_pos, name.text});
        }
    }
    for (const Tally& name : in_target) {
        const Tally* original = find_tally(in_source, name.text);
        if (original == nullptr && name.kind == TokenKind::Other) {
            findings.push_back({Kind::Malformed, name.first_pos, name.text});
        } else if (is_engine_wide(name)) {
            continue;
        } else if (original == nullptr) {
            // More occurrences than in the source are accepted. With three in the source and two
            // in the target there is one Count finding, at the first in the target; none at all
            // was Missing above.
            findings.push_back({Kind::Extra, name.first_pos, name.text});
        } else if (name.count < original->count) {
            findings.push_back({Kind::Count, name.first_pos, name.text});
        }
    }
}

bool is_opener(const Token& token) {
    return token.kind == TokenKind::If || token.kind == TokenKind::Plural;
}

// The first name part of a variable or a tested expression; empty when it has none.
std::string_view root_of(std::string_view name) {
    // Without a dot, find gives npos and the whole name is the root: "HERO.NAME" gives "HERO",
    // while "A>1" gives nothing because '>' is no word character.
    const std::string_view root = name.substr(0, name.find('.'));
    return is_dotted_name(root) ? root : std::string_view{};
}

// What the source's conditions and plurals test, and the roots its names start from.
struct SourceTests {
    List<std::string_view> openers; // sorted
    List<std::string_view> roots;   // sorted

    explicit SourceTests(const Tokens& source)
        : openers(source.get_allocator()), roots(source.get_allocator()) {
        for (const Token& token : source) {
            if (is_opener(token)) {
                openers.push_back(token.text);
                roots.push_back(root_of(expression_of(token)));
            } else if (token.kind == TokenKind::Var) {
                roots.push_back(root_of(inside_of(token)));
            }
        }
        // Both lists must be sorted for the binary searches in allow. Duplicates and empty roots
        // may stay: the root looked up there is never empty.
        std::ranges::sort(openers);
        std::ranges::sort(roots);
    }

    // A field of something the source names, such as HERO.GENDER beside {HERO.NAME}, may be
    // tested although the source does not test it.
    bool allow(const Token& opener) const {
        // The whole token is compared, sign included, so "{?X}" in the source does not by itself
        // allow "{@X}".
        if (std::ranges::binary_search(openers, opener.text)) {
            return true;
        }
        const std::string_view expression = expression_of(opener);
        const std::size_t dot = expression.find('.');
        // A dot is required: beside "{HERO.NAME}" the target may test "{?HERO.GENDER}", but a bare
        // "{?HERO}" is a finding unless the source has it.
        return dot != NOT_FOUND && is_dotted_name(expression) &&
               std::ranges::binary_search(roots, expression.substr(0, dot));
    }
};

void add_condition_findings(Findings& findings, const Tokens& source, const Tokens& target) {
    Tokens openers(target.get_allocator());
    std::ranges::copy_if(target, std::back_inserter(openers), is_opener);
    if (openers.empty()) {
        return;
    }
    sort_by_text(openers);
    // std::unique drops only neighbours and keeps the first, so after the sort each distinct
    // opener is reported at most once, at its earliest position.
    openers.erase(std::unique(openers.begin(), openers.end(),
                              [](const Token& a, const Token& b) { return a.text == b.text; }),
                  openers.end());
    const SourceTests tests(source);
    for (const Token& opener : openers) {
        if (!tests.allow(opener)) {
            findings.push_back({Kind::Condition, opener.pos, opener.text});
        }
    }
}

MarkupProblems in_report_order(Findings& findings) {
    std::ranges::sort(findings, [](const Finding& a, const Finding& b) {
        // Kinds compare in the order the enum declares them, so moving an enumerator changes the
        // order of the report.
        return a.kind != b.kind ? a.kind < b.kind : a.pos < b.pos;
    });
    MarkupProblems problems;
    problems.reserve(findings.size());
    for (const Finding& finding : findings) {
        problems.push_back({finding.kind, std::string(finding.token)});
    }
    return problems;
}

} // namespace

std::string_view markup_problem_name(MarkupProblem::Kind kind) {
    // Indexed by the enum's value: a new or moved Kind needs its name at the same place here.
    static constexpr std::array<std::string_view, 7> NAMES = {
        "missing", "extra", "count", "malformed", "condition", "unbalanced", "stray"};
    return NAMES[static_cast<std::size_t>(kind)];
}

MarkupProblems markup_problems(std::string_view source, std::string_view target) {
    if (!has_brace(source) && !has_brace(target)) {
        return {};
    }
    // Room for the lists of a typical row; longer texts go on to the heap.
    std::array<std::byte, 4096> buffer;
    // Declared before the lists, so it is destroyed after them. Room a list gives up is not used
    // again until the call ends.
    std::pmr::monotonic_buffer_resource memory(buffer.data(), buffer.size());
    const Tokens source_tokens = scan_tokens(source, &memory);
    const Tokens target_tokens = scan_tokens(target, &memory);
    Findings findings(&memory);
    add_name_findings(findings, source_tokens, target_tokens);
    add_condition_findings(findings, source_tokens, target_tokens);
    add_structure_findings(findings, source_tokens, target_tokens);
    return in_report_order(findings);
}

std::optional<std::size_t>
find_markup_problem_row(const Rows& rows, std::optional<std::size_t> after, bool backwards) {
    // A blank translation gives no problems, so the search passes over rows not yet translated.
    return find_row(rows.size(), after, backwards,
                    [&rows](std::size_t row) { return !row_markup_problems(rows[row]).empty(); });
}

std::vector<MarkupSpan> markup_token_spans(std::string_view text) {
    std::vector<MarkupSpan> spans;
    markup_token_spans(text, spans);
    return spans;
}

void markup_token_spans(std::string_view text, std::vector<MarkupSpan>& spans) {
    // Clearing keeps the capacity, so a caller that passes the same vector again seldom allocates.
    spans.clear();
    if (has_brace(text)) {
        for_each_token(text, [&](std::size_t pos, std::size_t size) {
            spans.push_back({pos, size});
        });
    }
}

bool markup_tokens(std::string_view text, std::vector<MarkupToken>& tokens) {
    tokens.clear();
    if (!has_brace(text)) {
        return true;
    }
    std::array<std::byte, 4096> buffer;
    std::pmr::monotonic_buffer_resource memory(buffer.data(), buffer.size());
    const Tokens scanned = scan_tokens(text, &memory);
    for (const Token& token : scanned) {
        tokens.push_back({token.kind, token.pos, token.text.size()});
    }
    // Only misplaced openers, elses and closers make this false; a stray brace is listed among the
    // tokens but does not.
    return structure_faults(scanned).empty();
}

MarkupProblems row_markup_problems(const TranslationRow& row) {
    const std::string_view target = trimmed(row.Target);
    if (target.empty()) {
        return {};
    }
    // The source goes in untrimmed, which does no harm: the scan accepts white space before an id
    // prefix, and source positions only order the findings.
    return markup_problems(row.Source, target);
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/variants.h"

#include "data/markup.h"
#include "data/text.h"
#include "data/words.h"

#include <algorithm>

namespace quorvane {

namespace {

using TokenKind = MarkupToken::Kind;

// Cuts the two characters that open the token and the brace that closes it: {?IS_FEMALE} has size
// 12, so 9 characters from pos + 2 remain. The result is a view into text and lives no longer than
// it.
std::string_view expression_of(std::string_view text, const MarkupToken& opener) {
    return text.substr(opener.pos + 2, opener.size - 3);
}

// A plain search that spares reading the tokens. A hit proves nothing yet: whether there is a test
// is for the tokens to say.
bool may_have_tests(std::string_view text) {
    return text.find("{?") != std::string_view::npos;
}

// The pieces without the white space at either end of the whole.
void trim_pieces(std::string_view text, VariantPieces& pieces) {
    // The number of bytes of white space that a piece starts with. The pointer difference works
    // because trimmed gives a part of run; an all-blank piece is counted whole instead.
    const auto blank_prefix = [&](const VariantPiece& piece) {
        const std::string_view run = text.substr(piece.pos, piece.size);
        const std::string_view kept = trimmed(run);
        return kept.empty() ? run.size() : static_cast<std::size_t>(kept.data() - run.data());
    };
    std::size_t first = 0;
    // A piece that turns out blank is dropped and the next one trimmed too, since a left-out tag
    // can split one stretch of white space: of the pieces "  " and " Ahoj" only "Ahoj" stays. The
    // first variable or token ends the loop, as white space behind it is inside the sentence.
    while (first < pieces.size() && pieces[first].kind == VariantPiece::Kind::Text) {
        const std::size_t blank = blank_prefix(pieces[first]);
        pieces[first].pos += blank;
        pieces[first].size -= blank;
        if (pieces[first].size > 0) {
            break;
        }
        ++first;
    }
    pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(first));
    // The same from the other end, but only size shrinks: pos must go on naming the piece's place
    // in the text.
    while (!pieces.empty() && pieces.back().kind == VariantPiece::Kind::Text) {
        VariantPiece& last = pieces.back();
        const std::string_view run = text.substr(last.pos, last.size);
        const std::string_view kept = trimmed(run);
        last.size =
            kept.empty() ? 0 : static_cast<std::size_t>(kept.data() + kept.size() - run.data());
        if (last.size > 0) {
            break;
        }
        pieces.pop_back();
    }
}

bool has_letter(std::string_view text) {
    bool found = false;
    for_each_code_point(text, [&](std::size_t, std::size_t, UChar32 c) {
        found = found || char_class(c) == CharClass::Letter;
    });
    return found;
}

// A row's variants as the checks read them (data/warnings' reading), and whether the whole
// translation is its original unchanged.
struct CheckedVariants {
    VariantTests tests;
    // Entry i of source and of target is the same variant, so both have
    // variant_count(tests.size()) entries.
    std::vector<std::string> source;
    std::vector<std::string> target;
    bool unchanged = false;
};

std::optional<CheckedVariants> checked_variants(std::string_view source, std::string_view target) {
    VariantReader source_reader(source);
    VariantReader target_reader(target);
    CheckedVariants read{.tests = {}, .source = {}, .target = {}, .unchanged = false};
    // The original goes first: this order numbers the tests, and with them the variants, just as
    // variant_tests does.
    source_reader.add_tests_to(read.tests);
    target_reader.add_tests_to(read.tests);
    // Has to come before any variant is built: pieces needs balanced markup, and the limit keeps
    // the work to 2^6 = 64 variants a side.
    if (read.tests.empty() || read.tests.size() > MAX_VARIANT_TESTS || !source_reader.balanced() ||
        !target_reader.balanced()) {
        return std::nullopt;
    }
    // The whole translation left unchanged is the Unchanged warning's, not a variant's.
    read.unchanged =
        reads_unchanged(source_reader.checked_whole_text(), target_reader.checked_whole_text());
    // Only now is the list complete. Given earlier, the original's reader would count too few
    // tests, and its variant numbers would not match the translation's.
    source_reader.use_tests(read.tests);
    target_reader.use_tests(read.tests);
    const std::size_t count = variant_count(read.tests.size());
    read.source.reserve(count);
    read.target.reserve(count);
    for (std::size_t variant = 0; variant < count; ++variant) {
        read.source.push_back(source_reader.checked_text(variant));
        read.target.push_back(target_reader.checked_text(variant));
    }
    return read;
}

} // namespace

VariantTests variant_tests(std::string_view source, std::string_view target) {
    VariantTests tests;
    if (may_have_tests(source)) {
        VariantReader(source).add_tests_to(tests);
    }
    if (may_have_tests(target)) {
        VariantReader(target).add_tests_to(tests);
    }
    return tests;
}

std::string too_many_tests_text(std::size_t tests) {
    return "Příliš mnoho podmínek (" + std::to_string(tests) + ").";
}

std::string test_label(std::string_view expression, bool value) {
    if (expression.ends_with(".GENDER") || expression == "IS_FEMALE") {
        return value ? "žena" : "muž";
    }
    return std::string(expression) + (value ? ": ano" : ": ne");
}

// With the tests IS_FEMALE and DOCKED, variant 1 is "žena, DOCKED: ne": the first test looks at
// bit 1, which is clear and so true, the second at bit 0, which is set and so false.
std::string variant_label(const VariantTests& tests, std::size_t variant) {
    std::string label;
    for (std::size_t test = 0; test < tests.size(); ++test) {
        if (test > 0) {
            label += ", ";
        }
        label += test_label(tests[test], test_value(variant, tests.size(), test));
    }
    return label;
}

// Keeps a view, not a copy: the text must outlive the reader.
VariantReader::VariantReader(std::string_view text) : text_(text) {
    std::vector<MarkupToken> tokens;
    balanced_ = markup_tokens(text, tokens);
    steps_.reserve(tokens.size());
    for (const MarkupToken& token : tokens) {
        // The 0 only holds the place until use_tests. Before that test_count_ is 0 as well, so
        // pieces takes every test as false.
        steps_.push_back({token, 0});
    }
}

VariantReader::VariantReader(std::string_view text, const VariantTests& tests)
    : VariantReader(text) {
    use_tests(tests);
}

void VariantReader::add_tests_to(VariantTests& tests) const {
    for (const Step& step : steps_) {
        if (step.token.kind != TokenKind::If) {
            continue;
        }
        const std::string_view expression = expression_of(text_, step.token);
        // Tests are the same when their expressions match byte for byte; a repeated condition adds
        // nothing, so all its blocks switch together.
        if (std::ranges::find(tests, expression) == tests.end()) {
            tests.emplace_back(expression);
        }
    }
}

void VariantReader::use_tests(const VariantTests& tests) {
    test_count_ = tests.size();
    for (Step& step : steps_) {
        if (step.token.kind == TokenKind::If) {
            // An expression that the list lacks gets the index tests.size(), which pieces and
            // takes recognize by comparing it with test_count_.
            step.test = static_cast<std::size_t>(
                std::ranges::find(tests, expression_of(text_, step.token)) - tests.begin());
        }
    }
}

void VariantReader::pieces(std::size_t variant, VariantPieces& out) const {
    out.clear();
    // The stack and pieces_ are members reused between calls even though the methods are const, so
    // one reader must not serve two threads at once.
    std::vector<Open>& open = open_;
    open.clear();
    bool taken = true;
    std::size_t from = 0;
    // Example: {?A}Ona{?}On{\?} jde with the single test A. Variant 1 makes A false, so "Ona" is
    // passed over, the else turns taken on for "On", the closer restores the state outside the
    // block, and " jde" follows: "On jde".
    for (const Step& step : steps_) {
        const MarkupToken& token = step.token;
        // The text in front of a token belongs to the state before it, so it is added before the
        // switch changes taken.
        if (taken && token.pos > from) {
            out.push_back({VariantPiece::Kind::Text, from, token.pos - from});
        }
        from = token.pos + token.size;
        switch (token.kind) {
        case TokenKind::If: {
            const bool value =
                step.test < test_count_ && test_value(variant, test_count_, step.test);
            // Remembers whether the surroundings were taken, so that the else and the closer can
            // return to it. A block inside a branch left out thus stays out whatever its own test
            // says.
            open.push_back({taken, value});
            taken = taken && value;
            break;
        }
        case TokenKind::Else:
            // back() needs an open block here and at the closer, which is why the markup must be
            // balanced.
            taken = open.back().outer_taken && !open.back().value;
            break;
        case TokenKind::EndIf:
            taken = open.back().outer_taken;
            open.pop_back();
            break;
        case TokenKind::IdPrefix:
        // No piece is made; from already stands behind the tag, so it simply drops out of the
        // sentence.
        case TokenKind::Grammar:
            break;
        case TokenKind::Var:
            if (taken) {
                out.push_back({VariantPiece::Kind::Variable, token.pos, token.size});
            }
            break;
        default:
            if (taken) {
                out.push_back({VariantPiece::Kind::Token, token.pos, token.size});
            }
            break;
        }
    }
    // No look at taken: in balanced markup every block is closed by now, so the rest is outside
    // all of them.
    if (from < text_.size()) {
        out.push_back({VariantPiece::Kind::Text, from, text_.size() - from});
    }
    trim_pieces(text_, out);
}

std::string VariantReader::text(std::size_t variant) const {
    // Without tokens the whole text is one piece, and trimming it gives the same result as the
    // walk.
    if (steps_.empty()) {
        return trim(text_);
    }
    VariantPieces found;
    pieces(variant, found);
    std::string made;
    for (const VariantPiece& piece : found) {
        made.append(text_.substr(piece.pos, piece.size));
    }
    return made;
}

std::string VariantReader::checked_text(std::size_t variant) const {
    pieces(variant, pieces_);
    std::string made;
    std::vector<MarkupSpan> tokens;
    for (const VariantPiece& piece : pieces_) {
        if (piece.kind != VariantPiece::Kind::Text) {
            // The span is a place in the made sentence, not in text_, so it is taken before the
            // append: {SHIP_NAME} after the 5 bytes of "Ahoj " gives position 5, size 11.
            tokens.push_back({made.size(), piece.size});
        }
        made.append(text_.substr(piece.pos, piece.size));
    }
    std::string room;
    return std::string(checked_reading(made, tokens, room));
}

std::string VariantReader::checked_whole_text() const {
    std::vector<MarkupSpan> tokens;
    tokens.reserve(steps_.size());
    for (const Step& step : steps_) {
        // Here the spans are places in text_ itself. Openers, elses and closers are among them, so
        // the words of both branches stay in the reading.
        tokens.push_back({step.token.pos, step.token.size});
    }
    std::string room;
    return std::string(checked_reading(text_, tokens, room));
}

std::optional<VariantReader::Branch> VariantReader::branch_at(std::size_t pos) const {
    struct Open {
        std::size_t test;
        bool value;
        std::size_t begin;
    };
    // In {?A}Ona{?}On{\?} position 5 is found at the else, as the branch from 4 to 7 with A true.
    // Position 11 fails there, the else moves begin to 10, and the closer gives 10 to 12 with A
    // false. Position 8, inside the else tag, is in no branch.
    std::vector<Open> open;
    for (const Step& step : steps_) {
        const MarkupToken& token = step.token;
        const bool ends_branch = token.kind == TokenKind::Else || token.kind == TokenKind::EndIf;
        // A branch closes before any branch around it, so the first that holds pos is the
        // innermost.
        if (ends_branch && !open.empty() && open.back().begin <= pos && pos <= token.pos) {
            Branch branch{.begin = open.back().begin, .end = token.pos, .values = {}};
            for (const Open& around : open) {
                branch.values.emplace_back(around.test, around.value);
            }
            return branch;
        }
        switch (token.kind) {
        case TokenKind::If:
            open.push_back({step.test, true, token.pos + token.size});
            break;
        case TokenKind::Else:
            // Unlike pieces, this also works on unbalanced markup, so an else or a closer without
            // an opener is passed over.
            if (!open.empty()) {
                open.back().value = false;
                open.back().begin = token.pos + token.size;
            }
            break;
        case TokenKind::EndIf:
            if (!open.empty()) {
                open.pop_back();
            }
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

bool VariantReader::takes(std::size_t variant, const Branch& branch) const {
    return std::ranges::all_of(branch.values, [&](const std::pair<std::size_t, bool>& value) {
        // The index is checked first: for a test outside the list the shift in test_value would
        // wrap around to a huge number.
        return value.first < test_count_ &&
               test_value(variant, test_count_, value.first) == value.second;
    });
}

RowVariants row_variants(std::string_view source, std::string_view target) {
    RowVariants variants{
        .tests = variant_tests(source, target), .labels = {}, .source = {}, .target = {}};
    // The tests are already filled in, so the caller can still tell how many there are; the labels
    // and both texts stay absent.
    if (variants.too_many()) {
        return variants;
    }
    const std::size_t count = variant_count(variants.tests.size());
    for (std::size_t variant = 0; variant < count; ++variant) {
        variants.labels.push_back(variant_label(variants.tests, variant));
    }
    // Each side is read by itself, so unbalanced markup in one still leaves the other its texts.
    const auto texts = [&](std::string_view text) -> std::optional<std::vector<std::string>> {
        const VariantReader reader(text, variants.tests);
        if (!reader.balanced()) {
            return std::nullopt;
        }
        std::vector<std::string> made;
        for (std::size_t variant = 0; variant < count; ++variant) {
            made.push_back(reader.text(variant));
        }
        return made;
    };
    variants.source = texts(source);
    variants.target = texts(target);
    return variants;
}

bool find_variant_warnings(std::string_view source, std::string_view target, RowWarnings* found) {
    if (!may_have_tests(source) && !may_have_tests(target)) {
        return false;
    }
    const std::optional<CheckedVariants> read = checked_variants(source, target);
    if (!read) {
        return false;
    }
    const std::size_t count = read->source.size();
    const auto label = [&](std::size_t variant) { return variant_label(read->tests, variant); };
    bool any = false;
    // Whether the search is over.
    const auto add = [&](RowWarning::Kind kind, std::vector<std::string> labels) {
        any = true;
        if (found != nullptr) {
            found->push_back({.kind = kind, .labels = std::move(labels)});
        }
        return found == nullptr;
    };
    for (std::size_t variant = 0; variant < count; ++variant) {
        // An original variant without letters, such as a lone variable or number, may have an
        // empty translation.
        if (read->target[variant].empty() && has_letter(read->source[variant])) {
            if (add(RowWarning::Kind::VariantEmpty, {label(variant)})) {
                return true;
            }
            // Reached only when the warnings are being collected; the first empty variant stands
            // for all of them.
            break;
        }
    }
    if (!read->unchanged) {
        for (std::size_t variant = 0; variant < count; ++variant) {
            if (reads_unchanged(read->source[variant], read->target[variant])) {
                if (add(RowWarning::Kind::VariantUnchanged, {label(variant)})) {
                    return true;
                }
                break;
            }
        }
    }
    // Compares each pair once, at most 64 * 63 / 2 = 2016 of them. Two originals that differ, such
    // as "his ship" and "her ship", with one and the same translation mean that the distinction
    // was lost.
    for (std::size_t first = 0; first < count; ++first) {
        for (std::size_t second = first + 1; second < count; ++second) {
            if (read->source[first] != read->source[second] &&
                read->target[first] == read->target[second]) {
                add(RowWarning::Kind::VariantsSame, {label(first), label(second)});
                // The last check, so the first pair ends the search whether or not the warnings
                // are collected.
                return true;
            }
        }
    }
    return any;
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/markup.h"
#include "data/warnings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// The sentences the game builds from one text: each {?EXPR}…{?}…{\?} block of the markup check
// (data/markup) is a test, and a variant gives every test of the row a value.
//
// A row's tests are the conditions of its original in order of first appearance, then those
// only its translation has. Variant i of n tests gives test k the value true when bit n-1-k of i
// is clear: binary counting with the first test most significant and true before false, so
// variant 0 is all true. A text without tests has one variant; so has a row without any, with an
// empty label.

// More tests than this are not expanded: 2^6 sentences is as many as anyone reads.
inline constexpr std::size_t MAX_VARIANT_TESTS = 6;

using VariantTests = std::vector<std::string>; // the expressions, as written between {? and }

// The row's tests, in the order above.
VariantTests variant_tests(std::string_view source, std::string_view target);

// "Příliš mnoho podmínek (N)."
std::string too_many_tests_text(std::size_t tests);

// How many variants n tests give: 2^n.
constexpr std::size_t variant_count(std::size_t tests) {
    return std::size_t{1} << tests;
}

// The value variant gives test k of test_count tests.
constexpr bool test_value(std::size_t variant, std::size_t test_count, std::size_t test) {
    return ((variant >> (test_count - 1 - test)) & 1U) == 0;
}

// A test's value as the window names it: "žena"/"muž" for a GENDER field or IS_FEMALE (the game
// sets them for a woman), "EXPR: ano"/"EXPR: ne" for any other.
std::string test_label(std::string_view expression, bool value);

// Every test's value, joined with ", "; empty without tests.
std::string variant_label(const VariantTests& tests, std::size_t variant);

// A run of a variant, as it stands in the text it was built from.
struct VariantPiece {
    enum class Kind : std::uint8_t {
        Text,     // plain text
        Variable, // a variable such as {SHIP_NAME}: a slot the game fills
        Token,    // any other token kept as written, such as {@…} and {\@}
    };

    Kind kind;
    std::size_t pos;
    std::size_t size;

    bool operator==(const VariantPiece&) const = default;
};

using VariantPieces = std::vector<VariantPiece>;

// One text read for its variants against the row's tests: its tokens read once, so that every
// variant costs one walk over them.
class VariantReader {
public:
    explicit VariantReader(std::string_view text);
    // The same, with the row's tests in use.
    VariantReader(std::string_view text, const VariantTests& tests);

    // Adds the text's tests that tests lacks, in order of first appearance.
    void add_tests_to(VariantTests& tests) const;
    // The row's tests, which hold every test of the text, are those the variants count.
    void use_tests(const VariantTests& tests);

    // Unbalanced markup gives no variants: the markup check reports it already.
    bool balanced() const { return balanced_; }

    // The variant's pieces: each block replaced by its branch for the test's value (nothing
    // for a false test without an else), the id prefix and grammar tags left out, every other
    // token kept; trimmed. Needs balanced().
    void pieces(std::size_t variant, VariantPieces& out) const;
    // The pieces' text.
    std::string text(std::size_t variant) const;
    // The variant as the checks read it (data/warnings' checked_reading).
    std::string checked_text(std::size_t variant) const;
    // The text itself so, every token taken out.
    std::string checked_whole_text() const;

    // A branch of a block: the text between its opener (or else) and its else (or closer),
    // where a cursor may stand, and the values that take it: its own test's and those of the
    // blocks around it.
    struct Branch {
        std::size_t begin;
        std::size_t end;
        std::vector<std::pair<std::size_t, bool>> values; // test, value; the branch's own last
    };
    // The innermost branch that holds pos (begin <= pos <= end); none outside every block.
    std::optional<Branch> branch_at(std::size_t pos) const;
    // Whether the variant takes every value of the branch.
    bool takes(std::size_t variant, const Branch& branch) const;

    std::string_view source() const { return text_; }

private:
    struct Step {
        MarkupToken token;
        std::size_t test; // an opener's test
    };

    struct Open {
        bool outer_taken;
        bool value;
    };

    std::string_view text_;
    std::size_t test_count_ = 0;
    std::vector<Step> steps_;
    bool balanced_ = true;
    // Room that serves again for each variant.
    mutable std::vector<Open> open_;
    mutable VariantPieces pieces_;
};

// The text of every variant of a row, for the headless program and the tests.
struct RowVariants {
    VariantTests tests;
    std::vector<std::string> labels;                // none when there are too many tests
    std::optional<std::vector<std::string>> source; // none for unbalanced markup
    std::optional<std::vector<std::string>> target;

    bool too_many() const { return tests.size() > MAX_VARIANT_TESTS; }
};
RowVariants row_variants(std::string_view source, std::string_view target);

// The checks of each variant (VariantEmpty, VariantUnchanged, VariantsSame), on the variants of
// original and translation that share their values, each at most once, the first case in
// variant order; a row without tests, with too many or with unbalanced markup has none. Into
// found when given, else over at the first. Whether there is one. Cheap for a text without
// blocks: it looks for "{?" and no further.
bool find_variant_warnings(std::string_view source, std::string_view target, RowWarnings* found);

} // namespace quorvane

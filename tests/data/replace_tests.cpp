// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/atomic_file.h"
#include "data/base_table.h"
#include "data/markup.h"
#include "data/replace.h"
#include "data/row_change.h"
#include "tests/support/markup_problems.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// One row of the table for replace_in_text: the text and query go in, the number of replacements
// and the whole new text must come out. The name becomes the end of the test's name, so it has to
// be unique in its table and made of letters, digits and underscores, as googletest demands.
struct TextCase {
    const char* name;
    std::string text;
    ReplaceQuery query;
    // Counts only the occurrences that change something: "Loď, loď a LOĎ" with "loď" put for "loď"
    // gives 2, as the middle one already reads so.
    std::size_t occurrences;
    std::string result;
    // googletest finds this through argument-dependent lookup and shows the case's name; without
    // it a failure would print the struct as raw bytes.
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

// The last two members of ReplaceQuery are match_case and whole words, in that order. Both are
// bool, so swapping them still compiles and quietly tests another kind of search.
ReplaceQuery ignoring_case(std::string find, std::string replacement) {
    return {std::move(find), std::move(replacement), false, false};
}

ReplaceQuery with_case(std::string find, std::string replacement) {
    return {std::move(find), std::move(replacement), true, false};
}

// Ignores letter case unless the caller passes true, so most whole-word cases test both rules
// together.
ReplaceQuery whole_words(std::string find, std::string replacement, bool match_case = false) {
    return {std::move(find), std::move(replacement), match_case, true};
}

class ReplaceInText : public ::testing::TestWithParam<TextCase> {};

// Count and text are checked apart, since either can be wrong alone: "aaaaa" with "aa" to "b" must
// match at 0 and 2 and keep the last letter, which gives 2 and "bba".
TEST_P(ReplaceInText, ReplacesEveryOccurrenceOutsideMarkup) {
    const TextCase& c = GetParam();
    const TextReplace got = replace_in_text(c.text, c.query);
    EXPECT_EQ(got.occurrences, c.occurrences);
    EXPECT_EQ(got.text, c.result);
}

// Less obvious rows: in "aaa aa" the whole word "aa" is refused at 0 and again at 1, and only the
// match at 4 counts. "Ⱥ" takes two bytes in UTF-8 and its lowercase three, so an offset found in
// lowercased text does not fit the original. "İ" lowercases to "i" and a combining dot, and a find
// of "i" must not take half of it. A capital sigma ending a word lowercases to "ς", so "οδος"
// finds "ΟΔΟΣ" but not "οδοσ".
INSTANTIATE_TEST_SUITE_P(
    Case, ReplaceInText,
    ::testing::Values(
        TextCase{"IgnoresCaseOfCzechLetters", "Loďka pluje, LOĎKA stojí",
                 ignoring_case("loďka", "člun"), 2, "člun pluje, člun stojí"},
        TextCase{"UpperFindsLower", "malá loď", ignoring_case("LOĎ", "bárka"), 1, "malá bárka"},
        TextCase{"MatchCaseTakesOnlyTheSameLetters", "Loď a loď", with_case("loď", "člun"), 1,
                 "Loď a člun"},
        TextCase{"KeepsWhatSurroundsALowercasedMatch", "ŽLUŤOUČKÝ kůň úpěl",
                 ignoring_case("žluťoučký KŮŇ", "Žlutý kůň"), 1, "Žlutý kůň úpěl"},
        TextCase{"WholeWordsOnly", "loď loďka přístavloď loď_x 1loď loď2 (loď).",
                 whole_words("loď", "člun"), 2, "člun loďka přístavloď loď_x 1loď loď2 (člun)."},
        TextCase{"WholeWordsWithCase", "Loď loď", whole_words("Loď", "Člun", true), 1, "Člun loď"},
        TextCase{"FromTheLeftWithoutOverlap", "aaaaa", with_case("aa", "b"), 2, "bba"},
        TextCase{"SkippedOneGoesOnAtTheNextCharacter", "aaa aa", whole_words("aa", "b"), 1,
                 "aaa b"},
        TextCase{"ReplacementHoldingTheFindText", "loď loď", ignoring_case("loď", "loďka"), 2,
                 "loďka loďka"},
        TextCase{"NeverInsideAVariable", "{LOĎ} loď {LOĎ.JMÉNO}", ignoring_case("loď", "člun"), 1,
                 "{LOĎ} člun {LOĎ.JMÉNO}"},
        TextCase{"NeverInsideConditions", "{?LOĎ}loď{?}lodě{\\?}", ignoring_case("loď", "člun"), 1,
                 "{?LOĎ}člun{?}lodě{\\?}"},
        TextCase{"NeverAcrossATokenEdge", "ab{X}cd", with_case("b{X", "-"), 0, "ab{X}cd"},
        TextCase{"NeverAStrayBrace", "a } b {", with_case("}", ")"), 0, "a } b {"},
        TextCase{"BetweenTokens", "{A}x{B}", with_case("x", "yy"), 1, "{A}yy{B}"},
        TextCase{"FinalSigma", "ΟΔΟΣ a οδοσ", ignoring_case("οδος", "cesta"), 1, "cesta a οδοσ"},
        TextCase{"WholeCapitalDottedI", "İzmir", ignoring_case("İ", "I"), 1, "Izmir"},
        TextCase{"NotHalfACapitalDottedI", "İstanbul", ignoring_case("i", "x"), 0, "İstanbul"},
        TextCase{"LowercaseLongerInBytes", "Ⱥb Ⱥb", ignoring_case("b", "c"), 2, "Ⱥc Ⱥc"},
        TextCase{"EmptyFindFindsNothing", "loď", ignoring_case("", "x"), 0, "loď"},
        TextCase{"ReplaceWithNothing", "velká  loď", with_case(" ", ""), 2, "velkáloď"},
        // A combining mark belongs to the letter before it: "cafe\u0301" is one word.
        TextCase{"WholeWordsNotBeforeACombiningMark", "cafe\u0301 cafe", whole_words("cafe", "tea"),
                 1, "cafe\u0301 tea"},
        TextCase{"WholeWordsNotAfterACombiningMark", "c\u030Cas as", whole_words("as", "x"), 1,
                 "c\u030Cas x"},
        TextCase{"MarksOfTheFindTextItself", "cafe\u0301 cafe\u0301s",
                 whole_words("cafe\u0301", "tea"), 1, "tea cafe\u0301s"},
        // Only an occurrence that is the replacement letter for letter changes nothing.
        TextCase{"ReplacementEqualToTheFoundText", "loď a loď", with_case("loď", "loď"), 0,
                 "loď a loď"},
        TextCase{"ReplacementInAnotherCase", "Loď, loď a LOĎ", ignoring_case("loď", "loď"), 2,
                 "loď, loď a loď"},
        TextCase{"ReplacementEqualToEveryOccurrenceFound", "LOĎ a LOĎ", ignoring_case("loď", "LOĎ"),
                 0, "LOĎ a LOĎ"}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the table for plan_replace. Each of the rows is key, original, translation, and the
// expected change pairs a row's index with its whole new translation.
struct PlanCase {
    const char* name;
    Rows rows;
    ReplaceQuery query;
    std::size_t occurrences;
    // Rows that hold a match but would gain a markup problem from it. Such a row is left out whole
    // and its matches are not in occurrences: the blank translation of three spaces adds nothing
    // to that count.
    std::size_t skipped_rows;
    RowChange change;
    friend void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }
};

// The table below registers this suite as "Case/PlanReplace". That prefix keeps it apart from the
// plain TEST(PlanReplace, ...) suite, as googletest fails tests that share a suite name but not a
// fixture class.
class PlanReplace : public ::testing::TestWithParam<PlanCase> {};

// The rows counted are always the rows that change.
TEST_P(PlanReplace, CountsWhatChangesAndWhatIsSkipped) {
    const PlanCase& c = GetParam();
    const ReplacePlan plan = plan_replace(c.rows, c.query);
    EXPECT_EQ(plan.change, c.change);
    EXPECT_EQ(plan.occurrences, c.occurrences);
    EXPECT_EQ(plan.rows, c.change.size());
    EXPECT_EQ(plan.skipped_rows, c.skipped_rows);
}

// In the first case row 0 also has "loď" in its key and original, yet the count is 3: one from its
// translation, two from row 2. Row 3 has it only inside a token, so it is neither changed nor
// skipped. In the stray brace case "{ x" would become "{ {" in two rows: it is refused where the
// original has no stray brace, and accepted where the original has two itself.
INSTANTIATE_TEST_SUITE_P(
    Case, PlanReplace,
    ::testing::Values(
        PlanCase{"ChangesOnlyTranslations",
                 {{"loď::1", "loď", "Loď pluje"},
                  {"k::2", "ship", "žádná"},
                  {"k::3", "boat", "loď a loď"},
                  {"k::4", "x", "{LOĎ}"}},
                 ignoring_case("loď", "člun"),
                 3,
                 0,
                 {{0, "člun pluje"}, {2, "člun a člun"}}},
        PlanCase{"SameTextCountsNothing",
                 {{"k::1", "s", "loď"}, {"k::2", "s", "{A} loď"}},
                 with_case("loď", "loď"),
                 0,
                 0,
                 {}},
        PlanCase{"OtherCaseCountsOnlyTheOccurrencesThatChange",
                 {{"k::1", "s", "loď"}, {"k::2", "s", "Loď a loď"}, {"k::3", "s", "LOĎ"}},
                 ignoring_case("loď", "loď"),
                 2,
                 0,
                 {{1, "loď a loď"}, {2, "loď"}}},
        // Outside the tokens nothing the check reads changes, but for two things around the
        // text: a blank translation is not checked, and an id token counts only at the very
        // start. The broken row's old problem stays, and none is added.
        PlanCase{"LeavesARowThatWouldGainAMarkupProblem",
                 {{"blank", "{HERO.NAME} sails", "   "},
                  {"id", "{=abc}Sails", " {=abc}Plachty"},
                  {"broken", "{A} {B}", "{A} x"}},
                 with_case(" ", "x"),
                 1,
                 2,
                 {{2, "{A}xx"}}},
        PlanCase{"ASecondStrayBraceIsAProblemGained",
                 {{"one", "x", "{ x"}, {"none", "x", "x"}, {"two in the original", "{ x {", "{ x"}},
                 with_case("x", "{"),
                 1,
                 2,
                 {{2, "{ {"}}},
        PlanCase{"ASecondMisplacedCloserIsAProblemGained",
                 {{"unbalanced", "{?A}x{\\?}", "{?A}x{\\?}{\\?} y"}},
                 with_case("y", "{\\?}"),
                 0,
                 1,
                 {}},
        PlanCase{"ARowWithAProblemStillTakesHarmlessReplacements",
                 {{"stray", "x", "{ x"}, {"unbalanced", "{?A}x{\\?}", "{?A}x{\\?}{\\?}"}},
                 with_case("x", "y"),
                 2,
                 0,
                 {{0, "{ y"}, {1, "{?A}y{\\?}{\\?}"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 1 matches as well but is not listed, so the count is 1 + 2 = 3.
TEST(PlanReplace, OnlyTheRowsConsidered) {
    const Rows rows = {{"k::0", "a", "loď"}, {"k::1", "b", "loď"}, {"k::2", "c", "loď a loď"}};
    const std::vector<std::size_t> considered = {0, 2};
    const ReplacePlan plan = plan_replace(rows, ignoring_case("loď", "člun"), considered);
    EXPECT_EQ(plan.occurrences, 3U);
    EXPECT_EQ(plan.rows, 2U);
    // The change names rows by their index in the table, not by their place in the considered
    // list: the second edit says 2, not 1.
    EXPECT_EQ(plan.change, (RowChange{{0, "člun"}, {2, "člun a člun"}}));
}

// Over the sample of the real table: texts without braces, some of them cutting words next to
// tokens.
TEST(PlanReplace, TextsWithoutBracesNeverBreakTheMarkupOfTheSampleTable) {
    const Rows rows = read_base_table(read_whole_file(QUORVANE_BASE_TABLE));
    // Stops here on a table that came out empty or short, as the loops below would then check next
    // to nothing.
    ASSERT_GT(rows.size(), 100U);
    std::size_t changed_rows = 0;
    // 11 find texts, 6 replacements and 4 settings of the flags make 264 plans. Several texts,
    // such as "NAME", "?" and "=", also occur inside tokens, where a replacement would damage the
    // markup.
    for (const char* find : {"a", "e ", " ", ".", "NAME", "HERO", "lo", "?", "\\", "=", "@"}) {
        for (const char* replacement : {"", "x", " ", "=", ".NAME", "\\?"}) {
            for (const bool match_case : {false, true}) {
                for (const bool words : {false, true}) {
                    const ReplaceQuery query{find, replacement, match_case, words};
                    // A plan is only computed, never applied, so each combination starts from the
                    // same untouched rows.
                    const ReplacePlan plan = plan_replace(rows, query);
                    changed_rows += plan.change.size();
                    for (const RowEdit& c : plan.change) {
                        // The target is optional because an edit may set just the check mark.
                        // Dereferencing it relies on a replace plan giving every edit a text.
                        EXPECT_EQ(testing::problems_added(rows[c.row], c.target->view()),
                                  MarkupProblems{})
                            << "row " << c.row << ", find '" << find << "', replacement '"
                            << replacement << "'";
                    }
                }
            }
        }
    }
    // Keeps the test from passing on empty plans. The sum runs over all the plans, so a row counts
    // once for each plan that changes it; 5000 is about 19 rows a plan.
    EXPECT_GT(changed_rows, 5000U);
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/atomic_file.h"
#include "data/base_table.h"
#include "data/markup.h"
#include "data/replace.h"
#include "data/row_change.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

struct TextCase {
    const char* name;
    std::string text;
    ReplaceQuery query;
    std::size_t occurrences;
    std::string result;
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

ReplaceQuery ignoring_case(std::string find, std::string replacement) {
    return {std::move(find), std::move(replacement), false, false};
}

ReplaceQuery with_case(std::string find, std::string replacement) {
    return {std::move(find), std::move(replacement), true, false};
}

ReplaceQuery whole_words(std::string find, std::string replacement, bool match_case = false) {
    return {std::move(find), std::move(replacement), match_case, true};
}

class ReplaceInText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReplaceInText, ReplacesEveryOccurrenceOutsideMarkup) {
    const TextCase& c = GetParam();
    const TextReplace got = replace_in_text(c.text, c.query);
    EXPECT_EQ(got.occurrences, c.occurrences);
    EXPECT_EQ(got.text, c.result);
}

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
        TextCase{"ReplaceWithNothing", "velká  loď", with_case(" ", ""), 2, "velkáloď"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanReplace, ChangesOnlyTranslationsAndCountsRows) {
    const Rows rows = {
        {"loď::1", "loď", "Loď pluje"},
        {"k::2", "ship", "žádná"},
        {"k::3", "boat", "loď a loď"},
        {"k::4", "x", "{LOĎ}"},
    };
    const ReplacePlan plan = plan_replace(rows, ignoring_case("loď", "člun"));
    EXPECT_EQ(plan.occurrences, 3U);
    EXPECT_EQ(plan.rows, 2U);
    EXPECT_EQ(plan.change, (RowChange{{0, "člun pluje"}, {2, "člun a člun"}}));
}

TEST(PlanReplace, OnlyTheRowsConsidered) {
    const Rows rows = {{"k::0", "a", "loď"}, {"k::1", "b", "loď"}, {"k::2", "c", "loď a loď"}};
    const std::vector<std::size_t> considered = {0, 2};
    const ReplacePlan plan = plan_replace(rows, ignoring_case("loď", "člun"), considered);
    EXPECT_EQ(plan.occurrences, 3U);
    EXPECT_EQ(plan.rows, 2U);
    EXPECT_EQ(plan.change, (RowChange{{0, "člun"}, {2, "člun a člun"}}));
}

TEST(PlanReplace, SameTextCountsButChangesNothing) {
    const Rows rows = {{"k", "s", "loď"}};
    const ReplacePlan plan = plan_replace(rows, with_case("loď", "loď"));
    EXPECT_EQ(plan.occurrences, 1U);
    EXPECT_EQ(plan.rows, 1U);
    EXPECT_TRUE(plan.change.empty());
}

// Outside the tokens nothing the check reads changes, but for two things around the text: a
// blank translation is not checked, and an id token counts only at the very start.
TEST(PlanReplace, LeavesARowThatWouldGainAMarkupProblem) {
    const Rows rows = {
        {"blank", "{HERO.NAME} sails", "   "},
        {"id", "{=abc}Sails", " {=abc}Plachty"},
        {"broken", "{A} {B}", "{A} x"},
    };
    EXPECT_EQ(plan_replace(rows, with_case(" ", "x")).change,
              (RowChange{{2, "{A}xx"}})); // its old problem stays, none is added
}

std::vector<MarkupProblem> problems_added(const TranslationRow& before, const RowText& target) {
    const MarkupProblems old_problems = row_markup_problems(before);
    std::vector<MarkupProblem> added;
    for (const MarkupProblem& p : row_markup_problems({before.Key, before.Source, target})) {
        if (std::ranges::find(old_problems, p) == old_problems.end()) {
            added.push_back(p);
        }
    }
    return added;
}

// Over the sample of the real table: texts without braces, some of them cutting words next to
// tokens.
TEST(PlanReplace, TextsWithoutBracesNeverBreakTheMarkupOfTheSampleTable) {
    const Rows rows = read_base_table(read_whole_file(QUORVANE_BASE_TABLE));
    ASSERT_GT(rows.size(), 100U);
    std::size_t changed_rows = 0;
    for (const char* find : {"a", "e ", " ", ".", "NAME", "HERO", "lo", "?", "\\", "=", "@"}) {
        for (const char* replacement : {"", "x", " ", "=", ".NAME", "\\?"}) {
            for (const bool match_case : {false, true}) {
                for (const bool words : {false, true}) {
                    const ReplaceQuery query{find, replacement, match_case, words};
                    const ReplacePlan plan = plan_replace(rows, query);
                    changed_rows += plan.change.size();
                    for (const RowEdit& c : plan.change) {
                        EXPECT_EQ(problems_added(rows[c.row], *c.target),
                                  std::vector<MarkupProblem>{})
                            << "row " << c.row << ", find '" << find << "', replacement '"
                            << replacement << "'";
                    }
                }
            }
        }
    }
    EXPECT_GT(changed_rows, 5000U);
}

} // namespace
} // namespace quorvane

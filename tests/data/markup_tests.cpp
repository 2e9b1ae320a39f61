// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/markup.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {

inline void PrintTo(const MarkupProblem& problem, std::ostream* out) {
    *out << "[" << markup_problem_name(problem.kind) << ", "
         << ::testing::PrintToString(problem.token) << "]";
}

namespace {

constexpr auto MISSING = MarkupProblem::Kind::Missing;
constexpr auto EXTRA = MarkupProblem::Kind::Extra;
constexpr auto COUNT = MarkupProblem::Kind::Count;
constexpr auto MALFORMED = MarkupProblem::Kind::Malformed;
constexpr auto CONDITION = MarkupProblem::Kind::Condition;
constexpr auto UNBALANCED = MarkupProblem::Kind::Unbalanced;
constexpr auto STRAY = MarkupProblem::Kind::Stray;

struct MarkupCase {
    const char* name;
    std::string source;
    std::string target;
    MarkupProblems problems;
    friend void PrintTo(const MarkupCase& c, std::ostream* out) { *out << c.name; }
};

const std::vector<MarkupCase> NAME_CASES = {
    {"PlainText", "Raise the sails", "Napněte plachty", {}},
    {"VarKept", "Pay {GOLD} to {HERO.NAME}", "Zaplať {HERO.NAME} {GOLD}", {}},
    {"VarDropped", "{HERO.NAME} sails", "Vyplouvá", {{MISSING, "{HERO.NAME}"}}},
    {"MissingInSourceOrder", "{B} and {A}", "a", {{MISSING, "{B}"}, {MISSING, "{A}"}}},
    {"VarRenamed",
     "{SETTLEMENTOWNER.NAME} rules",
     "Vládne {SETTTLMENTOWNER.NAME}",
     {{MISSING, "{SETTLEMENTOWNER.NAME}"}, {EXTRA, "{SETTTLMENTOWNER.NAME}"}}},
    {"CaseCounts", "{Hero}", "{HERO}", {{MISSING, "{Hero}"}, {EXTRA, "{HERO}"}}},
    {"ExtraInTargetOrder", "a", "{B} {A} {B}", {{EXTRA, "{B}"}, {EXTRA, "{A}"}}},
    {"FewerThanSource", "{NAME}, {NAME} and {X}", "{X} {NAME}", {{COUNT, "{NAME}"}}},
    {"MoreThanSource", "{NAME} said", "{NAME} řekl, že {NAME}", {}},
    {"OtherCountedToo", "{A B}{A B}{C D}", "{A B}", {{MISSING, "{C D}"}, {COUNT, "{A B}"}}},
    {"EngineWideMayMoveAndRepeat",
     "a{newline}b{NEW_LINE}{GOLD_ICON}{GOLD_ICON} {X.Y_ICON}",
     "{NEW_LINE}{NEW_LINE}{GOLD_ICON}{INFLUENCE_ICON} a {X.Y_ICON}{newline}{newline}",
     {}},
    {"EngineWideAllDropped",
     "{GOLD_ICON}{GOLD_ICON} {newline}",
     "zlato",
     {{MISSING, "{GOLD_ICON}"}, {MISSING, "{newline}"}}},
    {"EngineWideOnlyForVars", "x", "{A_ICON} {B _ICON}", {{MALFORMED, "{B _ICON}"}}},
    {"SpaceInName",
     "{HERO.NAME}",
     "{HERO NAME}",
     {{MISSING, "{HERO.NAME}"}, {MALFORMED, "{HERO NAME}"}}},
    {"BadDots",
     "x",
     "{.A} {A.} {A..B} {A.B}",
     {{EXTRA, "{A.B}"}, {MALFORMED, "{A.}"}, {MALFORMED, "{A..B}"}}},
    {"EmptyBraces", "x", "x{}", {{MALFORMED, "{}"}}},
    {"UnicodeVar", "{CÔNJUGE} a {ÚČET_2}", "{ÚČET_2} {CÔNJUGE}", {}},
    {"UnicodeVarIsVar", "x", "{CÔNJUGE} {ČÍSLO٣}", {{EXTRA, "{CÔNJUGE}"}, {EXTRA, "{ČÍSLO٣}"}}},
    {"CombiningMarkIsNoWordCharacter", "x", "{E\u0301}", {{MALFORMED, "{E\u0301}"}}},
    {"BytesThatAreNotUtf8", "x", "{A\xFF}", {{MALFORMED, "{A\xFF}"}}},
};

const std::vector<MarkupCase> IGNORED_CASES = {
    {"GrammarTags", "{.m}Captain{.}", "Kapitán{.f}{.%x}", {}},
    {"GrammarTagWithWhiteSpace",
     "x",
     "{. m} {.a\u00A0b}",
     {{MALFORMED, "{. m}"}, {MALFORMED, "{.a\u00A0b}"}}},
    {"IdPrefix", "{=abc}Hold the line", "{=xyz}Držte linii", {}},
    {"IdPrefixAfterWhiteSpace", " \u00A0{=abc}Hold", "{=abc}Drž", {}},
    {"IdPrefixOnlyAtTheStart", "{=abc}Hold", "Drž {=abc}", {{MALFORMED, "{=abc}"}}},
    {"IdPrefixMovedToTheStart", "Hold {=abc}", "{=abc}Drž", {{MISSING, "{=abc}"}}},
    {"SecondIdPrefixIsOther", "{=a}{=b}x", "{=a}y", {{MISSING, "{=b}"}}},
};

const std::vector<MarkupCase> CONDITION_CASES = {
    {"SameCondition", R"({?IS_FEMALE}její{?}jeho{\?})", R"({?IS_FEMALE}její{?}jeho{\?})", {}},
    {"ConditionOnlyInTarget",
     "{HERO.NAME} came",
     R"({HERO.NAME} {?IS_FEMALE}přišla{?}přišel{\?})",
     {{CONDITION, "{?IS_FEMALE}"}}},
    {"FieldOfANamedVar",
     "{HERO.NAME} came",
     R"({HERO.NAME} {?HERO.GENDER}přišla{?}přišel{\?})",
     {}},
    {"FieldOfATestedRoot", R"({?HERO.IS_FEMALE}a{\?})", R"({?HERO.GENDER}b{\?}{@HERO.X}c{\@})", {}},
    {"RootIsTheWholeFirstPart",
     "{HERO.NAME}",
     R"({HERO.NAME}{?HEROINE.GENDER}a{\?}{?HERO}b{\?}{?HERO.}c{\?})",
     {{CONDITION, "{?HEROINE.GENDER}"}, {CONDITION, "{?HERO}"}, {CONDITION, "{?HERO.}"}}},
    {"SameTestOtherOpener", R"({?COUNT}a{\?})", R"({@COUNT}a{\@})", {{CONDITION, "{@COUNT}"}}},
    {"OncePerOpener", "a", R"({?X}a{\?}{?X}b{\?})", {{CONDITION, "{?X}"}}},
    {"PluralKept", R"({@PLURAL}lodě{\@} {COUNT})", R"({COUNT} {@PLURAL}lodí{\@})", {}},
    {"DoubledBackslash", R"({?F}a{\\?} {@P}b{\\@})", R"({?F}c{\?} {@P}d{\@})", {}},
    {"BlankTestIsOther", "x", "{? } {@}", {{MALFORMED, "{? }"}, {MALFORMED, "{@}"}}},
};

const std::vector<MarkupCase> STRUCTURE_CASES = {
    {"Nested",
     R"({?A}{?B}x{?}y{\?}{@N}z{\@}{?}w{\?})",
     R"({?A}{@N}z{\@}{?B}x{?}y{\?}{?}w{\?})",
     {}},
    {"UnclosedIf", R"({?F}a{?}b{\?})", "{?F}a{?}b", {{UNBALANCED, "{?F}"}}},
    {"CloserWithoutOpener",
     "a",
     R"(a{\?} b{\@})",
     {{UNBALANCED, R"({\?})"}, {UNBALANCED, R"({\@})"}}},
    {"CrossedBlocks",
     R"({?F}{@N}a{\@}{\?})",
     R"({?F}{@N}a{\?}{\@})",
     {{UNBALANCED, "{?F}"}, {UNBALANCED, R"({\?})"}}},
    {"ElseWhereTheCloserBelongs",
     R"({?F}a{?}b{\?})",
     "{?F}a{?}b{?}",
     {{UNBALANCED, "{?F}"}, {UNBALANCED, "{?}"}}},
    {"ElseInPlural", R"({@N}a{\@})", R"({@N}a{?}b{\@})", {{UNBALANCED, "{?}"}}},
    {"ElseOutsideBlocks", R"({?F}a{\?})", R"({?F}a{\?}{?}b)", {{UNBALANCED, "{?}"}}},
    {"BadCloserIsMalformed",
     R"({?IS_FEMALE}a{?}b{\?})",
     R"({?IS_FEMALE}a{?}b{ \?})",
     {{MALFORMED, R"({ \?})"}, {UNBALANCED, "{?IS_FEMALE}"}}},
    {"StrayBraces", "{HERO} a", "} {HERO} { a {", {{STRAY, "}"}, {STRAY, "{"}, {STRAY, "{"}}},
    {"UnclosedVar",
     "{HERO.NAME} came",
     "Přišel {HERO.NAME",
     {{MISSING, "{HERO.NAME}"}, {STRAY, "{"}}},
    {"BracesInPlainText", "Braces: } and {", "Závorky: } a {", {}},
    {"BracedPlainTextIsAToken",
     "a { b } c",
     "x { y } z",
     {{MISSING, "{ b }"}, {MALFORMED, "{ y }"}}},
};

const std::vector<MarkupCase> SOURCE_FAULT_CASES = {
    {"UnclosedInSourceToo", "{?F}a{?}b", "{?F}x{?}y", {}},
    {"OneStrayExcusedPerStray", "Use } here", "Použij } a } zde", {{STRAY, "}"}}},
    {"StrayExcusesOnlyItsBrace", "a { b", "a } b", {{STRAY, "}"}}},
    {"SourceCloserExcusesOne", R"(a{\?})", R"({\?}a{\?})", {{UNBALANCED, R"({\?})"}}},
    {"SourceFaultExcusesTheSameTokenOnly", R"(a{\?})", R"(a{\\?})", {{UNBALANCED, R"({\\?})"}}},
};

class MarkupCheck : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupCheck, ReportsTheTargetsFaults) {
    EXPECT_EQ(markup_problems(GetParam().source, GetParam().target), GetParam().problems);
}

const auto CASE_NAME = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Names, MarkupCheck, ::testing::ValuesIn(NAME_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Ignored, MarkupCheck, ::testing::ValuesIn(IGNORED_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Conditions, MarkupCheck, ::testing::ValuesIn(CONDITION_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Structure, MarkupCheck, ::testing::ValuesIn(STRUCTURE_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(SourceFaults, MarkupCheck, ::testing::ValuesIn(SOURCE_FAULT_CASES),
                         CASE_NAME);

// Every text of every case, also with white space around it, checked against itself as the
// window does: the row's trimmed translation against its original.
TEST(MarkupOfItself, TargetEqualToSourceHasNoProblem) {
    for (const auto* cases :
         {&NAME_CASES, &IGNORED_CASES, &CONDITION_CASES, &STRUCTURE_CASES, &SOURCE_FAULT_CASES}) {
        for (const MarkupCase& c : *cases) {
            for (const std::string& text : {c.source, c.target, " \t" + c.source + "\u3000\n"}) {
                EXPECT_EQ(markup_problems(text, text), MarkupProblems{}) << c.name << ": " << text;
                EXPECT_EQ(row_markup_problems({"k", text, text}), MarkupProblems{})
                    << c.name << ": " << text;
            }
        }
    }
}

TEST(RowMarkup, IsCheckedOnlyWithATranslation) {
    EXPECT_EQ(row_markup_problems({"k", "{HERO.NAME}", " \t\u00A0"}), MarkupProblems{});
    EXPECT_EQ(row_markup_problems({"k", "{HERO.NAME}", ""}), MarkupProblems{});
    EXPECT_EQ(row_markup_problems({"k", "{HERO.NAME}", " x "}),
              (MarkupProblems{{MISSING, "{HERO.NAME}"}}));
}

TEST(MarkupTokenSpans, AreTheTokensOfTheCheckStrayBracesIncluded) {
    EXPECT_EQ(markup_token_spans("bez značek"), std::vector<MarkupSpan>{});
    EXPECT_EQ(markup_token_spans("{?X}a{A.B}{?}b{\\?} } {"),
              (std::vector<MarkupSpan>{{0, 4}, {5, 5}, {10, 3}, {14, 4}, {19, 1}, {21, 1}}));
    EXPECT_EQ(markup_token_spans("{ {A}"), (std::vector<MarkupSpan>{{0, 1}, {2, 3}}));
}

struct JumpCase {
    const char* name;
    std::optional<std::size_t> after;
    bool backwards;
    std::optional<std::size_t> row;
    friend void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.name; }
};

class MarkupJump : public ::testing::TestWithParam<JumpCase> {};

// Rows 1 and 3 are broken; row 4 is blank, which is never checked.
TEST_P(MarkupJump, FindsTheNextBrokenRowAndWraps) {
    const Rows rows = {{"k", "{A}", "{A}"},
                       {"k", "{A}", "bez"},
                       {"k", "a", "b"},
                       {"k", "{B}", "{C}"},
                       {"k", "{A}", "  "}};
    EXPECT_EQ(find_markup_problem_row(rows, GetParam().after, GetParam().backwards),
              GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupJump,
                         ::testing::Values(JumpCase{"FromTheTop", std::nullopt, false, 1},
                                           JumpCase{"FromTheBottomBackwards", std::nullopt, true,
                                                    3},
                                           JumpCase{"AfterTheFirstBroken", 1, false, 3},
                                           JumpCase{"WrapsAtTheEnd", 3, false, 1},
                                           JumpCase{"WrapsAtTheStartBackwards", 1, true, 3},
                                           JumpCase{"BackwardsFromTheLast", 4, true, 3},
                                           JumpCase{"AfterASoundRow", 0, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MarkupJump, NothingWhenNoRowIsBroken) {
    EXPECT_EQ(find_markup_problem_row({{"k", "{A}", "{A}"}, {"k", "a", ""}}, 0, false),
              std::nullopt);
    EXPECT_EQ(find_markup_problem_row({}, std::nullopt, true), std::nullopt);
    EXPECT_EQ(find_markup_problem_row({{"k", "{A}", "x"}}, 0, false), 0U) << "itself, last";
}

} // namespace
} // namespace quorvane

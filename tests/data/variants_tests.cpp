// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/variants.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

// It stands outside the unnamed namespace, beside RowWarning, so that argument lookup finds it.
// The warnings tests define the same inline function; in one program the two definitions must stay
// identical.
inline void PrintTo(const RowWarning& warning, std::ostream* out) {
    *out << "[" << warning_code(warning.kind) << ": " << warning_line(warning) << "]";
}

namespace {

using Kind = RowWarning::Kind;
using Texts = std::optional<std::vector<std::string>>;

// One row and what row_variants must make of it. Entry i of labels, source_variants and
// target_variants speaks of the same variant, so the three lists keep one order and, where
// present, one length.
struct VariantCase {
    const char* name;
    std::string source;
    std::string target;
    VariantTests tests;
    // A row without tests still has one variant, whose label is empty. A row with too many tests
    // has no labels at all.
    std::vector<std::string> labels;
    // nullopt says that the text has no variants, which differs from a list of empty strings: an
    // empty translation under one test gives two empty variants.
    Texts source_variants;
    Texts target_variants;
    friend void PrintTo(const VariantCase& c, std::ostream* out) { *out << c.name; }
};

// The first test counts highest and yes comes before no, so two tests run yes-yes, yes-no, no-yes,
// no-no. The original's tests come first in order of appearance, then those that only the
// translation has. With B, A, C, variant 2 is B yes, A no, C yes: the original reads "bb" and the
// translation "c". A test that a text never reaches still doubles its list, as "w", "w" shows. The
// ends are trimmed, but the two spaces left inside by a dropped block stay.
const std::vector<VariantCase> VARIANT_CASES = {
    {"NoTests", " Cog ", "Koga", {}, {""}, {{"Cog"}}, {{"Koga"}}},
    {"GenderOfTheSample",
     "Aye, {?PLAYER.GENDER}ma'am{?}sir{\\?}! The men are ready.",
     "Rozkaz, {?PLAYER.GENDER}paní kapitánko{?}pane kapitáne{\\?}! Muži jsou připraveni.",
     {"PLAYER.GENDER"},
     {"žena", "muž"},
     {{"Aye, ma'am! The men are ready.", "Aye, sir! The men are ready."}},
     {{"Rozkaz, paní kapitánko! Muži jsou připraveni.",
       "Rozkaz, pane kapitáne! Muži jsou připraveni."}}},
    {"NoElseGivesNothing",
     "{?IS_PLURAL}Many {\\?}ships",
     "{?IS_PLURAL}Mnoho {\\?}lodí",
     {"IS_PLURAL"},
     {"IS_PLURAL: ano", "IS_PLURAL: ne"},
     {{"Many ships", "ships"}},
     {{"Mnoho lodí", "lodí"}}},
    {"NestedBlocksCountFirstTestHighest",
     "{?A}x{?B}y{?}z{\\?}{?}w{\\?}",
     "{?A}x{?B}y{?}z{\\?}{?}w{\\?}",
     {"A", "B"},
     {"A: ano, B: ano", "A: ano, B: ne", "A: ne, B: ano", "A: ne, B: ne"},
     {{"xy", "xz", "w", "w"}},
     {{"xy", "xz", "w", "w"}}},
    {"TestOnlyTheCzechHas",
     "You were at sea for {DAYS} days.",
     "{?PLAYER.GENDER}Byla{?}Byl{\\?} jsi na moři {DAYS} dní.",
     {"PLAYER.GENDER"},
     {"žena", "muž"},
     {{"You were at sea for {DAYS} days.", "You were at sea for {DAYS} days."}},
     {{"Byla jsi na moři {DAYS} dní.", "Byl jsi na moři {DAYS} dní."}}},
    {"OriginalsTestsFirstInOrderOfAppearance",
     "{?B}b{\\?}{?A}a{\\?}{?B}b{\\?}",
     "{?C}c{\\?}{?A}a{\\?}",
     {"B", "A", "C"},
     {"B: ano, A: ano, C: ano", "B: ano, A: ano, C: ne", "B: ano, A: ne, C: ano",
      "B: ano, A: ne, C: ne", "B: ne, A: ano, C: ano", "B: ne, A: ano, C: ne",
      "B: ne, A: ne, C: ano", "B: ne, A: ne, C: ne"},
     {{"bab", "bab", "bb", "bb", "a", "a", "", ""}},
     {{"ca", "a", "c", "", "ca", "a", "c", ""}}},
    {"GenderLabels",
     "{?HERO.GENDER}a{\\?}{?IS_FEMALE}b{\\?}{?GENDER}c{\\?}",
     "",
     {"HERO.GENDER", "IS_FEMALE", "GENDER"},
     {"žena, žena, GENDER: ano", "žena, žena, GENDER: ne", "žena, muž, GENDER: ano",
      "žena, muž, GENDER: ne", "muž, žena, GENDER: ano", "muž, žena, GENDER: ne",
      "muž, muž, GENDER: ano", "muž, muž, GENDER: ne"},
     {{"abc", "ab", "ac", "a", "bc", "b", "c", ""}},
     {{"", "", "", "", "", "", "", ""}}},
    {"IdPrefixAndGrammarTagsGoOtherTokensStay",
     "{=str_1}{.f}Loď {SHIP_NAME} {?X}{@P}x{\\@}{\\?} pluje{NEW_LINE} ",
     "  {?X} {?} {\\?}  ",
     {"X"},
     {"X: ano", "X: ne"},
     {{"Loď {SHIP_NAME} {@P}x{\\@} pluje{NEW_LINE}", "Loď {SHIP_NAME}  pluje{NEW_LINE}"}},
     {{"", ""}}},
    {"UnbalancedTextHasNoVariants",
     "{?A}ships{?}ship{\\?}",
     "{?A}lodě{?}loď",
     {"A"},
     {"A: ano", "A: ne"},
     {{"ships", "ship"}},
     std::nullopt},
    {"SevenTestsAreTooMany",
     "{?A}a{\\?}{?B}b{\\?}{?C}c{\\?}{?D}d{\\?}{?E}e{\\?}{?F}f{\\?}{?G}g{\\?}",
     "",
     {"A", "B", "C", "D", "E", "F", "G"},
     {},
     std::nullopt,
     std::nullopt},
};

class RowVariantsOf : public ::testing::TestWithParam<VariantCase> {};

TEST_P(RowVariantsOf, AreTheSentencesInCountingOrder) {
    const VariantCase& c = GetParam();
    const RowVariants variants = row_variants(c.source, c.target);
    EXPECT_EQ(variants.tests, c.tests);
    EXPECT_EQ(variants.labels, c.labels);
    // Past the limit there are no sentences to compare. The expected text holds the number 7, so
    // another case of this kind needs seven tests too, or its own text.
    if (variants.too_many()) {
        EXPECT_EQ(too_many_tests_text(variants.tests.size()), "Příliš mnoho podmínek (7).");
        return;
    }
    EXPECT_EQ(variants.source, c.source_variants);
    EXPECT_EQ(variants.target, c.target_variants);
}

// The framework needs these names unique within a suite and made of letters and digits, so a case
// name can't hold spaces or dashes.
const auto CASE_NAME = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Cases, RowVariantsOf, ::testing::ValuesIn(VARIANT_CASES), CASE_NAME);

TEST(VariantPieces, TellVariablesFromOtherTokens) {
    const std::string text = "{=id} Loď {SHIP_NAME} {@P}x{\\@}{?A}!{\\?}";
    const VariantReader reader(text, {"A"});
    VariantPieces pieces;
    // Variant 0 answers yes to A, so the "!" inside the block is among the pieces.
    reader.pieces(0, pieces);
    using K = VariantPiece::Kind;
    // Each piece is a kind, a byte offset and a byte length. The id prefix fills 0 to 4 and the
    // space at 5 is trimmed, so the text starts at 6; "Loď " is 5 bytes long because ď takes two.
    // The block's own marks at 32 to 35 give no piece, which is why the last text starts at 36.
    EXPECT_EQ(pieces, (VariantPieces{{K::Text, 6, 5},
                                     {K::Variable, 11, 11},
                                     {K::Text, 22, 1},
                                     {K::Token, 23, 4},
                                     {K::Text, 27, 1},
                                     {K::Token, 28, 4},
                                     {K::Text, 36, 1}}));
}

struct BranchCase {
    const char* name;
    std::size_t pos;
    // Pairs of a test's index and the answer it needs, from the outermost block inwards. nullopt
    // means that the position is in no branch.
    std::optional<std::vector<std::pair<std::size_t, bool>>> values;
    // Four entries for the two tests, in the order yes-yes, yes-no, no-yes, no-no; empty where
    // there is no branch.
    std::vector<bool> taken_by; // per variant
    friend void PrintTo(const BranchCase& c, std::ostream* out) { *out << c.name; }
};

// 0 "a", 1 "{?X}", 5 "bb", 7 "{?Y}", 11 "c", 12 "{?}", 15 "d", 16 "{\?}", 20 "{?}", 23 "e",
// 24 "{\?}", 28 "f".
const std::string BRANCH_TEXT = "a{?X}bb{?Y}c{?}d{\\?}{?}e{\\?}f";

class BranchAt : public ::testing::TestWithParam<BranchCase> {};

TEST_P(BranchAt, IsTheInnermostBlockPartAtTheCursor) {
    const VariantReader reader(BRANCH_TEXT, {"X", "Y"});
    const std::optional<VariantReader::Branch> branch = reader.branch_at(GetParam().pos);
    // This must be an ASSERT: a branch found where none is expected would have the lines below
    // read an empty optional.
    ASSERT_EQ(branch.has_value(), GetParam().values.has_value());
    if (!branch) {
        return;
    }
    EXPECT_EQ(branch->values, *GetParam().values);
    std::vector<bool> taken_by;
    for (std::size_t variant = 0; variant < variant_count(2); ++variant) {
        // A variant takes a branch when it gives every answer the branch needs. For X yes and Y no
        // that is variant 1 alone; for X yes by itself it is variants 0 and 1.
        taken_by.push_back(reader.takes(variant, *branch));
    }
    EXPECT_EQ(taken_by, GetParam().taken_by);
}

// A branch starts right after its opening mark and still holds the position just before its
// closing one. So 16, at the start of the inner closing mark, belongs to the inner else part, and
// 20, at the outer {?}, to the outer yes part. Position 3 lies inside a mark and belongs to
// nothing. 29 is the end of the text, which is a valid cursor position.
INSTANTIATE_TEST_SUITE_P(
    Cases, BranchAt,
    ::testing::Values(
        BranchCase{"BeforeEveryBlock", 1, std::nullopt, {}},
        BranchCase{"InsideAnOpener", 3, std::nullopt, {}},
        BranchCase{"RightAfterTheOpener", 5, {{{0, true}}}, {true, true, false, false}},
        BranchCase{"Nested", 11, {{{0, true}, {1, true}}}, {true, false, false, false}},
        BranchCase{"NestedElse", 16, {{{0, true}, {1, false}}}, {false, true, false, false}},
        BranchCase{"OuterAgainAfterTheInner", 20, {{{0, true}}}, {true, true, false, false}},
        BranchCase{"Else", 24, {{{0, false}}}, {false, false, true, true}},
        BranchCase{"AfterEveryBlock", 29, std::nullopt, {}}),
    CASE_NAME);

RowWarning variant(Kind kind, std::vector<std::string> labels) {
    return {.kind = kind, .labels = std::move(labels)};
}

struct CheckCase {
    const char* name;
    std::string source;
    std::string target;
    // Compared as a list, so the order of the warnings counts as well as their content.
    RowWarnings warnings;
    // The count of rows with the same original translated otherwise. The checks can't learn it
    // from one row, so the test hands it in.
    std::size_t others = 0;
    friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

// A warning about the whole row replaces those about its variants: a blank or wholly unchanged
// translation gives one warning, not one for each branch. Equal translations count only where the
// originals differ, so NestedBlocks passes although its last two variants both read "malá loď". In
// EveryKindInOrder the variants are "hoist the sails", "", "" and "spusť". Variant 1 is the first
// empty one, variant 0 is unchanged, and 1 and 2 are the same for different originals. The list
// goes by kind, which puts variant 1 before variant 0.
const std::vector<CheckCase> CHECK_CASES = {
    {"SoundRow",
     "Aye, {?PLAYER.GENDER}ma'am{?}sir{\\?}!",
     "Rozkaz, {?PLAYER.GENDER}paní{?}pane{\\?}!",
     {}},
    {"TestOnlyTheCzechHas",
     "You were at sea for {DAYS} days.",
     "{?PLAYER.GENDER}Byla{?}Byl{\\?} jsi na moři {DAYS} dní.",
     {}},
    {"EmptyBranch",
     "Aye, {?PLAYER.GENDER}ma'am!{?}sir!{\\?}",
     "{?PLAYER.GENDER}{?}Rozkaz, pane!{\\?}",
     {variant(Kind::VariantEmpty, {"žena"})}},
    {"EmptyWhereTheOriginalHasNoLetter", "{?A}...{?}hi there{\\?}", "{?A}{?}ahoj{\\?}", {}},
    {"BranchInEnglish",
     "{?IS_PLURAL}raise the sails{?}raise the sail{\\?}",
     "{?IS_PLURAL}napněte plachty{?}raise the sail{\\?}",
     {variant(Kind::VariantUnchanged, {"IS_PLURAL: ne"})}},
    {"NameKeptInABranch",
     "{?PLAYER.GENDER}Lady Ayn{?}Sir Ayn{\\?}",
     "{?PLAYER.GENDER}Lady Ayn{?}Pane Ayn{\\?}",
     {}},
    {"WholeTranslationUnchangedIsTheRowsWarning",
     "{?A}raise the sails{?}lower the sails{\\?}",
     "{?A}raise the sails{?}lower the sails{\\?}",
     {variant(Kind::Unchanged, {})}},
    {"EqualBranches",
     "Aye, {?PLAYER.GENDER}ma'am{?}sir{\\?}!",
     "Rozkaz, {?PLAYER.GENDER}pane{?}pane{\\?}!",
     {variant(Kind::VariantsSame, {"žena", "muž"})}},
    {"ConditionDropped",
     "{?IS_PLURAL}ships{?}ship{\\?} sank",
     "lodě se potopily",
     {variant(Kind::VariantsSame, {"IS_PLURAL: ano", "IS_PLURAL: ne"})}},
    {"NestedBlocks",
     "{?A}{?B}big ships{?}big ship{\\?}{?}small ship{\\?}",
     "{?A}{?B}velké lodě{?}velká loď{\\?}{?}malá loď{\\?}",
     {}},
    {"NestedBranchEqualToAnother",
     "{?A}{?B}big ships{?}big ship{\\?}{?}small ship{\\?}",
     "{?A}{?B}velké lodě{?}malá loď{\\?}{?}malá loď{\\?}",
     {variant(Kind::VariantsSame, {"A: ano, B: ne", "A: ne, B: ano"})}},
    {"UnbalancedMarkupIsTheChecksAlone", "{?A}ships{?}ship{\\?}", "{?A}lodě{?}lodě", {}},
    {"SevenTestsAreNotChecked",
     "{?A}a{\\?}{?B}b{\\?}{?C}c{\\?}{?D}d{\\?}{?E}e{\\?}{?F}f{\\?}{?G}g{\\?} ships",
     "lodě",
     {}},
    {"EmptyTranslationIsTheRowsWarning", "{?A}ships{?}ship{\\?}", "  ", {variant(Kind::Empty, {})}},
    {"EachOnceTheFirstInVariantOrder",
     "{?A}one{?}two{\\?} {?B}three{?}four{\\?}",
     "{?A}{?}dva{\\?} {?B}{?}čtyři{\\?}",
     {variant(Kind::VariantEmpty, {"A: ano, B: ano"})}},
    {"EveryKindInOrder",
     "{?A}hoist the sails{?}lower the sails{\\?}",
     "{?A}{?B}hoist the sails{?}{\\?}{?}{?B}{?}spusť{\\?}{\\?}",
     {variant(Kind::VariantEmpty, {"A: ano, B: ne"}),
      variant(Kind::VariantUnchanged, {"A: ano, B: ano"}),
      variant(Kind::VariantsSame, {"A: ano, B: ne", "A: ne, B: ano"}),
      {.kind = Kind::Inconsistent, .others = 1}},
     1},
};

class VariantChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(VariantChecks, AreTheRowsWarningsInTheirPlace) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(row_warnings({"k", c.source, c.target}, c.others), c.warnings);
    // The yes-or-no answer must agree with the full list for each case, so a check added to one
    // and missed in the other shows up here.
    EXPECT_EQ(has_row_warnings({"k", c.source, c.target}, c.others), !c.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, VariantChecks, ::testing::ValuesIn(CHECK_CASES), CASE_NAME);

TEST(VariantWarningLine, NamesTheVariants) {
    // The labels go into the Czech sentence as they stand, commas included; the quotes around each
    // label keep "žena, A: ano" readable as one variant.
    const std::vector<std::pair<RowWarning, std::pair<std::string, std::string>>> cases = {
        {variant(Kind::VariantEmpty, {"muž"}), {"variant-empty", "varianta „muž“ je prázdná"}},
        {variant(Kind::VariantUnchanged, {"IS_PLURAL: ne"}),
         {"variant-unchanged", "varianta „IS_PLURAL: ne“ je stejná jako originál"}},
        {variant(Kind::VariantsSame, {"žena, A: ano", "muž, A: ano"}),
         {"variants-same", "varianty „žena, A: ano“ a „muž, A: ano“ jsou v překladu stejné"}},
    };
    for (const auto& [warning, expected] : cases) {
        EXPECT_EQ(warning_code(warning.kind), expected.first);
        EXPECT_EQ(warning_line(warning), expected.second);
    }
}

} // namespace
} // namespace quorvane

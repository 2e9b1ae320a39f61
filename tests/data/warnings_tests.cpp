// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/warnings.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

// Without this a failed comparison would show the raw bytes of the struct. It has to stay in the
// namespace of RowWarning to be found, and stay identical to the inline one in the variants tests
// if both are linked together.
inline void PrintTo(const RowWarning& warning, std::ostream* out) {
    *out << "[" << warning_code(warning.kind) << ": " << warning_line(warning) << "]";
}

namespace {

using Kind = RowWarning::Kind;

// For kinds that carry no data. The fields not named here and in the helpers below keep their
// defaults, so an expected warning holds nothing but what its kind needs.
RowWarning only(Kind kind) {
    return {.kind = kind};
}

RowWarning end(EndClass source, EndClass target) {
    return {.kind = Kind::End, .source_end = source, .target_end = target};
}

// Both lists hold the numbers as text and in order, because "1,000" and "05" must be shown as they
// were written.
RowWarning numbers(std::vector<std::string> missing, std::vector<std::string> extra) {
    return {.kind = Kind::Numbers, .missing = std::move(missing), .extra = std::move(extra)};
}

RowWarning control(char32_t c) {
    return {.kind = Kind::Control, .control = c};
}

RowWarning inconsistent(std::size_t others) {
    return {.kind = Kind::Inconsistent, .others = others};
}

constexpr auto NONE = EndClass::None;
constexpr auto PERIOD = EndClass::Period;
constexpr auto EXCLAMATION = EndClass::Exclamation;
constexpr auto QUESTION = EndClass::Question;
constexpr auto COLON = EndClass::Colon;
constexpr auto ELLIPSIS = EndClass::Ellipsis;

struct WarningCase {
    const char* name;
    std::string source;
    std::string target;
    // In the order in which the checks report them; the same warnings in another order fail the
    // test.
    RowWarnings warnings;
    std::size_t others = 0; // what the grouping by original tells for the row
    friend void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }
};

// A missing translation counts only if the original has a letter outside its markup, so "100..."
// and a text of tokens alone pass. White space, the no-break and ideographic spaces among it, and
// markup are not a translation. The {=!} prefix excuses a row, also behind leading white space,
// but not when it stands later in the text. Once a translation is blank nothing more is reported:
// "Pay 3 ships?" gives neither an end, a number nor an inconsistency warning, though others is 2.
const std::vector<WarningCase> EMPTY_CASES = {
    {"NoTranslation", "Boarding party", "", {only(Kind::Empty)}},
    {"WhiteSpaceOnly", "Boarding party", " \t\u00A0\u3000", {only(Kind::Empty)}},
    {"OnlyMarkupLeft", "{HERO.NAME} came", "  {HERO.NAME} ", {only(Kind::Empty)}},
    {"CzechLetterIsALetter", "Ř", "", {only(Kind::Empty)}},
    {"NothingElseIsChecked", "Pay 3 ships?", "", {only(Kind::Empty)}, 2},
    {"OriginalWithoutLetters", "100...", "", {}, 2},
    {"LettersOnlyInsideMarkup", "{HERO.NAME} {?X}{\\?}", "", {}},
    {"NotLocalisedByTheGame", "{=!}debug: spawn naval patrol", "", {}},
    {"NotLocalisedAfterWhiteSpace", " {=!}TODO", " ", {}},
    {"OtherIdPrefix", "{=x1}Boarding party", "", {only(Kind::Empty)}},
    {"NotLocalisedOnlyAtTheStart", "Party {=!}", "", {only(Kind::Empty)}},
};

// The texts are compared trimmed and without markup, so a token moved to the other end doesn't
// hide English left in place. Equal texts pass where they may be right as they are: names, a
// single word, capitals only, or words of one letter. "a ship" passes too, having just one word
// longer than a letter. One small-letter word beside a capitalised one is enough for the warning,
// as "Žluťoučký kůň" shows. The {=!} prefix silences this check and the one for a missing
// translation, but not those for the end and the capital.
const std::vector<WarningCase> UNCHANGED_CASES = {
    {"EnglishLeftInPlace", "Raise the sails", "Raise the sails", {only(Kind::Unchanged)}},
    {"TrimmedAlike", " Raise the sails\n", "Raise the sails ", {only(Kind::Unchanged)}},
    {"OtherMarkupSameWords", "{A} raise the sails", "raise the sails {B}", {only(Kind::Unchanged)}},
    {"CzechLowerCase", "Žluťoučký kůň", "Žluťoučký kůň", {only(Kind::Unchanged)}},
    {"Name", "Ayn Assuadi", "Ayn Assuadi", {}},
    {"OneWord", "sails", "sails", {}},
    {"CapitalsOnly", "HOLD THE LINE", "HOLD THE LINE", {}},
    {"SingleLetterWords", "a b c", "a b c", {}},
    {"OneLongWord", "a ship", "a ship", {}},
    {"Translated", "Raise the sails", "Napněte plachty", {}},
    {"NotLocalisedByTheGame", "{=!}debug: spawn naval patrol", "{=!}debug: spawn naval patrol", {}},
    {"NotLocalisedStillChecked",
     "{=!}Raise the sails.",
     "{=!}raise the sails",
     {end(PERIOD, NONE), only(Kind::Caps)}},
};

// Each side's last mark is sorted into a class, and the two classes must match. Closing quotes,
// brackets and spaces behind the mark are skipped. Three dots equal the single character "…",
// while two dots are a period. A comma or semicolon counts as no mark. Markup is not skipped: a
// token at the very end gives no class, so "Done.{NEW_LINE}" against "Hotovo." is none against
// period, while the same token behind both texts makes them agree. A dot inside a token is part of
// the token and no mark.
const std::vector<WarningCase> END_CASES = {
    {"QuestionBecameStatement", "Ready?", "Připraven.", {end(QUESTION, PERIOD)}},
    {"PeriodDropped", "Sail on.", "Pluj dál", {end(PERIOD, NONE)}},
    {"ColonAgainstExclamation", "Note:", "Pozor!", {end(COLON, EXCLAMATION)}},
    {"ThreeDotsAreAnEllipsis", "Wait...", "Počkej…", {}},
    {"EllipsisAgainstPeriod", "Wait…", "Počkej.", {end(ELLIPSIS, PERIOD)}},
    {"TwoDotsAreAPeriod", "Hm..", "Hm…", {end(PERIOD, ELLIPSIS)}},
    {"QuotesAfterTheMark", "He said \"Go!\"", "Řekl: „Jdi!“", {}},
    {"GuillemetsBracketsAndSpaces", "(Yes.) ' ", "»Ano.« ] ", {}},
    {"QuoteHidesNoMissingMark", "\"Go!\"", "„Jdi“", {end(EXCLAMATION, NONE)}},
    {"OtherPunctuationIsNone", "Oars, sails;", "Vesla, plachty,", {}},
    {"SingleQuotes", "He said 'Go!'", "Řekl ‚Jdi!‘", {}},
    {"SingleQuotesRight", "'Go?'", "’Jdeš?’", {}},
    {"SingleGuillemets", "\u203AGo!\u2039", "‹Jdi.›", {end(EXCLAMATION, PERIOD)}},
    {"MarkupAtTheEndOfBoth",
     "Upgrade cost: {GOLD_AMOUNT}{GOLD_ICON}",
     "Vylepšení stojí {GOLD_AMOUNT}{GOLD_ICON}",
     {}},
    {"MarkOrMarkupAtTheEnd", "You gained {GOLD}.", "Získal jsi {GOLD}", {end(PERIOD, NONE)}},
    {"MarkupAfterTheMark", "Done.{NEW_LINE}", "Hotovo.", {end(NONE, PERIOD)}},
    {"MarkupAfterTheMarkInBoth", "Done.{NEW_LINE}", "Hotovo.{NEW_LINE}", {}},
    {"MarkupBeforeTheQuote", "\"{QUOTE}\" ", "„{QUOTE}“", {}},
    {"MarkInsideMarkupIsMarkup", "Sail {A.B}", "Pluj.", {end(NONE, PERIOD)}},
};

// Spaces on the two sides of a token are not neighbours. Taking the tokens out of "Zaplať {A} {B}
// teď" would leave three spaces in a row, yet the text is right. Two real spaces beside a token
// are still found. Spaces at the ends are ignored, and an original that has a double space itself
// excuses the translation.
const std::vector<WarningCase> DOUBLE_SPACE_CASES = {
    {"TypedTwice", "Raise the sails", "Napněte  plachty", {only(Kind::DoubleSpace)}},
    {"OriginalHasItToo", "Raise  the sails", "Napněte  plachty", {}},
    {"BetweenTokens", "Pay {A}{B} now", "Zaplať {A} {B} teď", {}},
    {"BesideOneToken", "Pay {A} now", "Zaplať {A}  teď", {only(Kind::DoubleSpace)}},
    {"AtTheEnds", "Sail", "  Pluj  ", {}},
};

// Numbers are compared as multisets, so order is free but "1 or 1" against "1" misses one. A
// single comma, full stop, space or no-break space followed by exactly three digits joins a group:
// "1,000" equals "1 000" and "1000". Otherwise it parts two runs, so "2,5" is 2 and 5, and
// "1,0000" is 1 and 0000. For "1,000 or 2.000" against "2 000 nebo 3000" the two forms of 2000
// cancel, leaving "1,000" missing and "3000" extra, each named as written. Leading zeros count,
// and digits inside tokens don't.
const std::vector<WarningCase> NUMBER_CASES = {
    {"OneDropped", "Pay 500 denars for 3 ships", "Zaplať 500 denárů za lodě", {numbers({"3"}, {})}},
    {"MissingAndExtra", "3 ships", "10 lodí", {numbers({"3"}, {"10"})}},
    {"MissingInTheOriginalsOrder", "5, 7 or 9", "žádné", {numbers({"5", "7", "9"}, {})}},
    {"ExtraInTheTranslationsOrder", "Sail", "Pluj 9 a 2 dny", {numbers({}, {"9", "2"})}},
    {"OtherOrder", "3 ships and 10 men", "10 mužů a 3 lodě", {}},
    {"CountedAsMultisets", "1 or 1", "1", {numbers({"1"}, {})}},
    {"ThousandsWrittenApart", "1,000 denars", "1 000 denárů", {}},
    {"ThousandsWrittenTogether", "1000 denars", "1 000 denárů", {}},
    {"ThousandsWithAComma", "10,000 men", "10000 mužů", {}},
    {"ThousandsWithAFullStop", "10000 men", "10.000 mužů", {}},
    {"ThousandsWithNoBreakSpaces", "1,000,000", "1\u00A0000\u202F000", {}},
    {"NamedAsWritten", "Pay 1,000 denars", "Zaplať denáry", {numbers({"1,000"}, {})}},
    {"ExtraNamedAsWritten", "Pay", "Zaplať 10 000 denárů", {numbers({}, {"10 000"})}},
    {"OtherGroupsDiffer", "1,000 or 2.000", "2 000 nebo 3000", {numbers({"1,000"}, {"3000"})}},
    {"DecimalsAreTwoRuns", "2,5 knots", "2.5 uzlu", {}},
    {"DecimalsAgainstOneRun", "2,5 knots", "25 uzlů", {numbers({"2", "5"}, {"25"})}},
    {"FourDigitsAfterNoGroup", "1,0000", "10000", {numbers({"1", "0000"}, {"10000"})}},
    {"TwoDigitsAfterNoGroup", "1 00", "100", {numbers({"1", "00"}, {"100"})}},
    {"TwoSpacesNoGroup", "1  000", "1000", {numbers({"1", "000"}, {"1000"})}},
    {"GroupThenDecimals", "1,000.5", "1000,5", {}},
    {"InsideTokensAreMarkup", "{=str_12}{AMOUNT_2} ships", "{AMOUNT_2} lodí", {}},
    {"TokensSeparateRuns", "{A}3{B}4", "{A}34", {numbers({"3", "4"}, {"34"})}},
    {"LeadingZeroCounts", "Day 05", "Den 5", {numbers({"05"}, {"5"})}},
    {"OnlyAsciiDigits", "\u0663 ships", "lodě", {}},
};

// The check works one way: a capital in the original and a small letter in the translation. "iron"
// against "Železo" passes. Opening quotes, brackets and the id prefix are skipped to reach the
// first letter, but another token, a digit or a letter without case in that place ends the check.
// Letters are judged beyond ASCII, so "čluny" is reported and "Čluny" is not.
const std::vector<WarningCase> CAPS_CASES = {
    {"SmallStart", "Raise the sails", "napněte plachty", {only(Kind::Caps)}},
    {"CzechSmallLetter", "Boats", "čluny", {only(Kind::Caps)}},
    {"CzechCapital", "Boats", "Čluny", {}},
    {"AfterQuotesAndBrackets", "\"(Rise!)\"", "„(vstaň!)“", {only(Kind::Caps)}},
    {"AfterSingleQuotes", "'Rise!'", "‚vstaň!‘", {only(Kind::Caps)}},
    {"AfterTheIdPrefix", "{=x1}Raise the sails", "{=x1}napněte plachty", {only(Kind::Caps)}},
    {"TranslationStartsWithAToken", "Day {DAY} at sea", "{DAY}. den na moři", {}},
    {"BothStartWithAToken", "{HERO.NAME} thanks you", "{HERO.NAME} ti děkuje", {}},
    {"TokenAfterTheQuote", "\"{HERO.NAME} Rises\"", "„{HERO.NAME} povstává“", {}},
    {"OriginalStartsWithADigit", "3 Ships", "tři lodě", {numbers({"3"}, {})}},
    {"TranslationStartsWithADigit", "Three ships", "3 lodě", {numbers({}, {"3"})}},
    {"OriginalSmall", "iron", "Železo", {}},
    {"TranslationWithoutCase", "Go", "行く", {}},
};

// One warning names the first control character of the translation that the original lacks. In
// "Pluj\thned\x1B" the original has the tab too, so U+001B is named. Line breaks don't count, and
// a tab at the end is trimmed away before the check.
const std::vector<WarningCase> CONTROL_CASES = {
    {"TabTyped", "Raise the sails", "Napněte\tplachty", {control(U'\t')}},
    {"Bell", "Raise the sails", "Napněte\aplachty", {control(0x07)}},
    {"Delete", "Raise the sails", "Napněte\x7Fplachty", {control(0x7F)}},
    {"TheFirstCounts", "Sail", "Pluj\x01\t", {control(0x01)}},
    {"TheFirstNewOneCounts", "Sail\tnow", "Pluj\thned\x1B", {control(0x1B)}},
    {"OriginalHoldsIt", "Sail\tnow", "Pluj\thned", {}},
    {"LineBreaksAreNone", "Sail now", "Pluj\r\nhned\n", {}},
    {"TrimmedAway", "Sail", "Pluj\t", {}},
    {"BetweenCapsAndInconsistent",
     "Sail",
     "pluj\tdál",
     {only(Kind::Caps), control(U'\t'), inconsistent(1)},
     1},
};

// The last two cases fix the order of the checks that can meet in one row: end, double space,
// numbers, capital, control character, inconsistency. Here \v is the control character 0x0B. The
// count in others is passed on into the warning, and 0 gives none.
const std::vector<WarningCase> INCONSISTENT_CASES = {
    {"OthersTranslateItOtherwise", "Cog", "Koga", {inconsistent(2)}, 2},
    {"NoneOtherwise", "Cog", "Koga", {}, 0},
    {"EveryKindInOrder",
     "Pay 3 ships?",
     "zaplať  10 lodí.",
     {end(QUESTION, PERIOD), only(Kind::DoubleSpace), numbers({"3"}, {"10"}), only(Kind::Caps),
      inconsistent(1)},
     1},
    {"EveryKindInOrderWithControl",
     "Pay 3 ships?",
     "zaplať  10\vlodí.",
     {end(QUESTION, PERIOD), only(Kind::DoubleSpace), numbers({"3"}, {"10"}), only(Kind::Caps),
      control(0x0B), inconsistent(1)},
     1},
};

class RowWarningsOf : public ::testing::TestWithParam<WarningCase> {};

TEST_P(RowWarningsOf, AreFoundInTheirOrder) {
    const WarningCase& c = GetParam();
    // The key "k" is a filler; the texts and the count decide the result.
    EXPECT_EQ(row_warnings({"k", c.source, c.target}, c.others), c.warnings);
    // Both functions get the same row, so a case that gives a warning in one and none in the other
    // can't pass.
    EXPECT_EQ(has_row_warnings({"k", c.source, c.target}, c.others), !c.warnings.empty());
}

const auto CASE_NAME = [](const auto& info) { return std::string(info.param.name); };

// Each table gets its own prefix in the test names, so a failure tells which check it belongs to
// while one test body serves them all.
INSTANTIATE_TEST_SUITE_P(Empty, RowWarningsOf, ::testing::ValuesIn(EMPTY_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Unchanged, RowWarningsOf, ::testing::ValuesIn(UNCHANGED_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(End, RowWarningsOf, ::testing::ValuesIn(END_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(DoubleSpace, RowWarningsOf, ::testing::ValuesIn(DOUBLE_SPACE_CASES),
                         CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Numbers, RowWarningsOf, ::testing::ValuesIn(NUMBER_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Caps, RowWarningsOf, ::testing::ValuesIn(CAPS_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Control, RowWarningsOf, ::testing::ValuesIn(CONTROL_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Inconsistent, RowWarningsOf, ::testing::ValuesIn(INCONSISTENT_CASES),
                         CASE_NAME);

struct LineCase {
    const char* name;
    RowWarning warning;
    // The code is the fixed English name of the kind, apart from the Czech sentence, and the same
    // for each warning of that kind whatever its data.
    std::string code;
    std::string line;
    friend void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }
};

class WarningLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(WarningLine, IsTheCzechTextWithItsData) {
    EXPECT_EQ(warning_code(GetParam().warning.kind), GetParam().code);
    EXPECT_EQ(warning_line(GetParam().warning), GetParam().line);
}

// The sentence changes with its data. A side without an end mark reads "není nic" instead of
// showing empty quotes. For numbers, "chybí" and "navíc" each appear only if their list has
// entries, which keep their order and repeats, as in "3 500 3". A tab is named in words, while
// other control characters appear as U+ and four hex digits, so 0x07 becomes U+0007.
INSTANTIATE_TEST_SUITE_P(
    Cases, WarningLine,
    ::testing::Values(
        LineCase{"Empty", only(Kind::Empty), "empty", "chybí překlad"},
        LineCase{"Unchanged", only(Kind::Unchanged), "unchanged",
                 "překlad je stejný jako originál"},
        LineCase{"End", end(QUESTION, PERIOD), "end",
                 "na konci originálu je „?“, na konci překladu „.“"},
        LineCase{"EndOfTranslationNone", end(PERIOD, NONE), "end",
                 "na konci originálu je „.“, na konci překladu není nic"},
        LineCase{"EndOfOriginalNone", end(NONE, PERIOD), "end",
                 "na konci originálu není nic, na konci překladu „.“"},
        LineCase{"EndOfOriginalNoneEllipsis", end(NONE, ELLIPSIS), "end",
                 "na konci originálu není nic, na konci překladu „…“"},
        LineCase{"EndColonAndExclamation", end(COLON, EXCLAMATION), "end",
                 "na konci originálu je „:“, na konci překladu „!“"},
        LineCase{"DoubleSpace", only(Kind::DoubleSpace), "double-space", "dvojitá mezera"},
        LineCase{"Numbers", numbers({"3"}, {"10"}), "numbers",
                 "čísla se liší od originálu: chybí 3, navíc 10"},
        LineCase{"NumbersMissingOnly", numbers({"3", "500", "3"}, {}), "numbers",
                 "čísla se liší od originálu: chybí 3 500 3"},
        LineCase{"NumbersExtraOnly", numbers({}, {"10", "2"}), "numbers",
                 "čísla se liší od originálu: navíc 10 2"},
        LineCase{"NumbersAsWritten", numbers({"1,000"}, {"10 000"}), "numbers",
                 "čísla se liší od originálu: chybí 1,000, navíc 10 000"},
        LineCase{"Caps", only(Kind::Caps), "caps",
                 "překlad začíná malým písmenem, originál velkým"},
        LineCase{"ControlTab", control(U'\t'), "control",
                 "překlad obsahuje řídicí znak (tabulátor)"},
        LineCase{"ControlOther", control(0x07), "control", "překlad obsahuje řídicí znak U+0007"},
        LineCase{"ControlDelete", control(0x7F), "control", "překlad obsahuje řídicí znak U+007F"},
        LineCase{"Inconsistent", inconsistent(12), "inconsistent",
                 "stejný originál je jinde přeložen jinak (12\u00D7)"}),
    CASE_NAME);

TEST(EndClassText, IsTheMarkOrNothing) {
    // No mark gives an empty text, so a sentence that quotes the mark has to treat this class
    // apart.
    EXPECT_EQ(end_class_text(NONE), "");
    EXPECT_EQ(end_class_text(QUESTION), "?");
    EXPECT_EQ(end_class_text(ELLIPSIS), "…");
}

// Two rows: what each one's grouping says of the other.
struct PairCase {
    const char* name;
    TranslationRow first;
    TranslationRow second;
    // What is expected for row 0 and row 1 of the grouping, in the order in which the two are
    // handed over.
    std::size_t first_others;
    std::size_t second_others;
    friend void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }
};

class SameOriginal : public ::testing::TestWithParam<PairCase> {};

TEST_P(SameOriginal, ComparesTheTextsAsTheChecksReadThem) {
    const PairCase& c = GetParam();
    const OriginalGroups groups({c.first, c.second});
    EXPECT_EQ(groups.others_translated_differently(0), c.first_others);
    EXPECT_EQ(groups.others_translated_differently(1), c.second_others);
    // The first row may give no warning except the inconsistency one, or this fails. A new case
    // therefore needs a first row that passes all the other checks.
    EXPECT_EQ(row_warnings(c.first, groups.others_translated_differently(0)).empty(),
              c.first_others == 0);
}

// Originals are grouped without their leading id prefix and outer white space; letter case, inner
// spaces and all other markup keep them apart. So {=a1}Cog and {=b2}Cog share a group, but "Cog"
// and "cog" don't. Translations in a group are compared in the same way, where "Koga" and "koga"
// differ and so do "{A} pluje" and "pluje {A}". A translation that is blank or markup alone counts
// as none: it neither differs from the others nor has a count itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameOriginal,
    ::testing::Values(
        PairCase{"SameTranslation", {"a", "Cog", "Koga"}, {"b", "Cog", "Koga"}, 0, 0},
        PairCase{"OtherTranslation", {"a", "Cog", "Koga"}, {"b", "Cog", "Kogo"}, 1, 1},
        PairCase{"LetterCaseOfOriginalCounts", {"a", "Cog", "Koga"}, {"b", "cog", "Kogo"}, 0, 0},
        PairCase{"LetterCaseOfTranslationCounts", {"a", "Cog", "Koga"}, {"b", "Cog", "koga"}, 1, 1},
        PairCase{"InnerSpaceOfOriginalCounts",
                 {"a", "Cog sail", "Koga"},
                 {"b", "Cog  sail", "Kogo"},
                 0,
                 0},
        PairCase{"WhiteSpaceAroundIgnored", {"a", " Cog", "Koga "}, {"b", "Cog\t", "\nKoga"}, 0, 0},
        PairCase{"IdPrefixIgnored", {"a", "{=a1}Cog", "Koga"}, {"b", "{=b2}Cog", "Kogo"}, 1, 1},
        PairCase{"MarkupOfTranslationCounts",
                 {"a", "{A} sails", "{A} pluje"},
                 {"b", "{A} sails", "pluje {A}"},
                 1,
                 1},
        PairCase{"SubjectOfOriginalCounts",
                 {"a", "{HERO.NAME} has fallen.", "{HERO.NAME} padl."},
                 {"b", "{SETTLEMENT} has fallen.", "{SETTLEMENT} padlo."},
                 0,
                 0},
        PairCase{"OtherMarkupOfOriginalCounts",
                 {"a", "Sail{NEW_LINE}", "Pluj"},
                 {"b", "Sail", "Plav"},
                 0,
                 0},
        PairCase{"IdPrefixOnlyAtTheStart", {"a", "Cog {=x}", "Koga"}, {"b", "Cog", "Kogo"}, 0, 0},
        PairCase{"IdPrefixOfTranslationIgnored",
                 {"a", "{=a1}Cog", "{=a1}Koga"},
                 {"b", "{=b2}Cog", " Koga"},
                 0,
                 0},
        PairCase{"BlankIsNoTranslation", {"a", "Cog", "Koga"}, {"b", "Cog", " \t"}, 0, 0},
        PairCase{"MarkupOnlyIsNoTranslation",
                 {"a", "{A} sails", "{A} pluje"},
                 {"b", "{A} sails", "{A}"},
                 0,
                 0}),
    CASE_NAME);

class OriginalGroupsUpdate : public ::testing::Test {
protected:
    // What a grouping built afresh over the rows tells, row by row.
    static std::vector<std::size_t> counts(const OriginalGroups& groups, std::size_t size) {
        std::vector<std::size_t> others;
        for (std::size_t row = 0; row < size; ++row) {
            others.push_back(groups.others_translated_differently(row));
        }
        return others;
    }

    // Rows 0 to 4 share the original "Cog", the last of them behind an id prefix, and row 3 has no
    // translation. Row 5 is alone, and rows 6 and 7 form a second group.
    Rows rows = {{"a", "Cog", "Koga"},      {"b", "Cog", "Koga"},     {"c", "Cog", "Kogo"},
                 {"d", "Cog", ""},          {"e", "{=x}Cog", "Koga"}, {"f", "Dromon", "Dromon"},
                 {"g", "Galley", "Galéra"}, {"h", "Galley", "Galéra"}};
};

TEST_F(OriginalGroupsUpdate, FollowsEveryChangeAsAFreshBuildWouldTell) {
    // "Koga" stands in rows 0, 1 and 4 and "Kogo" in row 2. Each "Koga" row sees one that differs,
    // the "Kogo" row sees three, and the blank row 3 neither sees nor is seen.
    EXPECT_EQ(counts(OriginalGroups(rows), rows.size()),
              (std::vector<std::size_t>{1, 1, 3, 0, 1, 0, 0, 0}));
    // The steps build on each other, so their order matters: the second "Loď" is no change only
    // because the step before it wrote the same text.
    const std::vector<std::pair<std::size_t, std::string>> changes = {
        {2, "Koga"},     // the group agrees
        {3, "Loď"},      // a blank one gets a translation of its own
        {3, "Loď"},      // no change
        {0, "Koga {A}"}, // differs only in markup: another translation
        {1, " "},        // back to blank
        {3, ""},         // the only row of its translation leaves it
        {5, "Dromóna"},  // a row alone with its original
        {6, "Galeona"},  // a group of two splits
        {7, "Galeona"},  // and agrees again
        {4, "Kogo"},     // the id prefix's row differs
        {0, "{B}"},      // markup only is blank
    };
    OriginalGroups groups(rows);
    for (const auto& [row, target] : changes) {
        // The table changes together with the grouping, because the fresh build below reads the
        // table and is the measure for the updated one.
        rows[row].Target = target;
        groups.update(row, target);
        EXPECT_EQ(counts(groups, rows.size()), counts(OriginalGroups(rows), rows.size()))
            << "after row " << row << " became \"" << target << "\"";
    }
    // Fixed numbers at the end, since a fault shared by update and a fresh build would go unseen
    // above. In the first group just rows 2 ("Koga") and 4 ("Kogo") still have a translation, so
    // each counts the other; rows 6 and 7 agree on "Galeona".
    EXPECT_EQ(counts(groups, rows.size()), (std::vector<std::size_t>{0, 0, 1, 0, 1, 0, 0, 0}));
}

// The rows whose count a change of one row can move: those of its original, read as the checks
// read it, itself among them; none for a row alone with its original. Translations never move a
// row to another group.
TEST_F(OriginalGroupsUpdate, ListsTheRowsOfEachOriginal) {
    OriginalGroups groups(rows);
    // Copies the listed rows into a vector, which can be compared with the expected one and
    // printed on failure.
    const auto rows_of = [&](std::size_t row) {
        const auto span = groups.rows_sharing_original(row);
        return std::vector<std::size_t>(span.begin(), span.end());
    };
    // Row 5 expects an empty list, not a list of itself. A caller that refreshes the rows listed
    // here must not rely on finding the changed row among them when it is alone.
    const std::vector<std::vector<std::size_t>> expected = {
        {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {},
        {6, 7},          {6, 7}};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(rows_of(row), expected[row]) << "row " << row;
    }
    // The three changes make a translation blank, split a group and alter the lone row. The lists
    // must stay as they were, because they depend on the originals alone.
    groups.update(0, "");
    groups.update(6, "Galeona");
    groups.update(5, "Dromóna");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(rows_of(row), expected[row]) << "row " << row << " after the changes";
    }
}

// Plain texts, where reading as the checks do changes nothing: every pair of rows counted.
std::vector<std::size_t> counted_pair_by_pair(const Rows& rows) {
    std::vector<std::size_t> others(rows.size(), 0);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const TranslationRow& other : rows) {
            others[row] += !rows[row].Target.empty() && !other.Target.empty() &&
                                   other.Source == rows[row].Source.view() &&
                                   !(other.Target == rows[row].Target.view())
                               ? 1
                               : 0;
        }
    }
    return others;
}

TEST_F(OriginalGroupsUpdate, AgreesWithCountingPairByPairInALargerTable) {
    const std::vector<std::string> originals = {"Cog", "Galley", "Dromon", "Hulk", "Knarr"};
    const std::vector<std::string> translations = {"", "Koga", "Galéra", "Loď", "Knar"};
    Rows large;
    // The formulas spread the five originals and five translations unevenly but the same way in
    // each run, so a failure can be repeated. Row 8 gets (64 + 1) % 5 = 0, "Cog", and (24 + 0) % 5
    // = 4, "Knar". One of the translations is empty, which puts blank rows among the rest.
    for (std::size_t row = 0; row < 300; ++row) {
        large.push_back({"k" + std::to_string(row), originals[(row * row + row / 7) % 5],
                         translations[(row * 3 + row / 11) % 5]});
    }
    OriginalGroups groups(large);
    EXPECT_EQ(counts(groups, large.size()), counted_pair_by_pair(large));
    for (std::size_t row = 0; row < large.size(); ++row) {
        // Collected in rising order of row, so the comparison also requires the grouping to list
        // its rows in that order.
        std::vector<std::size_t> same;
        for (std::size_t other = 0; other < large.size(); ++other) {
            if (large[other].Source == large[row].Source.view()) {
                same.push_back(other);
            }
        }
        const auto listed = groups.rows_sharing_original(row);
        // A row that is the only one with its original is expected to list nothing, although the
        // search above finds the row itself.
        EXPECT_EQ(std::vector<std::size_t>(listed.begin(), listed.end()),
                  same.size() > 1 ? same : std::vector<std::size_t>{})
            << "row " << row;
    }
    for (std::size_t step = 0; step < 200; ++step) {
        // 37 and 300 have no common factor, so the 200 steps reach 200 different rows. Step 9 goes
        // to 333 % 300 = row 33.
        const std::size_t row = (step * 37) % large.size();
        // Step 0 picks index 3, "Loď", and step 1 index 0, the empty text, so rows also lose their
        // translation on the way. The table is changed first because the final count reads it.
        large[row].Target = translations[(step * 7 + 3) % 5];
        groups.update(row, large[row].Target);
    }
    // Checked once after all the steps, so a count that drifts in one update and is not put right
    // by a later one shows here.
    EXPECT_EQ(counts(groups, large.size()), counted_pair_by_pair(large));
}

} // namespace
} // namespace quorvane

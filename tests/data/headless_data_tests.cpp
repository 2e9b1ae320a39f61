// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built quorvane-headless on real files, as scripts do.
#include "data/overlay.h"
#include "tests/support/headless_program.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

using RunResult = testing::ProgramRun;

// Runs the built program as a separate process on small files in a temporary folder and compares
// its exit code, output and error text with exact expectations. A fixture writes the table first,
// a test may add an overlay, a word list or a review file, and a helper then puts the paths into
// the argument list in the order the command takes them. Across the tests, exit code 0 means
// nothing to report, 1 an input that failed, 2 a wrong command line, and 3 that check, spell or
// warnings printed rows. The failure suites share one test body and differ just in their argument
// lists and expected messages.
RunResult run_headless(const TempDir& dir, const std::vector<std::string>& args) {
    return testing::run_program(testing::headless_program(), args, dir.path());
}

// The rows put the CSV reader under strain: a byte order mark before the header, CRLF line ends,
// doubled quotes, a comma and a line break inside quoted fields, a repeated key, a trailing tab
// and backslash, and a last row with an empty key and a control character. The match tests name
// these rows by position, 0 to 3, so a row added or moved here changes their expected output.
const std::string TABLE = "\xEF\xBB\xBFKey,Source,Target\r\n"
                          "a::1,\"Hoist, \"\"now\"\"\",\"Vytáhni\nhned\"\r\n"
                          "dup,ČERNÁ vlajka,první\r\n"
                          "dup,Black,druhý\t\\\r\n"
                          ",\x01,\r\n";

class HeadlessCommand : public ::testing::Test {
protected:
    void SetUp() override { write_file(table, TABLE); }

    // Members are initialised in the order they are declared, so dir has to stand before the paths
    // built from it.
    TempDir dir;
    std::filesystem::path table = dir / "table.csv";
};

// The two rows with the key dup both print, in file order, so rows are not merged by key. The byte
// order mark does not end up in the first column's name.
TEST_F(HeadlessCommand, RowsPrintsOneJsonObjectPerRow) {
    const RunResult run = run_headless(dir, {"rows", table.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out,
              "{\"Key\":\"a::1\",\"Source\":\"Hoist, \\\"now\\\"\",\"Target\":\"Vytáhni\\nhned\"}\n"
              "{\"Key\":\"dup\",\"Source\":\"ČERNÁ vlajka\",\"Target\":\"první\"}\n"
              "{\"Key\":\"dup\",\"Source\":\"Black\",\"Target\":\"druhý\\t\\\\\"}\n"
              "{\"Key\":\"\",\"Source\":\"\\u0001\",\"Target\":\"\"}\n");
}

TEST_F(HeadlessCommand, RowsLaysTheOverlayOver) {
    const auto overlay = dir / "overlay.dat";
    // The overlay lists its keys in another order than the table, which must not affect the order
    // of the output. Its value for a::1 has spaces at both ends that are gone in the printed row.
    write_file(overlay, obfuscate_bytes("dup\tnový\na::1\t  upraveno \n"));
    const RunResult run = run_headless(dir, {"rows", table.string(), overlay.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // For a repeated key the overlay's text goes to the last row that has it: the first dup row
    // keeps první and the second becomes nový.
    EXPECT_EQ(run.out,
              "{\"Key\":\"a::1\",\"Source\":\"Hoist, \\\"now\\\"\",\"Target\":\"upraveno\"}\n"
              "{\"Key\":\"dup\",\"Source\":\"ČERNÁ vlajka\",\"Target\":\"první\"}\n"
              "{\"Key\":\"dup\",\"Source\":\"Black\",\"Target\":\"nový\"}\n"
              "{\"Key\":\"\",\"Source\":\"\\u0001\",\"Target\":\"\"}\n");
}

// One command line that has to fail. The message is checked by a part of it, so a case can name
// the file or the usage text it depends on without fixing the wording around it.
struct FailureCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the temp folder
    int exit_code;
    std::string err_holds;
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it,
    // the struct would show up in the test listing as raw bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class HeadlessFailure : public ::testing::TestWithParam<FailureCase> {};

// Each case gets a fresh folder holding the same three tables, and picks the ones it needs through
// its arguments.
TEST_P(HeadlessFailure, ExitsWithAMessage) {
    TempDir dir;
    // The byte 0xFF cannot occur in UTF-8, so this file is refused as a table. The spell and
    // warnings cases pass it again as a word list and as a review file, where the message says
    // damaged.
    write_file(dir / "bad.csv", "Key,Source,Target\nk,\xFF,t\n");
    // Source and target carry the same markup, so the table itself loads and gives no cause to
    // fail. The cases that use it fail by a later argument.
    write_file(dir / "good.csv", "Key,Source,Target\nk,{A},{A}\n");
    // The target holds loď, which the replace cases search for, so they have a change to save when
    // the overlay path turns out to be unusable.
    write_file(dir / "plain.csv", "Key,Source,Target\nk,boat,loď\n");
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        // "@/bad.csv" becomes the folder's path followed by /bad.csv. For "@" alone, substr(1) at
        // the end of the string is valid and gives an empty string, so the argument is the folder
        // itself.
        args.push_back(arg.starts_with("@") ? (dir.path().string() + arg.substr(1)) : arg);
    }
    const RunResult run = run_headless(dir, args);
    EXPECT_EQ(run.exit_code, GetParam().exit_code);
    // A failing run must leave the output empty, so a script reading it never takes a partial
    // result for a whole one.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().err_holds), std::string::npos) << run.err;
}

// Exit code 1 goes with inputs that cannot be used and 2 with a wrong number or choice of
// arguments. RowsTooMany names files that do not exist and MatchWithoutText names the invalid
// table, yet both expect 2: the arguments are judged before the files. The lambda turns the name
// field into the test's name, so it has to be unique within one suite and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessFailure,
    ::testing::Values(FailureCase{"MissingTable",
                                  {"rows", "@/naval_dlc_export.csv"},
                                  1,
                                  "Soubor naval_dlc_export.csv nebyl nalezen."},
                      FailureCase{"InvalidTable", {"rows", "@/bad.csv"}, 1, "UTF-8"},
                      FailureCase{"MatchInvalidTable", {"match", "@/bad.csv", "x"}, 1, "UTF-8"},
                      FailureCase{"UnreadableOverlay", {"decode", "@/none.dat"}, 1, "none.dat"},
                      FailureCase{"NoCommand", {}, 2, "usage:"},
                      FailureCase{"UnknownCommand", {"tabulka"}, 2, "usage:"},
                      FailureCase{"RowsWithoutTable", {"rows"}, 2, "usage:"},
                      FailureCase{"RowsTooMany", {"rows", "a", "b", "c"}, 2, "usage:"},
                      FailureCase{"DecodeWithoutFile", {"decode"}, 2, "usage:"},
                      FailureCase{"MatchWithoutText", {"match", "@/bad.csv"}, 2, "usage:"},
                      FailureCase{"VersionWithMore", {"--version", "rows"}, 2, "usage:"}),
    [](const auto& info) { return std::string(info.param.name); });

// For check, an overlay that was named but does not exist is a failure, unlike for spell and
// warnings. Where the folder itself is passed as the overlay, the expected text is a part of the
// folder's name. The prefix Check keeps names such as MissingTable apart from the same names in
// the other suites.
INSTANTIATE_TEST_SUITE_P(
    Check, HeadlessFailure,
    ::testing::Values(
        FailureCase{"MissingTable",
                    {"check", "@/naval_dlc_export.csv"},
                    1,
                    "Soubor naval_dlc_export.csv nebyl nalezen."},
        FailureCase{"InvalidTable", {"check", "@/bad.csv"}, 1, "UTF-8"},
        FailureCase{"MissingOverlay", {"check", "@/good.csv", "@/none.dat"}, 1, "none.dat"},
        FailureCase{"OverlayIsAFolder", {"check", "@/good.csv", "@"}, 1, "quorvane-test-"},
        FailureCase{"WithoutTable", {"check"}, 2, "usage:"},
        FailureCase{"TooMany",
                    {"check", "a", "b", "c"},
                    2,
                    "usage: quorvane-headless check TABLE.csv [OVERLAY_FILE]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The word list is the third argument, so these cases must name some overlay to reach it. They use
// none.dat, which does not exist and counts as no overlay here, so the failure comes from the word
// list. A word list that is named but missing does fail.
INSTANTIATE_TEST_SUITE_P(
    Spell, HeadlessFailure,
    ::testing::Values(
        FailureCase{"InvalidTable", {"spell", "@/bad.csv"}, 1, "UTF-8"},
        FailureCase{"OverlayIsAFolder", {"spell", "@/good.csv", "@"}, 1, "quorvane-test-"},
        FailureCase{
            "MissingWordList", {"spell", "@/good.csv", "@/none.dat", "@/none.txt"}, 1, "none.txt"},
        FailureCase{
            "DamagedWordList", {"spell", "@/good.csv", "@/none.dat", "@/bad.csv"}, 1, "damaged"},
        FailureCase{
            "WordListIsAFolder", {"spell", "@/good.csv", "@/none.dat", "@"}, 1, "quorvane-test-"},
        FailureCase{"WithoutTable", {"spell"}, 2, "usage:"},
        FailureCase{"TooMany",
                    {"spell", "a", "b", "c", "d"},
                    2,
                    "usage: quorvane-headless spell TABLE.csv [OVERLAY_FILE] [WORD_LIST]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Options count just in front of the table, and each at most once. With --case behind the table,
// five arguments remain where four are expected, and the usage text is printed. ReplacementMissing
// gives a valid option but three of the four arguments, so an option does not fill the place of a
// missing text.
INSTANTIATE_TEST_SUITE_P(
    Replace, HeadlessFailure,
    ::testing::Values(
        FailureCase{"MissingTable",
                    {"replace", "@/naval_dlc_export.csv", "@/o.dat", "a", "b"},
                    1,
                    "Soubor naval_dlc_export.csv nebyl nalezen."},
        FailureCase{"OverlayIsAFolder",
                    {"replace", "@/plain.csv", "@", "loď", "člun"},
                    1,
                    "quorvane-test-"},
        FailureCase{"OverlayCannotBeWritten",
                    {"replace", "@/plain.csv", "@/no/such/folder.dat", "loď", "člun"},
                    1,
                    "folder.dat"},
        FailureCase{"WithoutArguments", {"replace"}, 2, "usage: quorvane-headless replace"},
        FailureCase{"ReplacementMissing",
                    {"replace", "--case", "@/plain.csv", "@/o.dat", "loď"},
                    2,
                    "usage: quorvane-headless replace [--case] [--words] TABLE.csv"},
        FailureCase{"OptionTwice",
                    {"replace", "--words", "--words", "@/plain.csv", "@/o.dat", "a", "b"},
                    2,
                    "usage:"},
        FailureCase{"OptionAfterTheTable",
                    {"replace", "@/plain.csv", "--case", "@/o.dat", "a", "b"},
                    2,
                    "usage:"}),
    [](const auto& info) { return std::string(info.param.name); });

// As for spell, the missing none.dat serves to reach the third argument, here the review file. A
// folder or invalid UTF-8 in that place fails with exit code 1 instead of being read as an empty
// list of checked rows.
INSTANTIATE_TEST_SUITE_P(
    Warnings, HeadlessFailure,
    ::testing::Values(
        FailureCase{"InvalidTable", {"warnings", "@/bad.csv"}, 1, "UTF-8"},
        FailureCase{"OverlayIsAFolder", {"warnings", "@/good.csv", "@"}, 1, "quorvane-test-"},
        FailureCase{"ReviewFileIsAFolder",
                    {"warnings", "@/good.csv", "@/none.dat", "@"},
                    1,
                    "quorvane-test-"},
        FailureCase{"DamagedReviewFile",
                    {"warnings", "@/good.csv", "@/none.dat", "@/bad.csv"},
                    1,
                    "damaged"},
        FailureCase{"WithoutTable", {"warnings"}, 2, "usage:"},
        FailureCase{"TooMany",
                    {"warnings", "a", "b", "c", "d"},
                    2,
                    "usage: quorvane-headless warnings TABLE.csv [OVERLAY_FILE] [REVIEW_FILE]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The version set once in CMake, as packages and the Windows version information carry it.
TEST_F(HeadlessCommand, VersionPrintsTheProjectVersion) {
    const RunResult run = run_headless(dir, {"--version"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The macro has to be a string literal: the compiler joins it with the literals on both sides,
    // so the expected text follows the project's version without an edit here.
    EXPECT_EQ(run.out, "quorvane-headless " QUORVANE_PROJECT_VERSION "\n");
}

TEST_F(HeadlessCommand, DecodePrintsTheMapInKeyOrder) {
    const auto overlay = dir / "overlay.dat";
    // The four lines show the rules of the format: a line without a tab is dropped, and of two
    // lines with the key b the later one wins. The result is sorted by key, so a comes first
    // though b is written first.
    write_file(overlay, obfuscate_bytes("b\t\"B\"\nno tab\na\tčeský\nb\tlater\\\n"));
    const RunResult run = run_headless(dir, {"decode", overlay.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "{\"a\":\"český\",\"b\":\"later\\\\\"}\n");

    // Content that cannot be decoded gives an empty map and no failure. A file that cannot be read
    // is a different case and exits with 1, as UnreadableOverlay expects.
    write_file(overlay, "not base64!");
    EXPECT_EQ(run_headless(dir, {"decode", overlay.string()}).out, "{}\n");
}

struct MatchCase {
    const char* name;
    std::string text;
    // Zero-based row positions in table order, one to a line. An empty string stands for no match.
    std::string positions;
    friend void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }
};

class HeadlessMatch : public ::testing::TestWithParam<MatchCase> {};

// The exit code is 0 in each case, also where no row matches, so a script has to look at the
// output to tell whether something was found.
TEST_P(HeadlessMatch, PrintsThePositionsOfMatchingRows) {
    TempDir dir;
    write_file(dir / "table.csv", TABLE);
    const RunResult run =
        run_headless(dir, {"match", (dir / "table.csv").string(), GetParam().text});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().positions);
}

// The search covers source and target but not the key, which is why dup finds nothing. "H" finds
// row 0 by Hoist and row 2 by the h in druhý, so case is ignored. White space at the ends is cut
// first, including the no-break space and the ideographic space. A text that is blank after that
// prints nothing, although an empty string would be contained in every row.
INSTANTIATE_TEST_SUITE_P(Cases, HeadlessMatch,
                         ::testing::Values(MatchCase{"SourceIgnoringCase", "HOIST", "0\n"},
                                           MatchCase{"TargetAcrossLineBreak", "ni\nhn", "0\n"},
                                           MatchCase{"AccentedCase", "černá", "1\n"},
                                           MatchCase{"SeveralRows", "H", "0\n2\n"},
                                           MatchCase{"TrimmedFirst", " \xC2\xA0vlajka\t", "1\n"},
                                           MatchCase{"KeyNotSearched", "dup", ""},
                                           MatchCase{"BlankPrintsNothing", " \t\xE3\x80\x80", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first row is right, and untranslated and blank have targets without text, which check does
// not report. The three between them have faults: names lacks {B}, adds {C}, has {A} once instead
// of twice and holds the malformed {X Y}; the if row tests another condition and ends in a lone
// brace; blocks opens {@N} and closes a different kind of block.
const std::string CHECK_TABLE =
    "Key,Source,Target\r\n"
    "fine,{HERO.NAME} came,{HERO.NAME} přišel\r\n"
    "untranslated,{HERO.NAME} came,\r\n"
    "names,\"{A}, {A} and {B}\",{A} a {C} {X Y}\r\n"
    "\"if \"\"x\"\"\",{?IS_FEMALE}her{?}his{\\?},{?GENDER}její{?}jeho{\\?} {\r\n"
    "blocks,{@N}ships{\\@},{@N}lodě{\\?}\r\n"
    "blank,{A},\" \t \"\r\n";

// The lines check prints for the rows of CHECK_TABLE.
const std::string FINE_LINE =
    R"({"Key": "fine", "Problems": [["missing", "{HERO.NAME}"], ["extra", "{HERO}"]]})"
    "\n";
// Appears just when an overlay gives this row a text without {HERO.NAME}. With the table's empty
// target the row is passed over.
const std::string UNTRANSLATED_LINE =
    R"({"Key": "untranslated", "Problems": [["missing", "{HERO.NAME}"]]})"
    "\n";
// The problems come in a fixed order by kind: missing, extra, count, then malformed.
const std::string NAMES_LINE =
    R"({"Key": "names", "Problems": [["missing", "{B}"], ["extra", "{C}"], )"
    R"(["count", "{A}"], ["malformed", "{X Y}"]]})"
    "\n";
// The condition problem names the tag of the target, {?GENDER}, not the one the source uses. The
// key's quotes must come out escaped.
const std::string IF_LINE =
    R"({"Key": "if \"x\"", "Problems": [["condition", "{?GENDER}"], ["stray", "{"]]})"
    "\n";
// In a raw string both backslashes are kept, which is how JSON writes the single backslash of
// {\?}.
const std::string BLOCKS_LINE =
    R"({"Key": "blocks", "Problems": [["unbalanced", "{@N}"], ["unbalanced", "{\\?}"]]})"
    "\n";

class HeadlessCheck : public ::testing::Test {
protected:
    void SetUp() override { write_file(table, CHECK_TABLE); }

    // Writes the content as it is, so callers encode an overlay themselves and can also hand over
    // bytes that do not decode.
    RunResult check_with_overlay(std::string_view content) {
        write_file(overlay, content);
        return run_headless(dir, {"check", table.string(), overlay.string()});
    }

    TempDir dir;
    std::filesystem::path table = dir / "table.csv";
    std::filesystem::path overlay = dir / "overlay.dat";
};

// Exit code 3 tells rows with problems from a failed run, and the error text stays empty because
// problems are a result, not an error.
TEST_F(HeadlessCheck, PrintsEachRowWithProblems) {
    const RunResult run = run_headless(dir, {"check", table.string()});
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_EQ(run.out, NAMES_LINE + IF_LINE + BLOCKS_LINE);
    EXPECT_EQ(run.err, "");
}

TEST_F(HeadlessCheck, ChecksTheRowsWithTheOverlayLaidOver) {
    // The overlay mends names and spoils two rows that were quiet: fine now has {HERO} for
    // {HERO.NAME}, and untranslated gets a text without its markup. The changed set of lines
    // proves that check judges the laid-over text and not the table's.
    const RunResult run = check_with_overlay(
        obfuscate_bytes("names\t{A} {A} {B}\nfine\t{HERO} přišel\nuntranslated\tbezejmenný\n"));
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_EQ(run.out, FINE_LINE + UNTRANSLATED_LINE + IF_LINE + BLOCKS_LINE);
}

TEST_F(HeadlessCheck, ExitsZeroWhenEveryRowIsFine) {
    // Mends the three faulty rows and no others. The rows with an empty or blank target remain,
    // and the run still ends with 0.
    const RunResult run = check_with_overlay(obfuscate_bytes(
        "names\t{A} {A} {B}\nif \"x\"\t{?IS_FEMALE}její{?}jeho{\\?}\nblocks\t{@N}lodě{\\@}\n"));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(HeadlessCheck, TakesAnOverlayThatDecodesToNothing) {
    // Both contents give the same lines as a run without an overlay. The file has to exist,
    // though: check fails on a missing one.
    for (const std::string_view content : {"", "not base64!"}) {
        const RunResult run = check_with_overlay(content);
        EXPECT_EQ(run.exit_code, 3) << run.err;
        EXPECT_EQ(run.out, NAMES_LINE + IF_LINE + BLOCKS_LINE);
    }
}

// Rows for the spell check: right, misspelt twice over, a name of the source, blank, markup.
const std::string SPELL_TABLE = "Key,Source,Target\n"
                                "ok,Ship,Loď vyplouvá.\n"
                                "wrong,Ship,\"  lod a pristav,\nlod \"\n"
                                "name,Hawkwood sails,Hawkwood pluje blorkan\n"
                                "blank,Ship,\"  \"\n"
                                "markup,{HERO.NAME},{HERO.NAME} {?X}pluje{\\?}\n";

class HeadlessSpell : public ::testing::Test {
protected:
    void SetUp() override { write_file(table, SPELL_TABLE); }

    // Extra arguments follow the table by position, first the overlay and then the word list. A
    // test that needs a word list must therefore pass an overlay path too, even one where no file
    // was written.
    RunResult spell(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"spell", table.string()};
        args.insert(args.end(), more.begin(), more.end());
        return run_headless(dir, args);
    }

    TempDir dir;
    std::filesystem::path table = dir / "table.csv";
    std::filesystem::path overlay = dir / "overlay.dat";
    std::filesystem::path words = dir / "words.txt";
};

TEST_F(HeadlessSpell, PrintsEachRowsUnknownWordsOnceInOrder) {
    const RunResult run = spell();
    EXPECT_EQ(run.exit_code, 3) << run.err;
    // The row wrong has lod twice, on two lines, but it is listed once, at its first place.
    // Hawkwood passes because the row's source contains it, while blorkan has no such support. The
    // markup row prints nothing, so names inside braces are not spelled.
    EXPECT_EQ(run.out, "{\"Key\": \"wrong\", \"Unknown\": [\"lod\", \"pristav\"]}\n"
                       "{\"Key\": \"name\", \"Unknown\": [\"blorkan\"]}\n");
}

TEST_F(HeadlessSpell, TakesTheOverlayAndTheWordList) {
    // The new text for ok mixes the misspelt Lod with a quote, a backslash and a lone x, and Lod
    // alone is reported. The row name is quiet because the word list now holds blorkan.
    write_file(overlay, obfuscate_bytes("wrong\tloď a přístav\nok\tLod \"\\ x\n"));
    write_file(words, "blorkan\n");
    const RunResult run = spell({overlay.string(), words.string()});
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_EQ(run.out, "{\"Key\": \"ok\", \"Unknown\": [\"Lod\"]}\n");

    // Without a line for ok in the overlay, that row falls back to the table's correct text, and
    // nothing is left to report.
    write_file(overlay, obfuscate_bytes("wrong\tloď a přístav\n"));
    const RunResult clean = spell({overlay.string(), words.string()});
    EXPECT_EQ(clean.exit_code, 0) << clean.err;
    EXPECT_EQ(clean.out, "");
}

// The list is read as the window reads it: a byte order mark dropped, and its words following the
// dictionary's letter-case rules.
TEST_F(HeadlessSpell, ReadsTheWordListAsTheWindowDoes) {
    write_file(table, "Key,Source,Target\nname,Ship,Blorkan pluje a BLORKAN také\n");
    // The literal is split because a hex escape takes in as many hex digits as follow: the b of
    // blorkan would otherwise become part of \xBF. The one lower-case entry has to cover both
    // Blorkan and BLORKAN in the table.
    write_file(words, "\xEF\xBB\xBF"
                      "blorkan\r\n");
    const RunResult run = spell({overlay.string(), words.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(HeadlessSpell, MissingOverlayCountsAsNone) {
    const RunResult run = spell({(dir / "none.dat").string()});
    EXPECT_EQ(run.exit_code, 3) << run.err;
    // Compares with a second run that names no overlay, so the test holds whatever the table's
    // words are.
    EXPECT_EQ(run.out, spell().out);
}

// One row of each warning, and three translations of one original.
const std::string WARNINGS_TABLE = "Key,Source,Target\n"
                                   "fine,Cog,Koga\n"
                                   "\"say \"\"end\"\"\",Ready?,Připraven.\n"
                                   "numbers,Pay 3 ships.,Zaplať 10 lodí\n"
                                   "empty,Boarding party,\n"
                                   "dup1,Longship,Dlouhá loď\n"
                                   "dup2,Longship,Dlouhý člun\n"
                                   "dup3,Longship,Drakar\n"
                                   "caps,Raise the sails,napněte  plachty\n"
                                   "unchanged,Raise the oars,Raise the oars\n";

// The end warning gives the source's closing mark first and the target's second.
const std::string END_WARNING = R"({"Key": "say \"end\"", "Warnings": [["end", "?", "."]]})"
                                "\n";
// The source ends in a full stop and the target in no mark, hence the empty string. The numbers
// follow as two lists, the source's [3] and then the target's [10].
const std::string NUMBERS_WARNING =
    R"({"Key": "numbers", "Warnings": [["end", ".", ""], ["numbers", ["3"], ["10"]]]})"
    "\n";
const std::string EMPTY_WARNING = R"({"Key": "empty", "Warnings": [["empty"]]})"
                                  "\n";
// Here others is the number of rows with the same source and a different translation, not the
// number of different translations. The key goes in unescaped, so it must not contain quotes or
// backslashes.
std::string inconsistent_warning(std::string_view key, int others) {
    return R"({"Key": ")" + std::string(key) + R"(", "Warnings": [["inconsistent", )" +
           std::to_string(others) + "]]}\n";
}
// One row with two warnings: two spaces in a row, and a small first letter where the source starts
// with a capital.
const std::string CAPS_WARNING = R"({"Key": "caps", "Warnings": [["double-space"], ["caps"]]})"
                                 "\n";
const std::string UNCHANGED_WARNING = R"({"Key": "unchanged", "Warnings": [["unchanged"]]})"
                                      "\n";

class HeadlessWarnings : public ::testing::Test {
protected:
    void SetUp() override { write_file(table, WARNINGS_TABLE); }

    // The overlay comes before the review file by position, so the review file cannot be given
    // alone.
    RunResult warnings(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"warnings", table.string()};
        args.insert(args.end(), more.begin(), more.end());
        return run_headless(dir, args);
    }

    TempDir dir;
    std::filesystem::path table = dir / "table.csv";
    std::filesystem::path overlay = dir / "overlay.dat";
    std::filesystem::path review = dir / "user_review_dlc.txt";
};

TEST_F(HeadlessWarnings, PrintsEachRowsWarningsInRowOrder) {
    const RunResult run = warnings();
    EXPECT_EQ(run.exit_code, 3) << run.err;
    // Lines follow the table, so the three dup rows are reported one by one at their places
    // instead of as a group. Each differs from the two others, which gives 2 three times.
    EXPECT_EQ(run.out, END_WARNING + NUMBERS_WARNING + EMPTY_WARNING +
                           inconsistent_warning("dup1", 2) + inconsistent_warning("dup2", 2) +
                           inconsistent_warning("dup3", 2) + CAPS_WARNING + UNCHANGED_WARNING);
    EXPECT_EQ(run.err, "");
}

// Checked rows show no warnings, but their translations still count for the rows beside them.
TEST_F(HeadlessWarnings, TakesTheOverlayAndLeavesOutCheckedRows) {
    write_file(overlay, obfuscate_bytes("numbers\tZaplať 3 lodě.\ndup3\tDlouhá loď\n"));
    // The list is written untidily on purpose: a byte order mark, spaces and a tab around keys,
    // blank lines, and no line end after the last key. It still has to yield dup1, caps and
    // unchanged.
    write_file(review, "\xEF\xBB\xBF  dup1 \r\n\r\ncaps\t\r\n \nunchanged");
    const RunResult run = warnings({overlay.string(), review.string()});
    EXPECT_EQ(run.exit_code, 3) << run.err;
    // The overlay gives dup3 the text of dup1. For dup2 both others differ, so it counts 2
    // although they share one text. For dup3 just dup2 differs, so it counts 1. The checked dup1
    // prints no line but is still counted for dup2.
    EXPECT_EQ(run.out, END_WARNING + EMPTY_WARNING + inconsistent_warning("dup2", 2) +
                           inconsistent_warning("dup3", 1));
}

TEST_F(HeadlessWarnings, ExitsZeroWhenNoRowHasWarnings) {
    // Each warning is settled by a new text, with dup2 and dup3 both taking over dup1's. The row
    // unchanged keeps its text and is silenced by the review file instead.
    write_file(overlay, obfuscate_bytes("say \"end\"\tPřipraven?\nnumbers\tZaplať 3 lodě.\n"
                                        "empty\tVýsadek\ndup2\tDlouhá loď\ndup3\tDlouhá loď\n"
                                        "caps\tNapněte plachty\n"));
    write_file(review, "unchanged\n");
    const RunResult run = warnings({overlay.string(), review.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

// The numbers as the texts write them, a control character by its code point, and a string the
// game does not localise left alone.
TEST_F(HeadlessWarnings, NamesNumbersAsWrittenAndControlCharactersByCodePoint) {
    write_file(table, "Key,Source,Target\n"
                      "gold,\"Pay 1,000 denars\",Zaplať denáry\n"
                      "grouped,\"Pay 10,000\",Zaplať 10 000\n"
                      "tab,Raise the sails,\"Napněte\tplachty\"\n"
                      "bell,Hoist the sails,\"Napněte\aplachty\"\n"
                      "debug,{=!}debug: spawn naval patrol,\n");
    const RunResult run = warnings();
    EXPECT_EQ(run.exit_code, 3) << run.err;
    // In gold the target has no number, so its list is empty. The row grouped is absent because
    // 10,000 and 10 000 count as the same number in two ways of grouping, and debug is absent
    // although its target is empty.
    EXPECT_EQ(run.out, R"({"Key": "gold", "Warnings": [["numbers", ["1,000"], []]]})"
                       "\n"
                       R"({"Key": "tab", "Warnings": [["control", "U+0009"]]})"
                       "\n"
                       R"({"Key": "bell", "Warnings": [["control", "U+0007"]]})"
                       "\n");
}

TEST_F(HeadlessWarnings, MissingOverlayAndReviewFileCountAsNone) {
    const RunResult run = warnings({(dir / "none.dat").string(), (dir / "none.txt").string()});
    EXPECT_EQ(run.exit_code, 3) << run.err;
    // The expected output comes from a run with the table alone, so two missing files must change
    // nothing.
    EXPECT_EQ(run.out, warnings().out);
}

} // namespace
} // namespace quorvane

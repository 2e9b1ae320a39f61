// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless stats on real files: the counts of the window's status bar.
#include "data/overlay.h"
#include "tests/support/headless_program.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using testing::TempDir;
using testing::write_file;

// Five rows: one broken from the start, a key twice.
const std::string TABLE = "Key,Source,Target\n"
                          "a,Ship ahoy,Loď na obzoru\n"
                          "b,{HERO.NAME} sails,{HERO.NAME} pluje\n"
                          "c,Pay {AMOUNT},Zaplať\n"
                          "d,Drop anchor,Spustit kotvu\n"
                          "d,Drop anchor,Spustit kotvu\n";

// a edited (ending in "!" where the original ends in nothing: a warning), b broken by its edit,
// c mended.
const std::string OVERLAY_CONTENT =
    obfuscate_bytes("a\tLoď!\nb\tpluje\nc\tZaplať {AMOUNT}\nd\tSpustit kotvu\n");
// Both rows of d, a, and a key the table lacks; with a byte order mark and CR LF.
const std::string REVIEW_CONTENT = "\xEF\xBB\xBF"
                                   "d\r\n a \r\n\r\nz::unknown\r\n";

struct StatsCase {
    const char* name;
    std::vector<std::string> files; // after the table; "" for a file that is not there
    std::string out;
    friend void PrintTo(const StatsCase& c, std::ostream* out) { *out << c.name; }
};

class HeadlessStats : public ::testing::TestWithParam<StatsCase> {};

TEST_P(HeadlessStats, PrintsTheCountsAsOneLine) {
    TempDir dir;
    const std::filesystem::path files = dir / "files"; // the run's own scratch stays apart
    write_file(files / "table.csv", TABLE);
    write_file(files / "overlay.dat", OVERLAY_CONTENT);
    write_file(files / "review.txt", REVIEW_CONTENT);
    write_file(files / "damaged.dat", "not base64!");
    std::vector<std::string> args = {"stats", (files / "table.csv").string()};
    for (const std::string& file : GetParam().files) {
        args.push_back((files / (file.empty() ? "none" : file)).string());
    }
    const testing::ProgramRun run =
        testing::run_program(testing::headless_program(), args, dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
    // Only read: nothing moved aside, nothing written.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(files)) {
        ++entries;
    }
    EXPECT_EQ(entries, 4U);
    EXPECT_EQ(testing::read_file(files / "damaged.dat"), "not base64!");
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessStats,
    ::testing::Values(
        StatsCase{"TableAlone",
                  {},
                  R"({"rows": 5, "changed": 0, "checked": 0, "errors": 1, "warnings": 0})"
                  "\n"},
        StatsCase{"WithTheOverlay",
                  {"overlay.dat"},
                  R"({"rows": 5, "changed": 3, "checked": 0, "errors": 1, "warnings": 1})"
                  "\n"},
        StatsCase{"WithTheOverlayAndTheReviewFile",
                  {"overlay.dat", "review.txt"},
                  R"({"rows": 5, "changed": 3, "checked": 3, "errors": 1, "warnings": 0})"
                  "\n"},
        StatsCase{"MissingFilesCountAsNone",
                  {"", ""},
                  R"({"rows": 5, "changed": 0, "checked": 0, "errors": 1, "warnings": 0})"
                  "\n"},
        StatsCase{"ReviewFileWithoutOverlay",
                  {"", "review.txt"},
                  R"({"rows": 5, "changed": 0, "checked": 3, "errors": 1, "warnings": 0})"
                  "\n"},
        StatsCase{"OverlayThatDecodesToNothingGivesNothing",
                  {"damaged.dat", "review.txt"},
                  R"({"rows": 5, "changed": 0, "checked": 3, "errors": 1, "warnings": 0})"
                  "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The warnings counted are the rows `warnings` prints: those not checked, the other rows of an
// original that an edit translates otherwise among them.
TEST(HeadlessStatsWarnings, AreTheRowsThatWarningsPrints) {
    TempDir dir;
    const std::filesystem::path files = dir / "files";
    write_file(files / "table.csv", "Key,Source,Target\n"
                                    "k1,Drop anchor,Spustit kotvu\n"
                                    "k2,Drop anchor,Spustit kotvu\n"
                                    "k3,Drop anchor,Spustit kotvu\n"
                                    "k4,Pay 500 denars for 3 ships,Zaplať 500 denárů za 3 lodě\n"
                                    "k5,Raise the sails!,Napnout plachty!\n"
                                    "k6,Pay {AMOUNT},Zaplať\n");
    write_file(files / "overlay.dat",
               obfuscate_bytes("k1\tZakotvit\nk4\tZaplať 500 denárů za lodě\n"
                               "k5\tnapnout plachty!\n"));
    write_file(files / "review.txt", "k2\nk5\n");
    const std::vector<std::string> inputs = {(files / "table.csv").string(),
                                             (files / "overlay.dat").string(),
                                             (files / "review.txt").string()};
    std::vector<std::string> stats = {"stats"};
    stats.insert(stats.end(), inputs.begin(), inputs.end());
    std::vector<std::string> warnings = {"warnings"};
    warnings.insert(warnings.end(), inputs.begin(), inputs.end());

    const testing::ProgramRun counted =
        testing::run_program(testing::headless_program(), stats, dir.path());
    EXPECT_EQ(counted.exit_code, 0) << counted.err;
    EXPECT_EQ(counted.out, R"({"rows": 6, "changed": 3, "checked": 2, "errors": 1, "warnings": 3})"
                           "\n");
    const testing::ProgramRun listed =
        testing::run_program(testing::headless_program(), warnings, dir.path());
    EXPECT_EQ(listed.exit_code, 3) << listed.err;
    EXPECT_EQ(listed.out, "{\"Key\": \"k1\", \"Warnings\": [[\"inconsistent\", 2]]}\n"
                          "{\"Key\": \"k3\", \"Warnings\": [[\"inconsistent\", 1]]}\n"
                          "{\"Key\": \"k4\", \"Warnings\": [[\"numbers\", [\"3\"], []]]}\n");
}

struct StatsFailure {
    const char* name;
    std::vector<std::string> args; // "@" stands for the temp folder
    int exit_code;
    std::string err_holds;
    friend void PrintTo(const StatsFailure& c, std::ostream* out) { *out << c.name; }
};

class HeadlessStatsFailure : public ::testing::TestWithParam<StatsFailure> {};

TEST_P(HeadlessStatsFailure, ExitsWithAMessage) {
    TempDir dir;
    write_file(dir / "table.csv", TABLE);
    write_file(dir / "bad.csv", "Key,Source,Target\nk,\xFF,t\n");
    write_file(dir / "latin2.txt", "d\n\xE8\xE1st\n");
    std::vector<std::string> args = {"stats"};
    for (const std::string& arg : GetParam().args) {
        args.push_back(arg.starts_with("@") ? (dir.path().string() + arg.substr(1)) : arg);
    }
    const testing::ProgramRun run =
        testing::run_program(testing::headless_program(), args, dir.path());
    EXPECT_EQ(run.exit_code, GetParam().exit_code);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().err_holds), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessStatsFailure,
    ::testing::Values(
        StatsFailure{"MissingTable",
                     {"@/naval_dlc_export.csv"},
                     1,
                     "Soubor naval_dlc_export.csv nebyl nalezen."},
        StatsFailure{"InvalidTable", {"@/bad.csv"}, 1, "UTF-8"},
        StatsFailure{"OverlayIsAFolder", {"@/table.csv", "@"}, 1, "the overlay file"},
        StatsFailure{
            "ReviewFileIsAFolder", {"@/table.csv", "@/none.dat", "@"}, 1, "the review file"},
        StatsFailure{"ReviewFileNotUtf8",
                     {"@/table.csv", "@/none.dat", "@/latin2.txt"},
                     1,
                     "latin2.txt: not UTF-8"},
        StatsFailure{"WithoutTable",
                     {},
                     2,
                     "usage: quorvane-headless stats TABLE.csv [OVERLAY_FILE] [REVIEW_FILE]"},
        StatsFailure{"TooMany", {"a", "b", "c", "d"}, 2, "usage: quorvane-headless stats"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane

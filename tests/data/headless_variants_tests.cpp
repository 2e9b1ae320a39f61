// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless variants and the variant warnings of quorvane-headless warnings, run on real
// files as scripts run them.
#include "data/overlay.h"
#include "tests/support/headless_program.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using testing::TempDir;
using testing::write_file;

const std::string TABLE =
    "Key,Source,Target\n"
    "ready,\"Aye, {?PLAYER.GENDER}ma'am{?}sir{\\?}! The men are ready.\",\"Rozkaz, "
    "{?PLAYER.GENDER}paní kapitánko{?}pane kapitáne{\\?}! Muži jsou připraveni.\"\n"
    "plain,\"Say \"\"aye\"\"\tnow\",\"Řekni \"\"ano\"\"\tteď\"\n"
    "two,{?A}x{?B}y{\\?}{\\?},{?A}x{?B}y{?}z{\\?}\n"
    "seven,{?A}a{\\?}{?B}b{\\?}{?C}c{\\?}{?D}d{\\?}{?E}e{\\?}{?F}f{\\?}{?G}g{\\?},x\n"
    "empty,\"Aye, {?PLAYER.GENDER}ma'am!{?}sir!{\\?}\",\"{?PLAYER.GENDER}Rozkaz, paní!{?}{\\?}\"\n"
    "same,{?PLAYER.GENDER}ma'am{?}sir{\\?},{?PLAYER.GENDER}pane{?}pane{\\?}\n"
    "english,{?IS_PLURAL}raise the sails{?}raise the sail{\\?},"
    "{?IS_PLURAL}napněte plachty{?}raise the sail{\\?}\n";

class HeadlessVariants : public ::testing::Test {
protected:
    void SetUp() override { write_file(table, TABLE); }

    testing::ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), table.string());
        args.insert(args.begin(), "variants");
        return testing::run_program(testing::headless_program(), args, dir.path());
    }

    TempDir dir;
    std::filesystem::path table = dir / "table.csv";
    std::filesystem::path overlay = dir / "overlay.dat";
};

TEST_F(HeadlessVariants, PrintsEachVariantInCountingOrder) {
    const testing::ProgramRun ready = run({"ready"});
    EXPECT_EQ(ready.exit_code, 0) << ready.err;
    EXPECT_EQ(
        ready.out,
        R"({"Tests": [["PLAYER.GENDER", true]], "Label": "žena", "Source": "Aye, ma'am! The men are ready.", "Target": "Rozkaz, paní kapitánko! Muži jsou připraveni."})"
        "\n"
        R"({"Tests": [["PLAYER.GENDER", false]], "Label": "muž", "Source": "Aye, sir! The men are ready.", "Target": "Rozkaz, pane kapitáne! Muži jsou připraveni."})"
        "\n");
    // The translation's markup is unbalanced: it has no variants.
    const testing::ProgramRun two = run({"two"});
    EXPECT_EQ(two.exit_code, 0) << two.err;
    EXPECT_EQ(
        two.out,
        R"({"Tests": [["A", true], ["B", true]], "Label": "A: ano, B: ano", "Source": "xy", "Target": null})"
        "\n"
        R"({"Tests": [["A", true], ["B", false]], "Label": "A: ano, B: ne", "Source": "x", "Target": null})"
        "\n"
        R"({"Tests": [["A", false], ["B", true]], "Label": "A: ne, B: ano", "Source": "", "Target": null})"
        "\n"
        R"({"Tests": [["A", false], ["B", false]], "Label": "A: ne, B: ne", "Source": "", "Target": null})"
        "\n");
}

TEST_F(HeadlessVariants, ARowWithoutTestsIsOneVariantEscapedAsCheckEscapes) {
    const testing::ProgramRun plain = run({"plain"});
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(
        plain.out,
        R"({"Tests": [], "Label": "", "Source": "Say \"aye\"\tnow", "Target": "Řekni \"ano\"\tteď"})"
        "\n");
}

TEST_F(HeadlessVariants, ReadsTheLastRowOfTheKeyWithTheOverlayLaidOver) {
    write_file(table, TABLE + "plain,{?IS_FEMALE}Her{?}His{\\?} ship,loď\n");
    write_file(overlay, obfuscate_bytes("plain\t{?IS_FEMALE}Její{?}Jeho{\\?} loď\n"));
    const testing::ProgramRun plain = run({overlay.string(), "plain"});
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(
        plain.out,
        R"({"Tests": [["IS_FEMALE", true]], "Label": "žena", "Source": "Her ship", "Target": "Její loď"})"
        "\n"
        R"({"Tests": [["IS_FEMALE", false]], "Label": "muž", "Source": "His ship", "Target": "Jeho loď"})"
        "\n");
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args; // after the table; "@" stands for the temp folder
    int exit_code;
    std::string err_holds;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class HeadlessVariantsFailure : public HeadlessVariants,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HeadlessVariantsFailure, ExitsWithTheReason) {
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        args.push_back(arg.starts_with("@") ? dir.path().string() + arg.substr(1) : arg);
    }
    const testing::ProgramRun failed = run(args);
    EXPECT_EQ(failed.exit_code, GetParam().exit_code);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find(GetParam().err_holds), std::string::npos) << failed.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessVariantsFailure,
    ::testing::Values(FailureCase{"UnknownKey", {"nope"}, 1, "nope"},
                      FailureCase{"SevenTests", {"seven"}, 1, "too many tests (7)"},
                      FailureCase{"MissingOverlay", {"@/none.dat", "ready"}, 1, "none.dat"},
                      FailureCase{"OverlayIsAFolder", {"@", "ready"}, 1, "quorvane-test-"},
                      FailureCase{"WithoutKey",
                                  {},
                                  2,
                                  "usage: quorvane-headless variants TABLE.csv [OVERLAY_FILE] KEY"},
                      FailureCase{"TooMany", {"a", "b", "c"}, 2, "usage:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessVariantWarnings, PrintTheirLabels) {
    TempDir dir;
    write_file(dir / "table.csv", TABLE);
    const testing::ProgramRun run = testing::run_program(
        testing::headless_program(), {"warnings", (dir / "table.csv").string()}, dir.path());
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_EQ(run.out, R"({"Key": "empty", "Warnings": [["variant-empty", "muž"]]})"
                       "\n"
                       R"({"Key": "same", "Warnings": [["variants-same", "žena", "muž"]]})"
                       "\n"
                       R"({"Key": "english", "Warnings": [["variant-unchanged", "IS_PLURAL: ne"]]})"
                       "\n");
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless similar on real files: the matches of one row as JSON lines.
#include "data/overlay.h"
#include "tests/support/headless_program.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using testing::TempDir;
using testing::write_file;

// The key "a" twice: its last row is the one asked. Rows c and e share an original and a
// translation once the overlay gives e that of c; "q" has a quote to escape.
const std::string TABLE = "Key,Source,Target\n"
                          "a,Sail,Pluj\n"
                          "b,Raise the sails,Zvednout plachty\n"
                          "a,Raise the flag,Vztyč vlajku\n"
                          "c,Raise the anchor,Zvednout kotvu\n"
                          "e,Raise the anchor,Kotvy\n"
                          "q,\"Raise the \"\"oars\"\"\",\"Zvednout \"\"vesla\"\"\"\n"
                          "z,...,nic\n";
const std::string OVERLAY_CONTENT = obfuscate_bytes("e\tZvednout kotvu\n");
const std::string REVIEW_CONTENT = "q\n";

struct SimilarCase {
    const char* name;
    std::vector<std::string> args; // after "similar"; {dir} is the files' folder
    int exit_code;
    std::string out;
    std::string err_start;
};

TEST(HeadlessSimilar, PrintsTheMatchesOfTheKeysLastRow) {
    TempDir dir;
    const std::filesystem::path files = dir / "files";
    write_file(files / "table.csv", TABLE);
    write_file(files / "overlay.dat", OVERLAY_CONTENT);
    write_file(files / "review.txt", REVIEW_CONTENT);
    write_file(files / "damaged.txt", std::string("a\0b", 3));
    const std::string table = (files / "table.csv").string();
    const std::string overlay = (files / "overlay.dat").string();
    const std::string review = (files / "review.txt").string();
    const std::vector<SimilarCase> cases = {
        {"table alone",
         {table, "a"},
         0,
         R"({"Key": "b", "Score": 66, "Count": 1, "Checked": false, "Source": "Raise the sails", "Target": "Zvednout plachty"})"
         "\n"
         R"({"Key": "c", "Score": 66, "Count": 1, "Checked": false, "Source": "Raise the anchor", "Target": "Zvednout kotvu"})"
         "\n"
         R"({"Key": "e", "Score": 66, "Count": 1, "Checked": false, "Source": "Raise the anchor", "Target": "Kotvy"})"
         "\n"
         R"({"Key": "q", "Score": 66, "Count": 1, "Checked": false, "Source": "Raise the \"oars\"", "Target": "Zvednout \"vesla\""})"
         "\n",
         ""},
        {"overlay merges, review checks",
         {table, overlay, review, "a"},
         0,
         R"({"Key": "q", "Score": 66, "Count": 1, "Checked": true, "Source": "Raise the \"oars\"", "Target": "Zvednout \"vesla\""})"
         "\n"
         R"({"Key": "b", "Score": 66, "Count": 1, "Checked": false, "Source": "Raise the sails", "Target": "Zvednout plachty"})"
         "\n"
         R"({"Key": "c", "Score": 66, "Count": 2, "Checked": false, "Source": "Raise the anchor", "Target": "Zvednout kotvu"})"
         "\n",
         ""},
        {"no match, no line", {table, "z"}, 0, "", ""},
        {"unknown key", {table, "nope"}, 1, "", "no row has the key nope"},
        {"unreadable review",
         {table, overlay, (files / "damaged.txt").string(), "a"},
         1,
         "",
         "cannot read the review file"},
        {"missing table", {(files / "none.csv").string(), "a"}, 1, "", ""},
        {"usage", {table}, 2, "", "usage: quorvane-headless similar"},
        {"too many words", {table, overlay, review, "x", "a"}, 2, "", "usage:"},
    };
    for (const SimilarCase& c : cases) {
        std::vector<std::string> args = {"similar"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testing::ProgramRun run =
            testing::run_program(testing::headless_program(), args, dir.path());
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_TRUE(run.err.starts_with(c.err_start)) << c.name << ": " << run.err;
        if (c.exit_code == 1) {
            EXPECT_FALSE(run.err.empty()) << c.name;
        }
    }
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/overlay.h"
#include "export/export_messages.h"
#include "run_headless.h"
#include "temp_tree.h"
#include "tests/support/line_ends.h"
#include "tests/support/posix_only.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_headless;
using testing::snapshot;
using testing::TempDir;
using testing::write_file;

// Has no XML declaration, so a plain copy of it can be told from a rewritten file, which starts
// with one.
constexpr std::string_view STRINGS_FILE =
    "<base><strings><string id=\"x\" text=\"Old\"/></strings></base>";
const std::string REWRITTEN = testing::native_line_ends(
    "<?xml version='1.0' encoding='utf-8'?>\n<base><strings><string id=\"x\" text=\"Nov\xC3\xBD\">"
    "</string></strings></base>");
// Path of the file below the Modules root, then "::" and the id of the string. The path must match
// the one the tests write, or the row finds no string.
constexpr std::string_view KEY = "NavalDLC/ModuleData/Languages/DE/strings.xml::x";

enum class Setup { Fresh, TargetExists, SourceMissing, DanglingLinkInSource };

// One run and what it must leave behind. err_start is compared as a prefix, but when it is empty
// the whole error output must be empty too.
struct HeadlessCase {
    std::string name;
    Setup setup;
    bool reuse;
    std::string translation;
    int exit_code;
    std::string last_line;
    std::string err_start;
    std::string target_file; // expected content of the target's strings.xml; empty: absent
};

const std::string MISSING = std::string(export_messages::MODULES_MISSING);
// Built with an empty argument and compared as a prefix, so the check does not depend on the
// details of the failure. This works as long as the argument stands at the end of the message.
const std::string COPY_FAILED = export_messages::copy_failed("");

class HeadlessExport : public ::testing::TestWithParam<HeadlessCase> {};

TEST_P(HeadlessExport, CopiesRewritesAndReportsLikeTheWindow) {
    const HeadlessCase& c = GetParam();
    TempDir tree;
    const fs::path source = tree / "Modules";
    const fs::path target = tree / "Modules_new";
    const fs::path strings = fs::path("NavalDLC/ModuleData/Languages/DE/strings.xml");
    if (c.setup != Setup::SourceMissing) {
        write_file(source / strings, STRINGS_FILE);
        write_file(source / "NavalDLC/Assets/a.bin", "binary");
    }
    // This string has no text attribute, unlike the one in the source. The failing case without
    // --reuse can therefore show that the old target was neither replaced nor rewritten.
    if (c.setup == Setup::TargetExists) {
        write_file(target / strings, "<base><strings><string id=\"x\"/></strings></base>");
    }
    // Must follow the writes above, which create the NavalDLC folder that holds the link. The link
    // leads to a path that this test never creates, so it cannot be followed.
    if (c.setup == Setup::DanglingLinkInSource) {
        QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
        fs::create_symlink(tree / "nowhere", source / "NavalDLC/broken");
    }
    write_file(tree / "table.csv",
               "Key,Source,Target\n" + std::string(KEY) + ",Old," + c.translation + "\n");
    // The decltype gives the missing-source case an empty value of the same type, which is not
    // compared later.
    const auto source_before = fs::exists(source) ? snapshot(source) : decltype(snapshot(source)){};

    std::vector<std::string> args = {"export"};
    if (c.reuse) {
        args.push_back("--reuse");
    }
    args.insert(args.end(), {source.string(), target.string(), (tree / "table.csv").string()});
    const testing::HeadlessRun run = run_headless(args, tree.path());

    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(run.last_out_line(), c.last_line);
    EXPECT_EQ(run.err.substr(0, c.err_start.size()), c.err_start) << run.err;
    if (c.err_start.empty()) {
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(fs::exists(target / strings) ? read_file(target / strings) : "", c.target_file);
    if (c.setup != Setup::SourceMissing) {
        EXPECT_EQ(snapshot(source), source_before);
    }
}

// The target's string has no text attribute before the run, so the rewrite has to add one, which
// lands after the id.
const std::string TARGET_REWRITTEN_IN_PLACE = testing::native_line_ends(
    "<?xml version='1.0' encoding='utf-8'?>\n<base><strings><string id=\"x\" "
    "text=\"Nov\xC3\xBD\"></string></strings></base>");

// A translation of two spaces counts as none: the run succeeds and prints EMPTY, and the target is
// a plain copy. In the dangling link case strings.xml does reach the target, but with its old
// text, since the failed copy ends the run before the rewrite.
INSTANTIATE_TEST_SUITE_P(
    Runs, HeadlessExport,
    ::testing::Values(HeadlessCase{"fresh_copy", Setup::Fresh, false, "Nov\xC3\xBD", 0,
                                   "files=1 strings=1", "", REWRITTEN},
                      HeadlessCase{"reuse_without_existing_target_copies", Setup::Fresh, true,
                                   "Nov\xC3\xBD", 0, "files=1 strings=1", "", REWRITTEN},
                      HeadlessCase{"reuse_rewrites_the_existing_target", Setup::TargetExists, true,
                                   "Nov\xC3\xBD", 0, "files=1 strings=1", "",
                                   TARGET_REWRITTEN_IN_PLACE},
                      HeadlessCase{"existing_target_without_reuse_fails", Setup::TargetExists,
                                   false, "Nov\xC3\xBD", 1, "", "Slo\xC5\xBEka '",
                                   "<base><strings><string id=\"x\"/></strings></base>"},
                      HeadlessCase{"nothing_to_import_still_copies", Setup::Fresh, false, "  ", 0,
                                   "EMPTY", "", std::string(STRINGS_FILE)},
                      HeadlessCase{"missing_source", Setup::SourceMissing, false, "Nov\xC3\xBD", 1,
                                   "", MISSING + "\n", ""},
                      HeadlessCase{"failed_copy_entry_stops_before_rewrite",
                                   Setup::DanglingLinkInSource, false, "Nov\xC3\xBD", 1, "",
                                   COPY_FAILED, std::string(STRINGS_FILE)}),
    [](const auto& info) { return info.param.name; });

// The table row has an empty target column, so the new text can only come from the overlay record,
// which carries the same key and source text.
TEST(HeadlessExportOverlay, OverlayTranslationsReachTheFiles) {
    TempDir tree;
    const fs::path source = tree / "Modules";
    write_file(source / "NavalDLC/ModuleData/Languages/DE/strings.xml", STRINGS_FILE);
    write_file(tree / "table.csv", "Key,Source,Target\n" + std::string(KEY) + ",Old,\n");
    write_file(tree / "overlay.dat", encode_overlay({{std::string(KEY), "Old", "Nov\xC3\xBD"}}));

    const testing::HeadlessRun run =
        run_headless({"export", source.string(), (tree / "Modules_new").string(),
                      (tree / "table.csv").string(), (tree / "overlay.dat").string()},
                     tree.path());

    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.last_out_line(), "files=1 strings=1");
    EXPECT_EQ(read_file(tree / "Modules_new/NavalDLC/ModuleData/Languages/DE/strings.xml"),
              REWRITTEN);
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
// Permission cases; run through tests/run_unprivileged.sh so they also hold when CI is root.
#include "export/export_messages.h"
#include "export/localization_import.h"
#include "export/module_copy.h"
#include "run_headless.h"
#include "temp_tree.h"
#include "tests/support/posix_only.h"
#include "tests/support/system_text.h"

#include <fstream>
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

// Takes permissions away from files and folders in a temporary tree, runs the import, the module
// copy or the headless export over it, and checks both the reported reason and what is left on
// disk. Each test writes its files first and restricts them afterwards, since the restricted paths
// could not be filled later. The helpers then probe that the restriction holds, so a user who
// bypasses permission bits gets a failed test and not a pass that proves nothing. The one-string
// XML serves as input and as the expected content after a refused rewrite.
constexpr std::string_view STRINGS_FILE =
    "<base><strings><string id=\"x\" text=\"Old\"/></strings></base>";

// FAIL() returns only from this helper: the calling test is marked as failed but still runs on.
void make_read_only(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Append mode asks for write access without truncating, so the content survives even when the
    // probe succeeds.
    if (std::ofstream(file, std::ios::app).is_open()) {
        FAIL() << file << " is still writable: permission bits are not enforced here";
    }
}

void make_unlistable(const fs::path& folder) {
    // Without the read bit the names cannot be listed, while the execute bit still lets a known
    // path inside be opened.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    std::error_code error;
    fs::directory_iterator probe(folder, error);
    if (!error) {
        FAIL() << folder << " can still be listed: permission bits are not enforced here";
    }
}

TEST(LocalizationRewriteUnprivileged, ReadOnlyFileStopsTheRewriteWithThePlatformsReason) {
    TempDir tree;
    const fs::path file = tree / "de/strings.xml";
    write_file(file, STRINGS_FILE);
    make_read_only(file);

    try {
        import_to_de_from_rows(tree.path(), {{"de/strings.xml::x", "", "Nov\xC3\xBD"}});
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::permission_denied);
        const std::string text = error.what();
        // The message is expected to hold the resolved path, which differs from file when the
        // temporary folder is reached through a link.
        EXPECT_NE(text.find(fs::canonical(file).string()), std::string::npos) << text;
        EXPECT_NE(text.find(testing::access_denied_text()), std::string::npos) << text;
    }
    EXPECT_EQ(read_file(file), STRINGS_FILE);
}

TEST(LocalizationRewriteUnprivileged, UnlistableFolderIsSkippedSilently) {
    QUORVANE_POSIX_ONLY(testing::UNLISTABLE_FOLDERS);
    TempDir tree;
    write_file(tree / "M/a/de/f.xml", STRINGS_FILE);
    write_file(tree / "M/b/de/g.xml", STRINGS_FILE);
    make_unlistable(tree / "M/a/de");

    const ImportOutcome outcome = import_to_de_from_rows(
        tree.path(), {{"M/a/de/f.xml::x", "", "a"}, {"M/b/de/g.xml::x", "", "b"}});

    // Two rows go in and one is counted: the row for M/a/de finds no file, and neither an
    // exception nor the counts mention it.
    EXPECT_EQ(outcome.files, 1u);
    EXPECT_EQ(outcome.strings, 1u);
    fs::permissions(tree / "M/a/de", fs::perms::owner_all);
    EXPECT_EQ(read_file(tree / "M/a/de/f.xml"), STRINGS_FILE);
}

TEST(ModuleCopyUnprivileged, UnlistableFolderAndUnreadableFileAreFailedEntries) {
    QUORVANE_POSIX_ONLY(testing::UNLISTABLE_FOLDERS);
    TempDir tree;
    const fs::path source = tree / "src";
    write_file(source / "locked/below/x.txt", "x");
    write_file(source / "secret.txt", "secret");
    write_file(source / "open/f.txt", "f");
    fs::permissions(source / "secret.txt", fs::perms::none);
    make_unlistable(source / "locked");

    std::string message;
    try {
        copy_module_tree(source, tree / "dst");
        ADD_FAILURE() << "no CopyError";
    } catch (const CopyError& error) {
        message = error.what();
    }

    const std::string denied = testing::access_denied_text();
    // One message has to carry both failures, each as path, colon and reason, so the copy must go
    // on after the first.
    EXPECT_NE(message.find((source / "locked").string() + ": " + denied), std::string::npos)
        << message;
    EXPECT_NE(message.find((source / "secret.txt").string() + ": " + denied), std::string::npos)
        << message;
    // Neither failed entry may leave a trace in the target, not even an empty locked folder or an
    // empty secret.txt.
    EXPECT_EQ(snapshot(tree / "dst"),
              (std::map<std::string, std::string>{{"open", "<dir>"}, {"open/f.txt", "f"}}));
}

TEST(ModuleCopyUnprivileged, UnlistableSourceCreatesNoTarget) {
    QUORVANE_POSIX_ONLY(testing::UNLISTABLE_FOLDERS);
    TempDir tree;
    write_file(tree / "src/f.txt", "f");
    make_unlistable(tree / "src");

    EXPECT_THROW(copy_module_tree(tree / "src", tree / "dst"), CopyError);
    // When the source root itself cannot be listed there is nothing to copy, unlike the case
    // above, where the readable part stays in the target.
    EXPECT_FALSE(fs::exists(tree / "dst"));
}

TEST(HeadlessExportUnprivileged, ReadOnlyFileInModulesStopsTheExportAfterTheCopy) {
    TempDir tree;
    const fs::path source = tree / "Modules";
    const fs::path file = fs::path("NavalDLC/DE/strings.xml");
    write_file(source / file, STRINGS_FILE);
    // The copy can still read this file. The test relies on the copied file being read-only too,
    // so that the rewrite in the target is the step that fails.
    make_read_only(source / file);
    write_file(tree / "table.csv",
               "Key,Source,Target\nNavalDLC/DE/strings.xml::x,Old,Nov\xC3\xBD\n");

    const testing::HeadlessRun run = run_headless(
        {"export", source.string(), (tree / "Modules_new").string(), (tree / "table.csv").string()},
        tree.path());

    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    // An empty reason leaves the fixed start of the message, which can be compared without knowing
    // the full reason.
    const std::string expected_start = export_messages::import_failed("");
    EXPECT_EQ(run.err.substr(0, expected_start.size()), expected_start) << run.err;
    EXPECT_NE(run.err.find(testing::access_denied_text()), std::string::npos) << run.err;
    EXPECT_EQ(read_file(tree / "Modules_new" / file), STRINGS_FILE);
    EXPECT_EQ(read_file(source / file), STRINGS_FILE);
}

} // namespace
} // namespace quorvane

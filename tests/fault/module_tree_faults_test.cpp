// SPDX-License-Identifier: GPL-2.0-or-later
// Broken module trees: entries that cannot be copied are collected into one CopyError after
// everything else was copied, the source is never changed, and the rewrite walks past them.
#include "export/localization_import.h"
#include "export/module_copy.h"
#include "tests/fault/fault_support.h"
#include "tests/support/headless_program.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane::fault {
namespace {

// Builds a small module tree, damages it in one way and then runs the copy or the rewrite over it.
// Each case pairs a function that does the damage with the entry names the copy error must
// mention, and two shared checks apply all cases to both operations. Permission cases have a
// fixture of their own because they hold only for a user whom permission bits really stop. The
// remaining tests cover roots that are unusable themselves: a source folder that cannot be listed
// and a plain file in place of Modules_new.
constexpr std::string_view DE_FILE = "NavalDLC/ModuleData/Languages/DE/strings.xml";
constexpr std::string_view DE_XML =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base>\n  <strings>\n"
    "    <string id=\"ship\" text=\"Schiff\" />\n  </strings>\n</base>\n";

Rows ship_translation() {
    // The path in the key is relative to the root passed to the import, so the same row fits a
    // tree under any folder name.
    return {{std::string(DE_FILE) + "::ship", "Ship", "Loď"}};
}

// A tree every case starts from: one localization file and one asset in another module.
void write_base_tree(const fs::path& modules) {
    write_file(modules / DE_FILE, DE_XML);
    write_file(modules / "Native/assets/texture.bin", std::string(5000, 'x'));
}

struct BrokenTreeCase {
    const char* name;
    // Receives the root of a finished base tree and may add entries, but must leave the two base
    // files alone, since the checks compare them afterwards.
    std::function<void(const fs::path& modules)> break_tree;
    std::vector<std::string> failed_entries; // each must be named in the CopyError
};

void PrintTo(const BrokenTreeCase& broken, std::ostream* out) {
    *out << broken.name;
}

// An empty result stands for a copy without a CopyError. Any other exception passes through and
// fails the test.
std::string copy_and_describe(const fs::path& source, const fs::path& target) {
    try {
        copy_module_tree(source, target);
    } catch (const CopyError& error) {
        return error.what();
    }
    return "";
}

void expect_broken_copy(const BrokenTreeCase& broken, const fs::path& root) {
    const fs::path modules = root / "Modules";
    const fs::path target = root / "Modules_new";
    write_base_tree(modules);
    broken.break_tree(modules);
    // Taken after the damage and before the copy, so only changes made by the copy can show. Links
    // are recorded without being followed and unreadable files get a marker, so the damaged tree
    // can be recorded as well.
    const TreeSnapshot before = snapshot_tree(modules);

    const std::string description = copy_and_describe(modules, target);

    ASSERT_FALSE(description.empty()) << "the copy reported success";
    for (const std::string& entry : broken.failed_entries) {
        EXPECT_NE(description.find(entry), std::string::npos)
            << "'" << entry << "' missing from: " << description;
    }
    EXPECT_EQ(read_file(target / DE_FILE), DE_XML) << "good entries must still be copied";
    EXPECT_EQ(read_file(target / "Native/assets/texture.bin"), std::string(5000, 'x'));
    // Snapshots include modification times in nanoseconds and permission bits, so restoring access
    // for a moment or rewriting the same bytes would normally show too.
    EXPECT_EQ(snapshot_tree(modules), before) << "the source tree changed";
}

void expect_rewrite_walks_past(const BrokenTreeCase& broken, const fs::path& root) {
    const fs::path modules = root / "Modules";
    write_base_tree(modules);
    broken.break_tree(modules);

    // Works directly on the damaged tree, without a copy in between.
    const ImportOutcome outcome = import_to_de_from_rows(modules, ship_translation());

    // Only strings.xml with its one "ship" string may count. Broken entries add nothing, even
    // gone.xml and hidden.xml, which lie in the same DE folder.
    EXPECT_EQ(outcome.files, 1u);
    EXPECT_EQ(outcome.strings, 1u);
    EXPECT_NE(read_file(modules / DE_FILE).find("text=\"Loď\""), std::string::npos);
}

class BrokenModuleTree : public ::testing::TestWithParam<BrokenTreeCase> {
protected:
    TempDir dir;
};

TEST_P(BrokenModuleTree, CopyNamesEveryFailedEntryAndCopiesTheRest) {
    expect_broken_copy(GetParam(), dir.path());
}

TEST_P(BrokenModuleTree, RewriteWalksPastTheBrokenEntries) {
    expect_rewrite_walks_past(GetParam(), dir.path());
}

// Every link here must be reported as failed, including those whose target exists. Seen from
// Native/assets, "../.." is the modules root, so a copy that followed it would meet the same tree
// again inside itself.
const BrokenTreeCase LINK_CASES[] = {
    {"DanglingLink",
     [](const fs::path& m) {
         fs::create_symlink(m / "Native/nowhere.bin", m / "Native/assets/dangling.bin");
     },
     {"dangling.bin"}},
    {"DanglingLinkInDeFolder",
     [](const fs::path& m) {
         // A relative target is resolved from the folder of the link, so this one points at
         // missing.xml in the DE folder, which does not exist.
         fs::create_symlink("missing.xml", m / "NavalDLC/ModuleData/Languages/DE/gone.xml");
     },
     {"gone.xml"}},
    {"LinkToAncestorFolder",
     [](const fs::path& m) { fs::create_directory_symlink("../..", m / "Native/assets/up"); },
     {"up"}},
    {"LinkToTreeRoot",
     [](const fs::path& m) { fs::create_directory_symlink(m, m / "NavalDLC/ModuleData/root"); },
     {"root"}},
    {"TwoLinksPointingAtEachOther",
     [](const fs::path& m) {
         // Each name leads only to the other, so resolving either one ends in an error rather than
         // at a file. Both must be named.
         fs::create_symlink("loop_b", m / "Native/loop_a");
         fs::create_symlink("loop_a", m / "Native/loop_b");
     },
     {"loop_a", "loop_b"}},
};

INSTANTIATE_TEST_SUITE_P(Links, BrokenModuleTree, ::testing::ValuesIn(LINK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs as nobody (tests/run_unprivileged.sh), where permission bits really stop reading.
class BrokenModuleTreeUnprivileged : public BrokenModuleTree {};

// A derived fixture does not inherit TEST_P bodies, so both tests are declared again under this
// suite name, which also lets them be selected separately.
TEST_P(BrokenModuleTreeUnprivileged, CopyNamesEveryFailedEntryAndCopiesTheRest) {
    expect_broken_copy(GetParam(), dir.path());
}

TEST_P(BrokenModuleTreeUnprivileged, RewriteWalksPastTheBrokenEntries) {
    expect_rewrite_walks_past(GetParam(), dir.path());
}

void make_unreadable(const fs::path& path) {
    fs::permissions(path, fs::perms::none);
    // Opening the file is the real test, because root can read it whatever its mode. A failed
    // assertion leaves only this helper; the caller goes on, but the test is already marked as
    // failed.
    ASSERT_FALSE(std::ifstream(path)) << path << " is still readable; run as non-root";
}

void make_unlistable(const fs::path& folder) {
    // Without the read bit the names in the folder cannot be listed, while the execute bit still
    // allows a known path to be reached.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    std::error_code error;
    // The overload with an error code reports the refusal in error instead of throwing.
    fs::directory_iterator probe(folder, error);
    ASSERT_TRUE(error) << folder << " is still listable; run as non-root";
}

const BrokenTreeCase PERMISSION_CASES[] = {
    {"UnreadableFile",
     [](const fs::path& m) {
         // The content has to be written first: once all permission bits are gone, even the owner
         // cannot open the file for writing.
         write_file(m / "Native/assets/locked.bin", "secret");
         make_unreadable(m / "Native/assets/locked.bin");
     },
     {"locked.bin"}},
    {"UnlistableFolder",
     [](const fs::path& m) {
         write_file(m / "Native/sealed/inside.bin", "inside");
         make_unlistable(m / "Native/sealed");
     },
     {"sealed"}},
    {"UnreadableFileAndUnlistableFolderTogether",
     [](const fs::path& m) {
         // Two failures in different modules show that the copy goes on after the first one and
         // reports both together.
         write_file(m / "Native/assets/locked.bin", "secret");
         write_file(m / "NavalDLC/sealed/inside.bin", "inside");
         make_unreadable(m / "Native/assets/locked.bin");
         make_unlistable(m / "NavalDLC/sealed");
     },
     {"locked.bin", "sealed"}},
    {"UnreadableLocalizationFile",
     [](const fs::path& m) {
         write_file(m / "NavalDLC/ModuleData/Languages/DE/hidden.xml", DE_XML);
         make_unreadable(m / "NavalDLC/ModuleData/Languages/DE/hidden.xml");
     },
     {"hidden.xml"}},
};

INSTANTIATE_TEST_SUITE_P(Permissions, BrokenModuleTreeUnprivileged,
                         ::testing::ValuesIn(PERMISSION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnlistableSourceUnprivileged, CopyFailsWithoutCreatingTheTarget) {
    TempDir dir;
    write_base_tree(dir / "Modules");
    make_unlistable(dir / "Modules");

    EXPECT_FALSE(copy_and_describe(dir / "Modules", dir / "Modules_new").empty());
    // When the source root itself cannot be listed there is nothing to copy, so not even an empty
    // target may appear. A broken entry deeper down, in contrast, leaves a target with all the
    // rest.
    EXPECT_FALSE(fs::exists(dir / "Modules_new"));
}

TEST(ModulesNewIsAFile, RewriteFindsNoFolders) {
    TempDir dir;
    const fs::path not_a_folder = dir / "Modules_new";
    write_file(not_a_folder, DE_XML);

    const ImportOutcome outcome = import_to_de_from_rows(not_a_folder, ship_translation());

    // Finding no files is a different outcome from having nothing to import, so this flag must
    // stay false while both counts are zero.
    EXPECT_FALSE(outcome.nothing_to_import);
    EXPECT_EQ(outcome.files, 0u);
    EXPECT_EQ(outcome.strings, 0u);
    EXPECT_EQ(read_file(not_a_folder), DE_XML);
}

TEST(ModulesNewIsAFile, HeadlessReuseReportsZeroFiles) {
    TempDir dir;
    write_base_tree(dir / "Modules");
    write_file(dir / "Modules_new", DE_XML);
    const TreeSnapshot source_before = snapshot_tree(dir / "Modules");
    // A header and one row, using the same key form as ship_translation, so the row would match if
    // the target were a real tree.
    write_file(dir / "table.csv",
               "Key,Source,Target\n" + std::string(DE_FILE) + "::ship,Ship,Loď\n");

    const ProgramResult run =
        run_program({testing::headless_program(), "export", "--reuse", (dir / "Modules").string(),
                     (dir / "Modules_new").string(), (dir / "table.csv").string()});

    // A target that is a plain file is not treated as an error: the program ends normally and
    // reports zero counts.
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Only the end of the output is compared, so lines printed before the counts do not matter.
    EXPECT_TRUE(run.out.ends_with("files=0 strings=0\n")) << run.out;
    EXPECT_EQ(read_file(dir / "Modules_new"), DE_XML);
    EXPECT_EQ(snapshot_tree(dir / "Modules"), source_before);
}

} // namespace
} // namespace quorvane::fault

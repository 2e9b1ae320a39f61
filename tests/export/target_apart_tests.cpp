// SPDX-License-Identifier: GPL-2.0-or-later
// Modules_new may lead back into Modules (a link or junction made by hand, a copy made of hard
// links, one file linked into the original): the export must still leave Modules as it was.
#include "export/export_messages.h"
#include "export/localization_import.h"
#include "export/path_text.h"
#include "export/target_check.h"
#include "run_headless.h"
#include "tests/support/file_time.h"
#include "tests/support/posix_only.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_headless;
using testing::TempDir;
using testing::write_file;

// Exports into a Modules_new that shares folders or files with Modules and checks that Modules
// keeps its contents, permissions and times. Each layout runs twice, once through direct calls and
// once through the headless program. The fixture builds Modules, sets its times back, writes the
// table and makes the target; the test then records the state, exports and compares. Linked
// folders must be refused with an error, while single shared files must be replaced by separate
// ones. The path, content and key below all refer to the same string x.
const fs::path STRINGS = "NavalDLC/ModuleData/Languages/DE/strings.xml";
constexpr std::string_view ORIGINAL =
    "<base><strings><string id=\"x\" text=\"Old\"/></strings></base>";
constexpr std::string_view KEY = "NavalDLC/ModuleData/Languages/DE/strings.xml::x";

enum class Layout { LinkToModules, LinkIntoModules, LinkAroundModules, HardLinkedCopy, FileLinked };

struct LayoutCase {
    const char* name;
    Layout layout;
    // True where the target folder itself is a link leading to, into or around Modules. Where only
    // files are shared the export can go on, because it puts a new file in place of the shared
    // one.
    bool refused;
    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

// Contents, permissions and modification time of everything below root, links not followed.
std::map<std::string, std::string> state_of(const fs::path& root) {
    std::map<std::string, std::string> entries;
    // By default this iterator does not descend into linked folders, so a link cannot lead the
    // walk out of root or round in a circle.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string state = std::to_string(static_cast<int>(entry.symlink_status().permissions()));
        state += " " + std::to_string(fs::last_write_time(entry.path()).time_since_epoch().count());
        // is_regular_file looks at what a link points to, so links have to be excluded separately
        // to keep their target's content out of the state.
        if (entry.is_regular_file() && !entry.is_symlink()) {
            state += " " + read_file(entry.path());
        }
        entries[entry.path().lexically_relative(root).generic_string()] = state;
    }
    return entries;
}

// Folders are created anew and each file gets a second name for the same data. Writing in place
// through either name would change both, which is the danger this layout sets up.
void link_every_file(const fs::path& source, const fs::path& target) {
    fs::create_directory(target);
    for (const auto& entry : fs::directory_iterator(source)) {
        const fs::path to = target / entry.path().filename();
        if (entry.is_directory()) {
            link_every_file(entry.path(), to);
        } else {
            fs::create_hard_link(entry.path(), to);
        }
    }
}

class TargetApart : public ::testing::TestWithParam<std::tuple<LayoutCase, bool>> {
protected:
    // The order matters: the target is made last because the hard-linked copy needs the files to
    // exist. Nothing is created in Modules after its times are set back, since that would renew a
    // folder's time.
    void SetUp() override {
        write_file(modules() / STRINGS, ORIGINAL);
        write_file(modules() / "NavalDLC/SubModule.xml", "<Module/>");
        // Times in the past, so a change of them cannot hide within the clock's resolution.
        for (const auto& entry : fs::recursive_directory_iterator(modules())) {
            testing::set_modified_ago(entry.path(), std::chrono::hours(5));
        }
        // Only the headless run reads this table; the direct run passes the same row in code.
        write_file(tree / "table.csv", "Key,Source,Target\n" + std::string(KEY) + ",Old,Nový\n");
        make_target(std::get<0>(GetParam()).layout);
    }

    void make_target(Layout layout) {
        if (layout != Layout::HardLinkedCopy) {
            QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
        }
        switch (layout) {
        case Layout::LinkToModules:
            fs::create_directory_symlink(modules(), modules_new());
            break;
        case Layout::LinkIntoModules:
            fs::create_directory_symlink(modules() / "NavalDLC", modules_new());
            break;
        case Layout::LinkAroundModules:
            // The link leads to the folder that holds both trees, so the source appears inside the
            // target as Modules_new/Modules.
            fs::create_directory_symlink(tree.path(), modules_new());
            break;
        case Layout::HardLinkedCopy:
            link_every_file(modules(), modules_new());
            break;
        case Layout::FileLinked:
            // This target is a real folder with its own SubModule.xml, and only the strings file
            // links back to the original.
            write_file(modules_new() / "NavalDLC/SubModule.xml", "<Module/>");
            fs::create_directories((modules_new() / STRINGS).parent_path());
            fs::create_symlink(modules() / STRINGS, modules_new() / STRINGS);
            break;
        }
    }

    // The export's rewrite step, through the core as the window runs it or through the
    // headless command; returns the error text, empty on success.
    std::string export_again() {
        if (std::get<1>(GetParam())) {
            const auto run = run_headless({"export", "--reuse", modules().string(),
                                           modules_new().string(), (tree / "table.csv").string()},
                                          scratch.path());
            if (run.exit_code == 0) {
                // One file and one string are expected even when the strings file is shared with
                // Modules.
                EXPECT_EQ(run.out, "files=1 strings=1\n");
                return {};
            }
            EXPECT_EQ(run.exit_code, 1);
            return run.err;
        }
        try {
            // The check has to come before the import: through a linked folder, even replacing a
            // file would replace the one in Modules.
            check_target_apart_from_source(modules(), modules_new());
            const ImportOutcome outcome =
                import_to_de_from_rows(modules_new(), {{std::string(KEY), "Old", "Nový"}});
            EXPECT_EQ(outcome.files, 1U);
            // Only the overlap error becomes a text; another exception leaves the function and
            // fails the test.
            return {};
        } catch (const TargetOverlapError& error) {
            return export_messages::import_failed(error.what()) + "\n";
        }
    }

    fs::path modules() const { return tree / "Modules"; }
    fs::path modules_new() const { return tree / "Modules_new"; }

    TempDir tree;
    // The headless program's captured output goes to a separate folder, so it does not add files
    // to the tree under test.
    TempDir scratch;
};

TEST_P(TargetApart, ModulesStaysAsItWas) {
    const auto before = state_of(modules());
    const std::string error = export_again();
    // The state includes modification times, so even a rewrite with identical bytes would show.
    EXPECT_EQ(state_of(modules()), before);
    EXPECT_EQ(read_file(modules() / STRINGS), ORIGINAL);

    if (std::get<0>(GetParam()).refused) {
        // With an empty argument import_failed gives just the fixed opening of the message, which
        // both ways of running must share.
        EXPECT_TRUE(error.starts_with(export_messages::import_failed(""))) << error;
        EXPECT_NE(error.find(path_to_utf8(modules_new())), std::string::npos) << error;
        // The quotes matter: the path of Modules is also the beginning of the path of Modules_new,
        // so a search without the closing quote would already match the target's path.
        EXPECT_NE(error.find("'" + path_to_utf8(modules()) + "'"), std::string::npos) << error;
        return;
    }
    ASSERT_EQ(error, "");
    const fs::path written = modules_new() / STRINGS;
    EXPECT_FALSE(fs::is_symlink(written)) << "the link is replaced, not written through";
    // In the hard-linked layout this file had two names before the export. A count of 1 shows that
    // a new file took its place and the original kept its own data.
    EXPECT_EQ(fs::hard_link_count(written), 1U);
    EXPECT_NE(read_file(written).find("text=\"Nový\""), std::string::npos);
}

// Five layouts with two ways to run give ten tests, with names such as HardLinkedCopyCore and
// HardLinkedCopyHeadless.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TargetApart,
    ::testing::Combine(
        ::testing::Values(LayoutCase{"LinkToModules", Layout::LinkToModules, true},
                          LayoutCase{"LinkIntoModules", Layout::LinkIntoModules, true},
                          LayoutCase{"LinkAroundModules", Layout::LinkAroundModules, true},
                          LayoutCase{"HardLinkedCopy", Layout::HardLinkedCopy, false},
                          LayoutCase{"FileLinkedIntoModules", Layout::FileLinked, false}),
        ::testing::Values(false, true)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Headless" : "Core");
    });

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
// Paths Windows users have: folders with Czech letters and paths longer than the old limit of
// 260 characters, through the copy, the rewrite, the overlay and the headless command.
#include "data/overlay.h"
#include "data/text.h"
#include "data/user_overlay.h"
#include "export/localization_import.h"
#include "export/module_copy.h"
#include "export/path_text.h"
#include "tests/export/run_headless.h"
#include "tests/support/line_ends.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_headless;
using testing::TempDir;
using testing::write_file;

constexpr std::string_view ORIGINAL =
    "<base><strings><string id=\"x\" text=\"Old\"/></strings></base>";
const std::string REWRITTEN = testing::native_line_ends(
    "<?xml version='1.0' encoding='utf-8'?>\n<base><strings><string id=\"x\" text=\"Nov\xC3\xBD\">"
    "</string></strings></base>");
// A file name with Czech letters, and its key as the table writes it.
const std::string FILE_NAME = "std_lod\xC4\x9B_xml-de.xml"; // lodě
const std::string KEY = "NavalDLC/ModuleData/Languages/DE/" + FILE_NAME + "::x";

struct PathCase {
    const char* name;
    std::string folder; // UTF-8, below the temp folder
    friend void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }
};

std::string long_folder() {
    std::string folder;
    while (folder.size() < 300) {
        folder += "Dlouh\xC3\xA1_slo\xC5\xBEka_s_p\xC5\x99\x65kladem/"; // Dlouhá_složka_s_překladem
    }
    return folder + "konec";
}

const PathCase CASES[] = {
    {"CzechLetters", "P\xC5\x99\x65klad-\xC4\x9B\xC5\xA1\xC4\x8D\xC5\x99\xC5\xBE\xC3\xBD\xC3\xA1"
                     "\xC3\xAD\xC3\xA9"}, // Překlad-ěščřžýáíé
    {"LongerThan260", long_folder()},
};

class WindowsPaths : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        root = dir / utf8_to_path(GetParam().folder);
        ASSERT_GT(path_to_utf8(modules() / "NavalDLC/ModuleData/Languages/DE" / file_name()).size(),
                  GetParam().folder.size());
        write_file(modules() / "NavalDLC/ModuleData/Languages/DE" / file_name(), ORIGINAL);
        write_file(modules() / "NavalDLC/SubModule.xml", "<Module/>");
        write_file(root / "table.csv", "Key,Source,Target\n" + KEY + ",Old,Nov\xC3\xBD\n");
    }
    static fs::path file_name() { return utf8_to_path(FILE_NAME); }
    fs::path modules() const { return root / "Modules"; }
    fs::path rewritten() const {
        return root / "Modules_new/NavalDLC/ModuleData/Languages/DE" / file_name();
    }

    TempDir dir;
    fs::path root;
};

TEST_P(WindowsPaths, ExportCopiesAndRewritesTheFileUnderItsKey) {
    copy_module_tree(modules(), root / "Modules_new");
    const ImportOutcome outcome =
        import_to_de_from_rows(root / "Modules_new", {{KEY, "Old", "Nov\xC3\xBD"}});
    EXPECT_EQ(outcome.files, 1u);
    EXPECT_EQ(read_file(rewritten()), REWRITTEN);
    EXPECT_EQ(read_file(root / "Modules_new/NavalDLC/SubModule.xml"), "<Module/>");
    EXPECT_EQ(read_file(modules() / "NavalDLC/ModuleData/Languages/DE" / file_name()), ORIGINAL);
}

TEST_P(WindowsPaths, HeadlessExportTakesTheFoldersAsArguments) {
    const testing::HeadlessRun run =
        run_headless({"export", path_to_utf8(modules()), path_to_utf8(root / "Modules_new"),
                      path_to_utf8(root / "table.csv")},
                     dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "files=1 strings=1\n");
    EXPECT_EQ(read_file(rewritten()), REWRITTEN);
}

TEST_P(WindowsPaths, HeadlessFailureNamesTheFolderInUtf8) {
    const testing::HeadlessRun run = run_headless(
        {"export", path_to_utf8(modules()), path_to_utf8(root), path_to_utf8(root / "table.csv")},
        dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(is_valid_utf8(run.err)) << run.err;
    EXPECT_NE(run.err.find(GetParam().folder.substr(0, 20)), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << "line ends as on Linux";
}

TEST_P(WindowsPaths, OverlaySavedThereIsReadBack) {
    const fs::path overlay = root / OVERLAY_FILE_NAME;
    const Rows base = {{KEY, "Old", ""}};
    const Rows edited = {{KEY, "Old", "Nov\xC3\xBD"}};
    EXPECT_EQ(UserOverlay(overlay).save(edited, base), FileSave::Written);
    Rows reloaded = base;
    EXPECT_EQ(UserOverlay(overlay).load(reloaded), FileLoad::Applied);
    EXPECT_EQ(reloaded, edited);
    const testing::HeadlessRun run = run_headless({"decode", path_to_utf8(overlay)}, dir.path());
    EXPECT_EQ(run.out, "{\"" + KEY + "\":\"Nov\xC3\xBD\"}\n");
    EXPECT_EQ(UserOverlay(overlay).save(base, base), FileSave::Deleted);
    EXPECT_FALSE(fs::exists(overlay));
}

INSTANTIATE_TEST_SUITE_P(Folders, WindowsPaths, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Words the command line must carry as they are: spaces, quotes, backslashes before quotes and
// at the end, letters outside the ANSI code page.
TEST(WindowsHeadlessArguments, ArriveAsTheyWereGiven) {
    TempDir dir;
    const std::string text = "a \"quoted\\\" \xC5\x99\x65\xC4\x8D \xE2\x80\x93 end\\";
    write_file(dir / "table.csv", "Key,Source,Target\nk,\"" + std::string("x a \"\"quoted\\\"\" ") +
                                      "\xC5\x99\x65\xC4\x8D \xE2\x80\x93 end\\ y\",t\n");
    const testing::HeadlessRun run =
        run_headless({"match", path_to_utf8(dir / "table.csv"), text}, dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "0\n");
}

} // namespace
} // namespace quorvane

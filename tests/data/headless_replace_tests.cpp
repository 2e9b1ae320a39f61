// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless replace on real files: the replace of the window's "Nahradit vše" and the
// overlay saved by the window's rules.
#include "data/folder_lock.h"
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

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Runs the replace command on a small table and then looks at what it left on disk: the overlay,
// its .bak copy, the lock file and the review file. The program prints two numbers, the
// occurrences replaced and the rows changed, which the tests compare along with the saved texts. A
// test writes the files it needs first, since the command starts from the overlay laid over the
// table. The overlay is written if some row differs from the table or it holds keys the table
// lacks, and is otherwise removed or not created.
const std::string TABLE = "Key,Source,Target\r\n"
                          "k::1,The boat,Loďka pluje\r\n"
                          "k::2,{SHIP} sails,{SHIP} a loďka\r\n"
                          "k::3,Boats,\"Loďky, loďka a LOĎKA\"\r\n"
                          "k::4,Pay {AMOUNT},Zaplať\r\n";

class HeadlessReplace : public ::testing::Test {
protected:
    void SetUp() override { write_file(table, TABLE); }

    // Options go in front of the four fixed arguments, the one place the command accepts them.
    testing::ProgramRun run(std::vector<std::string> options, const std::string& find,
                            const std::string& replacement) {
        std::vector<std::string> args = {"replace"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {table.string(), overlay.string(), find, replacement});
        return testing::run_program(testing::headless_program(), args, dir.path());
    }

    // Reads the file anew at each call, so it shows the state after the latest run.
    OverlayMap saved() const { return decode_overlay_to_dict(read_file(overlay)); }

    TempDir dir;
    std::filesystem::path table = dir / "table.csv";
    std::filesystem::path overlay = dir / "user_translations_dlc.dat";
};

struct OptionCase {
    const char* name;
    std::vector<std::string> options;
    std::string find;
    std::string out;
    // The text expected for k::3, the row with three forms of the word. Empty means that nothing
    // matches and no overlay may be written.
    std::string row_3;
    friend void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from HeadlessReplace.
class HeadlessReplaceOptions : public HeadlessReplace,
                               public ::testing::WithParamInterface<OptionCase> {};

TEST_P(HeadlessReplaceOptions, CountsAndSavesAsTheWindowDoes) {
    const OptionCase& c = GetParam();
    const testing::ProgramRun result = run(c.options, c.find, "člun");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    if (c.row_3.empty()) {
        EXPECT_FALSE(std::filesystem::exists(overlay)) << "nothing differs from the table";
        return;
    }
    EXPECT_EQ(saved().at("k::3"), c.row_3);
    // k::4 has no match, yet it is in the saved file: once one row differs, rows equal to the
    // table are written as well.
    EXPECT_EQ(saved().at("k::4"), "Zaplať");
}

// LOĎKA ignoring case is found once in k::1, once in k::2 and twice in k::3, which gives 4
// occurrences in 3 rows. Loďky is left alone because its last letter differs. As a whole word, loď
// matches nothing, since it merely begins longer words here.
INSTANTIATE_TEST_SUITE_P(
    Options, HeadlessReplaceOptions,
    ::testing::Values(OptionCase{"IgnoringCase", {}, "LOĎKA", "4 3\n", "Loďky, člun a člun"},
                      OptionCase{"MatchCase", {"--case"}, "LOĎKA", "1 1\n", "Loďky, loďka a člun"},
                      OptionCase{"WholeWords", {"--words"}, "loď", "0 0\n", ""},
                      OptionCase{"BothOptionsInEitherOrder",
                                 {"--words", "--case"},
                                 "loďka",
                                 "2 2\n",
                                 "Loďky, člun a LOĎKA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessReplace, GoesOverTheOverlayAndDeletesItWhenNothingDiffers) {
    write_file(overlay, obfuscate_bytes("k::4\tZaplať {AMOUNT}\nk::1\tLoďka dnes pluje\n"));
    // The replace brings k::1 back to the table's text, but k::4 still differs through {AMOUNT},
    // so the file stays.
    testing::ProgramRun result = run({}, " dnes", "");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "1 1\n");
    EXPECT_EQ(saved().at("k::1"), "Loďka pluje");
    EXPECT_EQ(saved().at("k::4"), "Zaplať {AMOUNT}");

    result = run({"--case"}, " {AMOUNT}", "");
    EXPECT_EQ(result.out, "0 0\n") << "the markup is never replaced";
    // A text that runs from plain words into markup is not found either, though the row contains
    // it letter for letter.
    result = run({"--case"}, "Zaplať {AMOUNT}", "Zaplať");
    EXPECT_EQ(result.out, "0 0\n");
    EXPECT_TRUE(std::filesystem::exists(overlay));

    // Now k::1 is the one row that differs, so the same replace leaves nothing to save and the
    // overlay is deleted.
    write_file(overlay, obfuscate_bytes("k::1\tLoďka dnes pluje\n"));
    result = run({}, " dnes", "");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "1 1\n");
    EXPECT_FALSE(std::filesystem::exists(overlay)) << "no row differs from the table";
}

// What is already the replacement letter for letter is neither counted nor written.
TEST_F(HeadlessReplace, CountsOnlyOccurrencesThatChange) {
    testing::ProgramRun result = run({"--case"}, "loďka", "loďka");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "0 0\n");
    EXPECT_FALSE(std::filesystem::exists(overlay));

    // Ignoring case finds four occurrences, but two are already loďka. Loďka in k::1 and LOĎKA in
    // k::3 change, which gives 2 2.
    result = run({}, "loďka", "loďka");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "2 2\n");
    EXPECT_EQ(saved().at("k::1"), "loďka pluje");
    EXPECT_EQ(saved().at("k::2"), "{SHIP} a loďka");
    EXPECT_EQ(saved().at("k::3"), "Loďky, loďka a loďka");
}

// A table of a newer version lacks some of the player's keys: their entries stay, after the
// rows' lines, and keep the file when no row differs any more.
TEST_F(HeadlessReplace, KeepsTheEntriesOfKeysTheTableLacks) {
    write_file(overlay, obfuscate_bytes("old::7\tStarý řádek\nk::1\tLoďka dnes pluje\n"
                                        "old::3\tJiný\n"));
    const testing::ProgramRun result = run({}, " dnes", "");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "1 1\n");
    ASSERT_TRUE(std::filesystem::exists(overlay)) << "no row differs, but the entries stay";
    const std::string text = deobfuscate_bytes(read_file(overlay));
    // The keys the table lacks come after the last row in the order the old overlay had them,
    // old::7 before old::3, and are not sorted.
    EXPECT_TRUE(text.ends_with("k::4\tZaplať\nold::7\tStarý řádek\nold::3\tJiný\n")) << text;
    // The old overlay could be decoded, so no copy of it is set aside.
    EXPECT_FALSE(std::filesystem::exists(overlay.string() + ".bak"));
}

// A window open over the folder would write its rows over the replace at its close: the
// replace takes the window's lock, and fails where a copy holds it.
TEST_F(HeadlessReplace, FailsWhileACopyHoldsTheFolderAndLeavesNoLockOfItsOwn) {
    const std::string before = obfuscate_bytes("k::1\tLoďka dnes pluje\n");
    write_file(overlay, before);
    const std::filesystem::path lock_file = dir / LOCK_FILE_NAME;
    {
        // The block ends this lock's life before the next step writes a lock file of its own.
        FolderLock window(lock_file, "quorvane"); // this test's process stands for the window
        ASSERT_EQ(window.lock(), FolderLock::State::Taken);
        const testing::ProgramRun result = run({}, " dnes", " zítra");
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Quorvane už v této složce běží. Dvě okna by si navzájem přepsala "
                              "úpravy.\n\nZámek: user_translations_dlc.dat.lock\n");
        EXPECT_EQ(read_file(overlay), before);
    }
    // This lock names another computer, and the message says the folder may be in use there. The
    // command stops all the same and leaves the overlay as it was.
    write_file(lock_file, format_lock({4242, "quorvane", "HERNI-PC"}));
    testing::ProgramRun result = run({}, " dnes", " zítra");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "Složku možná používá Quorvane na jiném počítači (HERNI-PC). Pokud tam "
                          "už neběží, můžeš pokračovat.\n\nZámek: "
                          "user_translations_dlc.dat.lock\n");
    EXPECT_EQ(read_file(overlay), before);

    std::filesystem::remove(lock_file);
    result = run({}, " dnes", " zítra");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(saved().at("k::1"), "Loďka zítra pluje");
    // The run has taken the lock itself and must remove it, or the next start would find the
    // folder occupied.
    EXPECT_FALSE(std::filesystem::exists(lock_file));
}

TEST_F(HeadlessReplace, KeepsAnUnusableOverlayAsideBeforeWriting) {
    // The content cannot be decoded, so the replace works from the table's texts. The old bytes
    // are kept unchanged as .bak before the new overlay takes their place.
    write_file(overlay, "@@@ not base64 @@@");
    const testing::ProgramRun result = run({}, "zaplať", "Plať");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "1 1\n");
    EXPECT_EQ(read_file(overlay.string() + ".bak"), "@@@ not base64 @@@");
    EXPECT_EQ(saved().at("k::4"), "Plať");
}

// The window keeps the marks beside the overlay: a row whose text the replace changes loses its
// mark there, the other marks stay, and so do the keys the table lacks.
TEST_F(HeadlessReplace, ClearsTheMarksOfTheRowsItChangesInTheReviewFileBeside) {
    const std::filesystem::path review = dir / "user_review_dlc.txt";
    write_file(review, "gone::1\nk::1\nk::4\n");
    // With --case, Loďka occurs in k::1 alone, so just that mark goes. The marks of k::4 and of
    // gone::1, which is no row of the table, keep their order.
    testing::ProgramRun result = run({"--case"}, "Loďka", "Člun");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "1 1\n");
    EXPECT_EQ(saved().at("k::1"), "Člun pluje");
    EXPECT_EQ(read_file(review), "gone::1\nk::4\n");

    // Zaplať is found in k::4 but replaced by itself, so the text does not change and the mark
    // must stay.
    result = run({"--case"}, "Zaplať", "Zaplať");
    EXPECT_EQ(result.out, "0 0\n");
    EXPECT_EQ(read_file(review), "gone::1\nk::4\n") << "a row whose text stays keeps its mark";
}

// A review file that cannot be read is an input that fails, as the overlay is: nothing is
// written.
TEST_F(HeadlessReplace, FailsBeforeWritingWhenTheReviewFileCannotBeRead) {
    write_file(overlay, obfuscate_bytes("k::1\tLoďka dnes pluje\n"));
    // A folder under the review file's name is a simple way to make reading it fail.
    std::filesystem::create_directory(dir / "user_review_dlc.txt");
    // Zaplať does occur in k::4, so without the failure there would be a change to save. The
    // overlay still holding its one old entry shows that the review file is read before the
    // overlay is written.
    const testing::ProgramRun result = run({}, "Zaplať", "Plať");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("user_review_dlc.txt"), std::string::npos) << result.err;
    // The outer parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(saved(), (OverlayMap{{"k::1", "Loďka dnes pluje"}}));
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
// The review file: the keys of the checked rows, one a line, kept beside the overlay.
#include "data/overlay.h"
#include "data/review_file.h"
#include "data/working_state.h"
#include "tests/support/posix_only.h"
#include "tests/support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

namespace fs = std::filesystem;
using namespace std::string_literals;

const Rows ROWS = {
    {"a::1", "Sail", "Plachta"},
    {"dup", "first", "první"},
    {"dup", "second", "druhý"},
    {"b::2", "Oar", "Veslo"},
};

std::vector<bool> marks(std::initializer_list<std::size_t> rows) {
    std::vector<bool> checked(ROWS.size(), false);
    for (const std::size_t row : rows) {
        checked[row] = true;
    }
    return checked;
}

struct ReadCase {
    const char* name;
    std::string content;
    FileLoad load;
    std::vector<bool> checked;
    // What a save with the marks as read leaves at the path; nothing: no file.
    std::optional<std::string> saved;
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

class ReviewFileRead : public ::testing::TestWithParam<ReadCase> {
protected:
    TempDir dir;
    fs::path file = dir / REVIEW_FILE_NAME;
};

TEST_P(ReviewFileRead, MarksTheNamedRowsAndWritesTheKeysBackInTheirForm) {
    const ReadCase& c = GetParam();
    write_file(file, c.content);
    ReviewFile review(file);
    std::vector<bool> checked(ROWS.size(), false);
    EXPECT_EQ(review.load(ROWS, checked), c.load);
    EXPECT_EQ(checked, c.checked);
    review.save(ROWS, checked);
    if (!c.saved) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    } else {
        ASSERT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(read_file(file), *c.saved);
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ReviewFileRead,
    ::testing::Values(
        ReadCase{"SortedAlready", "a::1\nb::2\n", FileLoad::Applied, marks({0, 3}), "a::1\nb::2\n"},
        ReadCase{"UnsortedIsSortedByBytes", "b::2\na::1\n", FileLoad::Applied, marks({0, 3}),
                 "a::1\nb::2\n"},
        ReadCase{"ByteOrderMarkAndCrLf",
                 "\xEF\xBB\xBF"
                 "b::2\r\na::1\r\n",
                 FileLoad::Applied, marks({0, 3}), "a::1\nb::2\n"},
        // An editor that kept the mark as text and wrote its own, or two files joined.
        ReadCase{"ByteOrderMarkTwice",
                 "\xEF\xBB\xBF\xEF\xBB\xBF"
                 "a::1\n",
                 FileLoad::Applied, marks({0}), "a::1\n"},
        ReadCase{"ByteOrderMarkStartingALaterLine",
                 "b::2\n\xEF\xBB\xBF"
                 "a::1\n",
                 FileLoad::Applied, marks({0, 3}), "a::1\nb::2\n"},
        ReadCase{"LoneCrAndNoLastLineEnd", "b::2\ra::1", FileLoad::Applied, marks({0, 3}),
                 "a::1\nb::2\n"},
        ReadCase{"BlankLinesAndSurroundingWhiteSpace", "\n\n  a::1 \t\r\n\r\n\t\n b::2\n\n",
                 FileLoad::Applied, marks({0, 3}), "a::1\nb::2\n"},
        ReadCase{"KeyTwiceInTheFile", "a::1\na::1\n", FileLoad::Applied, marks({0}), "a::1\n"},
        ReadCase{"SharedKeyMarksEveryRowWithIt", "dup\n", FileLoad::Applied, marks({1, 2}),
                 "dup\n"},
        // A new version of the table must not lose a player's marks.
        ReadCase{"UnknownKeysAreKeptInOrder", "zz::gone\na::1\n0::gone\n", FileLoad::Applied,
                 marks({0}), "0::gone\na::1\nzz::gone\n"},
        ReadCase{"OnlyUnknownKeys", "gone::1\n", FileLoad::Applied, marks({}), "gone::1\n"},
        ReadCase{"LetterCaseCounts", "A::1\n", FileLoad::Applied, marks({}), "A::1\n"},
        ReadCase{"InnerWhiteSpaceIsPartOfTheKey", "a:: 1\n", FileLoad::Applied, marks({}),
                 "a:: 1\n"},
        ReadCase{"EmptyFileIsDeleted", "", FileLoad::NoFile, marks({}), std::nullopt},
        ReadCase{"OnlyBlankLinesIsDeleted", "\xEF\xBB\xBF \r\n\n\t", FileLoad::NoFile, marks({}),
                 std::nullopt},
        // Kept as it was: the first save with marks moves it aside.
        ReadCase{"NotUtf8IsKept", "a::1\n\xC3(\n", FileLoad::Unusable, marks({}), "a::1\n\xC3(\n"},
        ReadCase{"NulByteIsKept", "a::1\n\0\n"s, FileLoad::Unusable, marks({}), "a::1\n\0\n"s},
        ReadCase{"Utf16IsKept",
                 "\xFF\xFE"
                 "a\0:\0:\0001\0"s,
                 FileLoad::Unusable, marks({}),
                 "\xFF\xFE"
                 "a\0:\0:\0001\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

class ReviewFileSave : public ::testing::Test {
protected:
    // The review file of a run that started over content (none: no file).
    ReviewFile start(const std::optional<std::string>& content, FileLoad expected) {
        if (content) {
            write_file(file, *content);
        }
        ReviewFile review(file);
        checked.assign(ROWS.size(), false);
        EXPECT_EQ(review.load(ROWS, checked), expected);
        return review;
    }

    TempDir dir;
    fs::path file = dir / REVIEW_FILE_NAME;
    std::vector<bool> checked;
};

TEST_F(ReviewFileSave, WritesOnlyKeysSortedByBytesWithLineFeeds) {
    const Rows rows = {
        {"č::1", "", ""}, {"a::2", "", ""}, {"Z::3", "", ""}, {"a::10", "", ""}, {"b", "", ""}};
    ReviewFile review(file);
    EXPECT_EQ(review.save(rows, {true, true, true, true, false}), FileSave::Written);
    EXPECT_EQ(read_file(file), "Z::3\na::10\na::2\nč::1\n");
}

TEST_F(ReviewFileSave, IsDeletedOnlyWhenNoMarkAndNoUnknownKeyIsLeft) {
    ReviewFile review = start("a::1\ngone::1\n", FileLoad::Applied);
    EXPECT_EQ(review.save(ROWS, marks({})), FileSave::Written) << "the unknown key stays";
    EXPECT_EQ(read_file(file), "gone::1\n");

    ReviewFile own = start("a::1\n", FileLoad::Applied);
    EXPECT_FALSE(own.has_content(ROWS, marks({})));
    EXPECT_EQ(own.save(ROWS, marks({})), FileSave::Deleted);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(own.save(ROWS, marks({})), FileSave::Deleted) << "nothing there stays nothing";
    EXPECT_EQ(own.save(ROWS, marks({3})), FileSave::Written);
    EXPECT_EQ(read_file(file), "b::2\n");
}

TEST_F(ReviewFileSave, SharedKeyIsWrittenWhileAnyOfItsRowsIsChecked) {
    ReviewFile review = start("dup\n", FileLoad::Applied);
    EXPECT_EQ(review.save(ROWS, marks({2})), FileSave::Written);
    EXPECT_EQ(read_file(file), "dup\n");
    EXPECT_EQ(review.save(ROWS, marks({})), FileSave::Deleted);
}

// A file that is there but gives the run nothing may hold marks of another run: no save deletes
// it, and the first one with marks moves it aside under a fresh name before writing.
struct UnusableCase {
    const char* name;
    std::string content;
    friend void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }
};

class UnusableReviewFile : public ReviewFileSave,
                           public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableReviewFile, IsKeptAndMovedAsideBeforeTheFirstWrite) {
    write_file(file.string() + ".bak", "an older backup");
    ReviewFile review = start(GetParam().content, FileLoad::Unusable);
    EXPECT_TRUE(review.found_unusable());
    EXPECT_EQ(review.save(ROWS, checked), FileSave::Kept);
    EXPECT_EQ(read_file(file), GetParam().content);

    EXPECT_EQ(review.save(ROWS, marks({0})), FileSave::Written);
    EXPECT_EQ(read_file(file), "a::1\n");
    EXPECT_EQ(read_file(file.string() + ".bak"), "an older backup");
    EXPECT_EQ(read_file(file.string() + ".bak2"), GetParam().content);
    // From then on the file is this run's own.
    EXPECT_EQ(review.save(ROWS, marks({})), FileSave::Deleted);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(read_file(file.string() + ".bak2"), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableReviewFile,
                         ::testing::Values(UnusableCase{"NotUtf8", "a::1\n\xE9t\xE9\n"},
                                           UnusableCase{"NulByte", "a::1\0b::2\n"s}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewFileSave, FolderOfTheFilesNameIsNeitherDeletedNorMoved) {
    fs::create_directory(file);
    ReviewFile review = start(std::nullopt, FileLoad::Unusable);
    EXPECT_FALSE(review.failure().empty());
    EXPECT_EQ(review.save(ROWS, marks({})), FileSave::Kept);
    EXPECT_EQ(review.save(ROWS, marks({0})), FileSave::Kept);
    EXPECT_TRUE(UserFile::lost(FileSave::Kept, review.has_content(ROWS, marks({0}))));
    EXPECT_FALSE(review.failure().empty());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(fs::exists(file.string() + ".bak"));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// A folder made in the file's place after the start: the rename over it fails.
TEST_F(ReviewFileSave, FailedWriteSaysWhyAndLeavesNoTemporaryFile) {
    ReviewFile review = start("a::1\n", FileLoad::Applied);
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(review.save(ROWS, marks({0, 3})), FileSave::Failed);
    EXPECT_FALSE(review.failure().empty());
    EXPECT_TRUE(fs::is_empty(file));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A file the user may not read (locked, or no read permission) is kept like a damaged one.
TEST(ReviewFileUnprivileged, UnreadableFileIsMovedAsideBeforeTheFirstWriteAndNeverDeleted) {
    QUORVANE_POSIX_ONLY(testing::UNREADABLE_FILES);
    TempDir dir;
    const fs::path file = dir / REVIEW_FILE_NAME;
    write_file(file, "a::1\n");
    fs::permissions(file, fs::perms::none);
    ASSERT_FALSE(std::ifstream(file).is_open()) << "the file is readable: run as non-root";
    ReviewFile review(file);
    std::vector<bool> checked(ROWS.size(), false);
    EXPECT_EQ(review.load(ROWS, checked), FileLoad::Unusable);
    EXPECT_EQ(checked, marks({}));
    EXPECT_FALSE(review.failure().empty()) << "the system's reason, for the box at start";
    EXPECT_EQ(review.save(ROWS, checked), FileSave::Kept);
    EXPECT_TRUE(fs::exists(file));

    EXPECT_EQ(review.save(ROWS, marks({3})), FileSave::Written);
    const fs::path backup = file.string() + ".bak";
    fs::permissions(backup, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_file(backup), "a::1\n");
    EXPECT_EQ(read_file(file), "b::2\n");
}

// Run as an ordinary user: a read-only folder stops root from nothing.
TEST(ReviewFileUnprivileged, ReadOnlyFolderFailsTheSaveAndTheStateReportsIt) {
    QUORVANE_POSIX_ONLY(testing::FOLDER_PERMISSIONS);
    TempDir dir;
    const fs::path folder = dir / "read-only";
    fs::create_directory(folder);
    const fs::path file = folder / REVIEW_FILE_NAME;
    write_file(file, "a::1\n");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_FALSE(std::ofstream(folder / "probe").is_open()) << "the folder is writable";

    WorkingState state(ROWS, {}, file);
    state.load_files();
    ASSERT_TRUE(state.is_checked(0));
    state.change({{3, std::nullopt, true}});
    SaveReport report = state.save();
    EXPECT_TRUE(report.lost);
    EXPECT_EQ(report.file_name, REVIEW_FILE_NAME);
    EXPECT_FALSE(report.reason.empty());

    state.change({{0, std::nullopt, false}, {3, std::nullopt, false}});
    report = state.save();
    EXPECT_TRUE(report.lost) << "a file that should go but cannot holds marks the user removed";
    EXPECT_EQ(read_file(file), "a::1\n");
}

// A folder where the review file must go: only the marks are lost there, so the save reports a
// loss exactly when some row is checked, and names the review file; the edits still reach the
// overlay.
struct BlockedReviewCase {
    const char* name;
    RowChange work;
    bool lost;
};

class BlockedReviewSave : public ::testing::TestWithParam<BlockedReviewCase> {};

TEST_P(BlockedReviewSave, LosesWorkOnlyWhenThereAreMarks) {
    const BlockedReviewCase& c = GetParam();
    TempDir dir;
    const fs::path overlay = dir / "user_translations_dlc.dat";
    fs::create_directory(dir / REVIEW_FILE_NAME);
    WorkingState state(ROWS, overlay, dir / REVIEW_FILE_NAME);
    state.load_files();
    state.change(c.work);
    const SaveReport report = state.save();
    EXPECT_EQ(report.lost, c.lost);
    if (c.lost) {
        EXPECT_EQ(report.file_name, REVIEW_FILE_NAME);
        EXPECT_FALSE(report.reason.empty());
    }
    EXPECT_EQ(fs::exists(overlay), state.has_changes());
    EXPECT_TRUE(fs::is_directory(dir / REVIEW_FILE_NAME)) << "nothing forced aside";
}

INSTANTIATE_TEST_SUITE_P(
    Work, BlockedReviewSave,
    ::testing::Values(BlockedReviewCase{"MarksOnly", {{0, std::nullopt, true}}, true},
                      BlockedReviewCase{"EditsOnly", {{3, "Veslo!"}}, false},
                      BlockedReviewCase{
                          "EditsAndMarks", {{3, "Veslo!"}, {0, std::nullopt, true}}, true},
                      BlockedReviewCase{"Nothing", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The reset takes back the edits and with them the marks given to the edited texts; a row whose
// text it leaves keeps the mark the player gave that text. The file follows at once, and so it
// does at the reset's undo and redo.
TEST(ReviewFileState, ResetClearsTheMarksOfTheRowsItChangesAndTheFileFollowsAtOnce) {
    TempDir dir;
    const fs::path file = dir / REVIEW_FILE_NAME;
    write_file(file, "a::1\ngone::1\n");
    WorkingState state(ROWS, {}, file);
    state.load_files();
    state.change({{3, "Veslo!", true}});
    state.change({{2, "druhý!"}});
    state.reset();
    EXPECT_EQ(state.checked(), marks({0}));
    EXPECT_EQ(read_file(file), "a::1\ngone::1\n");

    ASSERT_NE(state.undo(), nullptr);
    EXPECT_EQ(state.checked(), marks({0, 3}));
    EXPECT_EQ(read_file(file), "a::1\nb::2\ngone::1\n");
    ASSERT_NE(state.redo(), nullptr);
    EXPECT_EQ(read_file(file), "a::1\ngone::1\n");
}

TEST(ReviewFileState, MarksSurviveANewRunOverTheSameFolder) {
    TempDir dir;
    const fs::path overlay = dir / "user_translations_dlc.dat";
    const fs::path file = dir / REVIEW_FILE_NAME;
    {
        WorkingState state(ROWS, overlay, file);
        state.load_files();
        state.change({{0, "Plachty", true}});
        state.change({{2, std::nullopt, true}});
        EXPECT_FALSE(state.save().lost);
    }
    WorkingState next(ROWS, overlay, file);
    next.load_files();
    EXPECT_EQ(next.review_load(), FileLoad::Applied);
    EXPECT_EQ(next.checked(), marks({0, 1, 2}));
    EXPECT_EQ(next.rows()[0].Target, "Plachty");
    EXPECT_EQ(read_file(file), "a::1\ndup\n");
}

// Another program (an antivirus scan, a backup, OneDrive) held both files as the run started,
// so neither could be read. Before the first save would move them aside they are read once
// more: what they hold is laid under this run's work, and nothing goes to a .bak.
TEST(FilesHeldAtStart, AreReadAgainAtTheSaveAndLaidUnderThisRunsChanges) {
    QUORVANE_POSIX_ONLY(testing::FAILING_READS);
    TempDir dir;
    const fs::path overlay = dir / "user_translations_dlc.dat";
    const fs::path review = dir / REVIEW_FILE_NAME;
    const Rows table = {{"a::1", "Sail", "Plachta"},
                        {"b::2", "Oar", "Veslo"},
                        {"c::3", "Mast", "Stěžeň"},
                        {"d::4", "Deck", "Paluba"}};
    fs::create_symlink("/proc/self/mem", overlay); // every read of it fails: EIO
    fs::create_symlink("/proc/self/mem", review);
    WorkingState state(table, overlay, review);
    state.load_files();
    ASSERT_EQ(state.overlay_load(), FileLoad::Unusable);
    ASSERT_TRUE(state.overlay().read_failed());
    ASSERT_EQ(state.review_load(), FileLoad::Unusable);
    ASSERT_TRUE(state.review().read_failed());
    state.change({{1, RowText("Vesla")}});
    state.change({{2, std::nullopt, true}});

    fs::remove(overlay);
    fs::remove(review);
    write_file(overlay, encode_overlay({{"a::1", "Sail", "Plachty"},
                                        {"b::2", "Oar", "Veslíčko"},
                                        {"c::3", "Mast", "Stěžeň"},
                                        {"d::4", "Deck", "Paluba"}},
                                       {{"gone::9", "Starý"}}));
    write_file(review, "a::1\nb::2\nd::4\ngone::9\n");
    EXPECT_FALSE(state.save().lost);

    EXPECT_EQ(state.rows()[0].Target, "Plachty") << "the file's edit of a row this run left";
    EXPECT_EQ(state.rows()[1].Target, "Vesla") << "this run's edit wins";
    EXPECT_EQ(state.checked(), (std::vector<bool>{true, false, true, true}))
        << "b::2's mark was for the text this run replaced";
    const OverlayMap saved = decode_overlay_to_dict(read_file(overlay));
    EXPECT_EQ(saved.at("a::1"), "Plachty");
    EXPECT_EQ(saved.at("b::2"), "Vesla");
    EXPECT_EQ(saved.at("gone::9"), "Starý");
    EXPECT_EQ(read_file(review), "a::1\nc::3\nd::4\ngone::9\n");
    EXPECT_FALSE(fs::exists(overlay.string() + ".bak"));
    EXPECT_FALSE(fs::exists(review.string() + ".bak"));
    EXPECT_EQ(state.overlay_load(), FileLoad::Applied);
}

// Still held at the save: it goes aside as any file that gave the run nothing.
TEST(FilesHeldAtStart, StillFailingAtTheSaveIsMovedAside) {
    QUORVANE_POSIX_ONLY(testing::FAILING_READS);
    TempDir dir;
    const fs::path overlay = dir / "user_translations_dlc.dat";
    fs::create_symlink("/proc/self/mem", overlay);
    WorkingState state({{"a::1", "Sail", "Plachta"}}, overlay);
    state.load_files();
    state.change({{0, RowText("Plachty")}});
    EXPECT_FALSE(state.save().lost);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(overlay.string() + ".bak")));
    EXPECT_EQ(decode_overlay_to_dict(read_file(overlay)).at("a::1"), "Plachty");
}

} // namespace
} // namespace quorvane

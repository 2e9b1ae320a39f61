// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/atomic_file.h"
#include "data/overlay.h"
#include "data/user_overlay.h"
#include "tests/data/row_printer.h"
#include "tests/support/other_key.h"
#include "tests/support/posix_only.h"
#include "tests/support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace quorvane {
namespace {

using testing::encode_overlay_with_key;
using testing::other_key;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

namespace fs = std::filesystem;
using namespace std::string_literals;

struct ChangeCase {
    const char* name;
    Rows rows;
    Rows base;
    bool changed;
    friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

class HasChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(HasChanges, ComparesKeyAndTargetOnly) {
    EXPECT_EQ(has_changes(GetParam().rows, GetParam().base), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HasChanges,
    ::testing::Values(ChangeCase{"Same", {{"k", "s", "t"}}, {{"k", "s", "t"}}, false},
                      ChangeCase{"BothEmpty", {}, {}, false},
                      ChangeCase{"SourceIgnored", {{"k", "other", "t"}}, {{"k", "s", "t"}}, false},
                      ChangeCase{"TargetDiffers",
                                 {{"k", "s", "t"}, {"k2", "s", "x"}},
                                 {{"k", "s", "t"}, {"k2", "s", "y"}},
                                 true},
                      ChangeCase{"TargetCaseDiffers", {{"k", "s", "T"}}, {{"k", "s", "t"}}, true},
                      ChangeCase{"KeyDiffers", {{"k", "s", "t"}}, {{"K", "s", "t"}}, true},
                      ChangeCase{"LengthDiffers", {{"k", "s", "t"}}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

const Rows BASE = {
    {"a::1", "Sail", "Plachta"},
    {"dup", "first", "první"},
    {"dup", "second", "druhý"},
    {"b::2", "Oar", "Veslo"},
};

struct ApplyCase {
    const char* name;
    std::string record; // masked and encoded into the file
    FileLoad load;
    Rows rows;
    friend void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }
};

class ApplyUserOverlay : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyUserOverlay, LaysTheFileOverTheRows) {
    TempDir dir;
    const auto file = dir / OVERLAY_FILE_NAME;
    write_file(file, obfuscate_bytes(GetParam().record));
    Rows rows = BASE;
    EXPECT_EQ(UserOverlay(file).load(rows), GetParam().load);
    EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyUserOverlay,
    ::testing::Values(
        ApplyCase{"SetsMatchingTargets",
                  "a::1\tPlachtoví\nb::2\tVesla\nunknown\tignored\n",
                  FileLoad::Applied,
                  {{"a::1", "Sail", "Plachtoví"}, BASE[1], BASE[2], {"b::2", "Oar", "Vesla"}}},
        ApplyCase{"SharedKeyGoesToLastRow",
                  "dup\tnové\n",
                  FileLoad::Applied,
                  {BASE[0], BASE[1], {"dup", "second", "nové"}, BASE[3]}},
        ApplyCase{"KeyWithTabOnlyEmptiesTarget",
                  "a::1\t\n",
                  FileLoad::Applied,
                  {{"a::1", "Sail", ""}, BASE[1], BASE[2], BASE[3]}},
        // A file naming no row is not this table's: kept aside like a damaged one.
        ApplyCase{"CaseDifferentKeyNamesNoRow", "A::1\tX\n", FileLoad::Unusable, BASE},
        ApplyCase{"OnlyKeysTheTableLacks", "gone::1\tX\ngone::2\tY\n", FileLoad::Unusable, BASE},
        ApplyCase{"NoUsableLine", "no tab\n  \t x\n", FileLoad::Unusable, BASE}),
    [](const auto& info) { return std::string(info.param.name); });

struct RawFileCase {
    const char* name;
    std::string content;
    FileLoad load;
    friend void PrintTo(const RawFileCase& c, std::ostream* out) { *out << c.name; }
};

class ApplyUserOverlayRaw : public ::testing::TestWithParam<RawFileCase> {};

TEST_P(ApplyUserOverlayRaw, LeavesTheRowsAlone) {
    TempDir dir;
    const auto file = dir / OVERLAY_FILE_NAME;
    write_file(file, GetParam().content);
    Rows rows = BASE;
    EXPECT_EQ(UserOverlay(file).load(rows), GetParam().load);
    EXPECT_EQ(rows, BASE);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyUserOverlayRaw,
    ::testing::Values(RawFileCase{"EmptyFile", "", FileLoad::NoFile},
                      RawFileCase{"OnlyWhiteSpace", " \r\n\t", FileLoad::NoFile},
                      RawFileCase{"NotBase64", "hello", FileLoad::Unusable},
                      // The start of a real file, cut inside a group.
                      RawFileCase{"Truncated", obfuscate_bytes("a::1\tX\n").substr(0, 9),
                                  FileLoad::Unusable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyUserOverlay, MissingFileIsNoFile) {
    TempDir dir;
    Rows rows = BASE;
    EXPECT_EQ(UserOverlay(dir / OVERLAY_FILE_NAME).load(rows), FileLoad::NoFile);
    EXPECT_EQ(rows, BASE);
}

TEST(ApplyUserOverlay, UnreadableFileIsUnusable) {
    TempDir dir;
    fs::create_directory(dir / OVERLAY_FILE_NAME);
    Rows rows = BASE;
    EXPECT_EQ(UserOverlay(dir / OVERLAY_FILE_NAME).load(rows), FileLoad::Unusable);
    EXPECT_EQ(rows, BASE);
}

TEST(ApplyUserOverlay, TrimsTranslationsComingBack) {
    TempDir dir;
    const auto file = dir / OVERLAY_FILE_NAME;
    Rows edited = {{"k", "s", "  padded\r\nlines\n"}};
    write_file(file, encode_overlay(edited));
    Rows rows = {{"k", "s", "base"}};
    ASSERT_EQ(UserOverlay(file).load(rows), FileLoad::Applied);
    EXPECT_EQ(rows[0].Target, "padded  lines");
}

// The file stores each CR and LF as a space and is read trimmed, so the form of a translation
// with line breaks that comes back is not the table's text. Unchanged, it must stay the table's
// text; a start and a save that changed nothing would otherwise turn every such row into an edit
// and export it on one line.
struct LineBreakCase {
    const char* name;
    std::string table;    // the table's translation
    std::string saved;    // what the run that wrote the file had in the row
    std::string expected; // the row's translation after the next start
    friend void PrintTo(const LineBreakCase& c, std::ostream* out) { *out << c.name; }
};

class LineBreaksComingBack : public ::testing::TestWithParam<LineBreakCase> {};

TEST_P(LineBreaksComingBack, LeaveTheTableTextUnlessEdited) {
    const LineBreakCase& c = GetParam();
    TempDir dir;
    const auto file = dir / OVERLAY_FILE_NAME;
    // A second row edited, so that the file is one a real run writes.
    const Rows base = {{"k::1", "s", c.table}, {"k::2", "s", "jiný"}};
    Rows saved = base;
    saved[0].Target = c.saved;
    saved[1].Target = "upravený";
    write_file(file, encode_overlay(saved));

    Rows rows = base;
    ASSERT_EQ(UserOverlay(file).load(rows), FileLoad::Applied);
    EXPECT_EQ(rows[0].Target, c.expected);
    EXPECT_EQ(rows[1].Target, "upravený");
    if (c.expected == c.table) {
        EXPECT_EQ(rows[0].Target.data(), base[0].Target.data()) << "shares the table's text";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaksComingBack,
    ::testing::Values(
        LineBreakCase{"Lf", "Trup: {HULL}\nPlachty: {SAILS}", "Trup: {HULL}\nPlachty: {SAILS}",
                      "Trup: {HULL}\nPlachty: {SAILS}"},
        LineBreakCase{"Cr", "jedna\rdvě", "jedna\rdvě", "jedna\rdvě"},
        LineBreakCase{"CrLf", "jedna\r\ndvě\r\ntři", "jedna\r\ndvě\r\ntři", "jedna\r\ndvě\r\ntři"},
        LineBreakCase{"EmptyLineBetween", "jedna\n\ndvě", "jedna\n\ndvě", "jedna\n\ndvě"},
        LineBreakCase{"BreaksAtTheEnds", "\r\nuprostřed\n", "\r\nuprostřed\n", "\r\nuprostřed\n"},
        LineBreakCase{"SpacesAndBreaksAtTheEnds", " \n uprostřed \r", " \n uprostřed \r",
                      " \n uprostřed \r"},
        LineBreakCase{"OnlyBreaks", "\n\r\n", "\n\r\n", "\n\r\n"},
        // Edits: the file's form of another text.
        LineBreakCase{"BreakTypedInTheDialogIsASpace", "jedna dvě", "jedna\ndvě", "jedna dvě"},
        LineBreakCase{"BreakTypedIntoAnotherText", "původní", "nový\nřádek", "nový řádek"},
        LineBreakCase{"OtherWordsAroundTheSameBreak", "jedna\ndvě", "jedna\ntři", "jedna tři"},
        LineBreakCase{"BreakRemovedByTheUser", "jedna\n\ndvě", "jedna\ndvě", "jedna dvě"},
        LineBreakCase{"TabIsNotABreak", "jedna\tdvě", "jedna dvě", "jedna dvě"}),
    [](const auto& info) { return std::string(info.param.name); });

// The earlier line of a shared key must not stand in for the last row's own text.
TEST(LineBreaksComingBack, SharedKeyComparesWithTheLastRowsText) {
    TempDir dir;
    const auto file = dir / OVERLAY_FILE_NAME;
    const Rows base = {{"dup", "s", "první\nřádek"}, {"dup", "s", "druhý\nřádek"}};
    write_file(file, encode_overlay(base));
    Rows rows = base;
    ASSERT_EQ(UserOverlay(file).load(rows), FileLoad::Applied);
    EXPECT_EQ(rows, base);
    EXPECT_FALSE(has_changes(rows, base));
}

class SaveUserOverlay : public ::testing::Test {
protected:
    fs::path file() const { return dir / OVERLAY_FILE_NAME; }
    Rows changed() const {
        Rows rows = BASE;
        rows[3].Target = "Vesla";
        return rows;
    }

    TempDir dir;
};

TEST_F(SaveUserOverlay, WritesEveryRowWhenSomethingChanged) {
    EXPECT_EQ(UserOverlay(file()).save(changed(), BASE), FileSave::Written);
    EXPECT_EQ(read_file(file()), encode_overlay(changed()));
    Rows reloaded = BASE;
    EXPECT_EQ(UserOverlay(file()).load(reloaded), FileLoad::Applied);
    EXPECT_EQ(reloaded, changed());
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
}

TEST_F(SaveUserOverlay, ReplacesAnOlderFile) {
    write_file(file(), "older content");
    EXPECT_EQ(UserOverlay(file()).save(changed(), BASE), FileSave::Written);
    EXPECT_EQ(read_file(file()), encode_overlay(changed()));
}

TEST_F(SaveUserOverlay, DeletesTheFileWhenNothingDiffers) {
    write_file(file(), encode_overlay(changed()));
    EXPECT_EQ(UserOverlay(file()).save(BASE, BASE), FileSave::Deleted);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(UserOverlay(file()).save(BASE, BASE), FileSave::Deleted);
}

TEST_F(SaveUserOverlay, MissingFolderFailsQuietly) {
    EXPECT_EQ(UserOverlay(dir / "gone" / OVERLAY_FILE_NAME).save(changed(), BASE),
              FileSave::Failed);
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

// Root can create files anywhere, but not rename a file over a folder; the file a failed write
// leaves whole is held by the fault tests (a full disk, a kill).
TEST_F(SaveUserOverlay, FailureLeavesNoTemporaryFile) {
    fs::create_directory(file());
    EXPECT_EQ(UserOverlay(file()).save(changed(), BASE), FileSave::Failed);
    EXPECT_TRUE(fs::is_empty(file()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(SaveUserOverlay, FolderInThePlaceOfTheFileFails) {
    fs::create_directory(file());
    EXPECT_EQ(UserOverlay(file()).save(changed(), BASE), FileSave::Failed);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
    fs::create_directory(file() / "inside");
    EXPECT_EQ(UserOverlay(file()).save(BASE, BASE), FileSave::Failed);
}

// What another program left at the old fixed temp name is not the save's to write or remove.
TEST_F(SaveUserOverlay, LeavesAFileAtTheOldTempNameAlone) {
    write_file(file().string() + ".tmp", "half a file from a crash");
    EXPECT_EQ(UserOverlay(file()).save(changed(), BASE), FileSave::Written);
    EXPECT_EQ(read_file(file()), encode_overlay(changed()));
    EXPECT_EQ(read_file(file().string() + ".tmp"), "half a file from a crash");
}

// A file that is there but gives the rows nothing holds edits nobody has seen: a save without
// changes keeps it, and the first save with changes moves it aside under a fresh name before
// writing, so nothing in it is lost.
struct UnusableCase {
    const char* name;
    std::string content;
    friend void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }
};

class UnusableOverlay : public SaveUserOverlay, public ::testing::WithParamInterface<UnusableCase> {
protected:
    // The overlay of a run that started over the file.
    UserOverlay start() {
        write_file(file(), GetParam().content);
        UserOverlay overlay(file());
        Rows rows = BASE;
        EXPECT_EQ(overlay.load(rows), FileLoad::Unusable);
        EXPECT_EQ(rows, BASE);
        EXPECT_TRUE(overlay.found_unusable());
        return overlay;
    }
};

TEST_P(UnusableOverlay, IsKeptBySavesWithoutChanges) {
    UserOverlay overlay = start();
    EXPECT_EQ(overlay.save(BASE, BASE), FileSave::Kept);
    EXPECT_EQ(overlay.save(BASE, BASE), FileSave::Kept);
    EXPECT_EQ(read_file(file()), GetParam().content);
}

TEST_P(UnusableOverlay, IsMovedAsideToAFreshNameBeforeTheFirstSave) {
    write_file(file().string() + ".bak", "an older backup");
    UserOverlay overlay = start();
    EXPECT_EQ(overlay.save(changed(), BASE), FileSave::Written);
    EXPECT_EQ(read_file(file().string() + ".bak"), "an older backup");
    EXPECT_EQ(read_file(file().string() + ".bak2"), GetParam().content);
    EXPECT_EQ(read_file(file()), encode_overlay(changed()));
    // From then on the file is this run's own.
    EXPECT_EQ(overlay.save(BASE, BASE), FileSave::Deleted);
    EXPECT_FALSE(fs::exists(file().string() + ".bak3"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableOverlay,
    ::testing::Values(UnusableCase{"NotBase64", "written with another key"},
                      UnusableCase{"NoUsableLine", obfuscate_bytes("no tab\n")},
                      UnusableCase{"MaskedWithAnotherKey",
                                   encode_overlay_with_key({{"a::1", "Sail", "Plachtoví"},
                                                            {"b::2", "Oar", "Vesla"}},
                                                           other_key())},
                      UnusableCase{"NamesOnlyKeysTheTableLacks",
                                   encode_overlay({{"renamed::1", "Sail", "Plachtoví"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// The fault this guards against: noise from another key looks like entries to the reader.
TEST(UnusableOverlay, AnotherKeyDecodesIntoLinesThatLookLikeEntries) {
    if (SECRET_KEY != testing::DEFAULT_KEY) {
        GTEST_SKIP() << "the noise depends on the pair of keys; this pair is the default key's";
    }
    const Rows rows = {{"a::1", "Sail", "Plachtoví"}, {"b::2", "Oar", "Vesla"}};
    EXPECT_FALSE(decode_overlay_to_dict(encode_overlay_with_key(rows, other_key())).empty());
}

// The reset throws away the edits the user has seen; a file that gave the rows nothing may hold
// edits of another build or key, so it stays and is moved aside at the next save, as ever.
TEST_F(SaveUserOverlay, DiscardKeepsAFileItCouldNotRead) {
    write_file(file(), "damaged");
    UserOverlay overlay(file());
    Rows rows = BASE;
    ASSERT_EQ(overlay.load(rows), FileLoad::Unusable);
    EXPECT_FALSE(overlay.discard(BASE));
    EXPECT_EQ(read_file(file()), "damaged");
    EXPECT_TRUE(overlay.found_unusable());
    EXPECT_EQ(overlay.save(changed(), BASE), FileSave::Written);
    EXPECT_EQ(read_file(file().string() + ".bak"), "damaged");
}

TEST_F(SaveUserOverlay, DiscardDeletesAFileItRead) {
    write_file(file(), encode_overlay(changed()));
    UserOverlay overlay(file());
    Rows rows = BASE;
    ASSERT_EQ(overlay.load(rows), FileLoad::Applied);
    EXPECT_TRUE(overlay.discard(BASE));
    EXPECT_FALSE(fs::exists(file()));
}

// A new table (a DLC patch) that dropped or renamed rows: the player's entries of the keys it
// lacks stay in the file, after the rows' lines and in the order read, however the run ends.
struct UnknownKeysCase {
    const char* name;
    Rows saved;     // the rows the run saves
    bool reset;     // the run ends in "Obnovit původní" instead
    const char* a1; // what the file then says of a::1
};

class OverlayUnknownKeys : public ::testing::TestWithParam<UnknownKeysCase> {
protected:
    TempDir dir;
    fs::path file = dir / OVERLAY_FILE_NAME;
};

std::vector<std::string> lines_of(const std::string& overlay) {
    std::vector<std::string> lines;
    std::string text = deobfuscate_bytes(overlay);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST_P(OverlayUnknownKeys, AreWrittenAfterTheRowsInTheOrderRead) {
    const UnknownKeysCase& c = GetParam();
    write_file(file, obfuscate_bytes("gone::9\tStarý\n"
                                     "a::1\tPlachty\n"
                                     "gone::2\tZrušený\n"
                                     "gone::9\tNovější\n"));
    UserOverlay overlay(file);
    Rows rows = BASE;
    ASSERT_EQ(overlay.load(rows), FileLoad::Applied);
    EXPECT_EQ(
        overlay.unknown_entries(),
        (OverlayEntries{{"gone::9", "Starý"}, {"gone::2", "Zrušený"}, {"gone::9", "Novější"}}));
    if (c.reset) {
        EXPECT_TRUE(overlay.discard(BASE));
    } else {
        EXPECT_EQ(overlay.save(c.saved, BASE), FileSave::Written);
    }
    ASSERT_TRUE(fs::exists(file)) << "the entries of the missing keys keep the file";
    const std::vector<std::string> lines = lines_of(read_file(file));
    ASSERT_EQ(lines.size(), BASE.size() + 3);
    EXPECT_EQ(lines[0], "a::1\t" + std::string(c.a1));
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"gone::9\tStarý", "gone::2\tZrušený", "gone::9\tNovější"}));
    Rows again = BASE;
    EXPECT_EQ(UserOverlay(file).load(again), FileLoad::Applied) << "a file of this table";
    EXPECT_EQ(again[0].Target, c.a1);
}

INSTANTIATE_TEST_SUITE_P(Runs, OverlayUnknownKeys,
                         ::testing::Values(UnknownKeysCase{"EditKept",
                                                           {{"a::1", "Sail", "Plachty"},
                                                            {"dup", "first", "první"},
                                                            {"dup", "second", "druhý"},
                                                            {"b::2", "Oar", "Veslo"}},
                                                           false,
                                                           "Plachty"},
                                           UnknownKeysCase{"NoRowDiffers", BASE, false, "Plachta"},
                                           UnknownKeysCase{"Reset", {}, true, "Plachta"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveUserOverlay, WithoutUnknownKeysNoDifferenceDeletesTheFile) {
    write_file(file(), encode_overlay(changed()));
    UserOverlay overlay(file());
    Rows rows = BASE;
    ASSERT_EQ(overlay.load(rows), FileLoad::Applied);
    EXPECT_TRUE(overlay.unknown_entries().empty());
    EXPECT_EQ(overlay.save(BASE, BASE), FileSave::Deleted);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SaveUserOverlay, FolderOfTheFilesNameIsNeitherDeletedNorMoved) {
    fs::create_directory(file());
    EXPECT_FALSE(UserOverlay(file()).discard(BASE));
    EXPECT_EQ(UserOverlay(file()).save(BASE, BASE), FileSave::Failed);
    UserOverlay overlay(file());
    Rows rows = BASE;
    ASSERT_EQ(overlay.load(rows), FileLoad::Unusable);
    EXPECT_EQ(overlay.save(changed(), BASE), FileSave::Kept);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(file().string() + ".bak"));
}

TEST_F(SaveUserOverlay, DeleteRemovesAFileOrALinkOnly) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    EXPECT_TRUE(UserOverlay(file()).discard(BASE)) << "nothing there is nothing to delete";
    write_file(dir / "elsewhere", "kept");
    fs::create_symlink(dir / "elsewhere", file());
    EXPECT_TRUE(UserOverlay(file()).discard(BASE));
    EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
    EXPECT_EQ(read_file(dir / "elsewhere"), "kept");
}

TEST(AtomicFile, ReadsBackWhatWasWritten) {
    TempDir dir;
    std::string bytes = "line\r\nwith \0 NUL and \xFF"s;
    bytes.append(200000, 'x');
    write_file_atomically(dir / "f", bytes);
    EXPECT_EQ(read_whole_file(dir / "f"), bytes);
    write_file_atomically(dir / "f", "");
    EXPECT_EQ(read_whole_file(dir / "f"), "");
}

TEST(AtomicFile, ReadFailureCarriesThePlatformMessage) {
    TempDir dir;
    try {
        read_whole_file(dir / "missing");
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_NE(std::string(error.what()).find(error.code().message()), std::string::npos);
    }
}

// Run as an ordinary user: a read-only folder stops root from nothing.
class SaveUserOverlayUnprivileged : public ::testing::Test {
protected:
    void SetUp() override {
        QUORVANE_POSIX_ONLY(testing::FOLDER_PERMISSIONS);
        fs::create_directories(folder);
        write_file(file(), previous);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        ASSERT_FALSE(std::ofstream(folder / "probe").is_open())
            << "the folder is writable: run as non-root";
    }
    fs::path file() const { return folder / OVERLAY_FILE_NAME; }

    TempDir dir;
    fs::path folder = dir / "read-only";
    std::string previous = encode_overlay({{"k", "s", "old"}});
};

TEST_F(SaveUserOverlayUnprivileged, FailedWriteKeepsThePreviousFile) {
    const Rows rows = {{"k", "s", "new"}};
    const Rows base = {{"k", "s", "base"}};
    EXPECT_EQ(UserOverlay(file()).save(rows, base), FileSave::Failed);
    EXPECT_EQ(read_file(file()), previous);
}

TEST_F(SaveUserOverlayUnprivileged, FailedDeleteIsReported) {
    const Rows rows = {{"k", "s", "base"}};
    EXPECT_EQ(UserOverlay(file()).save(rows, rows), FileSave::Failed);
    EXPECT_EQ(read_file(file()), previous);
}

// The file names no row of this table, so it counts as unusable, like a damaged one.
TEST_F(SaveUserOverlayUnprivileged, UnusableFileThatCannotMoveIsNotWrittenOver) {
    Rows rows = {{"other", "s", "base"}};
    const Rows base = rows;
    UserOverlay overlay(file());
    ASSERT_EQ(overlay.load(rows), FileLoad::Unusable);
    rows[0].Target = "new";
    EXPECT_EQ(overlay.save(rows, base), FileSave::Kept);
    EXPECT_EQ(read_file(file()), previous);
    EXPECT_FALSE(fs::exists(file().string() + ".bak"));
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
}

// A file the user may not read (locked, or no read permission) is kept like a damaged one.
TEST(UnreadableOverlayUnprivileged, IsMovedAsideBeforeTheFirstSave) {
    QUORVANE_POSIX_ONLY(testing::UNREADABLE_FILES);
    TempDir dir;
    const fs::path file = dir / OVERLAY_FILE_NAME;
    const std::string previous = encode_overlay({{"k", "s", "earlier edit"}});
    write_file(file, previous);
    fs::permissions(file, fs::perms::none);
    ASSERT_FALSE(std::ifstream(file).is_open()) << "the file is readable: run as non-root";
    Rows rows = {{"k", "s", "base"}};
    UserOverlay overlay(file);
    ASSERT_EQ(overlay.load(rows), FileLoad::Unusable);

    rows[0].Target = "new edit";
    EXPECT_EQ(overlay.save(rows, {{"k", "s", "base"}}), FileSave::Written);
    const fs::path backup = file.string() + ".bak";
    fs::permissions(backup, fs::perms::owner_read);
    EXPECT_EQ(read_file(backup), previous);
    EXPECT_EQ(read_file(file), encode_overlay(rows));
}

} // namespace
} // namespace quorvane

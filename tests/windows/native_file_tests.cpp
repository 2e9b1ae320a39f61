// SPDX-License-Identifier: GPL-2.0-or-later
// The data layer's Windows file calls: reading, the atomic replace and the rename that never
// replaces, with the faults Windows adds (files held open elsewhere, the read-only attribute).
#include "data/atomic_file.h"
#include "data/overlay.h"
#include "data/platform/native_file.h"
#include "data/text.h"
#include "data/user_overlay.h"
#include "tests/support/temp_dir.h"
#include "windows_files.h"

#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::OpenElsewhere;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

class WindowsReplace : public ::testing::Test {
protected:
    fs::path file() const { return dir / "f.dat"; }
    fs::path temp() const { return dir / "f.dat.tmp"; }

    TempDir dir;
};

TEST_F(WindowsReplace, ReplacesTheOldFileAndLeavesNoTempFile) {
    write_file(file(), "old and longer");
    platform::replace_file(file(), "new");
    EXPECT_EQ(read_file(file()), "new");
    EXPECT_FALSE(fs::exists(temp()));
}

// The program's own file: a read-only attribute (from an unpacked archive, say) does not make
// every save fail, as the file's own permissions do not on POSIX.
TEST_F(WindowsReplace, ReplacesAReadOnlyFile) {
    write_file(file(), "old");
    testing::set_attributes(file(), FILE_ATTRIBUTE_READONLY);
    platform::replace_file(file(), "new");
    EXPECT_EQ(read_file(file()), "new");
    EXPECT_FALSE(fs::exists(temp()));
}

TEST_F(WindowsReplace, FileHeldOpenElsewhereStaysWholeAndTheFailureSaysWhy) {
    write_file(file(), "old");
    const OpenElsewhere holder(file(), GENERIC_READ, 0);
    try {
        platform::replace_file(file(), "new");
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        const std::string text = error.what();
        EXPECT_TRUE(is_valid_utf8(text)) << text;
        EXPECT_NE(text.find("f.dat"), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(error.code().message())) << text;
    }
    EXPECT_FALSE(fs::exists(temp()));
}

TEST_F(WindowsReplace, FolderInThePlaceOfTheFileRefusesAndStays) {
    fs::create_directory(file());
    EXPECT_THROW(platform::replace_file(file(), "new"), std::system_error);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(temp()));
}

TEST(WindowsRenameWithoutReplacing, MovesOnlyToAFreeName) {
    TempDir dir;
    write_file(dir / "from", "moving");
    write_file(dir / "taken", "staying");
    std::error_code error;

    EXPECT_FALSE(platform::rename_without_replacing(dir / "from", dir / "taken", error));
    EXPECT_EQ(error, std::errc::file_exists) << error.message();
    EXPECT_TRUE(is_valid_utf8(error.message()));
    EXPECT_EQ(read_file(dir / "from"), "moving");
    EXPECT_EQ(read_file(dir / "taken"), "staying");

    EXPECT_TRUE(platform::rename_without_replacing(dir / "from", dir / "free", error));
    EXPECT_FALSE(error);
    EXPECT_EQ(read_file(dir / "free"), "moving");
    EXPECT_FALSE(fs::exists(dir / "from"));
}

TEST(WindowsRead, ReadsAFileAnotherProgramWritesTo) {
    TempDir dir;
    write_file(dir / "f", "content");
    const OpenElsewhere writer(dir / "f", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(read_whole_file(dir / "f"), "content");
}

TEST(WindowsRead, MissingFileIsNoSuchFileWithTheSystemsWords) {
    TempDir dir;
    try {
        read_whole_file(dir / "missing.csv");
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(&error.code().category(), &platform::windows_category());
        EXPECT_NE(std::string(error.what()).find("missing.csv"), std::string::npos);
    }
}

class WindowsOverlayReadOnly : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(file(), encode_overlay(edited()));
        testing::set_attributes(file(), FILE_ATTRIBUTE_READONLY);
    }
    fs::path file() const { return dir / OVERLAY_FILE_NAME; }
    static Rows base() { return {{"k", "s", "base"}}; }
    static Rows edited() { return {{"k", "s", "edited"}}; }

    TempDir dir;
};

TEST_F(WindowsOverlayReadOnly, NewEditsAreSaved) {
    const Rows newer = {{"k", "s", "newer"}};
    EXPECT_EQ(UserOverlay(file()).save(newer, base()), OverlaySave::Written);
    Rows reloaded = base();
    EXPECT_EQ(UserOverlay(file()).load(reloaded), OverlayLoad::Applied);
    EXPECT_EQ(reloaded, newer);
}

TEST_F(WindowsOverlayReadOnly, NoChangesDeleteIt) {
    EXPECT_EQ(UserOverlay(file()).save(base(), base()), OverlaySave::Deleted);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(WindowsOverlayReadOnly, HeldOpenElsewhereItStaysAsItWas) {
    const OpenElsewhere holder(file(), GENERIC_READ, FILE_SHARE_READ);
    EXPECT_EQ(UserOverlay(file()).save(base(), base()), OverlaySave::Failed);
    EXPECT_EQ(UserOverlay(file()).save({{"k", "s", "newer"}}, base()), OverlaySave::Failed);
    EXPECT_EQ(read_file(file()), encode_overlay(edited()));
}

} // namespace
} // namespace quorvane

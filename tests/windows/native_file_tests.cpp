// SPDX-License-Identifier: GPL-2.0-or-later
// The data layer's Windows file calls: reading, the atomic replace and the rename that never
// replaces, with the faults Windows adds (files held open elsewhere, the read-only attribute),
// and the private folder that the dictionary is loaded through.
#include "data/atomic_file.h"
#include "data/overlay.h"
#include "data/platform/native_file.h"
#include "data/platform/private_temp.h"
#include "data/text.h"
#include "data/user_overlay.h"
#include "tests/support/temp_dir.h"
#include "windows_files.h"

#include <aclapi.h>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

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
    // Whether the folder holds nothing but the file (or the folder) at file(): no temp file left.
    bool nothing_left_beside() const {
        return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()) == 1;
    }

    TempDir dir;
};

TEST_F(WindowsReplace, ReplacesTheOldFileAndLeavesNoTempFile) {
    write_file(file(), "old and longer");
    platform::replace_file(file(), "new");
    EXPECT_EQ(read_file(file()), "new");
    EXPECT_TRUE(nothing_left_beside());
}

// The program's own file: a read-only attribute (from an unpacked archive, say) does not make
// every save fail, as the file's own permissions do not on POSIX.
TEST_F(WindowsReplace, ReplacesAReadOnlyFile) {
    write_file(file(), "old");
    testing::set_attributes(file(), FILE_ATTRIBUTE_READONLY);
    platform::replace_file(file(), "new");
    EXPECT_EQ(read_file(file()), "new");
    EXPECT_TRUE(nothing_left_beside());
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
    EXPECT_TRUE(nothing_left_beside());
}

TEST_F(WindowsReplace, FolderInThePlaceOfTheFileRefusesAndStays) {
    fs::create_directory(file());
    EXPECT_THROW(platform::replace_file(file(), "new"), std::system_error);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_TRUE(nothing_left_beside());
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
    EXPECT_EQ(UserOverlay(file()).save(newer, base()), FileSave::Written);
    Rows reloaded = base();
    EXPECT_EQ(UserOverlay(file()).load(reloaded), FileLoad::Applied);
    EXPECT_EQ(reloaded, newer);
}

TEST_F(WindowsOverlayReadOnly, NoChangesDeleteIt) {
    EXPECT_EQ(UserOverlay(file()).save(base(), base()), FileSave::Deleted);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(WindowsOverlayReadOnly, HeldOpenElsewhereItStaysAsItWas) {
    const OpenElsewhere holder(file(), GENERIC_READ, FILE_SHARE_READ);
    EXPECT_EQ(UserOverlay(file()).save(base(), base()), FileSave::Failed);
    EXPECT_EQ(UserOverlay(file()).save({{"k", "s", "newer"}}, base()), FileSave::Failed);
    EXPECT_EQ(read_file(file()), encode_overlay(edited()));
}

// The current user's SID, from the process token.
std::vector<unsigned char> current_user() {
    HANDLE token = nullptr;
    EXPECT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    EXPECT_TRUE(::GetTokenInformation(token, TokenUser, user.data(), size, &size));
    ::CloseHandle(token);
    return user;
}

// Who may use a folder, as the system reports it: the current user with every right, and nobody
// else but the system itself. (Windows keeps the program's own DACL, which lists the user alone
// and passes to the files made inside; Wine keeps none and derives one from the Unix mode, always
// naming LocalSystem, and for an ordinary folder also Everyone.)
void expect_only_the_user(const fs::path& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, &dacl, nullptr, &descriptor),
              ERROR_SUCCESS)
        << path;
    ASSERT_NE(dacl, nullptr) << "no DACL lets everybody in: " << path;
    std::vector<unsigned char> user = current_user();
    const PSID user_sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    bool user_has_all = false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, &entry));
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << path;
        if (::EqualSid(sid, user_sid)) {
            user_has_all = (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
        } else {
            EXPECT_TRUE(::IsWellKnownSid(sid, WinLocalSystemSid)) << "entry " << i << ": " << path;
        }
    }
    EXPECT_TRUE(user_has_all) << path;
    ::LocalFree(descriptor);
}

TEST(WindowsPrivateFolder, OnlyTheCurrentUserMayUseIt) {
    TempDir parent;
    const fs::path folder = platform::create_private_folder(parent.path(), "quorvane-x-");
    EXPECT_EQ(folder.parent_path(), parent.path());
    EXPECT_TRUE(folder.filename().wstring().starts_with(L"quorvane-x-"));
    EXPECT_NE(platform::create_private_folder(parent.path(), "quorvane-x-"), folder);
    expect_only_the_user(folder);
}

TEST(WindowsPrivateFolder, NewFileNeverReplacesOneThere) {
    TempDir dir;
    platform::create_new_file(dir / "dictionary.aff", "SET UTF-8\n");
    EXPECT_THROW(platform::create_new_file(dir / "dictionary.aff", "other"), std::system_error);
    EXPECT_EQ(read_file(dir / "dictionary.aff"), "SET UTF-8\n");
}

// Hunspell opens its files with a narrow path through the C runtime, which reads it in the
// ANSI code page: Czech and Japanese letters beyond it still name the file.
TEST(WindowsNarrowPath, OpensThroughTheCRuntimeWhateverTheLetters) {
    TempDir dir;
    const fs::path file = dir / fs::path(L"Jiří Šťastný – 東京") / L"dictionary.aff";
    write_file(file, "SET UTF-8\n");
    const std::string narrow = platform::narrow_path(file);
    std::FILE* opened = std::fopen(narrow.c_str(), "r");
    ASSERT_NE(opened, nullptr) << narrow;
    char line[16] = {};
    EXPECT_NE(std::fgets(line, sizeof line, opened), nullptr);
    std::fclose(opened);
    EXPECT_STREQ(line, "SET UTF-8\n");
    std::ifstream stream;
    stream.open(narrow.c_str());
    EXPECT_TRUE(stream.is_open()) << narrow;
}

} // namespace
} // namespace quorvane

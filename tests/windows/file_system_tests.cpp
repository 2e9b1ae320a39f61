// SPDX-License-Identifier: GPL-2.0-or-later
// The export's Windows file calls: CopyFileExW and its progress, times and the read-only
// attribute carried over, the rewrite in place, hard links and files held open by another
// program.
#include "data/text.h"
#include "export/localization_import.h"
#include "export/module_copy.h"
#include "export/platform/file_system.h"
#include "tests/export/temp_tree.h"
#include "windows_files.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::OpenElsewhere;
using testing::read_file;
using testing::snapshot;
using testing::TempDir;
using testing::Times;
using testing::write_file;

// 2001-09-09 and 2004-11-14 with a sub-second part, in 100 ns steps since 1601.
constexpr Times FILE_TIMES{126'444'384'001'234'567, 127'449'504'009'876'543};
// Differs from the file's times, so a folder given its file's times would be noticed; the last
// digits show rounding to anything coarser than 100 ns.
constexpr Times FOLDER_TIMES{128'000'000'000'000'001, 128'100'000'000'000'002};

// Copies a file of 20 MiB and 7 bytes and checks both the bytes and the reported progress.
TEST(WindowsCopy, ContentsArriveAndTheProgressAddsUpToTheSize) {
    TempDir dir;
    std::string bytes((20u << 20) + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The pattern runs through all 256 byte values before it repeats, as 31 is odd; byte 9 is
        // 279 - 256 = 23.
        bytes[i] = static_cast<char>(i * 31);
    }
    write_file(dir / "big.bin", bytes);
    std::vector<std::uint64_t> steps;
    std::error_code error;
    platform::copy_file_contents(
        dir / "big.bin", dir / "copy.bin", {},
        [&](std::uint64_t copied) { steps.push_back(copied); }, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(read_file(dir / "copy.bin"), bytes);
    std::uint64_t total = 0;
    for (const std::uint64_t step : steps) {
        // Each call reports the bytes added since the last one, not a running total, and a call
        // without progress is not allowed.
        EXPECT_GT(step, 0u);
        total += step;
    }
    EXPECT_EQ(total, bytes.size()) << "also where the system never calls back, as Wine";
}

// The attributes given to the source file, and whether its copy must be read-only.
struct AttributeCase {
    const char* name;
    DWORD source;
    bool read_only;
    friend void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.name; }
};

class WindowsCopyMetadata : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(WindowsCopyMetadata, TimesAndTheReadOnlyAttributeTravelTheRestIsCleared) {
    TempDir tree;
    const fs::path source = tree / "src";
    write_file(source / "folder/file.xml", "content");
    testing::set_times(source / "folder/file.xml", FILE_TIMES);
    // Set after the file is made, because a new entry changes the modification time of its folder.
    testing::set_times(source / "folder", FOLDER_TIMES);
    testing::set_attributes(source / "folder/file.xml", GetParam().source);

    copy_module_tree(source, tree / "dst");

    // The times first: reading the file may move its access time.
    const fs::path file = tree / "dst/folder/file.xml";
    EXPECT_EQ(testing::times_of(file), FILE_TIMES);
    EXPECT_EQ(testing::times_of(tree / "dst/folder"), FOLDER_TIMES);
    EXPECT_EQ(read_file(file), "content");
    EXPECT_EQ(testing::is_read_only(file), GetParam().read_only);
    constexpr DWORD KEPT = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // Hidden and system must be gone from the copy even where the source has them.
    EXPECT_EQ(testing::attributes_of(file) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
    // The mask leaves out the archive and normal flags, so the hidden, system and archive case
    // compares hidden and system only, and the normal case compares 0 with 0.
    EXPECT_EQ(testing::attributes_of(source / "folder/file.xml") & KEPT, GetParam().source & KEPT)
        << "the source keeps its attributes";
}

INSTANTIATE_TEST_SUITE_P(Attributes, WindowsCopyMetadata,
                         ::testing::Values(AttributeCase{"Normal", FILE_ATTRIBUTE_NORMAL, false},
                                           AttributeCase{"ReadOnly", FILE_ATTRIBUTE_READONLY, true},
                                           AttributeCase{"HiddenSystemArchive",
                                                         FILE_ATTRIBUTE_HIDDEN |
                                                             FILE_ATTRIBUTE_SYSTEM |
                                                             FILE_ATTRIBUTE_ARCHIVE,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsCopyMetadataRead, FollowsTheEntryAndTellsTheTypeSizeAndReadOnly) {
    TempDir dir;
    write_file(dir / "f", "12345");
    testing::set_attributes(dir / "f", FILE_ATTRIBUTE_READONLY);
    testing::set_times(dir / "f", FILE_TIMES);
    std::error_code error;
    const platform::EntryMetadata file = platform::read_entry_metadata(dir / "f", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(file.type, platform::EntryType::RegularFile);
    EXPECT_EQ(file.size, 5u);
    // The read-only attribute appears as permission bits without write for anyone.
    EXPECT_EQ(file.permissions, 0444u);
    // The seconds count from 1601, as the system's 100 ns steps do: 126'444'384'001'234'567 steps
    // are 12'644'438'400 seconds and 1'234'567 steps left over.
    EXPECT_EQ(file.modification_time.seconds,
              static_cast<std::int64_t>(FILE_TIMES.modification / 10'000'000));
    // The steps left over become nanoseconds: 1'234'567 times 100 is 123'456'700.
    EXPECT_EQ(file.modification_time.nanoseconds,
              static_cast<std::int64_t>(FILE_TIMES.modification % 10'000'000 * 100));
    EXPECT_EQ(platform::read_entry_metadata(dir.path(), error).type,
              platform::EntryType::Directory);
    // Only the error matters for an entry that isn't there; the returned metadata is dropped.
    platform::read_entry_metadata(dir / "missing", error);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(is_valid_utf8(error.message()));
}

// The game (or a virus scanner) may hold a file open without sharing it: the copy names it
// with the system's reason and copies everything else.
TEST(WindowsCopyHeldOpen, FileHeldWithoutSharingIsAFailedEntry) {
    TempDir tree;
    const fs::path source = tree / "Modules";
    write_file(source / "NavalDLC/locked.bin", "locked");
    write_file(source / "NavalDLC/free.txt", "free");
    // Share mode 0 refuses every other open, even for reading, for as long as the holder lives,
    // which is to the end of the test.
    const OpenElsewhere holder(source / "NavalDLC/locked.bin", GENERIC_READ, 0);

    // Kept outside the try block, so the text can be checked together with the state of the target
    // folder.
    std::string message;
    try {
        copy_module_tree(source, tree / "Modules_new");
        ADD_FAILURE() << "no CopyError";
    } catch (const CopyError& error) {
        message = error.what();
    }

    // Taken from the same system call for words as the copy's own message, so the check doesn't
    // depend on the language.
    const std::string reason = platform::windows_error_code(ERROR_SHARING_VIOLATION).message();
    EXPECT_NE(message.find("locked.bin: " + reason), std::string::npos) << message;
    EXPECT_TRUE(is_valid_utf8(message));
    // The error comes only after the other entries have been copied.
    EXPECT_EQ(read_file(tree / "Modules_new/NavalDLC/free.txt"), "free");
    // The failed entry leaves no empty or partial file behind.
    EXPECT_FALSE(fs::exists(tree / "Modules_new/NavalDLC/locked.bin"));
}

// A copy that fails removes only what it made itself. Before the copy has made the target, the
// name may belong to another entry already (the same name in another letter case, on a disk that
// ignores case), and that entry's file stays as it was.
enum class Source { Fine, Missing, HeldWithoutSharing };

// One way for a copy to fail: the state of the source, a name already in the target folder, and
// the error expected.
struct FailedCopyCase {
    const char* name;
    Source source;
    const char* taken; // a file already in the target folder under this name; nullptr: none
    DWORD error;
    friend void PrintTo(const FailedCopyCase& c, std::ostream* out) { *out << c.name; }
};

class WindowsFailedCopy : public ::testing::TestWithParam<FailedCopyCase> {};

// Sets up the source and the target folder, lets the copy fail, then compares the whole target
// folder with what was there before.
TEST_P(WindowsFailedCopy, LeavesWhatItDidNotMakeAndNothingOfItsOwn) {
    const FailedCopyCase& c = GetParam();
    TempDir dir;
    const fs::path source = dir / "Modules/a.xml";
    const fs::path target = dir / "Modules_new/a.xml";
    fs::create_directories(source.parent_path());
    fs::create_directories(target.parent_path());
    if (c.source != Source::Missing) {
        write_file(source, "this entry");
    }
    if (c.taken != nullptr) {
        write_file(target.parent_path() / c.taken, "the other entry");
    }
    // Opened after the source is written, since share mode 0 would refuse that write, and optional
    // so that the other cases hold nothing. It must outlive the copy below.
    std::optional<OpenElsewhere> holder;
    if (c.source == Source::HeldWithoutSharing) {
        holder.emplace(source, GENERIC_READ, 0);
    }

    std::error_code error;
    platform::copy_file_contents(
        source, target, {}, [](std::uint64_t) {}, error);

    EXPECT_EQ(error, platform::windows_error_code(c.error)) << error.message();
    std::vector<std::string> left;
    // Lists each file left as name=contents, such as "A.xml=the other entry". One comparison thus
    // shows a changed spelling, changed contents, a removed file or a leftover.
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
        left.push_back(entry.path().filename().string() + "=" + read_file(entry.path()));
    }
    const std::vector<std::string> expected =
        c.taken != nullptr ? std::vector<std::string>{std::string(c.taken) + "=the other entry"}
                           : std::vector<std::string>{};
    EXPECT_EQ(left, expected);
}

// A taken name wins over trouble with the source: the last two cases have both faults and expect
// ERROR_FILE_EXISTS. The last one also needs a disk that ignores case, where "a.xml" finds
// "A.xml".
INSTANTIATE_TEST_SUITE_P(
    Failures, WindowsFailedCopy,
    ::testing::Values(
        FailedCopyCase{"SourceMissing", Source::Missing, nullptr, ERROR_FILE_NOT_FOUND},
        FailedCopyCase{"SourceHeldOpen", Source::HeldWithoutSharing, nullptr,
                       ERROR_SHARING_VIOLATION},
        FailedCopyCase{"NameTaken", Source::Fine, "a.xml", ERROR_FILE_EXISTS},
        FailedCopyCase{"NameTakenSourceMissing", Source::Missing, "a.xml", ERROR_FILE_EXISTS},
        FailedCopyCase{"NameTakenInAnotherCaseSourceHeldOpen", Source::HeldWithoutSharing, "A.xml",
                       ERROR_FILE_EXISTS}),
    [](const auto& info) { return std::string(info.param.name); });

// Three bytes replace 25. Without the cut the file would read "newuch longer old content".
TEST(WindowsOverwrite, WritesInPlaceAndCutsToLength) {
    TempDir dir;
    write_file(dir / "f.xml", "a much longer old content");
    platform::overwrite_file(dir / "f.xml", "new");
    EXPECT_EQ(read_file(dir / "f.xml"), "new");
}

// A Modules_new made of hard links (a copy tool that links instead of copying) shares its
// files with Modules: the rewrite gives the name a file of its own.
TEST(WindowsOverwrite, HardLinkedFileGetsAFileOfItsOwn) {
    TempDir dir;
    write_file(dir / "original.xml", "original");
    // The new name comes first and the existing file second.
    ASSERT_NE(
        ::CreateHardLinkW((dir / "linked.xml").c_str(), (dir / "original.xml").c_str(), nullptr),
        0);

    platform::overwrite_file(dir / "linked.xml", "rewritten");

    // Both names led to one file, so a write in place would have changed the original as well.
    EXPECT_EQ(read_file(dir / "linked.xml"), "rewritten");
    EXPECT_EQ(read_file(dir / "original.xml"), "original");
    EXPECT_EQ(testing::link_count(dir / "linked.xml"), 1u);
    // The count falls from 2 to 1 because the rewritten name no longer leads to this file.
    EXPECT_EQ(testing::link_count(dir / "original.xml"), 1u);
}

// The file of its own keeps the attributes of the file the link led to, as the rewrite in place
// would and as the POSIX rewrite keeps the permission bits. A read-only one is written only where
// the system lets a write through it (Wine as root); elsewhere it refuses, and nothing changes.
struct LinkedAttributesCase {
    const char* name;
    DWORD attributes;
    friend void PrintTo(const LinkedAttributesCase& c, std::ostream* out) { *out << c.name; }
};

class WindowsLinkReplacement : public ::testing::TestWithParam<LinkedAttributesCase> {};

// Tries whether the system grants write access to the path. OPEN_EXISTING neither creates nor
// empties the file, and the handle is closed at once so that it can't hinder the rewrite that
// follows.
bool opens_for_writing(const fs::path& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with this value, not with a null handle.
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

// Links two names to one file, sets its attributes, and then checks either a full replacement or a
// refusal, depending on what the system allows.
TEST_P(WindowsLinkReplacement, FileOfItsOwnKeepsTheAttributesOfTheLinkedFile) {
    const DWORD attributes = GetParam().attributes;
    TempDir dir;
    const fs::path original = dir / "original.xml";
    const fs::path linked = dir / "linked.xml";
    write_file(original, "original");
    ASSERT_NE(::CreateHardLinkW(linked.c_str(), original.c_str(), nullptr), 0);
    ASSERT_EQ(testing::link_count(original), 2u);
    testing::set_attributes(original, attributes);
    constexpr DWORD KEPT = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_ARCHIVE;
    // Read back from the file instead of taken from the parameter, as the file may carry more
    // flags than were asked for; the next check needs only the asked ones to be among them.
    const DWORD before = testing::attributes_of(original) & KEPT;
    ASSERT_EQ(before & attributes, attributes);
    const bool writable = opens_for_writing(linked);

    if (!writable) {
        // Being read-only is the only accepted reason for a refusal, so a hidden or archive file
        // that can't be opened fails the test.
        ASSERT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
        // A refused rewrite must leave everything as it was: the contents, the shared link and the
        // attributes.
        EXPECT_THROW(platform::overwrite_file(linked, "rewritten"), std::system_error);
        EXPECT_EQ(read_file(linked), "original");
        EXPECT_EQ(testing::link_count(original), 2u);
        EXPECT_EQ(testing::attributes_of(original) & KEPT, before);
        return;
    }
    platform::overwrite_file(linked, "rewritten");

    EXPECT_EQ(read_file(linked), "rewritten");
    EXPECT_EQ(read_file(original), "original");
    EXPECT_EQ(testing::link_count(linked), 1u);
    EXPECT_EQ(testing::link_count(original), 1u);
    // Checked on both names, since they are separate files by now and either could have lost its
    // flags.
    EXPECT_EQ(testing::attributes_of(linked) & KEPT, before) << "the file of its own";
    EXPECT_EQ(testing::attributes_of(original) & KEPT, before) << "the file in Modules";
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, WindowsLinkReplacement,
    ::testing::Values(LinkedAttributesCase{"Archive", FILE_ATTRIBUTE_ARCHIVE},
                      LinkedAttributesCase{"HiddenSystem",
                                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
                      LinkedAttributesCase{"ReadOnly", FILE_ATTRIBUTE_READONLY}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy has the same contents as the original but another identity, so the identity tells files
// apart and not what is in them.
TEST(WindowsOverwrite, HardLinksShareAnIdentityCopiesDoNot) {
    TempDir dir;
    write_file(dir / "a", "x");
    write_file(dir / "copy", "x");
    ASSERT_NE(::CreateHardLinkW((dir / "b").c_str(), (dir / "a").c_str(), nullptr), 0);
    std::error_code error;
    const auto identity = [&](const char* name) {
        return platform::read_entry_metadata(dir / name, error).identity;
    };
    EXPECT_EQ(identity("a"), identity("b"));
    EXPECT_NE(identity("a"), identity("copy"));
}

TEST(WindowsOverwrite, FileHeldOpenElsewhereStopsTheRewriteWithTheSystemsReason) {
    TempDir tree;
    const fs::path file = tree / "M/de/strings.xml";
    const std::string original = "<base><strings><string id=\"x\" text=\"Old\"/></strings></base>";
    write_file(file, original);
    // Others may still read, so the import can load the file, but opening it for writing fails
    // with a sharing violation.
    const OpenElsewhere holder(file, GENERIC_READ, FILE_SHARE_READ);
    try {
        // The key joins the file's path under the tree and the string's id with "::"; the new text
        // is "Nový" in UTF-8.
        import_to_de_from_rows(tree.path(), {{"M/de/strings.xml::x", "", "Nov\xC3\xBD"}});
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("strings.xml"), std::string::npos) << text;
        EXPECT_NE(text.find(platform::windows_error_code(ERROR_SHARING_VIOLATION).message()),
                  std::string::npos)
            << text;
    }
    // The holder is still open and lets this read through; the old bytes must all be there.
    EXPECT_EQ(read_file(file), original);
}

} // namespace
} // namespace quorvane

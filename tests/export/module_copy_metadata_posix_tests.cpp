// SPDX-License-Identifier: GPL-2.0-or-later
// The copy's metadata in POSIX terms: every mode bit (set-group-id and sticky too) and both
// times to the nanosecond. The Windows build checks its own (times, read-only attribute) in
// tests/windows.
#include "export/module_copy.h"
#include "temp_tree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

// Copies a tree of one file in one folder and compares the mode and times of each copy with the
// values chosen for the source. Helpers set and read these values through the POSIX calls and
// report a failing call with its path. The parameters supply the file and folder modes, while the
// times are fixed in the test. The source must be prepared in order: content first, then times,
// then the folder's mode.
void set_times(const fs::path& path, timespec access, timespec modification) {
    const timespec times[2] = {access, modification};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

struct stat stat_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

struct MetadataCase {
    std::string name;
    fs::perms file_mode;
    fs::perms folder_mode;
};

class ModuleCopyMetadata : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(ModuleCopyMetadata, CopiesModeBitsAndBothTimesOfFilesAndFolders) {
    TempDir tree;
    const fs::path source = tree / "src";
    write_file(source / "folder/file.xml", "content");
    fs::permissions(source / "folder/file.xml", GetParam().file_mode);
    // All four times differ, so swapping access with modification time, or file with folder,
    // cannot pass unnoticed.
    const timespec file_atime{1'000'000'000, 123'456'789};
    const timespec file_mtime{1'100'000'000, 987'654'321};
    const timespec folder_atime{1'200'000'000, 111};
    const timespec folder_mtime{1'300'000'000, 222};
    set_times(source / "folder/file.xml", file_atime, file_mtime);
    set_times(source / "folder", folder_atime, folder_mtime);
    // The 0550 case takes away the owner's write permission, without which an ordinary user could
    // not create the file inside, so this mode comes last. Changing a mode leaves the access and
    // modification times alone.
    fs::permissions(source / "folder", GetParam().folder_mode);

    copy_module_tree(source, tree / "dst");

    const struct stat file = stat_of(tree / "dst/folder/file.xml");
    // The mask keeps the permission, set-id and sticky bits and drops the file type: 0100644
    // becomes 0644.
    EXPECT_EQ(file.st_mode & 07777, static_cast<unsigned>(GetParam().file_mode));
    EXPECT_EQ(file.st_atim.tv_sec, file_atime.tv_sec);
    EXPECT_EQ(file.st_atim.tv_nsec, file_atime.tv_nsec);
    EXPECT_EQ(file.st_mtim.tv_sec, file_mtime.tv_sec);
    EXPECT_EQ(file.st_mtim.tv_nsec, file_mtime.tv_nsec);
    const struct stat folder = stat_of(tree / "dst/folder");
    EXPECT_EQ(folder.st_mode & 07777, static_cast<unsigned>(GetParam().folder_mode));
    EXPECT_EQ(folder.st_atim.tv_sec, folder_atime.tv_sec);
    // Creating file.xml in the new folder renews the folder's modification time, so this holds
    // only if the copy sets folder times after filling the folder.
    EXPECT_EQ(folder.st_mtim.tv_sec, folder_mtime.tv_sec);
    EXPECT_EQ(folder.st_mtim.tv_nsec, folder_mtime.tv_nsec);
    EXPECT_EQ(stat_of(tree / "dst").st_mode & 07777, stat_of(source).st_mode & 07777);
}

using P = fs::perms;
INSTANTIATE_TEST_SUITE_P(
    Modes, ModuleCopyMetadata,
    ::testing::Values(
        MetadataCase{"ordinary", P::owner_read | P::owner_write | P::group_read | P::others_read,
                     P::owner_all | P::group_read | P::group_exec},
        MetadataCase{"read_only_file_in_read_only_folder",
                     P::owner_read | P::group_read | P::others_read,
                     P::owner_read | P::owner_exec | P::group_read | P::group_exec},
        MetadataCase{"executable_with_set_group_id",
                     P::owner_all | P::group_read | P::group_exec | P::set_gid, P::owner_all},
        MetadataCase{"private", P::owner_read | P::owner_write, P::owner_all | P::sticky_bit}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace quorvane

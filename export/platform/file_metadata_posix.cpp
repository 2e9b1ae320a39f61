// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/platform/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quorvane::platform {

namespace {

// Reads and applies entry metadata through POSIX calls. read_entry_metadata fills an EntryMetadata
// from stat, and the file and folder variants of apply both go through apply_metadata, which
// writes the times and permission bits back. Failures come out as errno values in the generic
// category.
timespec to_timespec(const FileTime& time) {
    timespec result{};
    result.tv_sec = static_cast<time_t>(time.seconds);
    result.tv_nsec = static_cast<long>(time.nanoseconds);
    return result;
}

void apply_metadata(const std::filesystem::path& target, const EntryMetadata& source,
                    std::error_code& error) {
    error.clear();
    const timespec times[2] = {to_timespec(source.access_time),
                               to_timespec(source.modification_time)};
    // If setting the times fails, chmod is skipped, so errno still belongs to the call that failed
    // and the target keeps its permissions.
    if (::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0 ||
        ::chmod(target.c_str(), static_cast<mode_t>(source.permissions)) != 0) {
        error.assign(errno, std::generic_category());
    }
}

} // namespace

EntryMetadata read_entry_metadata(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    EntryMetadata metadata;
    struct stat info {};
    // stat follows links, so a link whose destination is gone is an error here, not an entry of
    // type Other.
    if (::stat(path.c_str(), &info) != 0) {
        error.assign(errno, std::generic_category());
        return metadata;
    }
    metadata.type = S_ISREG(info.st_mode)   ? EntryType::RegularFile
                    : S_ISDIR(info.st_mode) ? EntryType::Directory
                                            : EntryType::Other;
    metadata.size = static_cast<std::uint64_t>(info.st_size);
    metadata.identity = {static_cast<std::uint64_t>(info.st_dev),
                         static_cast<std::uint64_t>(info.st_ino)};
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100644 becomes 0644.
    metadata.permissions = static_cast<std::uint32_t>(info.st_mode & 07777);
    metadata.access_time = {info.st_atim.tv_sec, info.st_atim.tv_nsec};
    metadata.modification_time = {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    return metadata;
}

void apply_file_metadata(const std::filesystem::path& target, const EntryMetadata& source,
                         std::error_code& error) {
    apply_metadata(target, source, error);
}

void apply_folder_metadata(const std::filesystem::path& target, const EntryMetadata& source,
                           std::error_code& error) {
    apply_metadata(target, source, error);
}

} // namespace quorvane::platform

// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/platform/file_system.h"
#include "export/platform/windows_handle.h"

namespace quorvane::platform {

namespace {

// Reads and applies entry metadata through Windows handles and attributes. Times pass through
// FileTime and back, and permissions shrink to the read-only attribute, stored as 0444 or 0666.
// Applying to a file reports failure through error, while applying to a folder ignores it.
constexpr std::uint64_t TICKS_PER_SECOND = 10'000'000; // FILETIME counts 100 ns steps

// Splits the 64-bit tick count: 15,000,000 ticks become 1 second and 500,000,000 nanoseconds. The
// seconds keep FILETIME's own starting point, the year 1601, so they must not be mixed with Unix
// times.
FileTime from_filetime(const FILETIME& time) {
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return {static_cast<std::int64_t>(ticks / TICKS_PER_SECOND),
            static_cast<std::int64_t>((ticks % TICKS_PER_SECOND) * 100)};
}

// The inverse of from_filetime: 1 second and 500,000,000 nanoseconds give 15,000,000 ticks again.
// Anything finer than 100 ns is cut off.
FILETIME to_filetime(const FileTime& time) {
    const std::uint64_t ticks = static_cast<std::uint64_t>(time.seconds) * TICKS_PER_SECOND +
                                static_cast<std::uint64_t>(time.nanoseconds) / 100;
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return result;
}

// Read-only means that no write bit is set for anyone: 0444 & 0222 is 0, while 0666 & 0222 is not.
bool is_read_only(const EntryMetadata& metadata) {
    return (metadata.permissions & 0222) == 0;
}

bool set_times(const std::filesystem::path& target, const EntryMetadata& source) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder; without it this would
    // work for files only.
    WindowsHandle handle(CreateFileW(target.c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid()) {
        return false;
    }
    const FILETIME access = to_filetime(source.access_time);
    const FILETIME modification = to_filetime(source.modification_time);
    // The null argument leaves the target's creation time as it is.
    return SetFileTime(handle.get(), nullptr, &access, &modification) != 0;
}

} // namespace

EntryMetadata read_entry_metadata(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    EntryMetadata metadata;
    // Without FILE_FLAG_OPEN_REPARSE_POINT this opens what a link or junction leads to.
    WindowsHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    // The handle is tested first, so the query does not run on an invalid one.
    if (!handle.valid() || GetFileInformationByHandle(handle.get(), &info) == 0) {
        error = last_windows_error();
        return metadata;
    }
    const bool directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Only these two types are produced here; EntryType::Other remains only in the default result
    // returned with an error.
    metadata.type = directory ? EntryType::Directory : EntryType::RegularFile;
    // The size comes in two 32-bit halves: a high part of 1 and a low part of 0 mean 4 GiB.
    metadata.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    metadata.identity = {info.dwVolumeSerialNumber,
                         (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                             info.nFileIndexLow};
    metadata.permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    metadata.access_time = from_filetime(info.ftLastAccessTime);
    metadata.modification_time = from_filetime(info.ftLastWriteTime);
    return metadata;
}

void apply_file_metadata(const std::filesystem::path& target, const EntryMetadata& source,
                         std::error_code& error) {
    error.clear();
    // Only the read-only attribute travels; hidden, system and the rest are cleared. The
    // attribute is set last because a read-only file refuses new times.
    if (SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL) == 0 ||
        !set_times(target, source) ||
        (is_read_only(source) &&
         SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY) == 0)) {
        error = last_windows_error();
    }
}

void apply_folder_metadata(const std::filesystem::path& target, const EntryMetadata& source,
                           std::error_code& error) {
    // error stays clear from here on, so TreeCopy::leave_folder records no failure for a folder on
    // Windows.
    error.clear();
    // Windows cannot always set a folder's times or attributes (for example on some network
    // shares); such a failure is not one of the copy's.
    set_times(target, source);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Changes the read-only bit alone and keeps the folder's other attributes, unlike the file
        // version, which resets them first.
        const DWORD wanted = is_read_only(source) ? (attributes | FILE_ATTRIBUTE_READONLY)
                                                  : (attributes & ~FILE_ATTRIBUTE_READONLY);
        SetFileAttributesW(target.c_str(), wanted);
    }
}

} // namespace quorvane::platform

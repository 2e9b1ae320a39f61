// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

// The few file operations std::filesystem does not offer in the form the export needs. Each
// platform has its own implementation file.
namespace quorvane::platform {

// Tells whether two paths lead to the same folder (device and inode, or volume and file index).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;

    bool operator==(const FileIdentity&) const = default;
};

struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const FileTime&) const = default;
};

enum class EntryType { RegularFile, Directory, Other };

// What the copy takes over from a source entry, read with symbolic links followed.
struct EntryMetadata {
    EntryType type = EntryType::Other;
    std::uint64_t size = 0;
    FileIdentity identity;
    std::uint32_t permissions = 0; // POSIX mode bits; on Windows 0444 or 0666 (read-only)
    FileTime access_time;
    FileTime modification_time;
};

EntryMetadata read_entry_metadata(const std::filesystem::path& path, std::error_code& error);

struct FolderEntry {
    std::filesystem::path path;
    EntryType type = EntryType::Other; // of what a link leads to; Other when that is gone
    bool is_link = false;              // a symbolic link (or, on Windows, a junction)
};

// The folder's entries in the system's order. On Windows the C runtime's listing behind
// std::filesystem cannot take a path of more than 260 characters (it lists another folder
// instead) and never tells links, so this uses the system's own calls there.
std::vector<FolderEntry> list_folder(const std::filesystem::path& folder, std::error_code& error);

// Permission bits (or the read-only attribute) and the access and modification times.
void apply_file_metadata(const std::filesystem::path& target, const EntryMetadata& source,
                         std::error_code& error);
// The same for a folder; where the platform cannot always do it (Windows), failures are ignored.
void apply_folder_metadata(const std::filesystem::path& target, const EntryMetadata& source,
                           std::error_code& error);

using CopyProgress = std::function<void(std::uint64_t bytes_copied)>;

// Copies a regular file's contents into a new file with the operating system's own copy
// primitive; buffer is scratch space for the fallback path, so memory stays constant.
// on_progress receives the number of bytes copied since its previous call.
void copy_file_contents(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::span<char> buffer, const CopyProgress& on_progress,
                        std::error_code& error);

// Opens the existing file for writing (no rename), writes bytes over it, cuts it to their length
// and closes it.
// Throws std::system_error whose text names the file and the platform's reason.
void overwrite_file(const std::filesystem::path& path, std::string_view bytes);

} // namespace quorvane::platform

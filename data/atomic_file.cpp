// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/atomic_file.h"

#include "data/platform/native_file.h"
#include "data/platform/resolved_path.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace quorvane {

namespace fs = std::filesystem;

void write_file_atomically(const fs::path& path, std::string_view bytes) {
    platform::replace_file(path, bytes);
}

void write_user_file_atomically(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as one.
    // A missing path or an unreadable status is no link and goes straight to replace_file,
    // whatever error holds.
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
        platform::replace_file(path, bytes);
        return;
    }
    const fs::path target = platform::resolved_path(path, error);
    if (error) {
        throw std::system_error(error, path.string());
    }
    platform::replace_file(target, bytes);
}

fs::path platform::temp_path_for(const fs::path& path, int attempt) {
    thread_local std::random_device device;
    // The cast comes before the shift because device() gives an unsigned int, too narrow to shift
    // by 32. The attempt number changes only the low half.
    const std::uint64_t random =
        (std::uint64_t{device()} << 32) ^ device() ^ static_cast<std::uint64_t>(attempt);
    // A dot, 16 hex digits, ".tmp" and the final NUL take 22 of the 24 bytes.
    char part[24];
    std::snprintf(part, sizeof part, ".%016llx.tmp", static_cast<unsigned long long>(random));
    fs::path temp = path;
    temp += part;
    return temp;
}

std::string read_whole_file(const std::filesystem::path& path) {
    return platform::read_file(path);
}

AtPath what_is_at(const fs::path& path, std::error_code& error) {
    const fs::file_status status = fs::symlink_status(path, error);
    // Tested before error, which may also be set when the path is merely missing.
    if (status.type() == fs::file_type::not_found) {
        error.clear();
        return AtPath::Nothing;
    }
    if (error) {
        return AtPath::MustStay;
    }
    // The status is the link's own, so a link to a folder passes as File and can be moved.
    if (fs::is_directory(status)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return AtPath::MustStay;
    }
    return AtPath::File;
}

fs::path next_backup_path(const fs::path& path) {
    constexpr int MAX_BACKUPS = 1000;
    std::error_code error;
    for (int number = 1; number <= MAX_BACKUPS; ++number) {
        fs::path backup = path;
        backup += number == 1 ? std::string(".bak") : ".bak" + std::to_string(number);
        // A dangling link or an unreadable status counts as taken. With .bak and .bak2 occupied,
        // number 3 gives .bak3.
        if (fs::symlink_status(backup, error).type() == fs::file_type::not_found) {
            return backup;
        }
    }
    return {};
}

// False when the file had to stay (a folder it may not leave, a lock on Windows); a file already
// gone is no loss. A folder in the file's place is nobody's edits and no place to write either:
// it stays.
bool move_aside_to_backup(const fs::path& path) {
    std::error_code error;
    return move_aside_to_backup(path, error);
}

bool move_aside_to_backup(const fs::path& path, std::error_code& error) {
    switch (what_is_at(path, error)) {
    case AtPath::Nothing:
        return true;
    case AtPath::MustStay:
        return false;
    case AtPath::File:
        break;
    }
    const fs::path backup = next_backup_path(path);
    if (backup.empty()) {
        // next_backup_path reports only an empty path, and error is still clear here, so the
        // reason is set by hand.
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    // The name was free only when looked at; another process may have taken it since.
    return platform::rename_without_replacing(path, backup, error);
}

} // namespace quorvane

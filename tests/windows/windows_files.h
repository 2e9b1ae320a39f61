// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/platform/windows_error.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

// What the Windows tests set up and look at with the system's own calls, so the program's
// platform files are checked against Windows itself rather than against each other.
namespace quorvane::testing {

inline DWORD attributes_of(const std::filesystem::path& path) {
    return ::GetFileAttributesW(path.c_str());
}

inline bool is_read_only(const std::filesystem::path& path) {
    const DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The names the file has; std::filesystem's count is always 1 with MinGW's runtime.
inline DWORD link_count(const std::filesystem::path& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
    }
    EXPECT_TRUE(known) << path;
    return info.nNumberOfLinks;
}

inline void set_attributes(const std::filesystem::path& path, DWORD attributes) {
    ASSERT_NE(::SetFileAttributesW(path.c_str(), attributes), 0) << path;
}

// Counts 100 ns steps since 1601, as FILETIME does.
inline FILETIME file_time(std::uint64_t ticks) {
    return {static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

inline std::uint64_t ticks_of(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

struct Times {
    std::uint64_t access = 0;
    std::uint64_t modification = 0;
    bool operator==(const Times&) const = default;
};

inline void set_times(const std::filesystem::path& path, Times times) {
    const HANDLE handle =
        ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path;
    const FILETIME access = file_time(times.access);
    const FILETIME modification = file_time(times.modification);
    EXPECT_NE(::SetFileTime(handle, nullptr, &access, &modification), 0) << path;
    ::CloseHandle(handle);
}

inline Times times_of(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_NE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data), 0) << path;
    return {ticks_of(data.ftLastAccessTime), ticks_of(data.ftLastWriteTime)};
}

// Holds a file open as another program can (the game, an editor, a virus scanner), sharing
// only what share allows, for as long as it lives.
class OpenElsewhere {
public:
    OpenElsewhere(const std::filesystem::path& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    }
    OpenElsewhere(const OpenElsewhere&) = delete;
    OpenElsewhere& operator=(const OpenElsewhere&) = delete;
    ~OpenElsewhere() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }

private:
    HANDLE handle_;
};

} // namespace quorvane::testing

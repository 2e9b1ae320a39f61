// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/file_time.h"

#include <system_error>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace quorvane::testing {

// Counts back from the system time in FILETIME ticks and writes the result through a handle opened
// only for changing attributes.
void set_modified_ago(const std::filesystem::path& path, std::chrono::hours ago) {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    // One hour is 36,000,000,000 ticks, more than 32 bits hold, so the product is computed in 64
    // bits.
    ticks.QuadPart -= static_cast<ULONGLONG>(ago.count()) * 3600 * 10'000'000; // 100 ns steps
    const FILETIME then{ticks.LowPart, ticks.HighPart};
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool set =
        handle != INVALID_HANDLE_VALUE && ::SetFileTime(handle, nullptr, nullptr, &then);
    // Read before CloseHandle, which may replace the error code.
    const DWORD error = ::GetLastError();
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
    }
    if (!set) {
        throw std::system_error(static_cast<int>(error), std::system_category(), path.string());
    }
}

} // namespace quorvane::testing

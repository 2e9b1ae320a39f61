// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/native_file.h"
#include "data/platform/windows_error.h"

#include <system_error>

namespace quorvane::platform {

// Reads the file in 64 KiB chunks until a read returns no bytes, so the size asked for beforehand
// only saves reallocations and a file that changes length meanwhile is still read to its end.
std::string read_file(const std::filesystem::path& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw_windows_error(::GetLastError(), path);
    }
    std::string bytes;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char chunk[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            // Saved first, because CloseHandle may overwrite the last error.
            const DWORD error = ::GetLastError();
            ::CloseHandle(file);
            throw_windows_error(error, path);
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, got);
    }
    ::CloseHandle(file);
    return bytes;
}

} // namespace quorvane::platform

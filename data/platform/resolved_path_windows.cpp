// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/resolved_path.h"
#include "data/platform/windows_error.h"

#include <string>

namespace quorvane::platform {

namespace {

// The call names the path with a \\?\ or \\?\UNC\ prefix, which nobody else writes.
std::wstring without_long_path_prefix(const std::wstring& path) {
    const std::wstring unc_prefix = L"\\\\?\\UNC\\";
    const std::wstring local_prefix = L"\\\\?\\";
    // The longer prefix is tested first because the shorter one matches it too:
    // \\?\UNC\server\share has to become \\server\share, not UNC\server\share.
    if (path.rfind(unc_prefix, 0) == 0) {
        return L"\\\\" + path.substr(unc_prefix.size());
    }
    if (path.rfind(local_prefix, 0) == 0) {
        return path.substr(local_prefix.size());
    }
    return path;
}

} // namespace

std::filesystem::path resolved_path(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    // Asks for no access rights, as only the name is wanted. FILE_FLAG_BACKUP_SEMANTICS is what
    // lets a directory be opened.
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_windows_error();
        return {};
    }
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length =
        ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    // On success the length leaves out the terminating null; for a short buffer it is the size
    // needed. A result of 300 against 260 characters therefore leads to a second call with 301.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length =
            ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    if (length == 0 || length >= buffer.size()) {
        // Read before CloseHandle, which may overwrite the thread's last error.
        error = last_windows_error();
        ::CloseHandle(file);
        return {};
    }
    ::CloseHandle(file);
    buffer.resize(length);
    return without_long_path_prefix(buffer);
}

} // namespace quorvane::platform

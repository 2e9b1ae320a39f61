// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/native_file.h"
#include "data/platform/windows_error.h"

#include <algorithm>
#include <system_error>

namespace quorvane::platform {

namespace {

bool write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// The file's own read-only attribute (from an unpacked archive, a copy off a disc) does not
// keep the program from replacing or removing it: on POSIX only the folder decides that, and
// otherwise every save of such an overlay file would fail. True when it was set.
bool clear_read_only(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    return ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

void restore_read_only(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        ::SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
    }
}

} // namespace

void replace_file(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    // CREATE_NEW fails for any name that exists, a link included.
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = temp_path_for(path, attempt);
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = file == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
        if (file == INVALID_HANDLE_VALUE &&
            ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
             attempt + 1 == TEMP_NAME_ATTEMPTS)) {
            throw_windows_error(error, temp);
        }
    }
    if (!write_all(file, bytes) || !::FlushFileBuffers(file)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        ::DeleteFileW(temp.c_str());
        throw_windows_error(error, temp);
    }
    if (!::CloseHandle(file)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temp.c_str());
        throw_windows_error(error, temp);
    }
    const auto move_over = [&] {
        return ::MoveFileExW(temp.c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    };
    if (move_over()) {
        return;
    }
    // Cleared only when Windows refuses the rename for it: the attribute belongs to the file, and
    // a hard link shares it with names elsewhere that must keep it wherever the rename goes
    // through as it is (Wine as root).
    DWORD error = ::GetLastError();
    const bool was_read_only = error == ERROR_ACCESS_DENIED && clear_read_only(path);
    if (was_read_only && move_over()) {
        return;
    }
    if (was_read_only) {
        error = ::GetLastError();
        restore_read_only(path);
    }
    ::DeleteFileW(temp.c_str());
    throw_windows_error(error, path);
}

void create_new_file(const std::filesystem::path& path, std::string_view bytes) {
    // CREATE_NEW fails for any name that exists, a link included.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw_windows_error(::GetLastError(), path);
    }
    const bool written = write_all(file, bytes);
    DWORD error = written ? ERROR_SUCCESS : ::GetLastError();
    if (!::CloseHandle(file) && error == ERROR_SUCCESS) {
        error = ::GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        ::DeleteFileW(path.c_str());
        throw_windows_error(error, path);
    }
}

bool remove_file(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    const bool was_read_only = clear_read_only(path);
    if (::DeleteFileW(path.c_str())) {
        return true;
    }
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        return true;
    }
    if (was_read_only) {
        restore_read_only(path);
    }
    error = windows_error_code(code);
    return false;
}

bool rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::error_code& error) {
    error.clear();
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    error = windows_error_code(::GetLastError());
    return false;
}

} // namespace quorvane::platform

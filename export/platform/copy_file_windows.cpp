// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/atomic_file.h"
#include "export/path_text.h"
#include "export/platform/file_system.h"
#include "export/platform/windows_handle.h"

#include <algorithm>

namespace quorvane::platform {

namespace {

struct ProgressContext {
    const CopyProgress* on_progress = nullptr;
    std::uint64_t reported = 0;
};

DWORD CALLBACK on_copy_progress(LARGE_INTEGER, LARGE_INTEGER total_transferred, LARGE_INTEGER,
                                LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
    auto& context = *static_cast<ProgressContext*>(data);
    const auto transferred = static_cast<std::uint64_t>(total_transferred.QuadPart);
    if (transferred > context.reported) {
        (*context.on_progress)(transferred - context.reported);
        context.reported = transferred;
    }
    return PROGRESS_CONTINUE;
}

bool is_linked(const std::filesystem::path& path, HANDLE open_file) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(open_file, &info) != 0 && info.nNumberOfLinks > 1;
}

} // namespace

void copy_file_contents(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::span<char>, const CopyProgress& on_progress, std::error_code& error) {
    error.clear();
    ProgressContext context{&on_progress, 0};
    // Never over a file that is there already: it is another entry's (a name that differs only
    // in letter case), not ours to write or remove.
    if (CopyFileExW(source.c_str(), target.c_str(), on_copy_progress, &context, nullptr,
                    COPY_FILE_FAIL_IF_EXISTS) == 0) {
        error = last_windows_error();
        if (error.value() != ERROR_FILE_EXISTS && error.value() != ERROR_ALREADY_EXISTS) {
            DeleteFileW(target.c_str());
        }
        return;
    }
    // Not every system calls back (Wine never does): what was not reported yet, the file's own
    // size says.
    WIN32_FILE_ATTRIBUTE_DATA copied;
    if (GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &copied) != 0) {
        const std::uint64_t size =
            (static_cast<std::uint64_t>(copied.nFileSizeHigh) << 32) | copied.nFileSizeLow;
        if (size > context.reported) {
            on_progress(size - context.reported);
        }
    }
}

void overwrite_file(const std::filesystem::path& path, std::string_view bytes) {
    // Written over the old contents and cut to length afterwards, as on the other platforms. A
    // link (symbolic or hard) would carry the write to another name, perhaps in the original
    // Modules: such a file gets a new file of its own under its name instead, once opening
    // what it leads to has shown that writing is allowed.
    std::error_code error;
    WindowsHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = last_windows_error();
    } else if (is_linked(path, file.get())) {
        file.close();
        write_file_atomically(path, bytes);
        return;
    }
    while (!error && !bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) == 0) {
            error = last_windows_error();
        }
        bytes.remove_prefix(written);
    }
    if (!error && (SetEndOfFile(file.get()) == 0 || !file.close())) {
        error = last_windows_error();
    }
    if (error) {
        throw std::system_error(error, path_to_utf8(path));
    }
}

} // namespace quorvane::platform

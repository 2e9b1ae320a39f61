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

// A symbolic link, or a name that shares its file with others (a hard link). The attributes are
// those of the file the name leads to.
bool is_linked(const std::filesystem::path& path, HANDLE open_file, DWORD& attributes) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(open_file, &info) == 0) {
        return false;
    }
    attributes = info.dwFileAttributes;
    const DWORD own = GetFileAttributesW(path.c_str());
    return (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT)) ||
           info.nNumberOfLinks > 1;
}

// What a write in place would leave as it was; the read-only one too, where the system lets the
// write through all the same (Wine as root).
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A file of its own in place of a link or a hard-linked name; it takes the attributes of the file
// that name led to, as the POSIX rewrite takes its permission bits.
void replace_keeping_attributes(const std::filesystem::path& path, std::string_view bytes,
                                DWORD attributes) {
    write_file_atomically(path, bytes);
    const DWORD kept = attributes & KEPT_ATTRIBUTES;
    if (SetFileAttributesW(path.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL) == 0) {
        throw std::system_error(last_windows_error(), path_to_utf8(path));
    }
}

} // namespace

void copy_file_contents(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::span<char>, const CopyProgress& on_progress, std::error_code& error) {
    error.clear();
    ProgressContext context{&on_progress, 0};
    // The name is made ours first, exclusively: a file there already is another entry's (a name
    // that differs only in letter case), not ours to write or remove, and a copy that fails
    // later removes only the file it made. CopyFileExW alone does not tell whether a failure
    // came before or after it had made the target.
    WindowsHandle created(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!created.valid()) {
        error = last_windows_error();
        return;
    }
    if (!created.close() ||
        CopyFileExW(source.c_str(), target.c_str(), on_copy_progress, &context, nullptr, 0) == 0) {
        error = last_windows_error();
        // The copy may have given it the source's read-only attribute already.
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(target.c_str());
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
    } else if (DWORD attributes = 0; is_linked(path, file.get(), attributes)) {
        file.close();
        replace_keeping_attributes(path, bytes, attributes);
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

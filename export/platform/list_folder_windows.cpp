// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/platform/file_system.h"
#include "export/platform/windows_handle.h"

namespace quorvane::platform {

namespace {

// Lists a folder's direct entries through a Win32 find search, which delivers attributes along
// with each name, so only links cost a second query. FindHandle owns the search and ends it on
// every return path. The opening call already fills data with the first entry, so the loop handles
// an entry before it asks for the next, which overwrites data.
class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() {
        if (valid()) {
            FindClose(handle_);
        }
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

bool is_dot_entry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Other reparse points (cloud files, deduplicated files) are ordinary files and folders.
bool is_link(const WIN32_FIND_DATAW& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
            data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

EntryType type_of(DWORD attributes) {
    // The failure value has every bit set, so without this test it would pass for a directory.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return EntryType::Other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryType::Directory : EntryType::RegularFile;
}

} // namespace

std::vector<FolderEntry> list_folder(const std::filesystem::path& folder, std::error_code& error) {
    // A successful run never assigns error, so a value left from an earlier call would read as a
    // failure.
    error.clear();
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find.valid()) {
        // Only a drive's empty root has not even "." to list.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            error = last_windows_error();
        }
        return entries;
    }
    do {
        // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves past
        // the skipped entry.
        if (is_dot_entry(data.cFileName)) {
            continue;
        }
        FolderEntry entry{folder / data.cFileName, type_of(data.dwFileAttributes), is_link(data)};
        if (entry.is_link) {
            // The listing describes the link; what it leads to decides the type.
            entry.type = type_of(GetFileAttributesW(entry.path.c_str()));
        }
        entries.push_back(std::move(entry));
    } while (FindNextFileW(find.get(), &data));
    // FindNextFileW returns false both at the end and on a failure; only the last error tells them
    // apart. Entries read before a failure are still returned.
    if (GetLastError() != ERROR_NO_MORE_FILES) {
        error = last_windows_error();
    }
    return entries;
}

} // namespace quorvane::platform

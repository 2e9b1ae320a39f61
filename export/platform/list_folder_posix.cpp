// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/platform/file_system.h"

namespace quorvane::platform {

// Lists a folder's direct entries in the order the directory iterator yields them; when error is
// set, the result may still hold the entries read before the failure.
std::vector<FolderEntry> list_folder(const std::filesystem::path& folder, std::error_code& error) {
    std::vector<FolderEntry> entries;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // Kept apart from error, which would end the loop: a dangling link is listed as Other and
        // the walk goes on.
        std::error_code ignored;
        const std::filesystem::file_status status = it->status(ignored);
        entries.push_back({it->path(),
                           std::filesystem::is_regular_file(status) ? EntryType::RegularFile
                           : std::filesystem::is_directory(status)  ? EntryType::Directory
                                                                    : EntryType::Other,
                           it->is_symlink(ignored)});
    }
    return entries;
}

} // namespace quorvane::platform

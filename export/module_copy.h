// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "progress.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

// Thrown after everything else was copied; what() names the first failed entries with their
// reasons, one a line, and then says how many more failed.
// failed_entries lists every entry that failed (its path in UTF-8), none when the copy could
// not begin.
class CopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    CopyError(const std::string& what, std::vector<std::string> failed_entries)
        : std::runtime_error(what), failed_entries(std::move(failed_entries)) {}

    std::vector<std::string> failed_entries;
};

// Copies source recursively to target (which must not exist): contents, then permission bits
// and access/modification times; symbolic links are followed. An entry whose name is taken in
// the target already (names that differ only in letter case, on a target that ignores case)
// is a failed entry and leaves the file there as it was.
void copy_module_tree(const std::filesystem::path& source, const std::filesystem::path& target,
                      ProgressObserver* progress = nullptr);

} // namespace quorvane

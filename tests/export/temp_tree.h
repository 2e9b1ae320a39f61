// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "tests/support/temp_dir.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace quorvane::testing {

// Every entry below root (links not followed) with its contents, or "<dir>" / "-> target".
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_string();
        if (entry.is_symlink()) {
            entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "<dir>";
        } else {
            entries[name] = read_file(entry.path());
        }
    }
    return entries;
}

} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/private_temp.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace quorvane::platform {

// Builds the pattern parent/prefixXXXXXX, whose six X's mkdtemp overwrites in place, so the same
// string then names the new folder. Paths are plain bytes here, so narrow_path converts nothing.
std::filesystem::path create_private_folder(const std::filesystem::path& parent,
                                            std::string_view prefix) {
    std::string pattern = (parent / std::string(prefix)).string() + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), parent.string());
    }
    return pattern;
}

std::string narrow_path(const std::filesystem::path& path) {
    return path.string();
}

} // namespace quorvane::platform

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/resolved_path.h"

namespace quorvane::platform {

// Leaves the resolving to std::filesystem::canonical, which reports a missing path through error.
std::filesystem::path resolved_path(const std::filesystem::path& path, std::error_code& error) {
    return std::filesystem::canonical(path, error);
}

} // namespace quorvane::platform

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <system_error>

namespace quorvane::platform {

// The absolute path with every symbolic link (and, on Windows, junction) resolved, as the
// operating system itself resolves it; the path must exist.
std::filesystem::path resolved_path(const std::filesystem::path& path, std::error_code& error);

} // namespace quorvane::platform

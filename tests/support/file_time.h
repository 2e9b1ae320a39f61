// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <filesystem>

namespace quorvane::testing {

// Sets a file's or folder's modification time to the given span before now. (The standard
// library cannot set a folder's time on Windows.) Throws std::system_error.
void set_modified_ago(const std::filesystem::path& path, std::chrono::hours ago);

} // namespace quorvane::testing

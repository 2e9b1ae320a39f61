// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/file_time.h"

namespace quorvane::testing {

// Counts back from the file clock's own present, so no conversion between clocks is needed; a
// failure throws filesystem_error, which is a system_error.
void set_modified_ago(const std::filesystem::path& path, std::chrono::hours ago) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - ago);
}

} // namespace quorvane::testing

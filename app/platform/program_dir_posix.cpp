// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/run_app.h"

#include <system_error>

namespace quorvane {

// Follows Linux's /proc/self/exe link to the running executable and returns its parent folder, or
// the current directory if that fails.
std::filesystem::path program_directory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return executable.parent_path();
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#ifdef _WIN32
#include "data/platform/windows_error.h"
#else
#include <cerrno>
#include <cstring>
#include <system_error>
#endif

namespace quorvane::testing {

// The system's own words for a refused access, as the program's messages carry them.
inline std::string access_denied_text() {
#ifdef _WIN32
    return platform::windows_error_code(ERROR_ACCESS_DENIED).message();
#else
    return std::strerror(EACCES);
#endif
}

// The system's own words for a folder opened as if it were a file.
inline std::string folder_read_as_file_text() {
#ifdef _WIN32
    return access_denied_text();
#else
    return std::make_error_code(std::errc::is_a_directory).message();
#endif
}

} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace quorvane::platform {

// Text from a wide Windows call as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_wide(std::wstring_view text);

// Windows error codes worded by the system in the user's language, as UTF-8: the standard
// library's system_category() asks for the ANSI code page, which garbles Czech text.
const std::error_category& windows_category();

inline std::error_code windows_error_code(DWORD error) {
    return {static_cast<int>(error), windows_category()};
}

inline std::error_code last_windows_error() {
    return windows_error_code(::GetLastError());
}

// The platform's wording of a Windows error, naming the file (as UTF-8) it concerns.
[[noreturn]] inline void throw_windows_error(DWORD error, const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    throw std::system_error(windows_error_code(error), std::string(text.begin(), text.end()));
}

} // namespace quorvane::platform

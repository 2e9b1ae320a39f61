#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace quorvane::platform {

// The platform's wording of a Windows error, naming the file (as UTF-8) it concerns.
[[noreturn]] inline void throw_windows_error(DWORD error, const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    throw std::system_error(static_cast<int>(error), std::system_category(),
                            std::string(text.begin(), text.end()));
}

} // namespace quorvane::platform

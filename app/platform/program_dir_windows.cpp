// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/run_app.h"
#include "data/platform/resolved_path.h"

#include <string>
#include <system_error>
#include <windows.h>

namespace quorvane {

namespace {

// Finds the running executable's folder by asking Windows for the module path, resolving it and
// taking the parent; an empty module path means the call failed and leads to the current
// directory.
std::wstring module_file_name() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        // A path that does not fit returns the whole buffer size, so 260 from a 260-character
        // buffer means another try with 520.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::filesystem::path program_directory() {
    const std::wstring module = module_file_name();
    std::error_code error;
    if (module.empty()) {
        return std::filesystem::current_path(error);
    }
    // Links and junctions on the way resolved, like the POSIX build's /proc/self/exe.
    const std::filesystem::path executable = platform::resolved_path(module, error);
    return (error ? std::filesystem::path(module) : executable).parent_path();
}

} // namespace quorvane

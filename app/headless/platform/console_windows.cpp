// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/headless/platform/console.h"
#include "data/platform/windows_error.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
// shellapi.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace quorvane::headless {

// argv holds the words in the ANSI code page, which loses every letter outside it; the wide
// command line has them all. Text mode would turn each "\n" written into "\r\n".
std::vector<std::string> start_console(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> words;
    for (int i = 1; i < count; ++i) {
        words.push_back(platform::utf8_from_wide(wide[i]));
    }
    ::LocalFree(wide);
    return words;
}

} // namespace quorvane::headless

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace quorvane::headless {

// The command-line words after the program's name, as UTF-8. Also makes standard output and
// error pass bytes through unchanged, so every platform prints the same bytes (LF line ends).
std::vector<std::string> start_console(int argc, char** argv);

} // namespace quorvane::headless

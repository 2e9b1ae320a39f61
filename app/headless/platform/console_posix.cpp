// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/headless/platform/console.h"

namespace quorvane::headless {

// The words arrive as the shell passed them; UTF-8 is the convention the scripts follow.
std::vector<std::string> start_console(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

} // namespace quorvane::headless

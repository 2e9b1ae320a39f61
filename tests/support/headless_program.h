// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdlib>
#include <string>

namespace quorvane::testing {

// The quorvane-headless to run: the build's own, or the copy an unprivileged run was handed
// (the build folder may be closed to that user).
inline std::string headless_program() {
    if (const char* copy = std::getenv("QUORVANE_HEADLESS"); copy != nullptr && *copy != '\0') {
        return copy;
    }
    return QUORVANE_HEADLESS;
}

} // namespace quorvane::testing

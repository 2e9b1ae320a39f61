// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "export/xml_writer.h"

#include <string>
#include <string_view>

namespace quorvane::testing {

// text with every line feed written as the rewrite writes it on this platform (CR LF on
// Windows), for comparing rewritten files.
inline std::string native_line_ends(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += NATIVE_LINE_ENDING;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace quorvane::testing

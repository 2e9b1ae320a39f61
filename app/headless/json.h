// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvane::headless {

// Appends text as a JSON string literal; the UTF-8 passes through, control characters are
// escaped.
void append_json_string(std::string& out, std::string_view text);

} // namespace quorvane::headless

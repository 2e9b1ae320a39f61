// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quorvane {

using LineSet = std::set<std::string, std::less<>>;

// A plain list the user may edit by hand (the word list, the checked keys): one entry a line.
// A byte order mark (also at the start of a later line), CR LF or CR line ends, blank lines and
// white space around an entry are accepted. Nothing when the content is damaged: not UTF-8, or
// holding a NUL byte.
std::optional<LineSet> parse_line_list(std::string_view content);

// The entries sorted by bytes, each ended by LF, no byte order mark.
std::string format_line_list(const LineSet& entries);

// Whether an entry comes back from the file as it went in: not empty, no line break, no white
// space at either end, no byte order mark at its start.
bool fits_line_list(std::string_view entry);

} // namespace quorvane

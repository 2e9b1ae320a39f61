// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

using LineSet = std::set<std::string, std::less<>>;

// A plain list the user may edit by hand (the word list, the checked keys): one entry a line.
// A byte order mark (also at the start of a later line), CR LF or CR line ends, blank lines and
// white space around an entry are accepted. Nothing when the content is damaged: not UTF-8, or
// holding a NUL byte.
std::optional<LineSet> parse_line_list(std::string_view content);

// How a list's file is written: with a byte order mark first, and with CR LF line ends. A list
// the program writes again keeps the form its file had.
struct LineForm {
    bool byte_order_mark = false;
    bool crlf = false;

    bool operator==(const LineForm&) const = default;
};

// The form of a list's content: a byte order mark at its start; CR LF when its first line ends
// so.
LineForm line_form_of(std::string_view content);

// The entries in the order given, each ended by LF or CR LF, after the mark when the form has one.
std::string format_lines(const std::vector<std::string_view>& entries, LineForm form);

// The entries sorted by bytes, each ended by LF, no byte order mark.
std::string format_line_list(const LineSet& entries);

// Whether an entry comes back from the file as it went in: not empty, no line break, no white
// space at either end, no byte order mark at its start.
bool fits_line_list(std::string_view entry);

} // namespace quorvane

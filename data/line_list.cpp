// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/line_list.h"

#include "data/text.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A line's entry: no white space around it, and no byte order mark before it. An editor that
// kept a file's mark as text and wrote one of its own, or two files joined, leave marks at
// the start of a line; no entry begins with one.
std::string_view entry_of(std::string_view line) {
    std::string_view entry = trimmed(line);
    while (entry.starts_with(BYTE_ORDER_MARK)) {
        entry = trimmed(entry.substr(BYTE_ORDER_MARK.size()));
    }
    return entry;
}

} // namespace

std::optional<LineSet> parse_line_list(std::string_view content) {
    if (!is_valid_utf8(content) || content.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    LineSet entries;
    std::size_t start = 0;
    while (start <= content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", start), content.size());
        const std::string_view entry = entry_of(content.substr(start, end - start));
        if (!entry.empty()) {
            entries.emplace(entry);
        }
        start = end + 1;
    }
    return entries;
}

LineForm line_form_of(std::string_view content) {
    const std::size_t end = content.find_first_of("\r\n");
    return {.byte_order_mark = content.starts_with(BYTE_ORDER_MARK),
            .crlf = end != std::string_view::npos && content.substr(end).starts_with("\r\n")};
}

std::string format_lines(const std::vector<std::string_view>& entries, LineForm form) {
    std::string text(form.byte_order_mark ? BYTE_ORDER_MARK : std::string_view());
    for (const std::string_view entry : entries) {
        text += entry;
        text += form.crlf ? "\r\n" : "\n";
    }
    return text;
}

std::string format_line_list(const LineSet& entries) {
    return format_lines(std::vector<std::string_view>(entries.begin(), entries.end()), {});
}

bool fits_line_list(std::string_view entry) {
    return !entry.empty() && entry.find_first_of("\r\n") == std::string_view::npos &&
           entry_of(entry).size() == entry.size();
}

} // namespace quorvane

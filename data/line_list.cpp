// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/line_list.h"

#include "data/text.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

} // namespace

std::optional<LineSet> parse_line_list(std::string_view content) {
    if (!is_valid_utf8(content) || content.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    LineSet entries;
    std::size_t start = 0;
    while (start <= content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", start), content.size());
        std::string_view entry = trimmed(content.substr(start, end - start));
        // Notepad's "UTF-8 with BOM" would otherwise glue U+FEFF to the first entry (and lists
        // put together from such files to more), which then never matches.
        while (entry.starts_with(BYTE_ORDER_MARK)) {
            entry = trimmed(entry.substr(BYTE_ORDER_MARK.size()));
        }
        if (!entry.empty()) {
            entries.emplace(entry);
        }
        start = end + 1;
    }
    return entries;
}

std::string format_line_list(const LineSet& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text += '\n';
    }
    return text;
}

bool fits_line_list(std::string_view entry) {
    return !entry.empty() && entry.find_first_of("\r\n") == std::string_view::npos &&
           trimmed(entry).size() == entry.size();
}

} // namespace quorvane

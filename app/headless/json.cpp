// SPDX-License-Identifier: GPL-2.0-or-later
#include "json.h"

#include <array>

namespace quorvane::headless {

namespace {

// Bytes that a JSON string cannot hold as they are: the quote, the backslash and controls.
constexpr std::array<bool, 256> make_escape_table() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[static_cast<std::size_t>(c)] = true;
    }
    table['"'] = true;
    table['\\'] = true;
    return table;
}
constexpr std::array<bool, 256> NEEDS_ESCAPE = make_escape_table();

void append_escaped(std::string& out, char c) {
    static constexpr char HEX[] = "0123456789abcdef";
    switch (c) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    default:
        out += "\\u00";
        out += HEX[(c >> 4) & 0xF];
        out += HEX[c & 0xF];
    }
}

} // namespace

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    // Runs of plain bytes, most of the text, go over in one piece.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (NEEDS_ESCAPE[static_cast<unsigned char>(text[i])]) {
            out.append(text, run, i - run);
            append_escaped(out, text[i]);
            run = i + 1;
        }
    }
    out.append(text, run, text.size() - run);
    out += '"';
}

} // namespace quorvane::headless

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/base_table.h"
#include "data/text.h"
#include "tests/fuzz/checks/fuzz_checks.h"

#include <string>
#include <string_view>

namespace quorvane::fuzz {
namespace {

std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

// Every row written back fully quoted must read back as the same row; that exercises the
// quoted-field path with whatever the lenient reading produced.
std::string write_quoted(const Rows& rows) {
    std::string csv = "Key,Source,Target\r\n";
    for (const TranslationRow& row : rows) {
        csv += quoted(row.Key) + ',' + quoted(row.Source) + ',' + quoted(row.Target) + "\r\n";
    }
    return csv;
}

void check_row(const TranslationRow& row) {
    for (const std::string_view field : {row.Key.view(), row.Source.view(), row.Target.view()}) {
        require(is_valid_utf8(field), "a field is not valid UTF-8");
        require(field.find('\0') == std::string_view::npos, "a field holds NUL");
        // A character takes at most 4 bytes.
        require(field.size() <= 4 * MAX_FIELD_CHARACTERS, "a field exceeds the length limit");
    }
}

} // namespace

void check_base_table(std::string_view input) {
    Rows rows;
    try {
        rows = read_base_table(input);
    } catch (const BaseTableError&) {
        return;
    }
    for (const TranslationRow& row : rows) {
        check_row(row);
    }
    require(read_base_table(write_quoted(rows)) == rows, "quoted rewrite reads back differently");

    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (!input.starts_with(BOM)) {
        require(read_base_table(std::string(BOM) + std::string(input)) == rows,
                "a byte order mark changes the rows");
    }
}

} // namespace quorvane::fuzz

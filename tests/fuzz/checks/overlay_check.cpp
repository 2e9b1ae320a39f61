// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/overlay.h"
#include "data/text.h"
#include "tests/fuzz/checks/fuzz_checks.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fuzz {
namespace {

// 0xFF never occurs in UTF-8, so splitting at it costs the rows no character.
constexpr char FIELD_SEPARATOR = '\xFF';

Rows rows_from(std::string_view input) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find(FIELD_SEPARATOR, start);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        fields.push_back(drop_invalid_utf8(input.substr(start, end - start)));
        start = end + 1;
    }
    Rows rows;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        rows.push_back({fields[i], "", fields[i + 1]});
    }
    return rows;
}

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

bool key_qualifies(std::string_view key) {
    for (char c : key) {
        if (c == '\t' || is_line_break(c)) {
            return false;
        }
    }
    return !key.empty() && trim(key) == key;
}

std::string with_line_breaks_as_spaces(std::string text) {
    for (char& c : text) {
        if (is_line_break(c)) {
            c = ' ';
        }
    }
    return text;
}

// Keys a non-qualifying row may land on once written: its key with TABs made spaces, cut at
// line breaks, each piece trimmed. Rows with those keys are not checked.
void add_landing_keys(std::string key, std::set<std::string>& keys) {
    for (char& c : key) {
        if (c == '\t') {
            c = ' ';
        }
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= key.size(); ++i) {
        if (i == key.size() || is_line_break(key[i])) {
            keys.insert(trim(std::string_view(key).substr(start, i - start)));
            start = i + 1;
        }
    }
}

void check_decoded_entries(const OverlayMap& map) {
    for (const auto& [key, value] : map) {
        require(!key.empty() && trim(key) == key, "a decoded key is empty or untrimmed");
        require(trim(value) == value, "a decoded translation is untrimmed");
        require(key.find_first_of("\t\r\n") == std::string::npos, "a decoded key holds a break");
        require(value.find_first_of("\r\n") == std::string::npos,
                "a decoded translation holds a line break");
        require(is_valid_utf8(key) && is_valid_utf8(value), "decoded text is not valid UTF-8");
    }
}

void check_round_trip(const Rows& rows) {
    OverlayMap expected;
    std::set<std::string> unchecked;
    for (const TranslationRow& row : rows) {
        if (key_qualifies(row.Key)) {
            expected[row.Key.str()] = trim(with_line_breaks_as_spaces(row.Target.str()));
        } else {
            add_landing_keys(row.Key.str(), unchecked);
        }
    }
    const OverlayMap decoded = decode_overlay_to_dict(encode_overlay(rows));
    for (const auto& [key, value] : expected) {
        if (unchecked.count(key) != 0) {
            continue;
        }
        auto found = decoded.find(key);
        require(found != decoded.end(), "a qualifying row's key is lost");
        require(found->second == value, "a qualifying row's translation comes back changed");
    }
    for (const auto& entry : decoded) {
        require(expected.count(entry.first) != 0 || unchecked.count(entry.first) != 0,
                "decoding yields a key no row had");
    }
}

} // namespace

void check_overlay(std::string_view input) {
    // The raw input as file content: never throws, and yields only well-formed entries.
    check_decoded_entries(decode_overlay_to_dict(input));
    require(deobfuscate_bytes(obfuscate_bytes(input)) == input, "mask round trip changes bytes");
    check_round_trip(rows_from(input));
}

} // namespace quorvane::fuzz

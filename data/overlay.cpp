#include "data/overlay.h"

#include "data/atomic_file.h"
#include "data/platform/native_file.h"
#include "data/text.h"

#include <array>
#include <cstdint>
#include <system_error>
#include <unordered_map>

namespace quorvane {

namespace {

constexpr std::string_view BASE64_ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t NOT_BASE64 = 0xFF;

constexpr std::array<std::uint8_t, 256> make_decode_table() {
    std::array<std::uint8_t, 256> table{};
    table.fill(NOT_BASE64);
    for (std::size_t i = 0; i < BASE64_ALPHABET.size(); ++i) {
        table[static_cast<unsigned char>(BASE64_ALPHABET[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> DECODE_TABLE = make_decode_table();

std::string mask(std::string_view bytes) {
    std::string masked(bytes);
    for (std::size_t i = 0; i < masked.size(); ++i) {
        masked[i] = static_cast<char>(masked[i] ^ SECRET_KEY[i % SECRET_KEY.size()]);
    }
    return masked;
}

std::string base64_encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) {
            text += BASE64_ALPHABET[(group >> shift) & 0x3F];
        }
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        const std::uint32_t group = byte(i) << 16 | (left == 2 ? byte(i + 1) << 8 : 0);
        text += BASE64_ALPHABET[(group >> 18) & 0x3F];
        text += BASE64_ALPHABET[(group >> 12) & 0x3F];
        text += left == 2 ? BASE64_ALPHABET[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

// Lenient: bytes outside the alphabet are skipped, and so is a "=" that cannot be padding
// there; the first complete padding ends the data.
std::string base64_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    int chars_in_group = 0;
    int pads = 0;
    std::uint32_t bits = 0;
    for (const char c : text) {
        if (c == '=') {
            if (chars_in_group >= 2 && chars_in_group + ++pads >= 4) {
                return bytes;
            }
            continue;
        }
        const std::uint8_t value = DECODE_TABLE[static_cast<unsigned char>(c)];
        if (value == NOT_BASE64) {
            continue;
        }
        pads = 0;
        bits = bits << 6 | value;
        // Each byte is complete as soon as the char holding its last bits arrives, so a group
        // ended by padding has already given its bytes.
        ++chars_in_group;
        if (chars_in_group >= 2) {
            const int shift = 8 - 2 * chars_in_group;
            bytes += static_cast<char>((bits >> shift) & 0xFF);
        }
        if (chars_in_group == 4) {
            chars_in_group = 0;
            bits = 0;
        }
    }
    if (chars_in_group != 0) {
        throw OverlayFormatError("Base64 data ends inside a group without padding");
    }
    return bytes;
}

void append_replacing(std::string& out, std::string_view text, std::string_view from, char to) {
    for (const char c : text) {
        out += from.find(c) == std::string_view::npos ? c : to;
    }
}

// Calls line(text) for every line, splitting at LF, CR LF and CR only.
template <typename LineFn> void for_each_line(std::string_view text, LineFn line) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            line(text.substr(start));
            return;
        }
        line(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

bool is_blank(std::string_view content) {
    return trim(content).empty();
}

// Moves the file to the first of <file>.bak, <file>.bak2, ... that nothing occupies. False when
// it had to stay (a folder it may not leave, a lock on Windows); a file already gone is no loss.
// A folder in the file's place is nobody's edits and no place to write either: it stays.
bool move_aside(const std::filesystem::path& path) {
    constexpr int MAX_BACKUPS = 1000;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return true;
    }
    if (error || std::filesystem::is_directory(status)) {
        return false;
    }
    for (int number = 1; number <= MAX_BACKUPS; ++number) {
        std::filesystem::path backup = path;
        backup += number == 1 ? std::string(".bak") : ".bak" + std::to_string(number);
        if (std::filesystem::symlink_status(backup, error).type() ==
            std::filesystem::file_type::not_found) {
            return platform::rename_without_replacing(path, backup, error);
        }
    }
    return false;
}

} // namespace

std::string obfuscate_bytes(std::string_view bytes) {
    return base64_encode(mask(bytes));
}

std::string deobfuscate_bytes(std::string_view bytes) {
    return mask(base64_decode(bytes));
}

std::string encode_overlay(const Rows& rows) {
    std::string record;
    for (const TranslationRow& row : rows) {
        append_replacing(record, row.Key, "\t", ' ');
        record += '\t';
        append_replacing(record, row.Target, "\r\n", ' ');
        record += '\n';
    }
    return obfuscate_bytes(record);
}

OverlayMap decode_overlay_to_dict(std::string_view content) {
    std::string text;
    try {
        text = drop_invalid_utf8(deobfuscate_bytes(content));
    } catch (const OverlayFormatError&) {
        return {};
    }
    OverlayMap map;
    for_each_line(text, [&](std::string_view line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return;
        }
        std::string key = trim(line.substr(0, tab));
        if (key.empty()) {
            return;
        }
        map.insert_or_assign(std::move(key), trim(line.substr(tab + 1)));
    });
    return map;
}

bool has_changes(const Rows& rows, const Rows& base_rows) {
    if (rows.size() != base_rows.size()) {
        return true;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Key != base_rows[i].Key || rows[i].Target != base_rows[i].Target) {
            return true;
        }
    }
    return false;
}

OverlayLoad apply_user_overlay(Rows& rows, const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) {
        return OverlayLoad::NoFile;
    }
    std::string content;
    try {
        content = read_whole_file(path);
    } catch (const std::system_error&) {
        return OverlayLoad::Unusable;
    }
    if (is_blank(content)) {
        return OverlayLoad::NoFile;
    }
    const OverlayMap map = decode_overlay_to_dict(content);
    if (map.empty()) {
        return OverlayLoad::Unusable;
    }
    apply_overlay_map(rows, map);
    return OverlayLoad::Applied;
}

void apply_overlay_map(Rows& rows, const OverlayMap& map) {
    std::unordered_map<std::string_view, std::size_t> last_row_of;
    last_row_of.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        last_row_of.insert_or_assign(rows[i].Key, i);
    }
    for (const auto& [key, translation] : map) {
        const auto found = last_row_of.find(key);
        if (found != last_row_of.end()) {
            rows[found->second].Target = translation;
        }
    }
}

OverlaySave save_user_overlay(const Rows& rows, const Rows& base_rows,
                              const std::filesystem::path& path, bool keep_unusable_file) {
    try {
        if (!has_changes(rows, base_rows)) {
            if (keep_unusable_file) {
                return OverlaySave::Kept;
            }
            return delete_user_overlay(path) ? OverlaySave::Deleted : OverlaySave::Failed;
        }
        if (keep_unusable_file && !move_aside(path)) {
            return OverlaySave::Kept;
        }
        write_file_atomically(path, encode_overlay(rows));
        return OverlaySave::Written;
    } catch (...) {
        return OverlaySave::Failed;
    }
}

bool delete_user_overlay(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return true;
    }
    if (error || fs::is_directory(status)) {
        return false;
    }
    return platform::remove_file(path, error);
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/overlay.h"

#include "data/platform/memory_hint.h"
#include "data/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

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

void mask_in_place(std::string& bytes) {
    // Key-sized blocks, so the inner loop needs no index arithmetic; local copies, because
    // every byte written could otherwise be the key's own and force it to be read again.
    const std::string_view key = SECRET_KEY;
    char* const data = bytes.data();
    const std::size_t size = bytes.size();
    for (std::size_t start = 0; start < size; start += key.size()) {
        const std::size_t block = std::min(key.size(), size - start);
        for (std::size_t k = 0; k < block; ++k) {
            data[start + k] = static_cast<char>(data[start + k] ^ key[k]);
        }
    }
}

// A buffer of size bytes, all fill; a file holds a line for every row of the table, so a big
// one gets huge pages before its first touch.
std::string sized_buffer(std::size_t size, char fill = '\0') {
    std::string buffer;
    buffer.reserve(size);
    platform::advise_huge_pages(buffer.data(), buffer.capacity());
    buffer.assign(size, fill);
    return buffer;
}

std::string base64_encode(std::string_view bytes) {
    std::string text = sized_buffer((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        *out++ = BASE64_ALPHABET[group >> 18];
        *out++ = BASE64_ALPHABET[(group >> 12) & 0x3F];
        *out++ = BASE64_ALPHABET[(group >> 6) & 0x3F];
        *out++ = BASE64_ALPHABET[group & 0x3F];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        const std::uint32_t group = byte(i) << 16 | (left == 2 ? byte(i + 1) << 8 : 0);
        *out++ = BASE64_ALPHABET[group >> 18];
        *out++ = BASE64_ALPHABET[(group >> 12) & 0x3F];
        if (left == 2) {
            *out = BASE64_ALPHABET[(group >> 6) & 0x3F]; // the rest is padding already
        }
    }
    return text;
}

// Each character's six bits already in place within a group of four, and a bit above the 24
// for a character outside the alphabet, so a group decodes with four lookups.
constexpr std::uint32_t OUTSIDE_ALPHABET = 1u << 24;
constexpr std::array<std::array<std::uint32_t, 256>, 4> make_group_tables() {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (std::size_t place = 0; place < 4; ++place) {
        for (std::size_t c = 0; c < 256; ++c) {
            const std::uint8_t value = DECODE_TABLE[c];
            tables[place][c] =
                value == NOT_BASE64 ? OUTSIDE_ALPHABET : std::uint32_t{value} << (18 - 6 * place);
        }
    }
    return tables;
}
constexpr std::array<std::array<std::uint32_t, 256>, 4> GROUP_TABLES = make_group_tables();

// Decodes whole groups of four alphabet characters from text[i], the bulk of a file, and
// returns where the first group that is not one begins.
std::size_t decode_whole_groups(std::string_view text, std::size_t i, char*& out) {
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    for (; text.size() - i >= 4; i += 4) {
        const std::uint32_t group = GROUP_TABLES[0][chars[i]] | GROUP_TABLES[1][chars[i + 1]] |
                                    GROUP_TABLES[2][chars[i + 2]] | GROUP_TABLES[3][chars[i + 3]];
        if ((group & OUTSIDE_ALPHABET) != 0) {
            break;
        }
        *out++ = static_cast<char>(group >> 16);
        *out++ = static_cast<char>(group >> 8);
        *out++ = static_cast<char>(group);
    }
    return i;
}

// Lenient: bytes outside the alphabet are skipped, and so is a "=" that cannot be padding
// there; the first complete padding ends the data.
std::string base64_decode(std::string_view text) {
    std::string bytes = sized_buffer(text.size() / 4 * 3 + 3);
    char* out = bytes.data();
    const auto done = [&] {
        bytes.resize(static_cast<std::size_t>(out - bytes.data()));
        return std::move(bytes);
    };
    int chars_in_group = 0;
    int pads = 0;
    std::uint32_t bits = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (chars_in_group == 0) {
            const std::size_t after = decode_whole_groups(text, i, out);
            pads = after > i ? 0 : pads;
            i = after;
            if (i >= text.size()) {
                break;
            }
        }
        const char c = text[i++];
        if (c == '=') {
            if (chars_in_group >= 2 && chars_in_group + ++pads >= 4) {
                return done();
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
            *out++ = static_cast<char>((bits >> shift) & 0xFF);
        }
        if (chars_in_group == 4) {
            chars_in_group = 0;
            bits = 0;
        }
    }
    if (chars_in_group != 0) {
        throw OverlayFormatError("Base64 data ends inside a group without padding");
    }
    return done();
}

// Appends text with each of the given bytes made a space.
template <char... Bytes> void append_as_spaces(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    for (char* c = out.data() + start; c != out.data() + out.size(); ++c) {
        if (((*c == Bytes) || ...)) {
            *c = ' ';
        }
    }
}

// Calls line(text) for every line, splitting at LF, CR LF and CR only.
template <typename LineFn> void for_each_line(std::string_view text, LineFn line) {
    // Each kind of line end is looked for once per pass over it, not once per line.
    std::size_t next_lf = text.find('\n');
    std::size_t next_cr = text.find('\r');
    std::size_t start = 0;
    while (start < text.size()) {
        if (next_lf < start) {
            next_lf = text.find('\n', start);
        }
        if (next_cr < start) {
            next_cr = text.find('\r', start);
        }
        const std::size_t end = std::min(next_lf, next_cr);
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

} // namespace

std::string obfuscate_bytes(std::string_view bytes) {
    std::string masked(bytes);
    mask_in_place(masked);
    return base64_encode(masked);
}

std::string deobfuscate_bytes(std::string_view bytes) {
    std::string unmasked = base64_decode(bytes);
    mask_in_place(unmasked);
    return unmasked;
}

std::string encode_overlay(const Rows& rows, const OverlayEntries& extra) {
    std::size_t size = 0;
    for (const TranslationRow& row : rows) {
        size += row.Key.size() + row.Target.size() + 2;
    }
    for (const OverlayEntry& entry : extra) {
        size += entry.key.size() + entry.translation.size() + 2;
    }
    std::string record = sized_buffer(size);
    record.clear();
    for (const TranslationRow& row : rows) {
        append_as_spaces<'\t'>(record, row.Key);
        record += '\t';
        append_as_spaces<'\r', '\n'>(record, row.Target);
        record += '\n';
    }
    for (const OverlayEntry& entry : extra) {
        append_as_spaces<'\t', '\r', '\n'>(record, entry.key);
        record += '\t';
        append_as_spaces<'\r', '\n'>(record, entry.translation);
        record += '\n';
    }
    mask_in_place(record);
    return base64_encode(record);
}

// The file's text: unmasked, with what is not UTF-8 dropped; empty for content that is not
// Base64.
std::string overlay_text(std::string_view content) {
    std::string text;
    try {
        text = deobfuscate_bytes(content);
    } catch (const OverlayFormatError&) {
        return {};
    }
    if (!is_valid_utf8(text)) {
        text = drop_invalid_utf8(text);
    }
    return text;
}

// Calls entry(key, translation), both trimmed and viewing text, for every usable line of the
// file's text in file order.
template <typename EntryFn> void for_each_overlay_entry(std::string_view text, EntryFn entry) {
    for_each_line(text, [&](std::string_view line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return;
        }
        const std::string_view key = trimmed(line.substr(0, tab));
        if (!key.empty()) {
            entry(key, trimmed(line.substr(tab + 1)));
        }
    });
}

// Whether entry is what encode_overlay wrote for target and the reader gave back: each CR and
// LF a space, and trimmed.
bool is_stored_form_of(std::string_view target, std::string_view entry) {
    // CR and LF are white space themselves, so trimming before or after the change is the same.
    const std::string_view stored = trimmed(target);
    if (stored.size() != entry.size()) {
        return false;
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (c != entry[i] && !((c == '\r' || c == '\n') && entry[i] == ' ')) {
            return false;
        }
    }
    return true;
}

OverlayMap decode_overlay_to_dict(std::string_view content) {
    OverlayMap map;
    for_each_overlay_entry(overlay_text(content),
                           [&](std::string_view key, std::string_view translation) {
                               map.insert_or_assign(std::string(key), std::string(translation));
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

// The last entry of each key goes to the last row with it, as in the map of
// decode_overlay_to_dict, but without building that map: the file holds a line for every row.
// The file cannot hold a line break, so an entry that is the row's own translation as the file
// stores it leaves the row as it is (sharing its text), line breaks and all; any other entry is
// an edit.
std::size_t apply_overlay_content(Rows& rows, std::string_view content, OverlayEntries* unknown) {
    struct Slot {
        std::size_t row = 0;
        std::optional<std::string_view> entry; // the last one so far
    };
    std::unordered_map<std::string_view, Slot> slot_of;
    slot_of.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        slot_of.insert_or_assign(rows[i].Key, Slot{i, std::nullopt});
    }
    const std::string text = overlay_text(content);
    std::size_t matched = 0;
    // Decided once the last entry is known, against the row's translation as it came: an
    // earlier line of the same key must not stand in for it.
    std::vector<Slot*> given;
    for_each_overlay_entry(text, [&](std::string_view key, std::string_view translation) {
        const auto found = slot_of.find(key);
        if (found == slot_of.end()) {
            if (unknown != nullptr) {
                unknown->push_back({std::string(key), std::string(translation)});
            }
            return;
        }
        ++matched;
        if (!found->second.entry) {
            given.push_back(&found->second);
        }
        found->second.entry = translation;
    });
    for (const Slot* slot : given) {
        RowText& target = rows[slot->row].Target;
        if (target != *slot->entry && !is_stored_form_of(target, *slot->entry)) {
            target = RowText(*slot->entry);
        }
    }
    return matched;
}

} // namespace quorvane

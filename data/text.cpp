// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/text.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace quorvane {

namespace {

constexpr char32_t NOT_DECODED = 0xFFFFFFFF;

std::uint8_t ascii_lower(std::uint8_t c) {
    return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

std::string to_lower_via_unicode_string(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string lower;
    unicode.toUTF8String(lower);
    return lower;
}

// Length of the valid UTF-8 sequence at bytes[pos], or 0 when none starts there. Rejects
// overlong forms, surrogates and code points above U+10FFFF.
std::size_t sequence_length(std::string_view bytes, std::size_t pos, char32_t* code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(pos);
    const std::size_t left = bytes.size() - pos;
    if (lead < 0x80) {
        *code_point = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80; // allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (left < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (next < min || next > max) {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    *code_point = value;
    return length;
}

// Decodes the code point that ends just before `end`; returns its start, or `end` when the
// bytes there are not a valid sequence.
std::size_t start_of_last(std::string_view text, std::size_t begin, std::size_t end,
                          char32_t* code_point) {
    std::size_t start = end;
    for (int back = 0; back < 4 && start > begin; ++back) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) {
            break;
        }
    }
    const std::size_t length = sequence_length(text.substr(0, end), start, code_point);
    return length == end - start ? start : end;
}

bool is_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string trim(std::string_view text) {
    return std::string(trimmed(text));
}

std::string_view trimmed(std::string_view text) {
    // Most texts begin and end with a visible ASCII character, which no code point of the
    // white space can be part of.
    const auto visible_ascii = [](char c) { return static_cast<unsigned char>(c) - 0x21u < 0x5Eu; };
    if (text.empty() || (visible_ascii(text.front()) && visible_ascii(text.back()))) {
        return text;
    }
    std::size_t begin = 0;
    std::size_t end = text.size();
    char32_t c = NOT_DECODED;
    while (begin < end) {
        const std::size_t length = sequence_length(text, begin, &c);
        if (length == 0 || !is_white_space(c)) {
            break;
        }
        begin += length;
    }
    while (end > begin) {
        const std::size_t start = start_of_last(text, begin, end, &c);
        if (start == end || !is_white_space(c)) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string to_lower(std::string_view text) {
    if (is_ascii(text)) {
        // The default lowercase mapping of ASCII is plain A-Z to a-z; ICU would give the same.
        std::string lower(text);
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return lower;
    }
    // Outside U+0130 and the context-dependent capital sigma, the full default lowercase of
    // a code point is its simple one; most texts take this path, ICU's string casing is slower.
    // A lowercase code point takes at most half as many bytes again as its capital.
    std::string lower(text.size() + text.size() / 2 + U8_MAX_LENGTH, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(lower.data());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    std::int32_t pos = 0;
    std::int32_t length = 0;
    while (pos < size) {
        if (bytes[pos] < 0x80) {
            out[length++] = ascii_lower(bytes[pos++]);
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(bytes, pos, size, c);
        if (c < 0 || c == 0x0130 || c == 0x03A3) {
            return to_lower_via_unicode_string(text);
        }
        U8_APPEND_UNSAFE(out, length, u_tolower(c));
    }
    lower.resize(static_cast<std::size_t>(length));
    return lower;
}

std::size_t find_invalid_utf8(std::string_view bytes) {
    char32_t c = NOT_DECODED;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Most of a table is ASCII: step over such bytes eight at a time.
        if (std::endian::native == std::endian::little && bytes.size() - pos >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + pos, 8);
            const std::uint64_t high_bits = word & 0x8080808080808080ULL;
            if (high_bits == 0) {
                pos += 8;
                continue;
            }
            pos += static_cast<std::size_t>(std::countr_zero(high_bits)) / 8;
        }
        const std::size_t length = sequence_length(bytes, pos, &c);
        if (length == 0) {
            return pos;
        }
        pos += length;
    }
    return std::string_view::npos;
}

bool is_valid_utf8(std::string_view bytes) {
    return find_invalid_utf8(bytes) == std::string_view::npos;
}

std::string drop_invalid_utf8(std::string_view bytes) {
    std::string kept;
    kept.reserve(bytes.size());
    // Valid runs go over whole; each byte that begins no valid sequence is left out.
    while (!bytes.empty()) {
        const std::size_t invalid = find_invalid_utf8(bytes);
        kept.append(bytes.substr(0, invalid));
        if (invalid == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(invalid + 1);
    }
    return kept;
}

LowerCaseMap to_lower_mapped(std::string_view text) {
    LowerCaseMap map;
    icu::Edits edits;
    icu::StringByteSink<std::string> sink(&map.lower, static_cast<std::int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    // "" is the root locale, as to_lower uses.
    icu::CaseMap::utf8ToLower("", 0,
                              icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())),
                              sink, &edits, status);
    if (U_FAILURE(status)) {
        map.lower = std::string(text);
        map.source_offset.resize(text.size() + 1);
        for (std::size_t i = 0; i <= text.size(); ++i) {
            map.source_offset[i] = i;
        }
        return map;
    }
    map.source_offset.assign(map.lower.size() + 1, LowerCaseMap::NOT_A_BOUNDARY);
    icu::Edits::Iterator edit = edits.getFineIterator();
    while (edit.next(status)) {
        const auto source = static_cast<std::size_t>(edit.sourceIndex());
        const auto destination = static_cast<std::size_t>(edit.destinationIndex());
        if (edit.hasChange()) {
            map.source_offset[destination] = source;
        } else {
            for (std::int32_t i = 0; i < edit.oldLength(); ++i) {
                map.source_offset[destination + static_cast<std::size_t>(i)] =
                    source + static_cast<std::size_t>(i);
            }
        }
    }
    map.source_offset[map.lower.size()] = text.size();
    return map;
}

} // namespace quorvane

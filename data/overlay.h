// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

inline constexpr std::string_view OVERLAY_FILE_NAME = "user_translations_dlc.dat";

// The masking key, set at build time (QUORVANE_OVERLAY_KEY); 17 bytes.
extern const std::string_view SECRET_KEY;

using OverlayMap = std::map<std::string, std::string>;

class OverlayFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An entry of the file as read: its key and translation, trimmed.
struct OverlayEntry {
    std::string key;
    std::string translation;
    friend bool operator==(const OverlayEntry&, const OverlayEntry&) = default;
};
using OverlayEntries = std::vector<OverlayEntry>;

std::string obfuscate_bytes(std::string_view bytes);
// Throws OverlayFormatError on content that is not Base64.
std::string deobfuscate_bytes(std::string_view bytes);
// One line per row, then one per extra entry, in their order.
std::string encode_overlay(const Rows& rows, const OverlayEntries& extra = {});
OverlayMap decode_overlay_to_dict(std::string_view content);

bool has_changes(const Rows& rows, const Rows& base_rows);

// Lays the overlay file's content over the rows: each entry's translation becomes the Target of
// the last row with its key, a later line of the same key winning, as decode_overlay_to_dict
// reads it. An entry that is the row's Target in the file's form (each CR and LF a space,
// trimmed) leaves the Target as it is, line breaks and all. Returns how many of the file's
// entries name a row's key. The entries whose key names no row go to unknown, in file order.
std::size_t apply_overlay_content(Rows& rows, std::string_view content,
                                  OverlayEntries* unknown = nullptr);

} // namespace quorvane

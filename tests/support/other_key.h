// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/overlay.h"

#include <cctype>
#include <string>
#include <string_view>

namespace quorvane::testing {

// The key of a build made without QUORVANE_OVERLAY_KEY; the golden overlay files use it.
inline constexpr std::string_view DEFAULT_KEY = "Quorvane_WarSails";

// Another build's key, as close to ours as keys get: ours in lower case. Files of ours masked
// with it decode into lines of noise, and some of them look like entries.
inline std::string other_key() {
    std::string key(SECRET_KEY);
    for (char& c : key) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key != SECRET_KEY ? key : std::string(DEFAULT_KEY);
}

// The overlay file that a build masking with key writes for the rows.
inline std::string encode_overlay_with_key(const Rows& rows, std::string_view key) {
    // encode_overlay masks with our key; masking again with both keys leaves key's mask alone.
    std::string record = deobfuscate_bytes(encode_overlay(rows));
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] =
            static_cast<char>(record[i] ^ key[i % key.size()] ^ SECRET_KEY[i % SECRET_KEY.size()]);
    }
    return obfuscate_bytes(record);
}

} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvane {

inline constexpr std::string_view OVERLAY_FILE_NAME = "user_translations_dlc.dat";

// The masking key, set at build time (QUORVANE_OVERLAY_KEY); 17 bytes.
extern const std::string_view SECRET_KEY;

using OverlayMap = std::map<std::string, std::string>;

class OverlayFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string obfuscate_bytes(std::string_view bytes);
// Throws OverlayFormatError on content that is not Base64.
std::string deobfuscate_bytes(std::string_view bytes);
std::string encode_overlay(const Rows& rows);
OverlayMap decode_overlay_to_dict(std::string_view content);

bool has_changes(const Rows& rows, const Rows& base_rows);

enum class OverlayLoad {
    NoFile,   // nothing at the path (or an empty file)
    Applied,  // read and decoded; its entries were laid over the rows
    Unusable, // present but unreadable, or it yielded no usable line
};

OverlayLoad apply_user_overlay(Rows& rows, const std::filesystem::path& path);

// Lays the overlay file's content over the rows: each entry's translation becomes the Target of
// the last row with its key, a later line of the same key winning, as decode_overlay_to_dict
// reads it. False when the content yields no usable line.
bool apply_overlay_content(Rows& rows, std::string_view content);

enum class OverlaySave { Written, Deleted, Kept, Failed };

// Writes the overlay atomically, or deletes it when nothing differs. keep_unusable_file: the
// file found at start could not be read, so it holds edits nobody has seen: a save without
// changes leaves it alone, and a save with changes first moves it aside to the first free name
// of <file>.bak, <file>.bak2, ... (and writes nothing when it cannot).
// Never throws; the result is only for callers that want to know.
OverlaySave save_user_overlay(const Rows& rows, const Rows& base_rows,
                              const std::filesystem::path& path, bool keep_unusable_file);

// Deletes the overlay file, or a link in its place; a folder of that name is not the file and
// stays. False when something is still there.
bool delete_user_overlay(const std::filesystem::path& path);

} // namespace quorvane

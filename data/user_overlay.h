// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <filesystem>
#include <string_view>

namespace quorvane {

enum class OverlayLoad {
    NoFile,   // nothing at the path (or an empty file)
    Applied,  // read and decoded; its entries were laid over the rows
    Unusable, // present, but unreadable, or none of its entries names a row
};

enum class OverlaySave { Written, Deleted, Kept, Failed };

// The user's overlay file over one run: what was found there at start, and the saves and the
// deletion after it. A file that was there but gave the rows nothing (unreadable, damaged,
// masked with another key, or naming only keys the table lacks) holds edits nobody has seen: no
// save deletes it, and the first save that would replace it moves it aside to the first free
// name of <file>.bak, <file>.bak2, ... (and writes nothing when it cannot).
class UserOverlay {
public:
    explicit UserOverlay(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    bool found_unusable() const { return found_unusable_; }

    // Lays the file over the rows. Never throws.
    OverlayLoad load(Rows& rows);
    // The same for content that the caller read from path() itself.
    OverlayLoad load_content(Rows& rows, std::string_view content);

    // Writes the rows atomically, or deletes the file when nothing differs from base_rows.
    // Never throws; the result is only for callers that want to know.
    OverlaySave save(const Rows& rows, const Rows& base_rows);

    // Deletes the file, usable or not: the user threw its edits away. A folder of that name is
    // not the file and stays. False when something is still there.
    bool discard();

private:
    std::filesystem::path path_;
    bool found_unusable_ = false;
};

} // namespace quorvane

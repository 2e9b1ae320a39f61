// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/user_overlay.h"

#include "data/overlay.h"
#include "data/text.h"

#include <optional>
#include <string>
#include <utility>

namespace quorvane {

UserOverlay::UserOverlay(std::filesystem::path path) : file_(std::move(path)) {}

FileLoad UserOverlay::load(Rows& rows) {
    const std::optional<std::string> content = file_.read();
    if (!content) {
        return file_.found_unusable() ? FileLoad::Unusable : FileLoad::NoFile;
    }
    return load_content(rows, *content);
}

// A file that names no row at all is not taken for a file of this table: masked with another
// key it still decodes, into lines of noise that look like entries.
FileLoad UserOverlay::load_content(Rows& rows, std::string_view content) {
    if (trimmed(content).empty()) {
        file_.take(true);
        return FileLoad::NoFile;
    }
    OverlayEntries unknown;
    const bool usable = apply_overlay_content(rows, content, &unknown) != 0;
    // A file that gave nothing is kept whole aside; its lines are no entries of this table's.
    unknown_ = usable ? std::move(unknown) : OverlayEntries{};
    file_.take(usable);
    return usable ? FileLoad::Applied : FileLoad::Unusable;
}

FileSave UserOverlay::save(const Rows& rows, const Rows& base_rows) {
    if (!has_changes(rows, base_rows) && unknown_.empty()) {
        return file_.remove();
    }
    std::string content;
    try {
        content = encode_overlay(rows, unknown_);
    } catch (...) {
        return FileSave::Failed;
    }
    return file_.write(content);
}

bool UserOverlay::discard(const Rows& base_rows) {
    if (unknown_.empty() || file_.found_unusable()) {
        return file_.discard();
    }
    return save(base_rows, base_rows) == FileSave::Written;
}

} // namespace quorvane

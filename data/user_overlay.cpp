// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/user_overlay.h"

#include "data/atomic_file.h"
#include "data/overlay.h"
#include "data/platform/native_file.h"
#include "data/text.h"

#include <string>
#include <system_error>
#include <utility>

namespace quorvane {

namespace fs = std::filesystem;

namespace {

// Removes the file, or a link in its place; a folder of that name stays.
bool delete_file(const fs::path& path) {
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

} // namespace

UserOverlay::UserOverlay(fs::path path) : path_(std::move(path)) {}

OverlayLoad UserOverlay::load(Rows& rows) {
    std::error_code error;
    if (!fs::exists(path_, error) && !error) {
        found_unusable_ = false;
        return OverlayLoad::NoFile;
    }
    try {
        return load_content(rows, read_whole_file(path_));
    } catch (const std::system_error&) {
        found_unusable_ = true;
        return OverlayLoad::Unusable;
    }
}

// A file that names no row at all is not taken for a file of this table: masked with another
// key it still decodes, into lines of noise that look like entries.
OverlayLoad UserOverlay::load_content(Rows& rows, std::string_view content) {
    if (trimmed(content).empty()) {
        found_unusable_ = false;
        return OverlayLoad::NoFile;
    }
    found_unusable_ = apply_overlay_content(rows, content) == 0;
    return found_unusable_ ? OverlayLoad::Unusable : OverlayLoad::Applied;
}

OverlaySave UserOverlay::save(const Rows& rows, const Rows& base_rows) {
    try {
        if (!has_changes(rows, base_rows)) {
            if (found_unusable_) {
                return OverlaySave::Kept;
            }
            return delete_file(path_) ? OverlaySave::Deleted : OverlaySave::Failed;
        }
        if (found_unusable_ && !move_aside_to_backup(path_)) {
            return OverlaySave::Kept;
        }
        found_unusable_ = false; // moved aside: what is at the path now is this run's own
        write_file_atomically(path_, encode_overlay(rows));
        return OverlaySave::Written;
    } catch (...) {
        return OverlaySave::Failed;
    }
}

bool UserOverlay::discard() {
    found_unusable_ = false;
    return delete_file(path_);
}

} // namespace quorvane

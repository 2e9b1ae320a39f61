// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/target_check.h"

#include "data/platform/resolved_path.h"
#include "export/export_messages.h"
#include "export/path_text.h"
#include "export/platform/file_system.h"

#include <algorithm>
#include <system_error>

namespace quorvane {

namespace {

namespace fs = std::filesystem;

// Refuses an export target that overlaps its source, comparing the resolved paths in both
// directions and then the identity of the two folders. Paths are compared by whole components:
// /a/b/c lies within /a/b, but /a/bc does not, since bc differs from b. Equal paths count as lying
// within each other.
bool lies_within(const fs::path& inner, const fs::path& outer) {
    const auto [outer_end, inner_at] =
        std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return outer_end == outer.end();
}

bool same_folder(const fs::path& first, const fs::path& second) {
    // Metadata that cannot be read for either path counts as different folders, so this test alone
    // never refuses a target on a failure.
    std::error_code error;
    const platform::EntryMetadata a = platform::read_entry_metadata(first, error);
    if (error) {
        return false;
    }
    const platform::EntryMetadata b = platform::read_entry_metadata(second, error);
    return !error && a.identity == b.identity;
}

} // namespace

void check_target_apart_from_source(const fs::path& source, const fs::path& target) {
    std::error_code error;
    const fs::path resolved_target = platform::resolved_path(target, error);
    if (error) {
        return;
    }
    // A source that does not resolve ends the check without an exception, just as such a target
    // does.
    const fs::path resolved_source = platform::resolved_path(source, error);
    if (error) {
        return;
    }
    if (lies_within(resolved_target, resolved_source) ||
        lies_within(resolved_source, resolved_target) || same_folder(source, target)) {
        throw TargetOverlapError(
            export_messages::target_overlaps_source(path_to_utf8(target), path_to_utf8(source)));
    }
}

} // namespace quorvane

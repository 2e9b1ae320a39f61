// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless stats: the counts of the window's status bar over a table, its overlay and
// its review file, for a script that follows a player's progress.
#include "commands.h"
#include "data/row_status.h"
#include "data/working_state.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace quorvane::headless {

namespace {

// UTF-8 on every platform; Windows' path::string() would give the ANSI code page.
std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace

// A file the window would set aside fails here, except an overlay that reads but gives the rows
// nothing: `check` and `spell` take that as none too.
bool files_readable(const WorkingState& state) {
    if (state.overlay_load() == FileLoad::Unusable && !state.overlay().failure().empty()) {
        std::cerr << "cannot read the overlay file " << utf8_of(state.overlay().path()) << ": "
                  << state.overlay().failure() << "\n";
        return false;
    }
    if (state.review_load() == FileLoad::Unusable) {
        std::cerr << "cannot read the review file " << utf8_of(state.review().path()) << ": "
                  << (state.review().failure().empty() ? "not UTF-8, or a NUL byte"
                                                       : state.review().failure())
                  << "\n";
        return false;
    }
    return true;
}

int stats_command(Args args) {
    if (args.empty() || args.size() > 3) {
        std::cerr << "usage: quorvane-headless stats TABLE.csv [OVERLAY_FILE] [REVIEW_FILE]\n";
        return 2;
    }
    std::optional<Rows> rows = load_table(args[0]);
    if (!rows) {
        return 1;
    }
    // Nothing is ever saved: the paths are only read, and a missing file is none.
    WorkingState state(*rows, args.size() >= 2 ? path_of(args[1]) : std::filesystem::path(),
                       args.size() >= 3 ? path_of(args[2]) : std::filesystem::path());
    rows.reset();
    state.load_files();
    if (!files_readable(state)) {
        return 1;
    }
    const RowCounts counts = RowStatus(state, Warnings::On).counts();
    std::cout << "{\"rows\": " << counts.rows << ", \"changed\": " << counts.changed
              << ", \"checked\": " << counts.checked << ", \"errors\": " << counts.errors
              << ", \"warnings\": " << counts.warnings << "}\n"
              << std::flush;
    return 0;
}

} // namespace quorvane::headless

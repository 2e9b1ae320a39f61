// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless replace: "Nahradit vše" of the window over a table, its overlay file and the
// review file beside it, saved with the window's rules, for fixing a term in a batch. As in the
// window, a row whose text the replace changes loses its mark.
#include "commands.h"
#include "data/atomic_file.h"
#include "data/folder_lock.h"
#include "data/replace.h"
#include "data/review_file.h"
#include "data/working_state.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

namespace quorvane::headless {

namespace {

constexpr std::string_view USAGE_LINE = "replace [--case] [--words] TABLE.csv OVERLAY_FILE FIND "
                                        "REPLACEMENT";

struct ReplaceArgs {
    std::string_view table;
    std::filesystem::path overlay;
    ReplaceQuery query;
};

// The options come first, each at most once.
std::optional<ReplaceArgs> parse(Args args) {
    ReplaceArgs parsed;
    std::size_t next = 0;
    for (; next < args.size(); ++next) {
        if (args[next] == "--case" && !parsed.query.match_case) {
            parsed.query.match_case = true;
        } else if (args[next] == "--words" && !parsed.query.whole_words) {
            parsed.query.whole_words = true;
        } else {
            break;
        }
    }
    if (args.size() - next != 4) {
        return std::nullopt;
    }
    parsed.table = args[next];
    parsed.overlay = path_of(args[next + 1]);
    parsed.query.find = std::string(args[next + 2]);
    parsed.query.replacement = std::string(args[next + 3]);
    return parsed;
}

// A file that is there but cannot be read is an input that fails; one that reads but gives
// nothing is the window's unusable file, kept aside by the save.
bool readable(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) {
        return true;
    }
    try {
        read_whole_file(path);
        return true;
    } catch (const std::system_error& failure) {
        std::cerr << failure.what() << "\n";
        return false;
    }
}

} // namespace

int replace_command(Args args) {
    const std::optional<ReplaceArgs> parsed = parse(args);
    if (!parsed) {
        std::cerr << "usage: quorvane-headless " << USAGE_LINE << "\n";
        return 2;
    }
    std::optional<Rows> rows = load_table(parsed->table);
    const std::filesystem::path review = parsed->overlay.parent_path() / REVIEW_FILE_NAME;
    if (!rows || !readable(parsed->overlay) || !readable(review)) {
        return 1;
    }
    // A window open over the same folder would write its rows over the replace at its close.
    FolderLock lock(parsed->overlay.parent_path() / LOCK_FILE_NAME, "quorvane-headless");
    if (!lock_or_say_why(lock)) {
        return 1;
    }
    WorkingState state(*rows, parsed->overlay, review);
    rows.reset();
    state.load_files();
    const ReplacePlan plan = plan_replace(state.rows(), parsed->query);
    state.change(plan.change);
    if (const SaveReport report = state.save(); report.lost) {
        std::cerr << "cannot write " << report.file_name << ": " << report.reason << "\n";
        return 1;
    }
    std::cout << plan.occurrences << ' ' << plan.rows << '\n' << std::flush;
    return 0;
}

} // namespace quorvane::headless

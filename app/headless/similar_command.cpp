// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless similar: the matches the edit dialog's "Podobné řádky:" shows for one row,
// over a table, its overlay and its review file.
#include "app/headless/json.h"
#include "commands.h"
#include "data/similar.h"
#include "data/working_state.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace quorvane::headless {

int similar_command(Args args) {
    if (args.size() < 2 || args.size() > 4) {
        std::cerr
            << "usage: quorvane-headless similar TABLE.csv [OVERLAY_FILE [REVIEW_FILE]] KEY\n";
        return 2;
    }
    const std::string_view key = args.back();
    std::optional<Rows> rows = load_table(args[0]);
    if (!rows) {
        return 1;
    }
    // Nothing is ever saved: the paths are only read, and a missing file is none.
    const std::unique_ptr<WorkingState> read =
        read_state(std::move(*rows), args.size() >= 3 ? path_of(args[1]) : std::filesystem::path(),
                   args.size() >= 4 ? path_of(args[2]) : std::filesystem::path());
    rows.reset();
    if (!read) {
        return 1;
    }
    const WorkingState& state = *read;
    std::optional<std::size_t> row;
    for (std::size_t i = 0; i < state.size(); ++i) {
        if (state.rows()[i].Key == key) {
            row = i; // the last row of the key, as the overlay's entry reaches it
        }
    }
    if (!row) {
        std::cerr << "no row has the key " << key << "\n";
        return 1;
    }
    const SimilarIndex index(state.rows());
    std::string out;
    for (const SimilarMatch& match : index.matches(state.rows(), state.checked(), *row)) {
        const TranslationRow& found = state.rows()[match.row];
        out += "{\"Key\": ";
        append_json_string(out, found.Key);
        out += ", \"Score\": " + std::to_string(match.score) +
               ", \"Count\": " + std::to_string(match.count) +
               ", \"Checked\": " + (match.checked ? "true" : "false") + ", \"Source\": ";
        append_json_string(out, found.Source);
        out += ", \"Target\": ";
        append_json_string(out, found.Target);
        out += "}\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace quorvane::headless

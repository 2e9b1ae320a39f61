// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless export: the window's export without dialogs, for scripts and benchmarks.
#include "commands.h"
#include "data/base_table.h"
#include "data/user_overlay.h"
#include "export/path_text.h"
#include "export/run_export.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace quorvane::headless {

namespace {

namespace fs = std::filesystem;

// Runs one export without asking anything. parse_arguments turns the words into paths, the table
// is read, the overlay is laid over its rows, and only then does run_export get them. The step it
// ends in picks the message and the exit code: 1 for a failure, 0 when strings were exported or
// there was nothing to import, while wrong usage gives 2 beforehand.
struct ExportArguments {
    bool reuse = false;
    fs::path source;
    fs::path target;
    fs::path table;
    std::optional<fs::path> overlay;
};

std::optional<ExportArguments> parse_arguments(Args args) {
    ExportArguments parsed;
    // The option counts only as the first word; later it would be taken for a path.
    if (!args.empty() && args.front() == "--reuse") {
        parsed.reuse = true;
        args = args.subspan(1);
    }
    // Counted without the option, so --reuse S T TABLE.csv leaves three words and passes.
    if (args.size() < 3 || args.size() > 4) {
        return std::nullopt;
    }
    parsed.source = utf8_to_path(std::string(args[0]));
    parsed.target = utf8_to_path(std::string(args[1]));
    parsed.table = utf8_to_path(std::string(args[2]));
    if (args.size() == 4) {
        parsed.overlay = utf8_to_path(std::string(args[3]));
    }
    return parsed;
}

int fail(const std::string& message) {
    std::cerr << message << '\n';
    return 1;
}

} // namespace

int export_command(Args args) {
    const std::optional<ExportArguments> parsed = parse_arguments(args);
    if (!parsed) {
        std::cerr << "usage: quorvane-headless export [--reuse] SOURCE_DIR TARGET_DIR TABLE.csv "
                     "[OVERLAY_FILE]\n";
        return 2;
    }
    Rows rows;
    try {
        rows = read_base_table_file(parsed->table);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    if (parsed->overlay) {
        UserOverlay(*parsed->overlay).load(rows);
    }

    // The callback answers with the --reuse flag whatever its two texts say; a refusal comes back
    // as the Declined step.
    const ExportOutcome outcome = run_export(
        {parsed->source, parsed->target}, rows,
        [&](std::string_view, std::string_view) { return parsed->reuse; }, nullptr);
    switch (outcome.step) {
    case ExportOutcome::Step::Declined:
        return fail("Složka '" + path_to_utf8(parsed->target) +
                    "' už existuje; bez --reuse se do ní nekopíruje.");
    case ExportOutcome::Step::NothingToImport:
        std::cout << "EMPTY\n";
        break;
    case ExportOutcome::Step::Done:
        std::cout << "files=" << outcome.counts.files << " strings=" << outcome.counts.strings
                  << '\n';
        break;
    // Steps without a case count as failures and are told in the outcome's own words.
    default:
        return fail(outcome.text());
    }
    return 0;
}

} // namespace quorvane::headless

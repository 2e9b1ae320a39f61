// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless export: the window's export without dialogs, for scripts and benchmarks.
#include "commands.h"
#include "data/base_table.h"
#include "data/user_overlay.h"
#include "export/export_messages.h"
#include "export/localization_import.h"
#include "export/module_copy.h"
#include "export/path_text.h"
#include "export/target_check.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace quorvane::headless {

namespace {

namespace fs = std::filesystem;

struct ExportArguments {
    bool reuse = false;
    fs::path source;
    fs::path target;
    fs::path table;
    std::optional<fs::path> overlay;
};

std::optional<ExportArguments> parse_arguments(Args args) {
    ExportArguments parsed;
    if (!args.empty() && args.front() == "--reuse") {
        parsed.reuse = true;
        args = args.subspan(1);
    }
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

bool anything_exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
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

    std::error_code ignored;
    if (!fs::is_directory(parsed->source, ignored)) {
        return fail(std::string(export_messages::MODULES_MISSING));
    }
    const bool target_exists = anything_exists(parsed->target);
    if (target_exists && !parsed->reuse) {
        return fail("Složka '" + path_to_utf8(parsed->target) +
                    "' už existuje; bez --reuse se do ní nekopíruje.");
    }
    if (!target_exists) {
        try {
            copy_module_tree(parsed->source, parsed->target);
        } catch (const std::exception& error) {
            return fail(export_messages::copy_failed(error.what()));
        }
    }

    ImportOutcome outcome;
    try {
        check_target_apart_from_source(parsed->source, parsed->target);
        outcome = import_to_de_from_rows(parsed->target, rows);
    } catch (const std::exception& error) {
        return fail(export_messages::import_failed(error.what()));
    }
    if (outcome.nothing_to_import) {
        std::cout << "EMPTY\n";
    } else {
        std::cout << "files=" << outcome.files << " strings=" << outcome.strings << '\n';
    }
    return 0;
}

} // namespace quorvane::headless

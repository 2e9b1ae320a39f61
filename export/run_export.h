// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/translation_row.h"
#include "export/localization_import.h"
#include "export/progress.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quorvane {

struct ExportPaths {
    std::filesystem::path source; // Modules: read and copied, never changed
    std::filesystem::path target; // Modules_new: created, or reused after asking
};

// Asked when something exists at the target already; true reuses it without copying.
using ReuseQuestion = std::function<bool(std::string_view title, std::string_view text)>;

// How an export ended, and the message box that says so.
struct ExportOutcome {
    enum class Step {
        ModulesMissing,
        Incomplete, // the target is what an earlier copy that failed left
        Declined,
        CopyFailed,
        RewriteFailed,
        NothingToImport,
        Done
    };
    enum class Box { None, Error, Warning, Information };

    Step step = Step::Done;
    // The failure's description, after CopyFailed and RewriteFailed; the whole text after
    // Incomplete.
    std::string failure;
    ImportOutcome counts;

    Box box() const;
    std::string_view title() const;
    std::string text() const;
};

// Beside the target after a copy that failed: the entries that failed, one a line (UTF-8). A
// target with it is never reused, and a fresh copy removes it first.
std::filesystem::path incomplete_marker_path(const std::filesystem::path& target);
// Whether the source is a folder, as the export's first check asks; it only reads, so a front
// end may ask it before its own questions.
bool is_module_folder(const std::filesystem::path& source);

// The export's steps in order: the source must be a folder; an existing target is reused only
// when ask_reuse says so and no incomplete marker lies beside it, otherwise the source is copied
// to it; the target must stay apart from the source; then the rows are written into its DE
// files. Failures end up in the outcome, never
// as exceptions. progress, when given, hears begin() once the work starts, then the reports.
ExportOutcome run_export(const ExportPaths& paths, const Rows& rows, const ReuseQuestion& ask_reuse,
                         ProgressObserver* progress);

} // namespace quorvane

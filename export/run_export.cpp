// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/run_export.h"

#include "export/export_messages.h"
#include "export/module_copy.h"
#include "export/path_text.h"
#include "export/target_check.h"

#include <exception>
#include <system_error>

namespace quorvane {

namespace {

namespace fs = std::filesystem;
namespace messages = export_messages;

// Anything at all under the name counts, a dangling link included. A failing test counts as
// nothing there: the copy then meets the same failure and reports it.
bool anything_exists(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::exists(status);
}

ExportOutcome failed(ExportOutcome::Step step, const std::exception& failure) {
    return {.step = step, .failure = failure.what(), .counts = {}};
}

// The check sits right before the only step that writes into an existing target, so no caller
// can rewrite the original files through a target that leads back into them.
ExportOutcome rewrite(const ExportPaths& paths, const Rows& rows, ProgressObserver* progress) {
    try {
        check_target_apart_from_source(paths.source, paths.target);
        const ImportOutcome counts = import_to_de_from_rows(paths.target, rows, progress);
        return {.step = counts.nothing_to_import ? ExportOutcome::Step::NothingToImport
                                                 : ExportOutcome::Step::Done,
                .failure = {},
                .counts = counts};
    } catch (const std::exception& failure) {
        return failed(ExportOutcome::Step::RewriteFailed, failure);
    }
}

} // namespace

bool is_module_folder(const std::filesystem::path& source) {
    std::error_code error;
    return fs::is_directory(source, error);
}

ExportOutcome run_export(const ExportPaths& paths, const Rows& rows, const ReuseQuestion& ask_reuse,
                         ProgressObserver* progress) {
    if (!is_module_folder(paths.source)) {
        return {.step = ExportOutcome::Step::ModulesMissing, .failure = {}, .counts = {}};
    }
    const bool reuse = anything_exists(paths.target);
    if (reuse && !ask_reuse(messages::REUSE_TITLE,
                            messages::reuse_question(path_to_utf8(paths.target.filename())))) {
        return {.step = ExportOutcome::Step::Declined, .failure = {}, .counts = {}};
    }
    if (progress != nullptr) {
        progress->begin();
    }
    if (!reuse) {
        try {
            copy_module_tree(paths.source, paths.target, progress);
        } catch (const std::exception& failure) {
            return failed(ExportOutcome::Step::CopyFailed, failure);
        }
    }
    return rewrite(paths, rows, progress);
}

ExportOutcome::Box ExportOutcome::box() const {
    switch (step) {
    case Step::ModulesMissing:
    case Step::CopyFailed:
    case Step::RewriteFailed:
        return Box::Error;
    case Step::NothingToImport:
        return Box::Warning;
    case Step::Done:
        return Box::Information;
    case Step::Declined:
        break;
    }
    return Box::None;
}

std::string_view ExportOutcome::title() const {
    switch (box()) {
    case Box::Error:
        return messages::ERROR_TITLE;
    case Box::Warning:
        return messages::NOTHING_TITLE;
    case Box::Information:
        return messages::SUMMARY_TITLE;
    case Box::None:
        break;
    }
    return {};
}

std::string ExportOutcome::text() const {
    switch (step) {
    case Step::ModulesMissing:
        return std::string(messages::MODULES_MISSING);
    case Step::CopyFailed:
        return messages::copy_failed(failure);
    case Step::RewriteFailed:
        return messages::import_failed(failure);
    case Step::NothingToImport:
        return std::string(messages::NOTHING_TO_IMPORT);
    case Step::Done:
        return messages::summary(counts.files, counts.strings);
    case Step::Declined:
        break;
    }
    return {};
}

} // namespace quorvane

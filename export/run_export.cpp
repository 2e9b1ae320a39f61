// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/run_export.h"

#include "data/atomic_file.h"
#include "data/czech.h"
#include "data/platform/native_file.h"
#include "export/export_messages.h"
#include "export/module_copy.h"
#include "export/path_text.h"
#include "export/target_check.h"

#include <algorithm>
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

// How many entries the marker lists; one it cannot read counts none.
std::uint64_t listed_entries(const fs::path& marker) {
    std::string content;
    try {
        content = read_whole_file(marker);
    } catch (const std::system_error&) {
        return 0;
    }
    std::uint64_t count = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = std::min(content.find('\n', start), content.size());
        count += end > start && !(end == start + 1 && content[start] == '\r') ? 1 : 0;
        start = end + 1;
    }
    return count;
}

// A copy that stopped part-way leaves a folder that looks whole; the marker says otherwise. It
// is written only where the copy made the target.
void mark_incomplete(const ExportPaths& paths, const CopyError& failure) {
    if (!anything_exists(paths.target)) {
        return;
    }
    std::string lines;
    for (const std::string& entry : failure.failed_entries) {
        lines += entry + "\n";
    }
    if (lines.empty()) {
        lines = std::string(failure.what()) + "\n";
    }
    try {
        write_file_atomically(incomplete_marker_path(paths.target), lines);
    } catch (const std::system_error&) {
        // The copy's own failure is what the user is told; a disk that took no copy may take
        // no marker either.
    }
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

fs::path incomplete_marker_path(const fs::path& target) {
    fs::path marker = target;
    marker += ".incomplete";
    return marker;
}

std::string export_messages::incomplete_target(std::string_view target_name, std::uint64_t count) {
    static constexpr std::string_view FORMS[] = {"položku", "položky", "položek"};
    return "Složka " + std::string(target_name) +
           " není úplná: při minulém exportu se nepodařilo zkopírovat " + czech_number(count) +
           " " + std::string(FORMS[static_cast<int>(count_form(count))]) +
           ". Smaž ji a spusť export znovu.";
}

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
    const fs::path marker = incomplete_marker_path(paths.target);
    if (reuse && anything_exists(marker)) {
        return {.step = ExportOutcome::Step::Incomplete,
                .failure = messages::incomplete_target(path_to_utf8(paths.target.filename()),
                                                       listed_entries(marker)),
                .counts = {}};
    }
    if (reuse && !ask_reuse(messages::REUSE_TITLE,
                            messages::reuse_question(path_to_utf8(paths.target.filename())))) {
        return {.step = ExportOutcome::Step::Declined, .failure = {}, .counts = {}};
    }
    if (progress != nullptr) {
        progress->begin();
    }
    if (!reuse) {
        std::error_code stale;
        platform::remove_file(marker, stale);
        try {
            copy_module_tree(paths.source, paths.target, progress);
        } catch (const CopyError& failure) {
            mark_incomplete(paths, failure);
            return failed(ExportOutcome::Step::CopyFailed, failure);
        } catch (const std::exception& failure) {
            return failed(ExportOutcome::Step::CopyFailed, failure);
        }
    }
    return rewrite(paths, rows, progress);
}

ExportOutcome::Box ExportOutcome::box() const {
    switch (step) {
    case Step::ModulesMissing:
    case Step::Incomplete:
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
    case Step::Incomplete:
        return failure;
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

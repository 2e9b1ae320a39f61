// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/user_glossary.h"

#include "data/atomic_file.h"
#include "data/platform/resolved_path.h"

#include <algorithm>
#include <optional>

namespace quorvane {

namespace {

namespace fs = std::filesystem;

class GlossaryCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "glossary"; }
    std::string message(int code) const override {
        return code == static_cast<int>(GlossaryError::UnfitTerm)
                   ? "the term needs English and Czech words, and no TAB or line break"
                   : "the glossary is damaged (not UTF-8, or a NUL byte)";
    }
};

struct GlossaryRead {
    UserGlossary::Load state = UserGlossary::Load::NoFile;
    std::string content;
    GlossaryTerms terms;
    std::error_code failure;
};

// The one reading of the file, for the load, a reload and each add.
GlossaryRead read_glossary(const fs::path& path) {
    GlossaryRead read;
    std::error_code error;
    if (!fs::exists(path, error) && !error) {
        return read;
    }
    read.state = UserGlossary::Load::Unusable;
    try {
        read.content = read_whole_file(path);
        if (std::optional<GlossaryTerms> terms = parse_glossary(read.content)) {
            read.terms = std::move(*terms);
            read.state = UserGlossary::Load::Loaded;
        } else {
            read.failure = GlossaryError::Damaged;
        }
    } catch (const std::system_error& failure) {
        read.failure = failure.code();
    }
    return read;
}

} // namespace

const std::error_category& glossary_category() {
    static const GlossaryCategory category;
    return category;
}

std::error_code make_error_code(GlossaryError error) {
    return {static_cast<int>(error), glossary_category()};
}

UserGlossary UserGlossary::load(const fs::path& path) {
    GlossaryRead read = read_glossary(path);
    UserGlossary glossary;
    glossary.path_ = path;
    glossary.load_result_ = read.state;
    glossary.terms_ = std::move(read.terms);
    glossary.load_failure_ = read.failure;
    return glossary;
}

bool UserGlossary::reload() {
    if (path_.empty()) {
        return false;
    }
    GlossaryRead read = read_glossary(path_);
    if (read.state == Load::Unusable) {
        return false;
    }
    load_result_ = read.state; // what the user was told of is gone
    if (read.terms == terms_) {
        return false;
    }
    terms_ = std::move(read.terms);
    return true;
}

std::error_code UserGlossary::add(const GlossaryTerm& term) {
    if (!fits_glossary(term)) {
        return GlossaryError::UnfitTerm;
    }
    if (path_.empty()) {
        terms_.push_back(term);
        return {};
    }
    GlossaryRead now = read_glossary(path_);
    if (now.state == Load::Unusable) {
        // Only the file the user was told about at the load goes aside; a folder stays, as does
        // a file held open.
        if (load_result_ != Load::Unusable || !move_aside_to_backup(path_)) {
            return now.failure;
        }
        now = {};
    }
    if (std::ranges::find(now.terms, term) == now.terms.end()) {
        const std::string_view line_end =
            now.content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        if (!now.content.empty() && !now.content.ends_with('\n') && !now.content.ends_with('\r')) {
            now.content += line_end;
        }
        now.content += glossary_line(term);
        now.content += line_end;
        now.terms.push_back(term);
    }
    std::error_code error;
    fs::path target = path_;
    if (fs::is_symlink(fs::symlink_status(path_, error))) {
        target = platform::resolved_path(path_, error);
        if (error) {
            return error;
        }
    }
    try {
        write_file_atomically(target, now.content);
    } catch (const std::system_error& failure) {
        return failure.code();
    }
    terms_ = std::move(now.terms);
    load_result_ = Load::Loaded;
    return {};
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/user_glossary.h"

#include "data/atomic_file.h"

#include <algorithm>
#include <optional>

namespace quorvane {

namespace {

namespace fs = std::filesystem;

class GlossaryCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "glossary"; }
    std::string message(int code) const override {
        // Every code but UnfitTerm gets the text for damage, so a new GlossaryError value needs a
        // case of its own here.
        return code == static_cast<int>(GlossaryError::UnfitTerm)
                   ? "the term needs English and Czech words, and no TAB or line break"
                   : "the glossary is damaged (not UTF-8, or a NUL byte)";
    }
};

// The one reading of the file, for the load, a reload and each add.
ListRead<GlossaryTerms> read_glossary(const fs::path& path) {
    return read_list_file<GlossaryTerms>(path, parse_glossary, GlossaryError::Damaged);
}

} // namespace

const std::error_category& glossary_category() {
    // Error codes compare their categories by address, so all of them must refer to this one
    // object.
    static const GlossaryCategory category;
    return category;
}

std::error_code make_error_code(GlossaryError error) {
    return {static_cast<int>(error), glossary_category()};
}

UserGlossary UserGlossary::load(const fs::path& path) {
    ListRead<GlossaryTerms> read = read_glossary(path);
    UserGlossary glossary;
    glossary.path_ = path;
    glossary.load_result_ = read.state;
    glossary.terms_ = std::move(read.value);
    glossary.load_failure_ = read.failure;
    return glossary;
}

bool UserGlossary::reload() {
    if (path_.empty()) {
        return false;
    }
    ListRead<GlossaryTerms> read = read_glossary(path_);
    // Leaves load_result_ alone as well as the terms, so a passing failure does not change what
    // the load reported.
    if (read.state == Load::Unusable) {
        return false;
    }
    load_result_ = read.state; // what the user was told of is gone
    if (read.value == terms_) {
        return false;
    }
    terms_ = std::move(read.value);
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
    // Works on a fresh reading, not on terms_, so lines that another program wrote since the load
    // are kept.
    ListRead<GlossaryTerms> now = read_glossary(path_);
    if (now.state == Load::Unusable) {
        if (!set_unusable_list_aside(load_result_, path_)) {
            return now.failure;
        }
        // The unusable content is set aside by now; the new file starts empty, with none of it
        // carried over.
        now = {};
    }
    if (std::ranges::find(now.value, term) == now.value.end()) {
        // One CRLF anywhere in the file decides for CRLF; a new or empty file gets a plain line
        // feed.
        const std::string_view line_end =
            now.content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        // A last line without an end gets one first, or the new term would run on in that line. A
        // lone carriage return counts as an end too.
        if (!now.content.empty() && !now.content.ends_with('\n') && !now.content.ends_with('\r')) {
            now.content += line_end;
        }
        now.content += glossary_line(term);
        now.content += line_end;
        now.value.push_back(term);
    }
    try {
        write_user_file_atomically(path_, now.content);
    } catch (const std::system_error& failure) {
        return failure.code();
    }
    // Changed only after the write went through, so a failure leaves the terms and the load result
    // as they were.
    terms_ = std::move(now.value);
    load_result_ = Load::Loaded;
    return {};
}

} // namespace quorvane

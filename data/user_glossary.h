// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "glossary.h"
#include "list_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace quorvane {

inline constexpr std::string_view GLOSSARY_FILE_NAME = "user_glossary.txt";

// A glossary whose content is no glossary: not UTF-8, or holding a NUL byte; or a term that
// would not come back from the file as it went in.
enum class GlossaryError { Damaged = 1, UnfitTerm };
const std::error_category& glossary_category();
std::error_code make_error_code(GlossaryError error);

// The player's glossary file beside the program over one run, by the rules of the word list
// (UserWords): read at start and whenever it changed on disk; written atomically, through a
// link, after reading it again; one found unusable at start is moved aside before the first
// write. Nothing here throws.
class UserGlossary {
public:
    using Load = ListLoad;

    // No terms and no file.
    UserGlossary() = default;

    static UserGlossary load(const std::filesystem::path& path);

    Load load_result() const { return load_result_; }
    // Why the file found by load was Unusable.
    std::error_code load_failure() const { return load_failure_; }
    const std::filesystem::path& path() const { return path_; }
    const GlossaryTerms& terms() const { return terms_; }

    // Reads the file again, as after it changed on disk; true when its terms changed. A file
    // gone gives no terms; one that cannot be read or is damaged now leaves the terms as they
    // were (a save in an editor may be half done).
    bool reload();

    // Adds the term's line to the file as it is now, its other lines as they are (a line end
    // as the file's own), atomically and through a link. The terms are then the file's. A term
    // the file has already is not written twice. Returns the failure, and then leaves the terms
    // as they were.
    std::error_code add(const GlossaryTerm& term);

private:
    std::filesystem::path path_;
    GlossaryTerms terms_;
    Load load_result_ = Load::NoFile;
    std::error_code load_failure_;
};

} // namespace quorvane

template <> struct std::is_error_code_enum<quorvane::GlossaryError> : std::true_type {};

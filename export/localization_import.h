// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/translation_row.h"
#include "progress.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane {

inline constexpr std::string_view TARGET_LANG_FOLDER = "de";
inline constexpr std::array<std::string_view, 2> SKIP_FILES = {"language_data.xml",
                                                               "de_functions.xml"};

bool is_target_folder(const std::filesystem::path& folder);
std::string make_csv_key_from_de(const std::filesystem::path& root,
                                 const std::filesystem::path& xml_file, std::string_view id);

struct ImportOutcome {
    bool nothing_to_import = false;
    std::size_t files = 0;
    std::size_t strings = 0;
};

// Writes the rows' translations into the DE localization files below root. A write failure
// propagates (std::system_error); files written before it stay written.
ImportOutcome import_to_de_from_rows(const std::filesystem::path& root, const Rows& rows,
                                     ProgressObserver* progress = nullptr);

} // namespace quorvane

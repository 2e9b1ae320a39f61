// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace quorvane {

inline constexpr std::string_view BASE_TABLE_FILE_NAME = "naval_dlc_export.csv";
inline constexpr std::size_t MAX_FIELD_CHARACTERS = 131072;

class BaseTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the whole CSV content (UTF-8, optional BOM). Throws BaseTableError.
Rows read_base_table(std::string_view bytes);

// Reads and parses a CSV file; a missing file fails with "Soubor <name> nebyl nalezen.".
Rows read_base_table_file(const std::filesystem::path& file);

} // namespace quorvane

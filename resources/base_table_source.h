// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/translation_row.h"

#include <filesystem>

namespace quorvane {

// Rows of the packaged base table: the bytes built into the executable, or the file
// naval_dlc_export.csv in data_dir when the build does not embed it. Throws BaseTableError.
Rows load_embedded_base_rows(const std::filesystem::path& data_dir);

// True when this build carries the table inside the executable.
bool base_table_is_embedded();

} // namespace quorvane

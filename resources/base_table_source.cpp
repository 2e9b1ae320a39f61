// SPDX-License-Identifier: GPL-2.0-or-later
#include "resources/base_table_source.h"

#include "data/base_table.h"

#include <string_view>

namespace quorvane {

#if QUORVANE_EMBED_BASE_TABLE
std::string_view embedded_base_table();

Rows load_embedded_base_rows(const std::filesystem::path&) {
    return read_base_table(embedded_base_table());
}
bool base_table_is_embedded() {
    return true;
}
#else
Rows load_embedded_base_rows(const std::filesystem::path& data_dir) {
    return read_base_table_file(data_dir / BASE_TABLE_FILE_NAME);
}
bool base_table_is_embedded() {
    return false;
}
#endif

} // namespace quorvane

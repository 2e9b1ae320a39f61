// SPDX-License-Identifier: GPL-2.0-or-later
// Linked against the build that reads the table from the data directory.
#include "data/base_table.h"
#include "resources/base_table_source.h"
#include "tests/data/row_printer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using testing::TempDir;

TEST(FileBaseTable, MissingTableHasTheFixedMessage) {
    TempDir dir;
    EXPECT_FALSE(base_table_is_embedded());
    try {
        load_embedded_base_rows(dir.path());
        FAIL() << "no error";
    } catch (const BaseTableError& error) {
        EXPECT_STREQ(error.what(), "Soubor naval_dlc_export.csv nebyl nalezen.");
    }
}

TEST(FileBaseTable, ReadsTheTableInTheDataDirectory) {
    TempDir dir;
    testing::write_file(dir / "naval_dlc_export.csv",
                        "Key,Source,Target\r\nNavalDLC/ModuleData/Languages/DE/a.xml::x,"
                        "\"Sails, oars\",\"Plachty, vesla\"\r\n");
    const Rows expected = {
        {"NavalDLC/ModuleData/Languages/DE/a.xml::x", "Sails, oars", "Plachty, vesla"}};
    EXPECT_EQ(load_embedded_base_rows(dir.path()), expected);
}

TEST(FileBaseTable, ReadsTheShippedTableLikeTheReader) {
    TempDir dir;
    std::filesystem::copy_file(QUORVANE_BASE_TABLE, dir / "naval_dlc_export.csv");
    EXPECT_EQ(load_embedded_base_rows(dir.path()), read_base_table_file(QUORVANE_BASE_TABLE));
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
// Linked against the build that carries the table inside the executable.
#include "data/base_table.h"
#include "resources/base_table_source.h"
#include "tests/data/row_printer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(EmbeddedBaseTable, GivesTheRowsOfTheTableFile) {
    const Rows from_file = read_base_table_file(QUORVANE_BASE_TABLE);
    ASSERT_FALSE(from_file.empty());
    EXPECT_TRUE(base_table_is_embedded());
    EXPECT_EQ(load_embedded_base_rows(""), from_file);
}

TEST(EmbeddedBaseTable, NeedsNoFileInTheDataDirectory) {
    const testing::TempDir dir;
    const auto nowhere = dir / "no-such-folder";
    EXPECT_EQ(load_embedded_base_rows(nowhere), read_base_table_file(QUORVANE_BASE_TABLE));
}

} // namespace
} // namespace quorvane

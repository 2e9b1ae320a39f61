// SPDX-License-Identifier: GPL-2.0-or-later
// The overlay file's bytes, pinned by a golden file that tests/data/overlay_golden/make_golden.py
// made from the format's rules alone. Writer and reader share the record text, the mask and the
// Base64 layer, so a change to any of them passes every round trip, yet every file that users
// saved before it would no longer read.
#include "data/overlay.h"
#include "data/user_overlay.h"
#include "tests/data/row_printer.h"
#include "tests/support/other_key.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvane {
namespace {

using testing::read_file;
using testing::TempDir;

namespace fs = std::filesystem;

// The rows of make_golden.py: Czech letters in keys and texts, an empty translation, a TAB in a
// key (written as a space, so that row's translation does not come back), line breaks.
const Rows GOLDEN_ROWS = {
    {"NavalDLC/ModuleData/Languages/DE/std_naval_ships_xml-de.xml::ship_cog_name", "Cog",
     "Koga – příďová loď"},
    {"NavalDLC/ModuleData/Languages/DE/std_module_strings_xml-de.xml::str_empty", "Empty", ""},
    {"NavalDLC/de/tab\tin key.xml::1", "Tab", "Klíč s tabulátorem"},
    {"NavalDLC/de/řádky.xml::dva", "Lines", "Řádek jedna\r\nŘádek dvě\rtři\nčtyři"},
    {"NavalDLC/de/žluťoučký.xml::kůň", "Horse", "Příliš žluťoučký kůň úpěl ďábelské ódy"},
};

Rows base_rows() {
    Rows rows = GOLDEN_ROWS;
    for (TranslationRow& row : rows) {
        row.Target = "základ";
    }
    return rows;
}

const fs::path GOLDEN_FILE = fs::path(QUORVANE_OVERLAY_GOLDEN) / "user_translations_dlc.dat";

class OverlayGolden : public ::testing::Test {
protected:
    void SetUp() override {
        if (SECRET_KEY != testing::DEFAULT_KEY) {
            GTEST_SKIP() << "the golden file is masked with the default key";
        }
    }
};

TEST_F(OverlayGolden, WriterGivesTheGoldenBytes) {
    const std::string golden = read_file(GOLDEN_FILE);
    EXPECT_EQ(encode_overlay(GOLDEN_ROWS), golden);
    TempDir dir;
    UserOverlay overlay(dir / OVERLAY_FILE_NAME);
    ASSERT_EQ(overlay.save(GOLDEN_ROWS, base_rows()), FileSave::Written);
    EXPECT_EQ(read_file(overlay.path()), golden) << "saved as raw bytes, no newline translation";
}

TEST_F(OverlayGolden, ReaderGivesTheGoldenEntries) {
    const OverlayMap expected = {
        {"NavalDLC/ModuleData/Languages/DE/std_naval_ships_xml-de.xml::ship_cog_name",
         "Koga – příďová loď"},
        {"NavalDLC/ModuleData/Languages/DE/std_module_strings_xml-de.xml::str_empty", ""},
        {"NavalDLC/de/tab in key.xml::1", "Klíč s tabulátorem"},
        {"NavalDLC/de/řádky.xml::dva", "Řádek jedna  Řádek dvě tři čtyři"},
        {"NavalDLC/de/žluťoučký.xml::kůň", "Příliš žluťoučký kůň úpěl ďábelské ódy"},
    };
    EXPECT_EQ(decode_overlay_to_dict(read_file(GOLDEN_FILE)), expected);
}

TEST_F(OverlayGolden, LoadLaysTheGoldenFileOverTheRows) {
    Rows rows = base_rows();
    ASSERT_EQ(UserOverlay(GOLDEN_FILE).load(rows), FileLoad::Applied);
    Rows expected = base_rows();
    expected[0].Target = "Koga – příďová loď";
    expected[1].Target = "";
    expected[3].Target = "Řádek jedna  Řádek dvě tři čtyři";
    expected[4].Target = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    EXPECT_EQ(rows, expected);
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
// The user's three files beside the program (the overlay, the review file and the word list)
// are written by one rule: a link in the file's place is written through to its file, and what
// another program planted beside the file is never written through.
#include "data/overlay.h"
#include "data/review_file.h"
#include "data/spell_check.h"
#include "data/user_overlay.h"
#include "tests/support/posix_only.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

namespace fs = std::filesystem;

const Rows BASE = {{"a::1", "Sail", "Plachta"}, {"b::2", "Oar", "Veslo"}};
const Rows EDITED = {{"a::1", "Sail", "Plachty"}, {"b::2", "Oar", "Veslo"}};

struct UserFileCase {
    const char* name;
    const char* file_name;
    std::string before;                             // the file's content at start
    std::function<bool(const fs::path& path)> save; // loads the file and saves a change
    std::function<bool(const std::string& saved)> holds_the_change;
    friend void PrintTo(const UserFileCase& c, std::ostream* out) { *out << c.name; }
};

bool overlay_save(const fs::path& path) {
    UserOverlay overlay(path);
    Rows rows = copy_rows(BASE);
    return overlay.load(rows) == FileLoad::Applied &&
           overlay.save(EDITED, BASE) == FileSave::Written;
}

bool review_save(const fs::path& path) {
    ReviewFile review(path);
    std::vector<bool> checked(BASE.size(), false);
    return review.load(BASE, checked) == FileLoad::Applied &&
           review.save(BASE, {true, true}) == FileSave::Written;
}

bool word_list_save(const fs::path& path) {
    UserWords words = UserWords::load(path);
    return words.load_result() == UserWords::Load::Loaded && !words.add("Hawkwood");
}

class UserFileLinks : public ::testing::TestWithParam<UserFileCase> {
protected:
    TempDir dir;
    fs::path file = dir / GetParam().file_name;
};

TEST_P(UserFileLinks, LinkInTheFilesPlaceIsWrittenThroughAndStays) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    const UserFileCase& c = GetParam();
    const fs::path kept = dir / "synced" / c.file_name;
    write_file(kept, c.before);
    fs::create_symlink(kept, file);
    ASSERT_TRUE(c.save(file));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_TRUE(c.holds_the_change(read_file(kept)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "synced"), fs::directory_iterator()), 1)
        << "no temporary file is left beside the linked file";
}

// A save once wrote <file>.tmp with O_TRUNC: a link planted there (a shared folder) had the
// save write into the file it named, and then the user's file became that link.
TEST_P(UserFileLinks, LinkPlantedAtTheOldTempNameIsNeitherFollowedNorTaken) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    const UserFileCase& c = GetParam();
    write_file(file, c.before);
    const fs::path victim = dir / "elsewhere" / "victim.txt";
    write_file(victim, "not the user's");
    const fs::path planted = file.string() + ".tmp";
    fs::create_symlink(victim, planted);
    ASSERT_TRUE(c.save(file));
    EXPECT_EQ(read_file(victim), "not the user's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_TRUE(c.holds_the_change(read_file(file)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(planted)));
}

// Saves follow each other under fresh names and leave only the file.
TEST_P(UserFileLinks, RepeatedSavesLeaveOnlyTheFile) {
    const UserFileCase& c = GetParam();
    write_file(file, c.before);
    ASSERT_TRUE(c.save(file));
    ASSERT_TRUE(c.save(file));
    EXPECT_TRUE(c.holds_the_change(read_file(file)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserFileLinks,
    ::testing::Values(
        UserFileCase{"Overlay", "user_translations_dlc.dat",
                     encode_overlay({{"a::1", "Sail", "Plachta"}, {"b::2", "Oar", "Vesla"}}),
                     overlay_save,
                     [](const std::string& saved) {
                         return decode_overlay_to_dict(saved).at("a::1") == "Plachty";
                     }},
        UserFileCase{"ReviewFile", "user_review_dlc.txt", "a::1\n", review_save,
                     [](const std::string& saved) { return saved == "a::1\nb::2\n"; }},
        UserFileCase{"WordList", "user_dictionary.txt", "Ostican\n", word_list_save,
                     [](const std::string& saved) { return saved == "Hawkwood\nOstican\n"; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane

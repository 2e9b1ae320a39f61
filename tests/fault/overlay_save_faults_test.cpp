// SPDX-License-Identifier: GPL-2.0-or-later
// The overlay file under faults while it is being saved: whatever happens, the file present
// afterwards is a complete earlier or later version, never a mixture or a torso.
#include "data/overlay.h"
#include "data/user_overlay.h"
#include "tests/fault/fault_support.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quorvane::fault {
namespace {

// Big enough that one save takes a noticeable while, so kills land in every phase of it.
Rows make_rows(std::string_view edit, std::size_t count) {
    Rows rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Key and source depend only on the index, so row sets made with different edits differ in
        // the translation alone. The strings are spread over 40 files: index 41 gives
        // strings_1.xml and str_41.
        rows.push_back({"NavalDLC/ModuleData/Languages/DE/strings_" + std::to_string(i % 40) +
                            ".xml::str_" + std::to_string(i),
                        "Source text " + std::to_string(i),
                        std::string(edit) + " překlad řádku číslo " + std::to_string(i)});
    }
    return rows;
}

std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    // The order of the names is unspecified, so a comparison with a fixed list works only for a
    // single entry.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class OverlaySaveFaults : public ::testing::Test {
protected:
    TempDir dir;
    fs::path overlay = dir / std::string(OVERLAY_FILE_NAME);
    // The rows every save is compared against; saving rows equal to these asks for the overlay
    // file to be removed.
    Rows base = make_rows("base", 20000);
    Rows first = make_rows("první", 20000);
    // The longer edit text makes this version encode to more bytes than the first, which the test
    // for running out of space asserts.
    Rows second = make_rows("druhá verze", 20000);
    // Both expected files are encoded up front from the rows declared above, so the tests can
    // compare whole contents byte for byte.
    std::string first_bytes = encode_overlay(first);
    std::string second_bytes = encode_overlay(second);
};

TEST_F(OverlaySaveFaults, KillDuringSaveLeavesAWholeVersion) {
    ASSERT_EQ(UserOverlay(overlay).save(first, base), FileSave::Written);
    std::mt19937 random(std::random_device{}());
    // A wait between 0 and 20 milliseconds moves the kill to a different point of the save loop in
    // each of the 25 runs.
    std::uniform_int_distribution<int> delay_us(0, 20000);
    constexpr int KILLS = 25;
    for (int kill_number = 0; kill_number < KILLS; ++kill_number) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test;
            // only SIGKILL ends it. Alternating the two versions keeps the file changing for as
            // long as it lives.
            for (int round = 0;; ++round) {
                UserOverlay(overlay).save(round % 2 == 0 ? second : first, base);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The child has been killed and reaped by now, so nothing writes to the file while it is
        // read.
        const std::string found = read_file(overlay);
        ASSERT_TRUE(found == first_bytes || found == second_bytes)
            << "after kill " << kill_number << " the file holds " << found.size()
            << " bytes that are neither version";
    }
    // Whatever the kills left behind, the next save still works and wins.
    EXPECT_EQ(UserOverlay(overlay).save(second, base), FileSave::Written);
    EXPECT_EQ(read_file(overlay), second_bytes);
}

TEST_F(OverlaySaveFaults, WriteThatRunsOutOfSpaceKeepsThePreviousFile) {
    ASSERT_EQ(UserOverlay(overlay).save(first, base), FileSave::Written);
    ASSERT_GT(second_bytes.size(), first_bytes.size());
    ChildLimits limits;
    // Half the encoded size makes the write break off partway: of 3,000,000 bytes only 1,500,000
    // would fit. SIGXFSZ is ignored in the child, so the write fails with an error instead of a
    // signal.
    limits.file_size = second_bytes.size() / 2;

    // The limit must stay in a child, because a lowered hard limit could not be raised again by an
    // unprivileged test runner and would restrict its later writes.
    const ChildResult child = run_in_child(
        [&] {
            return UserOverlay(overlay).save(second, base) == FileSave::Failed
                       ? std::string("failed")
                       : std::string("claimed success");
        },
        limits);

    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    EXPECT_EQ(child.report, "failed");
    // The earlier version must survive in full, so the failed save may not have shortened or
    // replaced it.
    EXPECT_EQ(read_file(overlay), first_bytes);
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{std::string(OVERLAY_FILE_NAME)})
        << "a failed save leaves its temporary file behind";
}

// Runs as nobody (tests/run_unprivileged.sh): a read-only folder stops even the owner.
class OverlaySaveFaultsUnprivileged : public OverlaySaveFaults {};

struct ReadOnlyCase {
    const char* name;
    bool rows_differ; // false: the save wants to delete the file
};

void PrintTo(const ReadOnlyCase& read_only, std::ostream* out) {
    *out << read_only.name;
}

class OverlayReadOnlyFolderUnprivileged : public OverlaySaveFaultsUnprivileged,
                                          public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(OverlayReadOnlyFolderUnprivileged, PreviousFileStaysIntact) {
    ASSERT_EQ(UserOverlay(overlay).save(first, base), FileSave::Written);
    // Without write permission on the folder no entry can be created, renamed or deleted in it,
    // while the overlay can still be opened and read.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // Creating a file proves that the permission takes effect; root would succeed here and the
    // case would show nothing.
    ASSERT_FALSE(std::ofstream(dir / "probe")) << "the folder is still writable; run as non-root";

    // Rows equal to base leave nothing to store, so that case tries to delete the file; the other
    // tries to replace it. Both need write access to the folder.
    const Rows& rows = GetParam().rows_differ ? second : base;
    EXPECT_EQ(UserOverlay(overlay).save(rows, base), FileSave::Failed);

    EXPECT_EQ(read_file(overlay), first_bytes);
    EXPECT_EQ(decode_overlay_to_dict(read_file(overlay)), decode_overlay_to_dict(first_bytes));
    // Gives the owner write access again, without which the entries in the folder could not be
    // deleted afterwards.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
}

INSTANTIATE_TEST_SUITE_P(Saves, OverlayReadOnlyFolderUnprivileged,
                         ::testing::Values(ReadOnlyCase{"rewrite", true},
                                           ReadOnlyCase{"delete", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::fault

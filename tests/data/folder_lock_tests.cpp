// SPDX-License-Identifier: GPL-2.0-or-later
// The folder's lock file as the core reads it: QLockFile's lines, and a lock that is still being
// written when another copy starts.
#include "data/folder_lock.h"
#include "data/platform/process.h"
#include "tests/support/posix_only.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace quorvane {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(LockFile, ReadsQLockFilesLinesAndNothingElse) {
    const std::optional<LockOwner> owner = parse_lock("4242\nquorvane\nHERNI-PC\n3f1c\n");
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->process_id, 4242U);
    EXPECT_EQ(owner->program, "quorvane");
    EXPECT_EQ(owner->host, "HERNI-PC");
    EXPECT_EQ(parse_lock(format_lock({7, "quorvane-headless", "vm"}))->host, "vm");
    for (const char* damaged : {"", "4242", "4242\nquorvane", "x1\nquorvane\nvm\n",
                                "0\nquorvane\nvm\n", "42 \nquorvane\nvm\n"}) {
        EXPECT_FALSE(parse_lock(damaged).has_value()) << damaged;
    }
}

// A copy that starts a moment after another may find its lock empty, not yet written: it waits
// its few seconds, and a lock that gets written meanwhile is respected.
TEST(FolderLockWhileWritten, ALockCompletedWhileWaitingIsRespected) {
    QUORVANE_POSIX_ONLY("a running process other than this one (the parent) to name");
#ifndef _WIN32
    TempDir dir;
    const auto path = dir / LOCK_FILE_NAME;
    write_file(path, "");
    const std::string written =
        format_lock({static_cast<std::uint64_t>(::getppid()), "quorvane", platform::host_name()});
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        write_file(path, written);
    });
    FolderLock lock(path, "quorvane", std::chrono::seconds(5));
    const FolderLock::State state = lock.lock();
    writer.join();
    EXPECT_EQ(state, FolderLock::State::RunningHere);
    EXPECT_EQ(read_file(path), written);
#endif
}

} // namespace
} // namespace quorvane

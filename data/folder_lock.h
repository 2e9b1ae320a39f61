// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// Held beside the overlay for as long as a run that may write the user's files lasts.
inline constexpr std::string_view LOCK_FILE_NAME = "user_translations_dlc.dat.lock";

// What a lock file says: the process that made it and its computer. The lines are QLockFile's
// (process id, program, host name), so a copy of an older version reads this lock too.
struct LockOwner {
    std::uint64_t process_id = 0;
    std::string program;
    std::string host;
};
std::string format_lock(const LockOwner& owner);
// Nothing for a file that names no process (empty, cut short, damaged).
std::optional<LockOwner> parse_lock(std::string_view content);

// The lock file that keeps two runs out of one folder: two windows would each save all their
// rows, the later one wiping the other's edits. A lock that names no running copy on this
// computer (its process has ended, it names this very process, or it is empty or damaged and
// has had a few seconds to be written whole) is taken over without a word. Nothing here throws.
class FolderLock {
public:
    enum class State {
        Taken,         // this run holds it
        NotPossible,   // no lock can be made here (a read-only folder): it blocks nothing
        RunningHere,   // a running copy on this computer holds it
        OtherComputer, // a copy on another computer may hold it: other_host() names it
    };

    FolderLock(std::filesystem::path path, std::string program,
               std::chrono::milliseconds unreadable_age = std::chrono::seconds(3));
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State lock();
    // Takes the lock of another computer over, once the user said that no copy runs there.
    State take_over();

    const std::string& other_host() const { return other_host_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string content_; // what this run writes
    std::chrono::milliseconds unreadable_age_;
    std::string other_host_;
    bool taken_ = false;
};

// The user's words for a lock that blocks, as UTF-8 (the window's boxes and the headless
// program's error output say the same).
std::string running_copy_message();
std::string other_computer_message(std::string_view host);
std::string other_computer_question(std::string_view host);

} // namespace quorvane

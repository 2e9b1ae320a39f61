// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/folder_lock.h"

#include "data/atomic_file.h"
#include "data/platform/native_file.h"
#include "data/platform/process.h"

#include <charconv>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quorvane {

namespace fs = std::filesystem;

namespace {

// Every line of content, each without its line end.
std::vector<std::string_view> lines_of(std::string_view content) {
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // A final line end adds no empty line: "7\nq\nh\n" gives three lines, not four.
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    }
    return lines;
}

// How long ago the file was last written; zero when that cannot be read.
std::chrono::milliseconds age_of(const fs::path& path) {
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (error) {
        // Zero counts as just written, so lock() waits for such a file before it judges it stale.
        return {};
    }
    // A write time in the future gives a negative age, which lock() also takes as young.
    return std::chrono::duration_cast<std::chrono::milliseconds>(fs::file_time_type::clock::now() -
                                                                 written);
}

} // namespace

// Writes the three lines in the order parse_lock reads them; an empty host still gets its line, so
// the count holds.
std::string format_lock(const LockOwner& owner) {
    return std::to_string(owner.process_id) + "\n" + owner.program + "\n" + owner.host + "\n";
}

std::optional<LockOwner> parse_lock(std::string_view content) {
    const std::vector<std::string_view> lines = lines_of(content);
    // Lines past the third are ignored.
    if (lines.size() < 3) {
        return std::nullopt;
    }
    LockOwner owner;
    const std::string_view id = lines[0];
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), owner.process_id);
    // The number must fill its whole line: "12x" stops before the end, a value too large sets
    // error, and 0 names no process.
    if (error != std::errc() || end != id.data() + id.size() || owner.process_id == 0) {
        return std::nullopt;
    }
    owner.program = std::string(lines[1]);
    owner.host = std::string(lines[2]);
    return owner;
}

FolderLock::FolderLock(fs::path path, std::string program, std::chrono::milliseconds unreadable_age)
    : path_(std::move(path)),
      content_(
          format_lock({platform::current_process_id(), std::move(program), platform::host_name()})),
      unreadable_age_(unreadable_age) {}

FolderLock::~FolderLock() {
    // A run that was refused the lock must leave the holder's file alone.
    if (!taken_) {
        return;
    }
    // Another computer's copy may have taken it over since; its lock is not this run's to end.
    try {
        if (read_whole_file(path_) != content_) {
            return;
        }
    } catch (const std::system_error&) {
        return;
    }
    std::error_code error;
    platform::remove_file(path_, error);
}

FolderLock::State FolderLock::lock() {
    const std::string own_host = platform::host_name();
    // Each round either takes the lock, stops at a holder, or removes a stale lock first; a
    // lock still being written gets its few seconds, a round at a time.
    constexpr auto ROUND = std::chrono::milliseconds(100);
    // With the default of 3 seconds this is 10 + 3000 / 100 = 40 rounds: at most 30 go on waiting,
    // which leaves ten for retries after a lock changed or was removed.
    const std::int64_t rounds = 10 + unreadable_age_ / ROUND;
    std::chrono::milliseconds waited{0}; // a clock set wrong must not make a lock young for good
    for (std::int64_t round = 0; round < rounds; ++round) {
        try {
            platform::create_new_file(path_, content_);
            taken_ = true;
            return State::Taken;
        } catch (const std::system_error&) {
        }
        std::error_code error;
        // Why the creation failed is judged by what is at the path: only a file there can be
        // another run's lock.
        if (what_is_at(path_, error) != AtPath::File) {
            return State::NotPossible;
        }
        std::optional<std::string> content;
        try {
            content = read_whole_file(path_);
        } catch (const std::system_error&) {
        }
        const std::optional<LockOwner> owner = content ? parse_lock(*content) : std::nullopt;
        if (!owner) {
            // Both limits must hold to wait on: an old damaged file is stale at once, and waited
            // ends the wait when the file's age stays below the limit.
            if (age_of(path_) < unreadable_age_ && waited < unreadable_age_) {
                std::this_thread::sleep_for(ROUND);
                waited += ROUND;
                continue;
            }
        } else if (!owner->host.empty() && owner->host != own_host) {
            other_host_ = owner->host;
            // A lock with this run's own id is left from an earlier process that had the same
            // number, so it counts as stale.
            return State::OtherComputer;
        } else if (owner->process_id != platform::current_process_id() &&
                   platform::process_is_running(owner->process_id)) {
            return State::RunningHere;
        }
        // Stale: removed only while it is still the lock just judged.
        try {
            // Another run may have replaced the lock since it was read; then the next round judges
            // the new one. Content that could not be read is compared as empty.
            if (read_whole_file(path_) != content.value_or(std::string())) {
                continue;
            }
        } catch (const std::system_error&) {
            // A lock that was readable before is judged again, while one unreadable both times
            // goes on to be removed.
            if (content) {
                continue;
            }
        }
        if (!platform::remove_file(path_, error)) {
            return State::NotPossible;
        }
    }
    // The rounds ran out with the lock changing hands or coming back each time, so the folder is
    // reported as in use.
    return State::RunningHere;
}

FolderLock::State FolderLock::take_over() {
    std::error_code error;
    if (!platform::remove_file(path_, error)) {
        return State::NotPossible;
    }
    // Removing the file does not yet give this run the lock: another may create its own first, so
    // lock() decides and can return any state.
    return lock();
}

std::string running_copy_message() {
    return "Quorvane už v této složce běží. Dvě okna by si navzájem přepsala úpravy.\n\nZámek: " +
           std::string(LOCK_FILE_NAME);
}

std::string other_computer_message(std::string_view host) {
    return "Složku možná používá Quorvane na jiném počítači (" + std::string(host) +
           "). Pokud tam už neběží, můžeš pokračovat.";
}

std::string other_computer_question(std::string_view host) {
    return other_computer_message(host) + "\n\nPokračovat a zámek " + std::string(LOCK_FILE_NAME) +
           " převzít?";
}

} // namespace quorvane

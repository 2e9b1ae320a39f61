// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/process.h"

#include <cerrno>
#include <climits>
#include <signal.h>
#include <unistd.h>

namespace quorvane::platform {

// Answers from getpid, kill and gethostname; signal 0 delivers nothing and only tests the id, and
// EPERM still proves that a process exists.
std::uint64_t current_process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

bool process_is_running(std::uint64_t process_id) {
    // To kill, 0 means the caller's own process group, and a larger id could turn negative.
    if (process_id == 0 || process_id > static_cast<std::uint64_t>(INT_MAX)) {
        return false;
    }
    return ::kill(static_cast<pid_t>(process_id), 0) == 0 || errno == EPERM;
}

std::string host_name() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

} // namespace quorvane::platform

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The running process and its computer, as a lock file names them.
namespace quorvane::platform {

std::uint64_t current_process_id();
// Whether a process of that id runs on this computer now (one the user may not look into
// counts as running).
bool process_is_running(std::uint64_t process_id);
// This computer's name; empty when the system does not tell it.
std::string host_name();

} // namespace quorvane::platform

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/process.h"
#include "data/platform/windows_error.h"

namespace quorvane::platform {

// Answers from the process id, a briefly opened process handle and the DNS host name, converted to
// UTF-8.
std::uint64_t current_process_id() {
    return ::GetCurrentProcessId();
}

bool process_is_running(std::uint64_t process_id) {
    if (process_id == 0 || process_id > 0xFFFFFFFFu) {
        return false;
    }
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process_id));
    if (process == nullptr) {
        // A refusal still proves that the process exists.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so its exit code
    // decides.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

std::string host_name() {
    wchar_t name[256] = {};
    DWORD size = sizeof name / sizeof name[0];
    // size goes in as the capacity and comes back as the length without the terminator.
    if (!::GetComputerNameExW(ComputerNameDnsHostname, name, &size)) {
        return {};
    }
    return utf8_from_wide(std::wstring_view(name, size));
}

} // namespace quorvane::platform

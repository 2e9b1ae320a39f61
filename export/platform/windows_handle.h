// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/platform/windows_error.h"

namespace quorvane::platform {

// Owns a Win32 handle and closes it on destruction, unless it holds INVALID_HANDLE_VALUE. Copying
// is deleted because two owners would close the same handle twice.
class WindowsHandle {
public:
    explicit WindowsHandle(HANDLE handle) : handle_(handle) {}
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;
    ~WindowsHandle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now so that a failing close is seen.
    bool close() {
        const BOOL closed = CloseHandle(handle_);
        // Given up even when the close failed, so the destructor makes no second attempt.
        handle_ = INVALID_HANDLE_VALUE;
        return closed != 0;
    }

private:
    HANDLE handle_;
};

} // namespace quorvane::platform

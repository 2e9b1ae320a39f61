// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/windows_error.h"

#include <string>

namespace quorvane::platform {

// Gives Windows error codes a std::error_category whose messages come from the system as wide text
// and leave as UTF-8. The category's message() fetches the text and passes it through
// utf8_from_wide, then trims it. Comparisons with std::errc are handed to the standard system
// category.
std::string utf8_from_wide(std::wstring_view text) {
    const int length = static_cast<int>(text.size());
    // The first call only measures. The length is passed explicitly, so text needs no terminating
    // null and size counts none; a size of 0 ends in an empty string.
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), size, nullptr,
                              nullptr);
    }
    return result;
}

namespace {

class WindowsCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }

    std::string message(int code) const override {
        wchar_t* buffer = nullptr;
        // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
        // in buffer, hence the cast; LocalFree has to release it.
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        if (length == 0 || buffer == nullptr) {
            return "Windows error " + std::to_string(code);
        }
        std::string text = utf8_from_wide(std::wstring_view(buffer, length));
        ::LocalFree(buffer);
        // The system ends its messages with a line break.
        while (!text.empty() &&
               (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
            text.pop_back();
        }
        return text;
    }

    // So that std::errc comparisons (no_such_file_or_directory, permission_denied, ...) hold.
    std::error_condition default_error_condition(int code) const noexcept override {
        return std::system_category().default_error_condition(code);
    }
};

} // namespace

const std::error_category& windows_category() {
    // Error categories compare by address, so all codes have to refer to this one object.
    static const WindowsCategory category;
    return category;
}

} // namespace quorvane::platform

// SPDX-License-Identifier: GPL-2.0-or-later
// System error texts: worded by Windows in UTF-16 and handed on as UTF-8 in the user's language.
#include "data/platform/windows_error.h"
#include "data/text.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <system_error>

namespace quorvane {
namespace {

using platform::windows_error_code;

// The system's own text for code, trimmed as the category trims it, back in UTF-16.
std::wstring system_text(DWORD code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system makes the buffer and stores its address through the pointer
    // argument, hence the cast; LocalFree releases it. IGNORE_INSERTS leaves placeholders such as
    // %1 as they are, since no arguments are passed.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer, length);
    ::LocalFree(buffer);
    // System messages usually end in a line break, which the category's text must not have.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return text;
}

// Asks for the length first, then converts. MB_ERR_INVALID_CHARS makes broken UTF-8 fail with
// length 0, so the result is empty and can't equal a system text that has words.
std::wstring from_utf8(const std::string& text) {
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          wide.data(), size);
    return wide;
}

// A Windows error code and the portable condition it must compare equal to.
struct CodeCase {
    const char* name;
    DWORD code;
    std::optional<std::errc> condition; // none: the standard library knows no such condition
    friend void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }
};

class WindowsErrorText : public ::testing::TestWithParam<CodeCase> {};

// Compares with what the system says at run time instead of fixed words, so it holds in whatever
// language the system answers.
TEST_P(WindowsErrorText, IsTheSystemsWordingAsUtf8AndComparesAsItsCondition) {
    const std::error_code error = windows_error_code(GetParam().code);
    const std::string text = error.message();
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(is_valid_utf8(text)) << text;
    EXPECT_EQ(from_utf8(text), system_text(GetParam().code)) << text;
    EXPECT_NE(text.back(), '\n');
    // Without a condition only the wording is checked.
    if (GetParam().condition) {
        EXPECT_EQ(error, *GetParam().condition);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WindowsErrorText,
    ::testing::Values(
        CodeCase{"FileNotFound", ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
        CodeCase{"PathNotFound", ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
        CodeCase{"AccessDenied", ERROR_ACCESS_DENIED, std::errc::permission_denied},
        CodeCase{"AlreadyExists", ERROR_ALREADY_EXISTS, std::errc::file_exists},
        CodeCase{"SharingViolation", ERROR_SHARING_VIOLATION, std::nullopt},
        CodeCase{"DiskFull", ERROR_DISK_FULL, std::errc::no_space_on_device}),
    [](const auto& info) { return std::string(info.param.name); });

// A code the system has no text for gives its number in decimal: 0x2FFFFFFF is 805306367.
TEST(WindowsErrorTextUnknown, NamesTheNumber) {
    EXPECT_EQ(windows_error_code(0x2FFFFFFF).message(), "Windows error 805306367");
}

TEST(WindowsErrorTextThrown, NamesTheFileInUtf8) {
    const std::filesystem::path file = u8"C:/Překlad-ěščřžýáíé/lodě.xml";
    try {
        platform::throw_windows_error(ERROR_FILE_NOT_FOUND, file);
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        const std::string text = error.what();
        EXPECT_TRUE(is_valid_utf8(text)) << text;
        // The bytes C5 99 are "ř". The "e" after them is written as \x65 because a hex escape
        // takes in all hex digits that follow, and "\x99e" would be read as one number.
        EXPECT_TRUE(text.starts_with("C:/P\xC5\x99\x65klad-")) << text;
        EXPECT_TRUE(text.ends_with(error.code().message())) << text;
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

// Registered to run with a Czech user interface (LC_ALL=cs_CZ.UTF-8 under Wine): the words then
// hold letters that the ANSI code page would have garbled.
TEST(WindowsErrorTextCzech, IsValidUtf8WithCzechLetters) {
    // In another language the last check would fail for want of accented letters, so the test
    // stops here with the reason.
    ASSERT_EQ(PRIMARYLANGID(::GetUserDefaultUILanguage()), LANG_CZECH)
        << "run with a Czech user interface language";
    for (const DWORD code : {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION}) {
        const std::string text = windows_error_code(code).message();
        EXPECT_TRUE(is_valid_utf8(text)) << code;
        EXPECT_EQ(from_utf8(text), system_text(code)) << text;
    }
    const std::string denied = windows_error_code(ERROR_ACCESS_DENIED).message();
    // Finds any one of the three bytes. They lead the UTF-8 form of Czech accented letters, such
    // as C3 AD for "í", C4 9B for "ě" and C5 99 for "ř"; plain ASCII words have none.
    EXPECT_NE(denied.find_first_of("\xC3\xC4\xC5"), std::string::npos)
        << "no Czech letter in: " << denied;
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace quorvane::testing {

namespace {

// Starts a child from one command line string, because CreateProcessW takes no array of words.
// run_program converts the UTF-8 arguments with wide, joins the words through append_quoted, and
// gives the child three handles from inheritable as its standard streams. It then closes its own
// copies, waits, and reads the output files back. wide calls the conversion twice, first for the
// size and then for the text.
std::wstring wide(const std::string& utf8) {
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          size);
    return text;
}

// Quoted so that CommandLineToArgvW (and the C runtime) give back exactly this word: the
// backslashes before a quote, or before the closing quote, are doubled.
void append_quoted(std::wstring& line, const std::wstring& word) {
    // An empty word must be quoted, or it would vanish from the line.
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote each backslash is doubled and one more escapes the quote: one backslash
        // and a quote become three backslashes and a quote. Before other characters the count
        // stays.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // A quoted word ending in one backslash gets two, so the closing quote is not taken as
    // escaped.
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

// A child receives only handles marked inheritable, hence the TRUE in the security attributes.
HANDLE inheritable(const std::filesystem::path& file, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "program.out";
    const std::filesystem::path err = scratch / "program.err";
    std::wstring line;
    append_quoted(line, program.wstring());
    for (const std::string& arg : args) {
        line += L' ';
        append_quoted(line, wide(arg));
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritable(out, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = inheritable(err, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    // With no application name given, Windows takes the program from the first word of line. The
    // buffer must be writable, as CreateProcessW may change it.
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    // Saved before the CloseHandle calls, which may replace it.
    const DWORD start_error = ::GetLastError();
    // The child has its own copies by now; these are closed whether or not it started.
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }
    ProgramRun run;
    if (!started) {
        run.err =
            "cannot start " + program.string() + ": Windows error " + std::to_string(start_error);
        return run;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) {
        // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
        run.exit_code = static_cast<int>(code);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    run.out = read_file(out);
    run.err = read_file(err);
    return run;
}

} // namespace quorvane::testing

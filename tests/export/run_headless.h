#pragma once

#include "temp_tree.h"
#include "tests/support/headless_program.h"

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace quorvane::testing {

struct HeadlessRun {
    int exit_code = -1;
    std::string out;
    std::string err;

    std::string last_out_line() const {
        std::string text = out;
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        const std::size_t start = text.rfind('\n');
        return start == std::string::npos ? text : text.substr(start + 1);
    }
};

inline std::string shell_quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs the real quorvane-headless with its output captured in files beside the tree.
inline HeadlessRun run_headless(const std::vector<std::string>& args,
                                const std::filesystem::path& scratch) {
    std::string command = shell_quoted(headless_program());
    for (const std::string& arg : args) {
        command += " " + shell_quoted(arg);
    }
    const std::filesystem::path out = scratch / "headless.out";
    const std::filesystem::path err = scratch / "headless.err";
    command += " >" + shell_quoted(out.string()) + " 2>" + shell_quoted(err.string());
    const int status = std::system(command.c_str());
    HeadlessRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(out);
    run.err = read_file(err);
    return run;
}

} // namespace quorvane::testing

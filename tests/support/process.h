// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::testing {

struct ProgramRun {
    int exit_code = -1; // -1 when the program did not start or did not end by itself
    std::string out;
    std::string err;
};

// Runs program with args (UTF-8) as its words, with no shell in between, and waits for its end.
// Its standard output and error go to files in scratch, read back as bytes.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& scratch);

} // namespace quorvane::testing

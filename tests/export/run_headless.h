// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "temp_tree.h"
#include "tests/support/headless_program.h"
#include "tests/support/process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::testing {

struct HeadlessRun : ProgramRun {
    std::string last_out_line() const {
        std::string text = out;
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        const std::size_t start = text.rfind('\n');
        return start == std::string::npos ? text : text.substr(start + 1);
    }
};

// Runs the real quorvane-headless with its output captured in files beside the tree.
inline HeadlessRun run_headless(const std::vector<std::string>& args,
                                const std::filesystem::path& scratch) {
    return {run_program(headless_program(), args, scratch)};
}

} // namespace quorvane::testing

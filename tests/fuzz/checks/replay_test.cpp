// SPDX-License-Identifier: GPL-2.0-or-later
// Runs every fuzz target's checks over its seed corpus and over the inputs that once crashed it.
#include "tests/fuzz/checks/fuzz_checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane::fuzz {
namespace {

namespace fs = std::filesystem;

struct ReplayCase {
    std::string name;
    NamedCheck check;
    fs::path file;
};

void PrintTo(const ReplayCase& replay, std::ostream* out) {
    *out << replay.file.string();
}

std::vector<ReplayCase> collect_cases() {
    std::vector<ReplayCase> cases;
    for (const NamedCheck& check : CHECKS) {
        for (const char* kind : {"corpus", "regressions"}) {
            const fs::path folder = fs::path(QUORVANE_FUZZ_DIR) / kind / check.target;
            if (!fs::is_directory(folder)) {
                continue;
            }
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                std::string name =
                    std::string(check.target) + "_" + kind + "_" + entry.path().filename().string();
                std::replace_if(
                    name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); },
                    '_');
                cases.push_back({name, check, entry.path()});
            }
        }
    }
    std::sort(cases.begin(), cases.end(),
              [](const ReplayCase& a, const ReplayCase& b) { return a.name < b.name; });
    return cases;
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public testing::TestWithParam<ReplayCase> {};

TEST_P(FuzzReplay, InputKeepsEveryProperty) {
    const ReplayCase& replay = GetParam();
    const std::string input = read_bytes(replay.file);
    try {
        replay.check.check(input);
    } catch (const std::exception& error) {
        FAIL() << replay.file << ": " << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(SavedInputs, FuzzReplay, testing::ValuesIn(collect_cases()),
                         [](const testing::TestParamInfo<ReplayCase>& info) {
                             return info.param.name;
                         });

TEST(FuzzReplaySetup, EveryTargetHasSeeds) {
    for (const NamedCheck& check : CHECKS) {
        const fs::path folder = fs::path(QUORVANE_FUZZ_DIR) / "corpus" / check.target;
        EXPECT_TRUE(fs::is_directory(folder) && !fs::is_empty(folder)) << folder;
    }
}

} // namespace
} // namespace quorvane::fuzz

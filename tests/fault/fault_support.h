// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "tests/support/temp_dir.h"

// Real temp folders, tree snapshots and forked children for the fault tests. Faults such as a
// kill -9, a file size limit or a stack limit are applied to a child so the test runner itself
// never meets them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

namespace quorvane::fault {

namespace fs = std::filesystem;

using quorvane::testing::make_removable;
using quorvane::testing::read_file;
using quorvane::testing::TempDir;
using quorvane::testing::write_file;

// Every entry below root, not following links: kind, permission bits, modification time and
// contents (or link target). Equal snapshots mean the tree was not changed.
using TreeSnapshot = std::map<std::string, std::string>;
TreeSnapshot snapshot_tree(const fs::path& root);

struct ChildLimits {
    std::optional<rlim_t> file_size; // RLIMIT_FSIZE; SIGXFSZ is ignored so writes fail EFBIG
    std::optional<rlim_t> stack;     // RLIMIT_STACK of the child's main thread
};

struct ChildResult {
    bool exited = false; // ended through _exit, not by a signal
    int exit_code = -1;
    int signal = 0;
    std::string report; // what the body returned, or "exception: <what>"
    std::uint64_t peak_rss_bytes = 0;
};

// Runs body in a forked child under the limits and returns what it reported.
ChildResult run_in_child(const std::function<std::string()>& body, const ChildLimits& limits = {});

struct ProgramResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs an executable with arguments (stdout and stderr captured through files) under limits.
ProgramResult run_program(const std::vector<std::string>& argv, const ChildLimits& limits = {});

// A small tmpfs mounted over a folder for as long as the object lives; only root may mount, and
// some containers forbid even that, so mounted() says whether it worked.
class TmpfsMount {
public:
    TmpfsMount(const fs::path& folder, std::uint64_t size_bytes);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& failure() const { return failure_; }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string failure_;
};

} // namespace quorvane::fault

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>

namespace quorvane {

struct ExportProgress {
    enum class Phase { Copy, Rewrite };
    Phase phase = Phase::Copy;
    std::uint64_t bytes_done = 0;
    std::uint64_t bytes_total = 0;
    std::uint64_t files_done = 0;
    std::uint64_t files_total = 0;
    std::filesystem::path current_folder;
};

// The export's long steps report through this; the window turns it into a progress display.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    virtual void report(const ExportProgress& progress) = 0;
};

} // namespace quorvane

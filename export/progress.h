// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace quorvane {

struct ExportProgress {
    enum class Phase { Copy, Rewrite };
    Phase phase = Phase::Copy;
    // The phase is still walking the tree to find its work: the *_done fields count what was
    // found so far, and there are no totals yet.
    bool counting = false;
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
    // The export has passed its questions and starts its work; reports follow.
    virtual void begin() {}
    virtual void report(const ExportProgress& progress) = 0;
};

// Passes a walk's reports on at most every INTERVAL, so a walk over many entries neither stays
// silent nor spends its time on reports. The first report goes at once.
class ThrottledReport {
public:
    static constexpr std::chrono::milliseconds INTERVAL{20};

    explicit ThrottledReport(ProgressObserver* observer) : observer_(observer) {}

    void operator()(const ExportProgress& progress) {
        if (observer_ == nullptr) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (reported_ && now - last_ < INTERVAL) {
            return;
        }
        reported_ = true;
        last_ = now;
        observer_->report(progress);
    }

private:
    ProgressObserver* observer_;
    bool reported_ = false;
    std::chrono::steady_clock::time_point last_;
};

} // namespace quorvane

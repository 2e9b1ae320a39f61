// SPDX-License-Identifier: GPL-2.0-or-later
// One save of the overlay and the review file (WorkingState::save, what the timed save runs two
// seconds after the last change), into a real folder: over a table of the real one's size with
// an evening's work, and with every row edited and checked, the worst a save can write; and the
// same over 10 times that table.
#include "data/base_table.h"
#include "data/review_file.h"
#include "data/working_state.h"
#include "generated_table.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using quorvane::Rows;
using quorvane::WorkingState;

class Folder {
public:
    Folder()
        : path_(fs::temp_directory_path() /
                ("quorvane-save-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// every: each how many rows is edited and checked (1: all of them).
void save(benchmark::State& state, const Rows& rows, std::size_t every) {
    const Folder folder;
    WorkingState work(rows, folder.path() / "user_translations_dlc.dat",
                      folder.path() / quorvane::REVIEW_FILE_NAME);
    quorvane::RowChange change;
    for (std::size_t row = 0; row < rows.size(); row += every) {
        change.push_back({row, quorvane::RowText(rows[row].Target.str() + " (upraveno)"), true});
    }
    work.change(change);
    for (auto _ : state) {
        benchmark::DoNotOptimize(work.save());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["changed"] = static_cast<double>(change.size());
    state.counters["overlay_bytes"] =
        static_cast<double>(fs::file_size(folder.path() / "user_translations_dlc.dat"));
}

const Rows& generated_rows(std::size_t times_real) {
    static const Rows one = quorvane::read_base_table(
        quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES));
    static const Rows ten = quorvane::read_base_table(
        quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * 10));
    return times_real == 1 ? one : ten;
}

// An evening over a table of the real one's size: one row in ten edited and checked.
void BM_save_real_size_evening(benchmark::State& state) {
    save(state, generated_rows(1), 10);
}
void BM_save_real_size_all_rows(benchmark::State& state) {
    save(state, generated_rows(1), 1);
}
void BM_save_10x_all_rows(benchmark::State& state) {
    save(state, generated_rows(10), 1);
}

} // namespace

BENCHMARK(BM_save_real_size_evening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_save_real_size_all_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_save_10x_all_rows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

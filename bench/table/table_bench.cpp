// SPDX-License-Identifier: GPL-2.0-or-later
// Throughput of the base table reader on the sample and on tables 1x, 10x and 100x the
// size of the real one, and of laying a saved overlay over such a table at start; linear time
// shows as a flat bytes-per-second figure.
#include "data/atomic_file.h"
#include "data/base_table.h"
#include "data/overlay.h"
#include "generated_table.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void read_table(benchmark::State& state, const std::string& bytes) {
    std::size_t rows = 0;
    for (auto _ : state) {
        quorvane::Rows table = quorvane::read_base_table(bytes);
        benchmark::DoNotOptimize(table.data());
        // Freeing the rows is the caller's cost, not the reader's.
        state.PauseTiming();
        rows = table.size();
        table = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_read_sample(benchmark::State& state) {
    static const std::string bytes = quorvane::read_whole_file(QUORVANE_BASE_TABLE);
    read_table(state, bytes);
}
BENCHMARK(BM_read_sample)->Unit(benchmark::kMicrosecond);

void BM_read_generated(benchmark::State& state) {
    const std::string bytes = quorvane::bench::generated_table(
        quorvane::bench::REAL_TABLE_BYTES * static_cast<std::size_t>(state.range(0)));
    read_table(state, bytes);
}
BENCHMARK(BM_read_generated)
    ->ArgName("times_real")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

// A file as a run writes it: a line for every row, one row in ten edited, and two texts in five
// with line breaks, which come back in the file's form and are compared with the table's.
void BM_apply_overlay(benchmark::State& state) {
    const quorvane::Rows table = quorvane::read_base_table(quorvane::bench::generated_table(
        quorvane::bench::REAL_TABLE_BYTES * static_cast<std::size_t>(state.range(0))));
    quorvane::Rows saved = quorvane::copy_rows(table);
    for (std::size_t i = 0; i < saved.size(); i += 10) {
        saved[i].Target = "Upravený text " + std::to_string(i);
    }
    const std::string content = quorvane::encode_overlay(saved);
    for (auto _ : state) {
        state.PauseTiming();
        quorvane::Rows rows = quorvane::copy_rows(table);
        state.ResumeTiming();
        benchmark::DoNotOptimize(quorvane::apply_overlay_content(rows, content));
        state.PauseTiming();
        rows = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
    state.counters["rows"] = static_cast<double>(table.size());
}
BENCHMARK(BM_apply_overlay)->ArgName("times_real")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

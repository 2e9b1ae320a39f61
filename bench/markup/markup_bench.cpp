// SPDX-License-Identifier: GPL-2.0-or-later
// The markup check over every row of the sample, of tables the size of the real one and 100
// times larger, and of the large one with its braces taken out. A flat time per row shows the
// cost grows linearly; the brace-free table shows what a row without markup costs.
#include "data/atomic_file.h"
#include "data/base_table.h"
#include "data/markup.h"
#include "generated_table.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using quorvane::Rows;

void check_rows(benchmark::State& state, const Rows& rows) {
    std::size_t with_problems = 0;
    for (auto _ : state) {
        with_problems = 0;
        for (const quorvane::TranslationRow& row : rows) {
            with_problems += quorvane::row_markup_problems(row).empty() ? 0 : 1;
        }
        benchmark::DoNotOptimize(with_problems);
    }
    const auto row_count = static_cast<double>(rows.size());
    state.counters["rows"] = row_count;
    state.counters["rows_with_problems"] = static_cast<double>(with_problems);
    state.counters["time_per_row"] = benchmark::Counter(
        row_count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

Rows generated_rows(std::size_t times_real) {
    return quorvane::read_base_table(
        quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * times_real));
}

void BM_check_sample(benchmark::State& state) {
    static const Rows rows =
        quorvane::read_base_table(quorvane::read_whole_file(QUORVANE_BASE_TABLE));
    check_rows(state, rows);
}
BENCHMARK(BM_check_sample)->Unit(benchmark::kMicrosecond);

void BM_check_generated(benchmark::State& state) {
    check_rows(state, generated_rows(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_check_generated)
    ->ArgName("times_real")
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

void BM_check_generated_without_braces(benchmark::State& state) {
    Rows rows = generated_rows(static_cast<std::size_t>(state.range(0)));
    for (quorvane::TranslationRow& row : rows) {
        for (quorvane::RowText* field : {&row.Source, &row.Target}) {
            std::string text = field->str();
            std::ranges::replace(text, '{', '(');
            std::ranges::replace(text, '}', ')');
            *field = std::move(text);
        }
    }
    check_rows(state, rows);
}
BENCHMARK(BM_check_generated_without_braces)
    ->ArgName("times_real")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

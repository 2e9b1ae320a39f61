// SPDX-License-Identifier: GPL-2.0-or-later
// Whether each row has a warning (a count at start, an F8 that finds none) and the warnings of
// every row (what the headless warnings prints), at 100 times the real size: the sample's rows
// one hundred times over, whose few rows with tests get their variants checked, and the
// generated table, which has none and so shows what the look for "{?" costs every other row.
#include "data/base_table.h"
#include "data/warnings.h"
#include "generated_table.h"

#include <benchmark/benchmark.h>

namespace {

using quorvane::Rows;

constexpr std::size_t TIMES_REAL = 100;

const Rows& sample_rows() {
    static const Rows rows = [] {
        const Rows sample = quorvane::read_base_table_file(QUORVANE_BASE_TABLE);
        Rows made;
        made.reserve(sample.size() * TIMES_REAL);
        for (std::size_t time = 0; time < TIMES_REAL; ++time) {
            made.insert(made.end(), sample.begin(), sample.end());
        }
        return made;
    }();
    return rows;
}

const Rows& generated_rows() {
    static const Rows rows = quorvane::read_base_table(
        quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * TIMES_REAL));
    return rows;
}

const Rows& rows_of(const benchmark::State& state) {
    return state.range(0) == 0 ? sample_rows() : generated_rows();
}

void BM_has_warnings_every_row(benchmark::State& state) {
    const Rows& rows = rows_of(state);
    const quorvane::OriginalGroups groups(rows);
    std::size_t with_warnings = 0;
    for (auto _ : state) {
        with_warnings = 0;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            with_warnings +=
                quorvane::has_row_warnings(rows[row], groups.others_translated_differently(row))
                    ? 1
                    : 0;
        }
        benchmark::DoNotOptimize(with_warnings);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["rows_with_warnings"] = static_cast<double>(with_warnings);
}

void BM_warnings_every_row(benchmark::State& state) {
    const Rows& rows = rows_of(state);
    const quorvane::OriginalGroups groups(rows);
    std::size_t warnings = 0;
    for (auto _ : state) {
        warnings = 0;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            warnings +=
                quorvane::row_warnings(rows[row], groups.others_translated_differently(row)).size();
        }
        benchmark::DoNotOptimize(warnings);
    }
    state.counters["warnings"] = static_cast<double>(warnings);
}

void tables(benchmark::internal::Benchmark* bench) {
    bench->ArgName("generated")->Arg(0)->Arg(1);
}

BENCHMARK(BM_has_warnings_every_row)->Apply(tables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_warnings_every_row)->Apply(tables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

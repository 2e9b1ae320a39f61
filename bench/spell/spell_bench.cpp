// SPDX-License-Identifier: GPL-2.0-or-later
// The spell check of every row of the sample and of tables the size of the real one and 100
// times larger (time per row, which stays flat when the cost grows linearly), and the load of
// the built-in Czech dictionary, which the first edit dialog waits for.
#include "data/atomic_file.h"
#include "data/base_table.h"
#include "data/hunspell_checker.h"
#include "data/spell_check.h"
#include "generated_table.h"
#include "resources/czech_dictionary.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using quorvane::Rows;

void spell_rows(benchmark::State& state, const Rows& rows) {
    static const std::unique_ptr<quorvane::SpellChecker> dictionary =
        quorvane::load_czech_dictionary();
    std::size_t with_unknown = 0;
    for (auto _ : state) {
        with_unknown = 0;
        for (const quorvane::TranslationRow& row : rows) {
            with_unknown += quorvane::row_unknown_words(*dictionary, row).empty() ? 0 : 1;
        }
        benchmark::DoNotOptimize(with_unknown);
    }
    const auto row_count = static_cast<double>(rows.size());
    state.counters["rows"] = row_count;
    state.counters["rows_with_unknown_words"] = static_cast<double>(with_unknown);
    state.counters["time_per_row"] = benchmark::Counter(
        row_count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_spell_sample(benchmark::State& state) {
    static const Rows rows =
        quorvane::read_base_table(quorvane::read_whole_file(QUORVANE_BASE_TABLE));
    spell_rows(state, rows);
}
BENCHMARK(BM_spell_sample)->Unit(benchmark::kMillisecond);

void BM_spell_generated(benchmark::State& state) {
    spell_rows(state,
               quorvane::read_base_table(quorvane::bench::generated_table(
                   quorvane::bench::REAL_TABLE_BYTES * static_cast<std::size_t>(state.range(0)))));
}
BENCHMARK(BM_spell_generated)
    ->ArgName("times_real")
    ->Arg(1)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_load_dictionary(benchmark::State& state) {
    for (auto _ : state) {
        const quorvane::HunspellChecker dictionary(quorvane::embedded_czech_aff(),
                                                   quorvane::embedded_czech_dic());
        benchmark::DoNotOptimize(&dictionary);
    }
}
BENCHMARK(BM_load_dictionary)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

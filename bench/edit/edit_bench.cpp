// SPDX-License-Identifier: GPL-2.0-or-later
// "Nahradit vše" and its live count over a table 100 times the real size, and an F8 that finds
// no broken markup anywhere in such a table (the worst case: every row is checked).
#include "data/base_table.h"
#include "data/markup.h"
#include "data/replace.h"
#include "data/row_change.h"
#include "generated_table.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using quorvane::Rows;

constexpr std::size_t TIMES_REAL = 100;

const Rows& large_rows() {
    static const Rows rows = quorvane::read_base_table(
        quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * TIMES_REAL));
    return rows;
}

// The same rows with every translation's markup intact (the original's own).
const Rows& sound_rows() {
    static const Rows rows = [] {
        Rows sound = large_rows();
        for (quorvane::TranslationRow& row : sound) {
            row.Target = row.Source;
        }
        return sound;
    }();
    return rows;
}

void set_counters(benchmark::State& state, const quorvane::ReplacePlan& plan) {
    state.counters["rows"] = static_cast<double>(large_rows().size());
    state.counters["occurrences"] = static_cast<double>(plan.occurrences);
    state.counters["rows_changed"] = static_cast<double>(plan.rows);
    state.counters["rows_skipped"] = static_cast<double>(plan.skipped_rows);
}

// The live count: what the dialog runs once typing pauses.
void BM_count(benchmark::State& state, quorvane::ReplaceQuery query) {
    quorvane::ReplacePlan plan;
    for (auto _ : state) {
        plan = quorvane::plan_replace(large_rows(), query);
        benchmark::DoNotOptimize(plan);
    }
    set_counters(state, plan);
}

// "Nahradit vše": the count, then the change of every row it found (on a fresh copy each time).
void BM_replace_all(benchmark::State& state, quorvane::ReplaceQuery query) {
    quorvane::ReplacePlan plan;
    for (auto _ : state) {
        state.PauseTiming();
        Rows rows = large_rows();
        std::vector<bool> checked(rows.size(), false);
        state.ResumeTiming();
        plan = quorvane::plan_replace(rows, query);
        quorvane::RowStep step = quorvane::apply_row_change({rows, checked}, plan.change);
        benchmark::DoNotOptimize(step);
        state.PauseTiming();
        rows.clear();
        step = {};
        state.ResumeTiming();
    }
    set_counters(state, plan);
}

BENCHMARK_CAPTURE(BM_count, common_word, quorvane::ReplaceQuery{"KAPITÁNE", "kapitáne můj"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_count, no_match, quorvane::ReplaceQuery{"žluťoučký", "kůň"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_count, whole_words_with_case, quorvane::ReplaceQuery{"a", "i", true, true})
    ->Unit(benchmark::kMillisecond);
// Most rows would gain a stray brace: each of them is checked before and after.
BENCHMARK_CAPTURE(BM_count, breaking_markup, quorvane::ReplaceQuery{"e", "{"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_replace_all, common_word, quorvane::ReplaceQuery{"KAPITÁNE", "kapitáne můj"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_replace_all, next_to_markup, quorvane::ReplaceQuery{"e", "é"})
    ->Unit(benchmark::kMillisecond);

// F8 from the first row, with no broken markup anywhere: every row is checked once.
void BM_jump_without_problem_rows(benchmark::State& state) {
    const Rows& rows = sound_rows();
    for (auto _ : state) {
        auto row = quorvane::find_markup_problem_row(rows, std::size_t{0}, false);
        benchmark::DoNotOptimize(row);
        if (row) {
            state.SkipWithError("no row may have a markup problem");
        }
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_jump_without_problem_rows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

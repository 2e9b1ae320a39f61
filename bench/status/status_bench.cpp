// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar's counts over a table 100 times the real size: made once at start (every row's
// markup checked; at the real size too), then kept after each change at the cost of the rows it
// changed; and the rows a filter shows, which a switch of "Zobrazit:" lays out.
#include "data/base_table.h"
#include "data/replace.h"
#include "data/row_status.h"
#include "data/working_state.h"
#include "generated_table.h"

#include <benchmark/benchmark.h>
#include <map>
#include <optional>

namespace {

using quorvane::RowFilter;
using quorvane::Rows;
using quorvane::RowStatus;
using quorvane::WorkingState;

constexpr std::size_t TIMES_REAL = 100;

const Rows& rows_of(std::size_t times_real) {
    static std::map<std::size_t, Rows> tables;
    auto [table, made] = tables.try_emplace(times_real);
    if (made) {
        table->second = quorvane::read_base_table(
            quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * times_real));
    }
    return table->second;
}

const Rows& large_rows() {
    return rows_of(TIMES_REAL);
}

// Every third row checked and every seventh edited, so that each filter shows rows scattered
// over the whole table.
void mark_and_edit(WorkingState& state) {
    quorvane::RowChange change;
    for (std::size_t row = 0; row < state.size(); ++row) {
        if (row % 3 == 0 || row % 7 == 0) {
            change.push_back({row, std::nullopt, row % 3 == 0});
            if (row % 7 == 0) {
                change.back().target = std::string("Upraveno");
            }
        }
    }
    state.change(change);
}

// At the real size (1) and at 100 times it (100).
void BM_counts_at_start(benchmark::State& state) {
    WorkingState working(rows_of(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        const RowStatus status(working);
        benchmark::DoNotOptimize(status.counts());
    }
    state.counters["rows"] = static_cast<double>(working.size());
}
BENCHMARK(BM_counts_at_start)
    ->ArgName("times")
    ->Arg(1)
    ->Arg(TIMES_REAL)
    ->Unit(benchmark::kMillisecond);

// The counts' own share of a change of k rows: the facts of k rows read again, spread over the
// table.
void BM_counts_update(benchmark::State& state) {
    WorkingState working(large_rows());
    RowStatus status(working);
    const auto k = static_cast<std::size_t>(state.range(0));
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < k; ++i) {
        rows.push_back(i * working.size() / k);
    }
    for (auto _ : state) {
        status.refresh(rows);
    }
    state.counters["rows"] = static_cast<double>(k);
}
BENCHMARK(BM_counts_update)
    ->ArgName("rows")
    ->Arg(1)
    ->Arg(3127)
    ->Arg(312744)
    ->Unit(benchmark::kMicrosecond);

// One saved edit back and forth, with (1) and without (0) the counts following it.
void BM_edit(benchmark::State& state) {
    WorkingState working(large_rows());
    std::optional<RowStatus> status;
    if (state.range(0) == 1) {
        status.emplace(working);
    }
    const std::size_t row = working.size() / 2;
    const quorvane::RowText original = working.rows()[row].Target;
    const quorvane::RowText edited("{HERO.NAME} upravil tento překlad");
    bool back = false;
    for (auto _ : state) {
        working.change({{row, back ? original : edited}});
        back = !back;
    }
}
BENCHMARK(BM_edit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// "Nahradit vše" over many rows undone and carried out again: two steps, with (1) and without
// (0) the counts following them.
void BM_replace_all_undo_redo(benchmark::State& state) {
    WorkingState working(large_rows());
    std::optional<RowStatus> status;
    if (state.range(0) == 1) {
        status.emplace(working);
    }
    const quorvane::ReplacePlan plan = quorvane::plan_replace(working.rows(), {"e", "é"});
    working.change(plan.change);
    for (auto _ : state) {
        working.undo();
        working.redo();
    }
    state.counters["rows_changed"] = static_cast<double>(plan.change.size());
}
BENCHMARK(BM_replace_all_undo_redo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Obnovit původní" and its undo, the whole table twice.
void BM_reset_and_undo(benchmark::State& state) {
    WorkingState working(large_rows());
    std::optional<RowStatus> status;
    if (state.range(0) == 1) {
        status.emplace(working);
    }
    mark_and_edit(working);
    for (auto _ : state) {
        working.reset();
        working.undo();
    }
}
BENCHMARK(BM_reset_and_undo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_shown_rows(benchmark::State& state) {
    WorkingState working(large_rows());
    mark_and_edit(working);
    const RowStatus status(working);
    const auto filter = static_cast<RowFilter>(state.range(0));
    std::size_t shown = 0;
    for (auto _ : state) {
        const std::vector<std::size_t> rows = status.shown_rows(filter);
        shown = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_shown_rows)->ArgName("filter")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

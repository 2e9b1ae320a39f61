// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar's counts over a table 100 times the real size: made once at start (every row's
// markup checked, and with warnings every row's warnings and the grouping by original; at the
// real size too), then kept after each change at the cost of the rows it changed and of the
// other rows of their originals; and the rows a filter shows, which a switch of "Zobrazit:" lays
// out.
#include "data/base_table.h"
#include "data/replace.h"
#include "data/row_status.h"
#include "data/working_state.h"
#include "generated_table.h"

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>

namespace {

using quorvane::RowFilter;
using quorvane::Rows;
using quorvane::RowStatus;
using quorvane::Warnings;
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

// As many rows as the large table, each original shared by rows_per_original rows in a row, all
// translated alike and without a warning: an edit of one of them gives every other row of its
// original a warning, and its undo takes them all away again. The worst an edit can do.
const Rows& agreeing_groups_of(std::size_t rows_per_original) {
    static std::map<std::size_t, Rows> made;
    auto [found, inserted] = made.try_emplace(rows_per_original);
    if (inserted) {
        const Rows& generated = large_rows();
        Rows rows = generated;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const std::string group = std::to_string(row / rows_per_original);
            rows[row].Source = "Raise the sails, captain, the wind is with us " + group;
            rows[row].Target = "Napněte plachty, kapitáne, vítr je s námi " + group;
        }
        found->second = std::move(rows);
    }
    return found->second;
}

Warnings warnings_of(const benchmark::State& state, int arg) {
    return state.range(arg) == 1 ? Warnings::On : Warnings::Off;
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

// At the real size (1) and at 100 times it (100), without (0) and with (1) warnings.
void BM_counts_at_start(benchmark::State& state) {
    WorkingState working(rows_of(static_cast<std::size_t>(state.range(0))));
    const Warnings warnings = warnings_of(state, 1);
    for (auto _ : state) {
        const RowStatus status(working, warnings);
        benchmark::DoNotOptimize(status.counts());
    }
    state.counters["rows"] = static_cast<double>(working.size());
}
BENCHMARK(BM_counts_at_start)
    ->ArgNames({"times", "warnings"})
    ->ArgsProduct({{1, TIMES_REAL}, {0, 1}})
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

// One saved edit back and forth, without the counts (0), with them (1), and with the counts and
// the warnings following it (2). The generated table has five originals, each of some 60 000
// rows translated five ways: every such edit reads the others of its original again.
void BM_edit(benchmark::State& state) {
    WorkingState working(large_rows());
    std::optional<RowStatus> status;
    if (state.range(0) >= 1) {
        status.emplace(working, state.range(0) == 2 ? Warnings::On : Warnings::Off);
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
BENCHMARK(BM_edit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// An edit that splits an original whose rows all agreed, and its undo: every other row of the
// original gains the Inconsistent warning and loses it again, all of them told to the counts'
// observers. With one row per original nothing else moves.
void BM_edit_splitting_an_original(benchmark::State& state) {
    WorkingState working(agreeing_groups_of(static_cast<std::size_t>(state.range(0))));
    RowStatus status(working, Warnings::On);
    const std::size_t row = working.size() / 2;
    const quorvane::RowText edited("Upravený překlad");
    std::size_t warned = 0;
    for (auto _ : state) {
        working.change({{row, edited}});
        warned = status.counts().warnings;
        working.undo();
    }
    state.counters["warned_after_the_edit"] = static_cast<double>(warned);
}
BENCHMARK(BM_edit_splitting_an_original)
    ->ArgName("rows_per_original")
    ->Arg(1)
    ->Arg(100)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// "Nahradit vše" over many rows undone and carried out again: two steps, without the counts
// (0), with them (1), and with the warnings too (2).
void BM_replace_all_undo_redo(benchmark::State& state) {
    WorkingState working(large_rows());
    std::optional<RowStatus> status;
    if (state.range(0) >= 1) {
        status.emplace(working, state.range(0) == 2 ? Warnings::On : Warnings::Off);
    }
    const quorvane::ReplacePlan plan = quorvane::plan_replace(working.rows(), {"e", "é"});
    working.change(plan.change);
    for (auto _ : state) {
        working.undo();
        working.redo();
    }
    state.counters["rows_changed"] = static_cast<double>(plan.change.size());
}
BENCHMARK(BM_replace_all_undo_redo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// "Obnovit původní" and its undo, the whole table twice; the counts as for the replace.
void BM_reset_and_undo(benchmark::State& state) {
    WorkingState working(large_rows());
    std::optional<RowStatus> status;
    if (state.range(0) >= 1) {
        status.emplace(working, state.range(0) == 2 ? Warnings::On : Warnings::Off);
    }
    mark_and_edit(working);
    for (auto _ : state) {
        working.reset();
        working.undo();
    }
}
BENCHMARK(BM_reset_and_undo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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

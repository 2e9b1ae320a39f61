// SPDX-License-Identifier: GPL-2.0-or-later
// The warnings over a table 100 times the real size: building the grouping by original (at the
// first paint), following one row's edit, the warnings of one screenful of rows (what a paint
// asks), and whether each row has one (a count, or an F8 that finds none, also over rows that
// have none, where every check reads every row to its end). The originals come in
// groups of rows_per_original rows: 1 makes every original its own, larger groups test the
// counting.
#include "data/base_table.h"
#include "data/warnings.h"
#include "generated_table.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

using quorvane::Rows;

constexpr std::size_t TIMES_REAL = 100;
constexpr std::size_t SCREENFUL = 30;

// The generated table, each original shared by rows_per_original rows in a row; the
// translations stay the table's own, so a group holds several of them.
const Rows& rows_in_groups_of(std::size_t rows_per_original) {
    static std::map<std::size_t, Rows> made;
    auto [found, inserted] = made.try_emplace(rows_per_original);
    if (inserted) {
        const Rows generated = quorvane::read_base_table(
            quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * TIMES_REAL));
        Rows rows = generated;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const std::size_t group = row / rows_per_original;
            rows[row].Source =
                generated[group * rows_per_original].Source.str() + " " + std::to_string(group);
        }
        found->second = std::move(rows);
    }
    return found->second;
}

std::size_t group_size(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void set_row_counter(benchmark::State& state, const Rows& rows) {
    state.counters["rows"] = static_cast<double>(rows.size());
}

void BM_build_groups(benchmark::State& state) {
    const Rows& rows = rows_in_groups_of(group_size(state));
    for (auto _ : state) {
        quorvane::OriginalGroups groups(rows);
        benchmark::DoNotOptimize(groups);
    }
    set_row_counter(state, rows);
}

// A row in the middle of its group changes to a translation no other row has and back, by
// turns: a new entry, then its removal.
void BM_update_one_row(benchmark::State& state) {
    const Rows& rows = rows_in_groups_of(group_size(state));
    quorvane::OriginalGroups groups(rows);
    const std::size_t row = rows.size() / 2;
    const std::string edited = "Upravený překlad {SHIP_NAME}";
    bool back = false;
    for (auto _ : state) {
        groups.update(row, back ? rows[row].Target.view() : std::string_view(edited));
        back = !back;
        benchmark::DoNotOptimize(groups.others_translated_differently(row));
    }
    set_row_counter(state, rows);
}

// A screenful of rows from the middle of the table: their warnings, as a paint asks them.
void BM_screenful(benchmark::State& state) {
    const Rows& rows = rows_in_groups_of(group_size(state));
    const quorvane::OriginalGroups groups(rows);
    std::size_t with_warnings = 0;
    for (auto _ : state) {
        with_warnings = 0;
        for (std::size_t row = rows.size() / 2; row < rows.size() / 2 + SCREENFUL; ++row) {
            const quorvane::RowWarnings warnings =
                quorvane::row_warnings(rows[row], groups.others_translated_differently(row));
            with_warnings += warnings.empty() ? 0 : 1;
        }
        benchmark::DoNotOptimize(with_warnings);
    }
    state.counters["rows_with_warnings"] = static_cast<double>(with_warnings);
}

// Whether each row has a warning, as a count or an F8 that finds none asks.
void BM_every_row(benchmark::State& state) {
    const Rows& rows = rows_in_groups_of(group_size(state));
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
    set_row_counter(state, rows);
    state.counters["rows_with_warnings"] = static_cast<double>(with_warnings);
}

// Rows that have no warning, so that every check reads every row to its end: the table's
// Czech texts as originals, each translated by itself with a capital in front.
const Rows& rows_without_warnings() {
    static const Rows rows = [] {
        Rows made = rows_in_groups_of(1);
        for (quorvane::TranslationRow& row : made) {
            std::string target = "X";
            target += row.Target.view();
            row.Source = row.Target.str();
            row.Target = target;
        }
        return made;
    }();
    return rows;
}

// Whether each row has a warning where none has: an F8 that finds none.
void BM_every_row_without_warnings(benchmark::State& state) {
    const Rows& rows = rows_without_warnings();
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
    set_row_counter(state, rows);
    state.counters["rows_with_warnings"] = static_cast<double>(with_warnings);
}

void group_sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgName("rows_per_original")->Arg(1)->Arg(100)->Arg(100000);
}

BENCHMARK(BM_build_groups)->Apply(group_sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_update_one_row)->Apply(group_sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_screenful)->Apply(group_sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_every_row)->Apply(group_sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_every_row_without_warnings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-2.0-or-later
// The table's own translation memory over the generated table at the real size and at 100 times
// it: building the index (done beside the window's start), its bytes against the table's, and
// the five matches of a row, as the edit dialog asks them at each row it shows: rows spread over
// the table, and the rows with the longest originals, where a plain scan would be slowest.
#include "data/base_table.h"
#include "data/similar.h"
#include "generated_table.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

using quorvane::Rows;

constexpr std::size_t SAMPLE = 64;
constexpr std::size_t LONG_EVERY = 1000;
constexpr std::size_t LONG_WORDS = 200;

struct Table {
    std::size_t bytes = 0;
    Rows rows;
};

const Table& table_of(std::size_t times_real) {
    static std::map<std::size_t, Table> made;
    auto [found, inserted] = made.try_emplace(times_real);
    if (inserted) {
        const std::string text =
            quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * times_real);
        found->second.bytes = text.size();
        found->second.rows = quorvane::read_base_table(text);
        // The real table's longest originals run to a few hundred words; the generated one's
        // to a line, so every thousandth row gets one of 200 words, each different.
        Rows& rows = found->second.rows;
        for (std::size_t row = 0; row < rows.size(); row += LONG_EVERY) {
            std::string source;
            for (std::size_t i = 0; i < LONG_WORDS; i += 10) {
                source += rows[(row + i) % rows.size()].Source.str() + " ";
            }
            found->second.bytes += source.size() - rows[row].Source.size();
            rows[row].Source = source + std::to_string(row);
        }
    }
    return found->second;
}

std::size_t times_real(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void BM_build_index(benchmark::State& state) {
    const Table& table = table_of(times_real(state));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const quorvane::SimilarIndex index(table.rows);
        bytes = index.memory_bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = static_cast<double>(table.rows.size());
    state.counters["index_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["index_per_table_byte"] =
        static_cast<double>(bytes) / static_cast<double>(table.bytes);
}

// The rows asked: SAMPLE spread evenly, or the SAMPLE with the longest originals.
std::vector<std::size_t> rows_to_ask(const Rows& rows, bool longest) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (longest) {
        std::ranges::partial_sort(order, order.begin() + SAMPLE, [&](std::size_t a, std::size_t b) {
            return rows[a].Source.size() > rows[b].Source.size();
        });
        order.resize(SAMPLE);
        return order;
    }
    std::vector<std::size_t> spread;
    for (std::size_t i = 0; i < SAMPLE; ++i) {
        spread.push_back(i * rows.size() / SAMPLE);
    }
    return spread;
}

// One iteration is one row's five matches, the rows taken in turn.
void five_matches(benchmark::State& state, bool longest) {
    const Table& table = table_of(times_real(state));
    const quorvane::SimilarIndex index(table.rows);
    const std::vector<bool> checked(table.rows.size(), false);
    const std::vector<std::size_t> asked = rows_to_ask(table.rows, longest);
    std::size_t next = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto matches = index.matches(table.rows, checked, asked[next]);
        found += matches.size();
        next = (next + 1) % asked.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches_per_row"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["longest_source_bytes"] =
        static_cast<double>(table.rows[rows_to_ask(table.rows, true).front()].Source.size());
}

void BM_five_matches(benchmark::State& state) {
    five_matches(state, false);
}

void BM_five_matches_longest(benchmark::State& state) {
    five_matches(state, true);
}

void sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgName("times_real")->Arg(1)->Arg(100);
}

BENCHMARK(BM_build_index)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_five_matches)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_five_matches_longest)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

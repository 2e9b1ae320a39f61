// SPDX-License-Identifier: GPL-2.0-or-later
// The check of every row of 100 times the real table, without a glossary and with 500 terms:
// whether each row has a warning, as RowStatus counts them at start and after a change of the
// glossary, and every row's warnings; with a new glossary (stems and the originals' terms found
// as they come) and with one that has read every row before; and the glossary's share alone.
#include "bench_glossary.h"
#include "data/markup.h"
#include "data/text.h"
#include "data/warnings.h"
#include "generated_table.h"
#include "resources/czech_dictionary.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using quorvane::Rows;

const Rows& big_rows() {
    static const Rows rows = [] {
        // The built-in table again and again, up to the real one's size 100 times.
        const Rows& once = quorvane::bench::real_rows();
        std::size_t bytes = 0;
        for (const quorvane::TranslationRow& row : once) {
            bytes += row.Key.size() + row.Source.size() + row.Target.size();
        }
        Rows made;
        const std::size_t wanted = quorvane::bench::REAL_TABLE_BYTES * quorvane::bench::TIMES_REAL;
        for (std::size_t total = 0; total < wanted; total += bytes) {
            made.insert(made.end(), once.begin(), once.end());
        }
        return made;
    }();
    return rows;
}

const quorvane::SpellChecker& dictionary() {
    static const std::unique_ptr<quorvane::SpellChecker> loaded = quorvane::load_czech_dictionary();
    return *loaded;
}

quorvane::Glossary make_glossary() {
    return quorvane::Glossary(quorvane::bench::naval_glossary(),
                              [](std::string_view word) { return dictionary().stems(word); });
}

// Rows with a warning, as RowStatus counts them: each row's own warnings, then its group's.
std::size_t count_warnings(const Rows& rows, const quorvane::OriginalGroups& groups,
                           const quorvane::Glossary* glossary) {
    std::size_t with_warnings = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        with_warnings += quorvane::has_row_warnings(rows[row], 0, glossary) ||
                                 groups.others_translated_differently(row) > 0
                             ? 1
                             : 0;
    }
    return with_warnings;
}

// The warnings of every row, each row's whole list.
std::size_t list_warnings(const Rows& rows, const quorvane::OriginalGroups& groups,
                          const quorvane::Glossary* glossary) {
    std::size_t warnings = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        warnings +=
            quorvane::row_warnings(rows[row], groups.others_translated_differently(row), glossary)
                .size();
    }
    return warnings;
}

// range(0): 0 without a glossary; 1 with a new glossary for each pass, as the window gives one
// to RowStatus at start and after each change of the file (stems and the originals' terms
// found during the pass); 2 with one that has read every row before.
template <std::size_t (*Pass)(const Rows&, const quorvane::OriginalGroups&,
                              const quorvane::Glossary*)>
void every_row(benchmark::State& state) {
    const Rows& rows = big_rows();
    const quorvane::OriginalGroups groups(rows);
    std::optional<quorvane::Glossary> glossary;
    if (state.range(0) == 2) {
        glossary.emplace(make_glossary());
        Pass(rows, groups, &*glossary);
    }
    std::size_t found = 0;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            glossary.emplace(make_glossary());
            state.ResumeTiming();
        }
        found = Pass(rows, groups, glossary ? &*glossary : nullptr);
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["found"] = static_cast<double>(found);
    state.counters["terms"] = glossary ? static_cast<double>(glossary->terms().size()) : 0;
}

// Whether each row has a warning: the counts at start.
void BM_every_row(benchmark::State& state) {
    every_row<count_warnings>(state);
}

// Every row's warnings.
void BM_every_row_warnings(benchmark::State& state) {
    every_row<list_warnings>(state);
}

// The readings "Pojmy:" makes, for every row, from texts with markup and unkept: the terms of an
// original, and a translation read whole.
void BM_every_original(benchmark::State& state) {
    const Rows& rows = big_rows();
    const quorvane::Glossary glossary = make_glossary();
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const quorvane::TranslationRow& row : rows) {
            found += glossary.occurring(row.Source).size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["terms_found"] = static_cast<double>(found);
}

void BM_every_translation(benchmark::State& state) {
    const Rows& rows = big_rows();
    const quorvane::Glossary glossary = make_glossary();
    for (auto _ : state) {
        for (const quorvane::TranslationRow& row : rows) {
            benchmark::DoNotOptimize(glossary.read_translation(row.Target));
        }
    }
}

// The glossary's share alone: the terms of every original and whether the translation uses
// them, on the texts as the warnings read them.
void BM_every_first_unused(benchmark::State& state) {
    const Rows& rows = big_rows();
    std::vector<std::pair<std::string, std::string>> plain;
    std::vector<quorvane::MarkupSpan> tokens;
    std::string made;
    const auto read = [&](std::string_view text) {
        text = quorvane::trimmed(text);
        quorvane::markup_token_spans(text, tokens);
        return std::string(quorvane::checked_reading(text, tokens, made));
    };
    for (const quorvane::TranslationRow& row : rows) {
        std::string source = read(row.Source);
        plain.emplace_back(std::move(source), read(row.Target));
    }
    const quorvane::Glossary glossary = make_glossary();
    const auto count_unused = [&] {
        std::size_t count = 0;
        for (const auto& [source, target] : plain) {
            count += glossary.first_unused(source, target, true) ? 1 : 0;
        }
        return count;
    };
    std::size_t unused = count_unused(); // stems and originals' terms found before the timing
    for (auto _ : state) {
        unused = count_unused();
        benchmark::DoNotOptimize(unused);
    }
    state.counters["unused"] = static_cast<double>(unused);
}

BENCHMARK(BM_every_original)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_every_translation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_every_first_unused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_every_row)->ArgName("glossary")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_every_row_warnings)
    ->ArgName("glossary")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

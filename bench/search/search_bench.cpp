// SPDX-License-Identifier: GPL-2.0-or-later
// One "Další" press that finds nothing, over a million rows: the window's own search loop over
// its lowercase caches, next to a bare std::string::find scan of the same lowercased texts.
// The loop should cost little more than the scan, since it converts nothing itself; Shift+F3's
// loop, which walks the rows backwards, no more than "Další"'s.
#include "data/search_index.h"
#include "data/text.h"
#include "ui/search_loop.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using quorvane::Rows;

constexpr std::size_t ROW_COUNT = 1'000'000;

Rows generated_rows() {
    static const char* const SOURCES[] = {
        "The fleet sails at dawn; ready the {SHIP_NAME} and her crew.",
        "Raise the sails!",
        "Your captain has gained {GOLD_ICON} {AMOUNT} from the raid on the coast.",
        "Ramming speed",
        "A storm is gathering over the northern sea, captain.",
    };
    static const char* const TARGETS[] = {
        "Flotila vyplouvá za úsvitu; připravte {SHIP_NAME} a její posádku.",
        "Napnout plachty!",
        "Tvůj kapitán získal {GOLD_ICON} {AMOUNT} z nájezdu na pobřeží.",
        "Rychlost pro beranění",
        "Nad severním mořem se stahuje bouře, kapitáne.",
    };
    Rows rows;
    rows.reserve(ROW_COUNT);
    for (std::size_t i = 0; i < ROW_COUNT; ++i) {
        rows.push_back({"NavalDLC/ModuleData/Languages/DE/strings.xml::" + std::to_string(i),
                        std::string(SOURCES[i % 5]) + " #" + std::to_string(i),
                        std::string(TARGETS[(i / 5) % 5]) + " č. " + std::to_string(i)});
    }
    return rows;
}

const Rows& rows() {
    static const Rows table = generated_rows();
    return table;
}

const std::string& needle() {
    static const std::string text = quorvane::to_lower("Žluťoučký kůň");
    return text;
}

void BM_WindowSearchLoop(benchmark::State& state) {
    quorvane::SearchIndex index;
    index.rebuild(rows());
    std::size_t search_pos = 0;
    for (auto _ : state) {
        auto hit = quorvane::find_next_match(index, needle(), search_pos,
                                             [](std::size_t) { return true; });
        benchmark::DoNotOptimize(hit);
        if (hit) {
            state.SkipWithError("the needle must match nothing");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROW_COUNT));
}

void BM_WindowSearchLoopBackwards(benchmark::State& state) {
    quorvane::SearchIndex index;
    index.rebuild(rows());
    std::size_t search_pos = 0;
    for (auto _ : state) {
        auto hit = quorvane::find_previous_match(index, needle(), search_pos,
                                                 [](std::size_t) { return true; });
        benchmark::DoNotOptimize(hit);
        if (hit) {
            state.SkipWithError("the needle must match nothing");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROW_COUNT));
}

void BM_PlainFindScan(benchmark::State& state) {
    std::vector<std::string> sources;
    std::vector<std::string> targets;
    sources.reserve(ROW_COUNT);
    targets.reserve(ROW_COUNT);
    for (const quorvane::TranslationRow& row : rows()) {
        sources.push_back(quorvane::to_lower(row.Source));
        targets.push_back(quorvane::to_lower(row.Target));
    }
    for (auto _ : state) {
        std::size_t hit = ROW_COUNT;
        for (std::size_t i = 0; i < ROW_COUNT; ++i) {
            if (sources[i].find(needle()) != std::string::npos ||
                targets[i].find(needle()) != std::string::npos) {
                hit = i;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROW_COUNT));
}

BENCHMARK(BM_WindowSearchLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSearchLoopBackwards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFindScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

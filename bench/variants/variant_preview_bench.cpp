// SPDX-License-Identifier: GPL-2.0-or-later
// One keystroke's preview in "Varianty:": the real pane told of a changed translation, as the
// dialog tells it at every key, its sentences built and laid into its view. For the sample's
// longest row (which has no tests: the pane only looks), its longest row with tests, and that
// row's translation grown to six tests (64 variants), the most the pane shows.
#include "data/base_table.h"
#include "data/variants.h"
#include "ui/variants_pane.h"

#include <QApplication>
#include <QTextEdit>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using quorvane::TranslationRow;

const quorvane::Rows& sample() {
    static const quorvane::Rows rows = quorvane::read_base_table_file(QUORVANE_BASE_TABLE);
    return rows;
}

std::size_t length(const TranslationRow& row) {
    return row.Source.view().size() + row.Target.view().size();
}

TranslationRow longest(bool with_tests) {
    TranslationRow found;
    for (const TranslationRow& row : sample()) {
        const bool has_tests = !quorvane::variant_tests(row.Source, row.Target).empty();
        if (has_tests == with_tests && length(row) > length(found)) {
            found = row;
        }
    }
    return found;
}

TranslationRow row_of(const benchmark::State& state) {
    switch (state.range(0)) {
    case 0:
        return longest(false);
    case 1:
        return longest(true);
    default: {
        TranslationRow row = longest(true);
        row.Target = "{?A}a{\\?}{?B}b{\\?}{?C}c{\\?}{?D}d{\\?}{?E}e{\\?} " + row.Target.str();
        return row;
    }
    }
}

// A key typed at the end of the translation and taken back, by turns.
void BM_keystroke(benchmark::State& state) {
    const TranslationRow row = row_of(state);
    quorvane::VariantsPane pane;
    pane.resize(700, 300);
    pane.show_row(0, row);
    const QString typed = QString::fromStdString(row.Target.str()) + QStringLiteral("x");
    const QString back = QString::fromStdString(row.Target.str());
    bool toggle = false;
    for (auto _ : state) {
        const QString& text = toggle ? back : typed;
        pane.translation_edited(text, static_cast<int>(text.size()));
        toggle = !toggle;
    }
    state.counters["bytes"] = static_cast<double>(length(row));
    state.counters["lines"] = static_cast<double>(pane.view()->document()->blockCount());
}
BENCHMARK(BM_keystroke)->ArgName("row")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

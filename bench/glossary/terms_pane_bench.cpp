// SPDX-License-Identifier: GPL-2.0-or-later
// One keystroke in "Upravit překlad" as "Pojmy:" follows it, on Qt's offscreen platform: the
// real table's row with the most terms of a 500-term glossary, its translation typed at by turns
// with a letter and a backspace; the table's own checked rows do not change while typing.
#include "bench_glossary.h"
#include "resources/czech_dictionary.h"
#include "ui/terms_pane.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_keystroke(benchmark::State& state) {
    std::shared_ptr<const quorvane::SpellChecker> dictionary = quorvane::load_czech_dictionary();
    auto glossary = std::make_shared<const quorvane::Glossary>(
        quorvane::bench::naval_glossary(),
        [dictionary](std::string_view word) { return dictionary->stems(word); });
    const quorvane::Rows& rows = quorvane::bench::real_rows();
    std::size_t most = 0;
    std::size_t best = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (const std::size_t terms = glossary->occurring(rows[row].Source).size(); terms > most) {
            most = terms;
            best = row;
        }
    }
    quorvane::TermsPane pane(glossary, nullptr);
    pane.show();
    pane.show_row(best, rows[best]);
    const QString text = QString::fromUtf8(rows[best].Target.view().data(),
                                           static_cast<qsizetype>(rows[best].Target.size()));
    const QString typed = text + QStringLiteral("a");
    bool letter = false;
    for (auto _ : state) {
        letter = !letter;
        pane.translation_edited(letter ? typed : text, static_cast<int>(text.size()));
        QApplication::processEvents();
    }
    state.counters["terms"] = static_cast<double>(most);
    state.counters["translation_chars"] = static_cast<double>(text.size());
}

BENCHMARK(BM_keystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The real window over a table 100 times the real size, on Qt's offscreen platform: its first
// paint, a switch of "Zobrazit:", a row that leaves the view under a filter and comes back, and
// an edit that leaves the shown rows as they are; each until the table is laid out and the window
// painted again. The window checks the rows' warnings: every edit of this table moves the counts
// of some 60 000 other rows of its original.
#include "data/base_table.h"
#include "generated_table.h"
#include "ui/message_boxes.h"
#include "ui/status_bar.h"
#include "ui/translation_tool.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using quorvane::RowFilter;
using quorvane::TranslationTool;

constexpr std::size_t TIMES_REAL = 100;

class SilentBoxes : public quorvane::MessageBoxes {
public:
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    bool ask_yes_no(QWidget*, const QString&, const QString&, Default) override { return false; }
};

const quorvane::Rows& large_rows() {
    static const quorvane::Rows rows = quorvane::read_base_table(
        quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * TIMES_REAL));
    return rows;
}

SilentBoxes& boxes() {
    static SilentBoxes silent;
    return silent;
}

// Its folder is never written to: nothing here closes a window.
std::unique_ptr<TranslationTool> new_window() {
    const std::filesystem::path nowhere =
        std::filesystem::temp_directory_path() / "quorvane-filter-bench-nothing-here";
    return std::make_unique<TranslationTool>(large_rows(), nowhere / "overlay.dat", nowhere,
                                             boxes());
}

// Built once: the start takes a second at this size.
TranslationTool& window() {
    static const std::unique_ptr<TranslationTool> tool = [] {
        auto made = new_window();
        // Every third row checked, every seventh edited: what each filter shows is scattered.
        quorvane::RowChange change;
        for (std::size_t row = 0; row < made->rows.size(); ++row) {
            if (row % 3 == 0 || row % 7 == 0) {
                change.push_back({row, std::nullopt, row % 3 == 0});
                if (row % 7 == 0) {
                    change.back().target = std::string("Upraveno");
                }
            }
        }
        made->state.change(change);
        made->show();
        QCoreApplication::processEvents();
        return made;
    }();
    return *tool;
}

void choose(TranslationTool& tool, RowFilter filter) {
    QComboBox* box = tool.status_bar->filter_box();
    box->setCurrentIndex(static_cast<int>(filter));
    emit box->activated(static_cast<int>(filter));
}

// Laid out and painted, as the user sees it.
void shown(TranslationTool& tool) {
    QCoreApplication::processEvents();
    tool.repaint();
}

// A window just made, shown: laid out and painted for the first time. Its making (the rows
// copied, the overlay, the counts with every row's markup and warnings, the grouping) is
// start-up, not timed here.
void BM_first_paint(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TranslationTool> tool = new_window();
        state.ResumeTiming();
        tool->show();
        shown(*tool);
        state.PauseTiming();
        tool.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(large_rows().size());
}
BENCHMARK(BM_first_paint)->Iterations(5)->Unit(benchmark::kMillisecond);

// The window's making and its first paint, for the share of start-up at this size.
void BM_start_and_first_paint(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<TranslationTool> tool = new_window();
        tool->show();
        shown(*tool);
        state.PauseTiming();
        tool.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_start_and_first_paint)->Iterations(5)->Unit(benchmark::kMillisecond);

// From "Vše" to the filter and back: two switches per iteration.
void BM_switch_filter(benchmark::State& state) {
    TranslationTool& tool = window();
    const auto filter = static_cast<RowFilter>(state.range(0));
    for (auto _ : state) {
        choose(tool, filter);
        shown(tool);
        choose(tool, RowFilter::All);
        shown(tool);
    }
    state.counters["rows"] = static_cast<double>(tool.rows.size());
}
BENCHMARK(BM_switch_filter)->ArgName("filter")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// Under "Nezkontrolované" the selected row is marked, leaves, and comes back on undo.
void BM_row_leaves_and_comes_back(benchmark::State& state) {
    TranslationTool& tool = window();
    choose(tool, RowFilter::Unchecked);
    const std::size_t row = tool.rows.size() / 2 + 1; // not a multiple of 3: unchecked
    for (auto _ : state) {
        tool.state.change({{row, std::nullopt, true}});
        shown(tool);
        tool.state.undo();
        shown(tool);
    }
    choose(tool, RowFilter::All);
}
BENCHMARK(BM_row_leaves_and_comes_back)->Unit(benchmark::kMillisecond);

// An edit that every filter keeps showing: the counts and one cell.
void BM_edit_in_place(benchmark::State& state) {
    TranslationTool& tool = window();
    choose(tool, RowFilter::Unchecked);
    const std::size_t row = tool.rows.size() / 2 + 1;
    const quorvane::RowText original = tool.rows[row].Target;
    bool back = false;
    for (auto _ : state) {
        tool.update_translation(row, back ? original : quorvane::RowText("Jiný překlad"));
        back = !back;
        shown(tool);
    }
    choose(tool, RowFilter::All);
}
BENCHMARK(BM_edit_in_place)->Unit(benchmark::kMillisecond);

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

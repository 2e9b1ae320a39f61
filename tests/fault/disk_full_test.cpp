// SPDX-License-Identifier: GPL-2.0-or-later
// A disk that fills up during the export's copy and during its rewrite. Two ways of filling it,
// both of which root meets too: a small tmpfs (when mounting is allowed here) and a file size
// limit on the process. Whatever the way, the failure is reported and never taken for success,
// and the source Modules stays byte for byte as it was.
#include "export/export_messages.h"
#include "export/localization_import.h"
#include "export/module_copy.h"
#include "tests/fault/fault_support.h"
#include "tests/support/headless_program.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace quorvane::fault {
namespace {

constexpr std::uint64_t DISK_BYTES = 2 * 1024 * 1024;
constexpr rlim_t FILE_SIZE_LIMIT = 1024 * 1024;
constexpr std::string_view DE_FOLDER = "NavalDLC/ModuleData/Languages/DE";
// Each translation stays under the base table's field limit, so the same rows also pass
// through a CSV for quorvane-headless; together they outgrow both the disk and the limit.
constexpr std::size_t STRING_COUNT = 24;
constexpr std::size_t TRANSLATION_BYTES = 120000;

enum class Fill { Tmpfs, FileSizeLimit };
enum class Step { Copy, Rewrite };
enum class Layer { Core, Headless };

std::string key_of(std::size_t i) {
    return std::string(DE_FOLDER) + "/strings.xml::s" + std::to_string(i);
}

std::string localization_xml() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base>\n  <strings>\n";
    for (std::size_t i = 0; i < STRING_COUNT; ++i) {
        xml += "    <string id=\"s" + std::to_string(i) + "\" text=\"short\" />\n";
    }
    return xml + "  </strings>\n</base>\n";
}

Rows long_translations() {
    Rows rows;
    for (std::size_t i = 0; i < STRING_COUNT; ++i) {
        rows.push_back({key_of(i), "short", std::string(TRANSLATION_BYTES, 'a' + i % 26)});
    }
    return rows;
}

std::string as_csv(const Rows& rows) {
    std::string csv = "Key,Source,Target\n";
    for (const TranslationRow& row : rows) {
        csv += row.Key.str() + "," + row.Source.str() + "," + row.Target.str() + "\n";
    }
    return csv;
}

void PrintTo(Fill fill, std::ostream* out) {
    *out << (fill == Fill::Tmpfs ? "tmpfs" : "file size limit");
}
void PrintTo(Step step, std::ostream* out) {
    *out << (step == Step::Copy ? "copy" : "rewrite");
}
void PrintTo(Layer layer, std::ostream* out) {
    *out << (layer == Layer::Core ? "core" : "headless");
}

class DiskFull : public ::testing::TestWithParam<std::tuple<Fill, Step, Layer>> {
protected:
    void SetUp() override {
        const auto [fill, step, layer] = GetParam();
        write_file(dir / "Modules" / DE_FOLDER / "strings.xml", localization_xml());
        write_file(dir / "Modules/Native/assets/readme.txt", "small");
        if (step == Step::Copy) {
            // Bigger than the disk and the limit on its own.
            write_file(dir / "Modules/Native/assets/big.bin", std::string(3 * 1024 * 1024, 'b'));
        }
        target_parent = dir.path();
        if (fill == Fill::Tmpfs) {
            target_parent = dir / "disk";
            disk = std::make_unique<TmpfsMount>(target_parent, DISK_BYTES);
            if (!disk->mounted()) {
                GTEST_SKIP() << "cannot mount a tmpfs here (" << disk->failure()
                             << "); the file size limit cases cover this fault";
            }
        } else {
            limits.file_size = FILE_SIZE_LIMIT;
        }
        target = target_parent / "Modules_new";
        source_before = snapshot_tree(dir / "Modules");
    }

    TempDir dir;
    std::unique_ptr<TmpfsMount> disk;
    fs::path target_parent;
    fs::path target;
    ChildLimits limits;
    TreeSnapshot source_before;
};

// The copy and the rewrite as the window runs them, reported as the window would tell them.
std::string export_in_core(const fs::path& source, const fs::path& target) {
    try {
        copy_module_tree(source, target);
    } catch (const CopyError& error) {
        return export_messages::copy_failed(error.what());
    }
    try {
        const ImportOutcome outcome = import_to_de_from_rows(target, long_translations());
        return export_messages::summary(outcome.files, outcome.strings);
    } catch (const std::exception& error) {
        return export_messages::import_failed(error.what());
    }
}

TEST_P(DiskFull, FailureIsReportedAndSourceUntouched) {
    const auto [fill, step, layer] = GetParam();
    const fs::path source = dir / "Modules";
    std::string shown;
    if (layer == Layer::Core) {
        const ChildResult child =
            run_in_child([&] { return export_in_core(source, target); }, limits);
        ASSERT_TRUE(child.exited) << "died of signal " << child.signal;
        shown = child.report;
    } else {
        const fs::path table = dir / "table.csv";
        write_file(table, as_csv(long_translations()));
        const ProgramResult run = run_program({testing::headless_program(), "export",
                                               source.string(), target.string(), table.string()},
                                              limits);
        EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
        EXPECT_EQ(run.out.find("files="), std::string::npos) << "reported success: " << run.out;
        shown = run.err;
    }

    if (step == Step::Copy) {
        EXPECT_TRUE(shown.starts_with(export_messages::copy_failed(""))) << shown;
        EXPECT_NE(shown.find("big.bin"), std::string::npos) << "the full entry is not named";
    } else {
        EXPECT_TRUE(shown.starts_with(export_messages::import_failed(""))) << shown;
    }
    EXPECT_EQ(snapshot_tree(source), source_before) << "the source Modules changed";
}

std::string case_name(const ::testing::TestParamInfo<DiskFull::ParamType>& info) {
    const auto [fill, step, layer] = info.param;
    return std::string(fill == Fill::Tmpfs ? "Tmpfs" : "FileSizeLimit") +
           (step == Step::Copy ? "DuringCopy" : "DuringRewrite") +
           (layer == Layer::Core ? "" : "Headless");
}

INSTANTIATE_TEST_SUITE_P(Exports, DiskFull,
                         ::testing::Combine(::testing::Values(Fill::Tmpfs, Fill::FileSizeLimit),
                                            ::testing::Values(Step::Copy, Step::Rewrite),
                                            ::testing::Values(Layer::Core, Layer::Headless)),
                         case_name);

// The copy that ran out of space leaves its partial Modules_new and, beside it, the marker that
// lists what failed; the next export, the window's or the headless one (the same run_export),
// refuses to take that folder for a whole one until it is deleted.
TEST(DiskFullCopy, LeavesAMarkerThatStopsTheNextExportUntilTheFolderIsGone) {
    TempDir dir;
    write_file(dir / "Modules" / DE_FOLDER / "strings.xml", localization_xml());
    write_file(dir / "Modules/Native/assets/big.bin", std::string(2 * FILE_SIZE_LIMIT, 'b'));
    write_file(dir / "Modules/Native/assets/bigger.bin", std::string(3 * FILE_SIZE_LIMIT, 'c'));
    const fs::path table = dir / "table.csv";
    write_file(table, as_csv(long_translations()));
    const fs::path target = dir / "Modules_new";
    const fs::path marker = dir / "Modules_new.incomplete";
    const std::vector<std::string> export_args = {
        testing::headless_program(), "export",        "--reuse",
        (dir / "Modules").string(),  target.string(), table.string()};
    ChildLimits limits;
    limits.file_size = FILE_SIZE_LIMIT;
    ProgramResult run = run_program(export_args, limits);
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    ASSERT_TRUE(fs::exists(target)) << "the partial copy stays";
    const std::string listed = read_file(marker);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 2) << listed;
    EXPECT_NE(listed.find("big.bin"), std::string::npos) << listed;
    EXPECT_NE(listed.find("bigger.bin"), std::string::npos) << listed;

    run = run_program(export_args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Složka Modules_new není úplná: při minulém exportu se nepodařilo "
                       "zkopírovat 2 položky. Smaž ji a spusť export znovu.\n");

    fs::remove_all(target);
    run = run_program(export_args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("files=1 ")) << run.out;
    EXPECT_FALSE(fs::exists(marker));
}

} // namespace
} // namespace quorvane::fault

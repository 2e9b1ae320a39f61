// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/module_copy.h"
#include "export/platform/file_system.h"
#include "temp_tree.h"
#include "tests/support/posix_only.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::snapshot;
using testing::TempDir;
using testing::write_file;

// Runs copy_module_tree on real temporary trees and checks contents, followed links, cycles,
// failures, refusals and progress, then tries the copy primitive on a name already taken. Most
// tests build a source, copy it to a sibling folder and compare snapshots, which map relative
// paths to contents, with "<dir>" for a folder. Failed entries are expected together in one
// CopyError while the rest is still copied, so those tests look at both the message and the
// target. Large files are filled with bytes that vary by position and repeat every 2048 bytes.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7919u) >> 3);
    }
    return bytes;
}

TEST(ModuleCopy, CopiesEveryFolderAndFileByteForByteAndLeavesTheSourceAlone) {
    TempDir tree;
    const fs::path source = tree / "Modules";
    write_file(source / "Native/ModuleData/Languages/DE/std_module_strings_xml.xml", "<base/>");
    write_file(source / "Native/SubModule.xml", "<Module/>");
    // The size is 20 MiB plus 12345, or 20983865 bytes. It is odd, so copying in blocks of any
    // even size ends with a partly filled block.
    write_file(source / "NavalDLC/Assets/big.bin", pattern((20u << 20) + 12345));
    write_file(source / "NavalDLC/empty.bin", "");
    fs::create_directories(source / "NavalDLC/EmptyFolder");
    // One snapshot serves twice: as the expected content of the copy and as proof that the source
    // did not change.
    const auto before = snapshot(source);

    copy_module_tree(source, tree / "Modules_new");

    EXPECT_EQ(snapshot(tree / "Modules_new"), before);
    EXPECT_EQ(snapshot(source), before);
}

TEST(ModuleCopy, FollowsLinksToFilesAndFolders) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    TempDir tree;
    const fs::path source = tree / "src";
    // The link targets lie outside the source, so their content can reach the copy only if the
    // links are followed.
    write_file(tree / "elsewhere/target.txt", "linked file");
    write_file(tree / "elsewhere/folder/inner.txt", "inner");
    fs::create_directories(source);
    fs::create_symlink(tree / "elsewhere/target.txt", source / "file_link");
    fs::create_directory_symlink(tree / "elsewhere/folder", source / "folder_link");

    copy_module_tree(source, tree / "dst");

    EXPECT_EQ(snapshot(tree / "dst"),
              (std::map<std::string, std::string>{{"file_link", "linked file"},
                                                  {"folder_link", "<dir>"},
                                                  {"folder_link/inner.txt", "inner"}}));
}

TEST(ModuleCopy, CollectsEveryFailedEntryAndCopiesTheRest) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    TempDir tree;
    const fs::path source = tree / "src";
    write_file(source / "a/keep.txt", "kept");
    write_file(source / "z/keep_too.txt", "kept too");
    fs::create_symlink(tree / "nowhere", source / "a/dangling");
    // This link leads to the root of the walk and z/loop to its own parent folder. Following
    // either would descend without end, so the copy has to report them as failed entries.
    fs::create_directory_symlink(source, source / "a/back_to_root");
    fs::create_directory_symlink(source / "z", source / "z/loop");
    const auto before = snapshot(source);

    std::string message;
    try {
        copy_module_tree(source, tree / "dst");
        // This records the failure without leaving the test, so the checks of the target below
        // still run.
        ADD_FAILURE() << "no CopyError";
    } catch (const CopyError& error) {
        message = error.what();
    }

    // The system's text for the error depends on the C++ library, so it is taken from the error
    // code instead of being written out.
    const std::string expected_dangling =
        (source / "a/dangling").string() + ": " +
        std::make_error_code(std::errc::no_such_file_or_directory).message();
    EXPECT_NE(message.find(expected_dangling), std::string::npos) << message;
    EXPECT_NE(message.find((source / "a/back_to_root").string() + ": "), std::string::npos)
        << message;
    EXPECT_NE(message.find((source / "z/loop").string() + ": "), std::string::npos) << message;
    // Two line breaks separate three entries, and none follows the last one.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 2) << message;
    // Failed links leave nothing behind, not even an empty folder where a cyclic link stood.
    EXPECT_EQ(snapshot(tree / "dst"),
              (std::map<std::string, std::string>{{"a", "<dir>"},
                                                  {"a/keep.txt", "kept"},
                                                  {"z", "<dir>"},
                                                  {"z/keep_too.txt", "kept too"}}));
    EXPECT_EQ(snapshot(source), before);
}

TEST(ModuleCopy, LinkToASiblingFolderIsNoCycle) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    TempDir tree;
    const fs::path source = tree / "src";
    write_file(source / "shared/s.txt", "s");
    fs::create_directories(source / "user");
    // The folder is reached twice, as shared and as user/shared_link, but never from inside
    // itself. Cycle detection must therefore compare with the folders above the current one;
    // refusing every folder seen before would lose this copy.
    fs::create_directory_symlink(source / "shared", source / "user/shared_link");

    copy_module_tree(source, tree / "dst");

    EXPECT_EQ(read_file(tree / "dst/user/shared_link/s.txt"), "s");
}

// With both flags false nothing is created, which gives the missing source. When source_is_file is
// set, the setup does not look at target_exists.
struct UnusableSourceCase {
    std::string name;
    bool source_is_file;
    bool target_exists;
};

class ModuleCopyRefused : public ::testing::TestWithParam<UnusableSourceCase> {};

TEST_P(ModuleCopyRefused, ThrowsAndCreatesNoTarget) {
    TempDir tree;
    const fs::path source = tree / "src";
    const fs::path target = tree / "dst";
    if (GetParam().source_is_file) {
        write_file(source, "a file");
    } else if (GetParam().target_exists) {
        write_file(source / "f.txt", "f");
        write_file(target / "existing.txt", "mine");
    }
    // A target that does not exist gets an empty map, so snapshot is called only on a folder that
    // is there.
    const auto target_before = fs::exists(target) ? snapshot(target) : decltype(snapshot(target)){};

    EXPECT_THROW(copy_module_tree(source, target), CopyError);

    // A refused copy may neither create the target nor remove one that was there before.
    EXPECT_EQ(fs::exists(target), GetParam().target_exists);
    if (GetParam().target_exists) {
        EXPECT_EQ(snapshot(target), target_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ModuleCopyRefused,
                         ::testing::Values(UnusableSourceCase{"missing_source", false, false},
                                           UnusableSourceCase{"source_is_a_file", true, false},
                                           UnusableSourceCase{"target_exists", false, true}),
                         [](const auto& info) { return info.param.name; });

TEST(ModuleCopy, ReportsProgressUpToTheScannedTotals) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    struct Recorder : ProgressObserver {
        void report(const ExportProgress& progress) override { reports.push_back(progress); }
        std::vector<ExportProgress> reports;
    };
    TempDir tree;
    const fs::path source = tree / "src";
    // The file has 20971521 bytes. With the five bytes of "small" the expected total is 20971526,
    // and the dangling link adds nothing to bytes or files.
    const std::size_t big = (20u << 20) + 1;
    write_file(source / "a/big.bin", pattern(big));
    write_file(source / "b/small.txt", "small");
    fs::create_symlink(tree / "nowhere", source / "b/dangling");
    Recorder recorder;

    // The dangling link makes the copy end in an exception, yet the reports must still run up to
    // the full totals.
    EXPECT_THROW(copy_module_tree(source, tree / "dst", &recorder), CopyError);

    // The count before the copy tells what it found so far, and comes first.
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_TRUE(recorder.reports.front().counting);
    // Counting reports are taken off the front, so that all remaining ones can be required to
    // belong to the copying. The reference into the vector becomes invalid with the erase, which
    // therefore comes last in the loop.
    while (!recorder.reports.empty() && recorder.reports.front().counting) {
        const ExportProgress& counted = recorder.reports.front();
        EXPECT_EQ(counted.phase, ExportProgress::Phase::Copy);
        // While counting, files_done holds the files found so far and files_total stays 0, because
        // the total is not known yet.
        EXPECT_LE(counted.files_done, 2u);
        EXPECT_EQ(counted.files_total, 0u);
        recorder.reports.erase(recorder.reports.begin());
    }
    ASSERT_FALSE(recorder.reports.empty());
    std::size_t reports_inside_big_file = 0;
    for (std::size_t i = 0; i < recorder.reports.size(); ++i) {
        const ExportProgress& report = recorder.reports[i];
        EXPECT_FALSE(report.counting);
        EXPECT_EQ(report.phase, ExportProgress::Phase::Copy);
        EXPECT_EQ(report.bytes_total, big + 5);
        EXPECT_EQ(report.files_total, 2u);
        if (i > 0) {
            // Progress may stand still between two reports but must not go back.
            EXPECT_GE(report.bytes_done, recorder.reports[i - 1].bytes_done);
            EXPECT_GE(report.files_done, recorder.reports[i - 1].files_done);
        }
        // Only reports strictly between 0 and the big file's size count here. Two of them are
        // required below, so reporting just at the start and end of the big file is not enough.
        reports_inside_big_file += report.bytes_done > 0 && report.bytes_done < big ? 1 : 0;
    }
    EXPECT_GE(reports_inside_big_file, 2u);
    EXPECT_EQ(recorder.reports.back().bytes_done, big + 5);
    EXPECT_EQ(recorder.reports.back().files_done, 2u);
}

// A walk over many entries reports while it counts: the window would freeze otherwise. The
// reports are spaced in time, so their number grows with the time taken, not with the entries.
TEST(ModuleCopy, CountingWalkReportsWhatItFoundSoFar) {
    using Clock = std::chrono::steady_clock;
    struct Recorder : ProgressObserver {
        void report(const ExportProgress& progress) override {
            // Reports from the copying itself are ignored, so both vectors have one element per
            // counting report and share their index.
            if (progress.counting) {
                counted.push_back(progress.files_done);
                times.push_back(Clock::now());
            }
        }
        std::vector<std::uint64_t> counted;
        std::vector<Clock::time_point> times;
    };
    TempDir tree;
    const fs::path source = tree / "src";
    constexpr std::uint64_t FILES = 1000;
    for (std::uint64_t i = 0; i < FILES; ++i) {
        // The remainder spreads the files over 20 folders of 50 each: d0 gets f0, f20, f40 and so
        // on.
        write_file(source / ("d" + std::to_string(i % 20)) / ("f" + std::to_string(i)), "x");
    }
    Recorder recorder;

    copy_module_tree(source, tree / "dst", &recorder);

    ASSERT_FALSE(recorder.counted.empty());
    for (std::size_t i = 1; i < recorder.counted.size(); ++i) {
        EXPECT_GE(recorder.counted[i], recorder.counted[i - 1]);
        // The times are taken when a report arrives, so a gap may measure slightly shorter than
        // the interval. One millisecond is allowed for that.
        EXPECT_GE(recorder.times[i] - recorder.times[i - 1],
                  ThrottledReport::INTERVAL - std::chrono::milliseconds(1))
            << "report " << i << " came too soon after the one before";
    }
    // The walk can end before another report is due, so the last count may be below 1000 but not
    // above it.
    EXPECT_LE(recorder.counted.back(), FILES);
}

// A name taken already (on a target that ignores letter case, "A.xml" after "a.xml") belongs to
// another entry: the copy primitive fails and leaves that file as it was.
TEST(CopyPrimitive, NeverWritesOverOrRemovesAFileThatIsThere) {
    TempDir tree;
    write_file(tree / "source.txt", "the second entry");
    write_file(tree / "taken.txt", "the first entry's copy");
    std::vector<char> buffer(4096);
    std::error_code error;

    // The primitive reports failure through the error code, and the caller supplies the buffer and
    // a callback for the bytes copied.
    platform::copy_file_contents(
        tree / "source.txt", tree / "taken.txt", buffer, [](std::uint64_t) {}, error);

    EXPECT_TRUE(error);
    EXPECT_EQ(read_file(tree / "taken.txt"), "the first entry's copy");
}

// A full disk fails every entry; the message stays readable and still says how many failed.
TEST(ModuleCopy, ManyFailuresNameTheFirstTenAndCountTheRest) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    TempDir tree;
    const fs::path source = tree / "src";
    write_file(source / "kept.txt", "kept");
    for (int i = 0; i < 2500; ++i) {
        fs::create_symlink(tree / "nowhere", source / ("broken" + std::to_string(i)));
    }
    try {
        copy_module_tree(source, tree / "dst");
        FAIL() << "the broken links must fail";
    } catch (const CopyError& failure) {
        const std::string text = failure.what();
        std::vector<std::string> lines;
        for (std::size_t start = 0; start <= text.size();) {
            // Without a further line break find returns npos, which min turns into the text's
            // length, so start passes the end and the loop stops. For "a\nb" the ends are 1 and 3.
            // A line break at the very end would give an extra empty line and break the count
            // below.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        ASSERT_EQ(lines.size(), 11u) << text.substr(0, 2000);
        for (std::size_t i = 0; i < 10; ++i) {
            // Folder iteration has no fixed order, so any ten of the links may be the ones named.
            EXPECT_NE(lines[i].find("broken"), std::string::npos) << lines[i];
        }
        // 2500 failures less the ten named leave 2490.
        EXPECT_EQ(lines[10], "… a další položky: 2490");
    }
    EXPECT_EQ(read_file(tree / "dst/kept.txt"), "kept");
}

} // namespace
} // namespace quorvane

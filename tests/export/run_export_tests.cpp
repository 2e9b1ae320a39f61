// SPDX-License-Identifier: GPL-2.0-or-later
// The export's steps as both front ends run them: which step ends it, which box it names, and
// that the question and the progress come in their order.
#include "export/run_export.h"
#include "temp_tree.h"
#include "tests/support/posix_only.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Runs run_export on small temporary trees and checks the step it ends at and the box, title and
// text it gives. The RunExport cases share one body, which builds source and target, answers the
// reuse question through a callback and records question, begin and report in one list to compare
// their order. The IncompleteTarget tests place a marker beside the target: it must stop the
// export when the folder exists and disappear after a fresh copy. This text is the content of the
// language files, with a single string x.
constexpr std::string_view STRINGS =
    "<base>\n  <strings>\n    <string id=\"x\" text=\"old\" />\n  </strings>\n</base>\n";

// LinkIntoSource makes Modules_new a link to Modules itself, so a write into the target would
// change the source.
enum class Target { Absent, Folder, LinkIntoSource };

// The fields up to translation set up the run and the others say what to expect. asked is kept
// apart from step because Done is reached both with and without the question. The title is
// compared whole, the text only by its start.
struct RunCase {
    const char* name;
    bool source_exists;
    Target target;
    bool answer;
    const char* translation; // of the one row; empty: nothing to import
    ExportOutcome::Step step;
    ExportOutcome::Box box;
    bool asked;
    const char* title;
    const char* text_start;
};

// GoogleTest finds this function through the argument's type and prints the case name in messages,
// instead of the bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class RunExport : public ::testing::TestWithParam<RunCase> {};

struct Events : ProgressObserver {
    void begin() override { seen.push_back("begin"); }
    void report(const ExportProgress&) override {
        // Reports in a row become one entry, so the expected list does not depend on how many of
        // them the export sends.
        if (seen.empty() || seen.back() != "report") {
            seen.push_back("report");
        }
    }
    std::vector<std::string> seen;
};

TEST_P(RunExport, EndsAtItsStepWithItsBox) {
    const RunCase& c = GetParam();
    if (c.target == Target::LinkIntoSource) {
        QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    }
    TempDir dir;
    const ExportPaths paths{dir / "Modules", dir / "Modules_new"};
    if (c.source_exists) {
        write_file(paths.source / "M/de/s.xml", STRINGS);
    }
    if (c.target == Target::Folder) {
        write_file(paths.target / "M/de/s.xml", STRINGS);
    } else if (c.target == Target::LinkIntoSource) {
        fs::create_directory_symlink(paths.source, paths.target);
    }
    Events events;
    std::vector<std::string> questions;

    const ExportOutcome outcome = run_export(
        paths, {{"M/de/s.xml::x", "source", c.translation}},
        [&](std::string_view title, std::string_view text) {
            // Title and text are joined so that one comparison covers both, and the vector also
            // shows how often the question came.
            questions.push_back(std::string(title) + "|" + std::string(text));
            events.seen.push_back("question");
            return c.answer;
        },
        &events);

    EXPECT_EQ(outcome.step, c.step);
    EXPECT_EQ(outcome.box(), c.box);
    EXPECT_EQ(outcome.title(), c.title);
    // An empty text_start, as in reuse_declined, accepts every text.
    EXPECT_TRUE(outcome.text().starts_with(c.text_start)) << outcome.text();
    if (c.asked) {
        EXPECT_EQ(questions,
                  std::vector<std::string>{"Pozor|Složka 'Modules_new' už existuje. Chceš ji "
                                           "použít pro import (nebude znovu kopírovat)?"});
    } else {
        EXPECT_TRUE(questions.empty());
    }
    // The progress starts only once the question is answered, and only for work to do.
    const bool worked =
        c.step != ExportOutcome::Step::ModulesMissing && c.step != ExportOutcome::Step::Declined;
    std::vector<std::string> expected;
    if (c.asked) {
        expected.push_back("question");
    }
    if (worked) {
        expected.push_back("begin");
    }
    // Reports come from copying an absent target or from a rewrite that finishes.
    // nothing_to_import therefore expects begin and report, while target_leads_into_source expects
    // question and begin only: it copies nothing and fails before any rewriting is reported.
    const bool copied = worked && c.target == Target::Absent;
    if (copied || c.step == ExportOutcome::Step::Done) {
        expected.push_back("report");
    }
    EXPECT_EQ(events.seen, expected);
    if (c.source_exists) {
        // For the linked target this also shows that nothing was written through the link.
        EXPECT_EQ(read_file(paths.source / "M/de/s.xml"), STRINGS) << "Modules stays as it was";
    }
    if (c.step == ExportOutcome::Step::NothingToImport) {
        // With no translation filled in, the copy is still made and stays in place with its old
        // text.
        EXPECT_EQ(read_file(paths.target / "M/de/s.xml"), STRINGS) << "the copy, not rewritten";
    }
}

// The link case accepts the reuse and still ends in RewriteFailed, so a yes to the question does
// not skip the check of where the target leads.
const RunCase RUN_CASES[] = {
    {"no_source", false, Target::Absent, true, "nový", ExportOutcome::Step::ModulesMissing,
     ExportOutcome::Box::Error, false, "Chyba", "Nebyl nalezen adresář 'Modules'."},
    {"fresh_copy", true, Target::Absent, true, "nový", ExportOutcome::Step::Done,
     ExportOutcome::Box::Information, false, "Import dokončen",
     "Upraveno souborů: 1\nCelkem přepsáno řetězců: 1"},
    {"nothing_to_import", true, Target::Absent, true, "", ExportOutcome::Step::NothingToImport,
     ExportOutcome::Box::Warning, false, "Import",
     "Nejsou žádné vyplněné překlady, není co importovat."},
    {"reuse_declined", true, Target::Folder, false, "nový", ExportOutcome::Step::Declined,
     ExportOutcome::Box::None, true, "", ""},
    {"reuse_accepted", true, Target::Folder, true, "nový", ExportOutcome::Step::Done,
     ExportOutcome::Box::Information, true, "Import dokončen", "Upraveno souborů: 1\n"},
    {"target_leads_into_source", true, Target::LinkIntoSource, true, "nový",
     ExportOutcome::Step::RewriteFailed, ExportOutcome::Box::Error, true, "Chyba",
     "Během importu do XML došlo k chybě:\n"},
};

INSTANTIATE_TEST_SUITE_P(Steps, RunExport, ::testing::ValuesIn(RUN_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A Modules_new that an earlier copy left incomplete looks whole; the marker beside it says how
// many entries failed, and the export stops at an error instead of asking about the reuse.
struct IncompleteCase {
    const char* name;
    // The marker lists one failed entry per line, and the number in the message comes from these
    // lines.
    std::string marker;
    // The Czech noun changes its form with the number, so the cases cover 1, 2 and 5.
    const char* count; // as the message says it
    friend void PrintTo(const IncompleteCase& c, std::ostream* out) { *out << c.name; }
};

class IncompleteTarget : public ::testing::TestWithParam<IncompleteCase> {};

TEST_P(IncompleteTarget, StopsWithAnErrorInsteadOfTheReuseQuestion) {
    TempDir dir;
    const ExportPaths paths{dir / "Modules", dir / "Modules_new"};
    write_file(paths.source / "NavalDLC/ModuleData/Languages/DE/s.xml", STRINGS);
    // The target holds the same file as the source, so only the marker tells that it is
    // incomplete.
    write_file(paths.target / "NavalDLC/ModuleData/Languages/DE/s.xml", STRINGS);
    // The marker lies beside the target, not in it, and its name is the target's name with
    // ".incomplete" added.
    write_file(dir / "Modules_new.incomplete", GetParam().marker);
    bool asked = false;
    const ExportOutcome outcome = run_export(
        paths, {{"NavalDLC/ModuleData/Languages/DE/s.xml::x", "old", "nový"}},
        [&](std::string_view, std::string_view) { return asked = true; }, nullptr);
    EXPECT_FALSE(asked);
    EXPECT_EQ(outcome.step, ExportOutcome::Step::Incomplete);
    EXPECT_EQ(outcome.box(), ExportOutcome::Box::Error);
    EXPECT_EQ(outcome.title(), "Chyba");
    EXPECT_EQ(outcome.text(), "Složka Modules_new není úplná: při minulém exportu se nepodařilo "
                              "zkopírovat " +
                                  std::string(GetParam().count) +
                                  ". Smaž ji a spusť export znovu.");
    // The row would change "old" to "nový", so the unchanged text shows that the export stopped
    // before rewriting.
    EXPECT_EQ(read_file(paths.target / "NavalDLC/ModuleData/Languages/DE/s.xml"), STRINGS);
}

// The last case has four CR LF line ends but five entries: a final line without an end counts too,
// and CR LF is a single end.
INSTANTIATE_TEST_SUITE_P(Counts, IncompleteTarget,
                         ::testing::Values(IncompleteCase{"One", "Modules/a.xml\n", "1 položku"},
                                           IncompleteCase{"Two", "Modules/a.xml\nModules/b.xml\n",
                                                          "2 položky"},
                                           IncompleteCase{"FiveWithoutTheLastLineEnd",
                                                          "a\r\nb\r\nc\r\nd\r\ne", "5 položek"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the player deleted the incomplete folder, a fresh copy takes the stale marker away.
TEST(IncompleteTarget, FreshCopyRemovesAStaleMarker) {
    TempDir dir;
    const ExportPaths paths{dir / "Modules", dir / "Modules_new"};
    write_file(paths.source / "NavalDLC/ModuleData/Languages/DE/s.xml", STRINGS);
    // The marker exists without its folder, as after deleting only Modules_new.
    write_file(dir / "Modules_new.incomplete", "Modules/a.xml\n");
    const ExportOutcome outcome = run_export(
        paths, {{"NavalDLC/ModuleData/Languages/DE/s.xml::x", "old", "nový"}},
        [](std::string_view, std::string_view) { return true; }, nullptr);
    EXPECT_EQ(outcome.step, ExportOutcome::Step::Done) << outcome.text();
    // A marker left here would make the next export refuse the complete copy.
    EXPECT_FALSE(fs::exists(dir / "Modules_new.incomplete"));
}

} // namespace
} // namespace quorvane

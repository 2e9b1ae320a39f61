// SPDX-License-Identifier: GPL-2.0-or-later
// Saves that cannot reach their file, and files found at start that cannot be used: the user is
// told, and at close decides whether to go without the edits. Every way of failing here is one
// that root meets too.
#include "data/overlay.h"
#include "data/review_file.h"
#include "tests/support/posix_only.h"
#include "tests/ui/tool_fixture.h"

#include <functional>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

namespace fs = std::filesystem;

// The text, with the system's own words for the failure (they differ between systems) between
// the fixed parts.
void expect_text(const QString& text, const QString& opening, const QString& ending) {
    EXPECT_TRUE(
        text.startsWith(opening) && text.endsWith(ending) &&
        text.size() > opening.size() + ending.size() &&
        !text.mid(opening.size(), text.size() - opening.size() - ending.size()).trimmed().isEmpty())
        << text.toStdString();
}

// The review file holds only the marks, and its texts speak of them alone.
bool is_review(const char* file_name) {
    return std::string_view(file_name) == REVIEW_FILE_NAME;
}

QString save_failure(const char* file_name) {
    return (is_review(file_name)
                ? q("Značky zkontrolovaných řádků se nepodařilo uložit do souboru ")
                : q("Úpravy se nepodařilo uložit do souboru ")) +
           file_name + ":\n";
}

QString lose_question(const char* file_name) {
    return is_review(file_name) ? q("\n\nZavřít přesto a značky ztratit?")
                                : q("\n\nZavřít přesto a úpravy ztratit?");
}

// A folder where the file must go: there at the start, or made there after it (where the save's
// rename over it fails).
enum class Blocked { OverlayIsAFolder, OverlayBecomesAFolder, ReviewBecomesAFolder };

struct BlockCase {
    const char* name;
    Blocked blocked;
    const char* file_name; // the file the box names
    bool through_title_bar;
};

class FailedSaveTest : public ToolTest, public ::testing::WithParamInterface<BlockCase> {
protected:
    fs::path blocked_path() const {
        switch (GetParam().blocked) {
        case Blocked::OverlayIsAFolder:
        case Blocked::OverlayBecomesAFolder:
            return overlay_path();
        case Blocked::ReviewBecomesAFolder:
            break;
        }
        return dir / REVIEW_FILE_NAME;
    }

    // A run with an edit and a mark that cannot both be saved.
    void open_with_work() {
        const bool at_start = GetParam().blocked == Blocked::OverlayIsAFolder;
        if (at_start) {
            fs::create_directory(blocked_path());
        }
        open();
        boxes.shown.clear(); // what the start said of a folder in the overlay's place
        if (!at_start) {
            fs::create_directory(blocked_path());
        }
        tool->update_translation(2, "Zakotvit");
        tool->state.change({{1, std::nullopt, true}});
    }

    void close() {
        if (GetParam().through_title_bar) {
            tool->close();
        } else {
            press("Ukončit");
        }
        QCoreApplication::processEvents();
    }
};

TEST_P(FailedSaveTest, CloseAsksAndNoKeepsTheWindowWithEveryEdit) {
    open_with_work();
    boxes.answers = {false};
    close();
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "question");
    EXPECT_EQ(boxes.shown[0].title, "Chyba");
    expect_text(boxes.shown[0].text, save_failure(GetParam().file_name),
                lose_question(GetParam().file_name));
    EXPECT_FALSE(boxes.shown[0].yes_is_default) << "Enter must not lose the edits";
    QTest::qWait(50);
    ASSERT_FALSE(tool.isNull()) << "the window stays";
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->rows[2].Target, "Zakotvit");
    EXPECT_TRUE(tool->state.is_checked(1));

    // Once the folder is free, the next close saves everything and asks nothing.
    fs::remove(blocked_path());
    close();
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(decode_overlay_to_dict(read_file(overlay_path())).at("NavalDLC/de/a.xml::3"),
              "Zakotvit");
    EXPECT_EQ(read_file(dir / REVIEW_FILE_NAME), "NavalDLC/de/a.xml::2\n");
}

TEST_P(FailedSaveTest, CloseAnsweredYesGoesWithoutTheEdits) {
    open_with_work();
    boxes.answers = {true};
    close();
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_EQ(boxes.shown.size(), 1U);
    EXPECT_TRUE(fs::is_directory(blocked_path())) << "nothing was forced aside";
}

// The export works from the rows in memory, so it goes on after telling of the save.
TEST_P(FailedSaveTest, ExportTellsOfTheFailedSaveAndGoesOn) {
    open_with_work();
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 2U);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].title, "Chyba");
    expect_text(boxes.shown[0].text, save_failure(GetParam().file_name), "");
    EXPECT_TRUE(boxes.shown[1].text.startsWith(q("Nebyl nalezen adresář 'Modules'")))
        << boxes.shown[1].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FailedSaveTest,
    ::testing::Values(BlockCase{"OverlayIsAFolder", Blocked::OverlayIsAFolder,
                                "user_translations_dlc.dat", false},
                      BlockCase{"OverlayBecomesAFolder", Blocked::OverlayBecomesAFolder,
                                "user_translations_dlc.dat", false},
                      BlockCase{"OverlayBecomesAFolderClosedByTitleBar",
                                Blocked::OverlayBecomesAFolder, "user_translations_dlc.dat", true},
                      BlockCase{"ReviewBecomesAFolder", Blocked::ReviewBecomesAFolder,
                                "user_review_dlc.txt", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder named as the review file: the close asks only when there are marks to lose, and then
// names that file; edits alone reach the overlay and the window closes without a word.
struct BlockedReviewCloseCase {
    const char* name;
    bool edit;
    bool mark;
};

class BlockedReviewCloseTest : public ToolTest,
                               public ::testing::WithParamInterface<BlockedReviewCloseCase> {};

TEST_P(BlockedReviewCloseTest, AsksExactlyWhenMarksWouldBeLost) {
    const BlockedReviewCloseCase& c = GetParam();
    fs::create_directory(dir / REVIEW_FILE_NAME);
    open();
    boxes.shown.clear(); // what the start said of the folder
    if (c.edit) {
        tool->update_translation(2, "Zakotvit");
    }
    if (c.mark) {
        tool->state.change({{1, std::nullopt, true}});
    }
    boxes.answers = {true};
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    if (c.mark) {
        ASSERT_EQ(boxes.shown.size(), 1U);
        EXPECT_EQ(boxes.shown[0].kind, "question");
        expect_text(boxes.shown[0].text, save_failure("user_review_dlc.txt"),
                    lose_question("user_review_dlc.txt"));
    } else {
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
    }
    EXPECT_EQ(fs::exists(overlay_path()), c.edit);
}

INSTANTIATE_TEST_SUITE_P(Work, BlockedReviewCloseTest,
                         ::testing::Values(BlockedReviewCloseCase{"MarksOnly", false, true},
                                           BlockedReviewCloseCase{"EditsOnly", true, false},
                                           BlockedReviewCloseCase{"EditsAndMarks", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without work to lose, a close that cannot write asks nothing: a folder in the overlay's place
// that nothing has to replace.
TEST_F(ToolTest, CloseWithoutChangesAsksNothingWhereNothingIsLost) {
    fs::create_directory(overlay_path());
    open();
    const std::size_t told_at_start = boxes.shown.size();
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_EQ(boxes.shown.size(), told_at_start);
}

// The table of a newer version lacks a key the player edited: opening and closing without a
// change keeps the file with that entry, and a change of a row keeps it beside the change.
TEST_F(ToolTest, CloseKeepsTheEntriesOfKeysTheTableLacks) {
    write_file(overlay_path(),
               encode_overlay(sample_rows(), {{"NavalDLC/de/old.xml::9", "Starý překlad"}}));
    open();
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    ASSERT_TRUE(fs::exists(overlay_path())) << "no row differs, but the entry stays";
    EXPECT_EQ(decode_overlay_to_dict(read_file(overlay_path())).at("NavalDLC/de/old.xml::9"),
              "Starý překlad");

    open();
    tool->update_translation(0, "Loď na dohled");
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    const OverlayMap saved = decode_overlay_to_dict(read_file(overlay_path()));
    EXPECT_EQ(saved.at("NavalDLC/de/a.xml::1"), "Loď na dohled");
    EXPECT_EQ(saved.at("NavalDLC/de/old.xml::9"), "Starý překlad");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(fs::exists(overlay_path().string() + ".bak"));
}

// Boxes whose questions let the test change the world before each answer.
class BoxesWithAction : public ScriptedBoxes {
public:
    std::function<void()> before_answer;

    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text,
                    Default default_answer) override {
        if (before_answer) {
            before_answer();
        }
        return ScriptedBoxes::ask_yes_no(parent, title, text, default_answer);
    }
};

// The overlay held by another program as the window starts (an antivirus scan): the start box
// asks whether to try again, "Ano" first, until it reads or the player says no.
class HeldAtStart : public ToolTest {
protected:
    void SetUp() override {
        QUORVANE_POSIX_ONLY(FAILING_READS);
        fs::create_symlink("/proc/self/mem", overlay_path()); // every read of it fails: EIO
    }

    void open_held() {
        tool = new TranslationTool(sample_rows(), overlay_path(), dir.path(), held_boxes);
        tool->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
    }

    void release_with_edit() {
        fs::remove(overlay_path());
        Rows rows = sample_rows();
        rows[0].Target = "Loď na dohled";
        write_file(overlay_path(), encode_overlay(rows));
    }

    BoxesWithAction held_boxes;
};

const QString HELD_ENDING = q("\n\nSoubor zůstane, jak je. Před prvním uložením úprav se přesune "
                              "do user_translations_dlc.dat.bak.\n\nZkusit to znovu?");

TEST_F(HeldAtStart, TryingAgainReadsTheFileOnceItIsFree) {
    int asked = 0;
    held_boxes.before_answer = [&] {
        if (++asked == 2) {
            release_with_edit();
        }
    };
    held_boxes.answers = {true, true};
    open_held();
    EXPECT_EVENTUALLY(held_boxes.shown.size() == 2U);
    QTest::qWait(20);
    ASSERT_EQ(held_boxes.shown.size(), 2U) << "asked until the file read";
    for (const ShownBox& box : held_boxes.shown) {
        EXPECT_EQ(box.kind, "question");
        EXPECT_EQ(box.title, q("Upozornění"));
        EXPECT_TRUE(box.yes_is_default);
        expect_text(box.text, q("Soubor user_translations_dlc.dat se nepodařilo přečíst:\n"),
                    HELD_ENDING);
    }
    EXPECT_EQ(tool->rows[0].Target, "Loď na dohled");
    EXPECT_EQ(cell(0, 1), q("Loď na dohled")) << "the table shows what the file gave";
    EXPECT_EQ(tool->state.overlay_load(), FileLoad::Applied);
}

// "Ne" leaves the run without the file; it is read once more before the first save would move
// it aside, and merged under the run's own edit.
TEST_F(HeldAtStart, NoKeepsTheFileForTheSaveThatMergesItWithoutABackup) {
    held_boxes.answers = {false};
    open_held();
    EXPECT_EVENTUALLY(held_boxes.shown.size() == 1U);
    tool->update_translation(2, "Zakotvit");
    release_with_edit();
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_EQ(held_boxes.shown.size(), 1U);
    const OverlayMap saved = decode_overlay_to_dict(read_file(overlay_path()));
    EXPECT_EQ(saved.at("NavalDLC/de/a.xml::1"), "Loď na dohled");
    EXPECT_EQ(saved.at("NavalDLC/de/a.xml::3"), "Zakotvit");
    EXPECT_FALSE(fs::exists(overlay_path().string() + ".bak"));
}

struct UnusableAtStart {
    const char* name;
    std::function<void(const TempDir&)> make;
    const char* file_name;
    const char* reason; // nullptr: the system's words
    const char* ending;
};

class StartNoticeTest : public ToolTest, public ::testing::WithParamInterface<UnusableAtStart> {};

TEST_P(StartNoticeTest, TellsOnceWhatCannotBeReadAndWhereItWillGo) {
    const UnusableAtStart& c = GetParam();
    c.make(dir);
    open();
    EXPECT_EVENTUALLY(!boxes.shown.empty());
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_EQ(boxes.shown[0].title, q("Upozornění"));
    EXPECT_TRUE(boxes.shown[0].had_parent);
    const QString opening = q("Soubor ") + c.file_name + q(" se nepodařilo přečíst:\n");
    const QString ending = q("\n\n") + q(c.ending);
    if (c.reason != nullptr) {
        EXPECT_EQ(boxes.shown[0].text, opening + q(c.reason) + ending);
    } else {
        expect_text(boxes.shown[0].text, opening, ending);
    }
    QTest::qWait(20);
    EXPECT_EQ(boxes.shown.size(), 1U) << "once";
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartNoticeTest,
    ::testing::Values(
        UnusableAtStart{"DamagedOverlay",
                        [](const TempDir& dir) {
                            write_file(dir / "user_translations_dlc.dat", "@@@ poškozený @@@");
                        },
                        "user_translations_dlc.dat",
                        "Soubor je poškozený, byl zapsán s jiným klíčem, nebo žádný jeho řádek "
                        "nepatří do této tabulky.",
                        "Soubor zůstane, jak je. Před prvním uložením úprav se přesune do "
                        "user_translations_dlc.dat.bak."},
        UnusableAtStart{"DamagedOverlayAndABackupExists",
                        [](const TempDir& dir) {
                            write_file(dir / "user_translations_dlc.dat", "@@@ poškozený @@@");
                            write_file(dir / "user_translations_dlc.dat.bak", "older");
                        },
                        "user_translations_dlc.dat",
                        "Soubor je poškozený, byl zapsán s jiným klíčem, nebo žádný jeho řádek "
                        "nepatří do této tabulky.",
                        "Soubor zůstane, jak je. Před prvním uložením úprav se přesune do "
                        "user_translations_dlc.dat.bak2."},
        // A folder is never moved aside: saying so would promise what no save does.
        UnusableAtStart{
            "OverlayIsAFolder",
            [](const TempDir& dir) { fs::create_directory(dir / "user_translations_dlc.dat"); },
            "user_translations_dlc.dat", nullptr,
            "Na jeho místě je složka, a dokud tam bude, nedají se úpravy uložit."},
        UnusableAtStart{"ReviewFileNotUtf8",
                        [](const TempDir& dir) {
                            write_file(dir / "user_review_dlc.txt", "NavalDLC/de/a.xml::1\n\xFF\n");
                        },
                        "user_review_dlc.txt", "Není to text v kódování UTF-8.",
                        "Soubor zůstane, jak je. Před prvním uložením značek se přesune do "
                        "user_review_dlc.txt.bak."},
        UnusableAtStart{
            "ReviewFileIsAFolder",
            [](const TempDir& dir) { fs::create_directory(dir / "user_review_dlc.txt"); },
            "user_review_dlc.txt", nullptr,
            "Na jeho místě je složka, a dokud tam bude, nedají se značky uložit."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolTest, UsableFilesAtStartAreNotMentioned) {
    Rows edited = sample_rows();
    edited[0].Target = "Loď!";
    write_file(overlay_path(), encode_overlay(edited));
    write_file(dir / REVIEW_FILE_NAME, "NavalDLC/de/a.xml::2\nrenamed::9\n");
    open();
    QTest::qWait(20);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(tool->rows[0].Target, "Loď!");
    EXPECT_TRUE(tool->state.is_checked(1));
}

} // namespace
} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
// The timed save: every change starts one wait anew, its end saves both files, and a timed save
// that fails asks nothing but shows "Neuloženo" until a save works.
#include "data/overlay.h"
#include "data/review_file.h"
#include "tests/ui/tool_fixture.h"
#include "ui/replace_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <functional>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

namespace fs = std::filesystem;

// Long enough for the wait to end, with room for a busy machine.
constexpr int PAST_THE_WAIT_MS = TranslationTool::AUTOSAVE_DELAY_MS + 3000;

// Drives the tool through its real autosave timer and looks at the timer, the files and the status
// bar label. The parameterized test runs one body over different ways to change rows and checks
// only that the timer starts. The later tests let the timer run out and read back the overlay and
// review files. The boxes are made public here because the case commands are lambdas outside the
// class.
class AutosaveTest : public ToolTest {
public:
    using ToolTest::boxes;

protected:
    fs::path review_path() const { return dir / REVIEW_FILE_NAME; }
    const QTimer& wait() const { return *tool->autosave_timer(); }
    QLabel& unsaved() const { return *tool->status_bar->unsaved_label(); }
    // Key presses in the cases go to whichever widget has the focus, so the window must be active
    // and the table focused first. ASSERT_TRUE requires a function returning void, and its failure
    // leaves only this helper.
    void focus_table() {
        tool->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
        tool->tree->setFocus();
    }
};

// The name becomes the test's suffix. The command gets the test as well as the tool, so that it
// can prepare answers for the message boxes.
struct ChangeCase {
    const char* name;
    std::function<void(AutosaveTest&, TranslationTool&)> command;
};

class AutosaveChange : public AutosaveTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(AutosaveChange, StartsTheWait) {
    open();
    tool->state.change({{0, "Loď!"}}); // something for undo and redo
    // Stops the wait that the change above started, so a timer running later can only come from
    // the command under test.
    tool->save_user_overlay();
    ASSERT_FALSE(wait().isActive()) << "a save takes whatever the wait was for";
    focus_table();
    click_row(1);
    GetParam().command(*this, *tool);
    EXPECT_TRUE(wait().isActive());
    EXPECT_TRUE(wait().isSingleShot());
    // Written as a number, so a changed delay constant makes this fail.
    EXPECT_EQ(wait().interval(), 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AutosaveChange,
    ::testing::Values(
        ChangeCase{"Edit", [](AutosaveTest&, TranslationTool& t) { t.update_translation(1, "X"); }},
        ChangeCase{"Mark",
                   [](AutosaveTest&, TranslationTool&) {
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return,
                                       Qt::ControlModifier);
                   }},
        ChangeCase{"Replace",
                   [](AutosaveTest&, TranslationTool& t) {
                       t.on_replace();
                       // The dialog is looked up among the tool's children, so on_replace has to
                       // return while it is still open.
                       ReplaceDialog* replace = t.findChild<ReplaceDialog*>();
                       replace->find_field()->setText(QStringLiteral("plachty"));
                       replace->replacement_field()->setText(QStringLiteral("lana"));
                       QTest::mouseClick(replace->replace_button(), Qt::LeftButton);
                   }},
        ChangeCase{
            "CopyOriginal",
            [](AutosaveTest&, TranslationTool& t) { t.context_menu->actions().at(1)->trigger(); }},
        ChangeCase{"Undo",
                   [](AutosaveTest&, TranslationTool&) {
                       // Takes back the "Loď!" change made at the start of the test.
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
                   }},
        ChangeCase{"Redo",
                   [](AutosaveTest&, TranslationTool&) {
                       // Redo needs something undone first.
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
                   }},
        ChangeCase{"Reset",
                   [](AutosaveTest& test, TranslationTool& t) {
                       // Queued before the command runs, so that the question finds its answer
                       // ready.
                       test.boxes.answers = {true};
                       t.on_reset_original();
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A change that changes nothing (a save of the same text) starts no wait.
TEST_F(AutosaveTest, AChangeOfNothingStartsNoWait) {
    open();
    tool->update_translation(1, tool->rows[1].Target);
    EXPECT_FALSE(wait().isActive());
}

TEST_F(AutosaveTest, EachChangeStartsTheWaitAnewAndItsEndSavesBothFiles) {
    open();
    // Row indexes start at 0 and the numbers in these keys at 1, so row 2 is the entry ending in
    // ::3 below.
    tool->update_translation(2, "Zakotvit");
    QTest::qWait(600);
    // Marks row 1 and leaves its text alone, so the one wait now has both a text and a mark to
    // save.
    tool->state.change({{1, std::nullopt, true}});
    // Without a new start at most 1400 of the 2000 ms would be left after the 600 ms pause; a
    // fresh wait has nearly all of them, so 1500 tells the two apart.
    EXPECT_GT(wait().remainingTime(), 1500) << "started anew by the mark";
    EXPECT_FALSE(fs::exists(overlay_path()));
    EXPECT_FALSE(fs::exists(review_path()));
    // Only the review file is waited for; the check after it relies on the overlay being written
    // by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(review_path()); }, PAST_THE_WAIT_MS));
    EXPECT_EQ(decode_overlay_to_dict(read_file(overlay_path())).at("NavalDLC/de/a.xml::3"),
              "Zakotvit");
    EXPECT_EQ(read_file(review_path()), "NavalDLC/de/a.xml::2\n");
    EXPECT_FALSE(wait().isActive());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(unsaved().isHidden());
}

TEST_F(AutosaveTest, AFailedTimedSaveAsksNothingAndShowsNeulozenoUntilASaveWorks) {
    // A folder under the review file's name makes writing that file fail, even for a user whom
    // permission bits would not stop.
    fs::create_directory(review_path());
    open();
    boxes.shown.clear(); // what the start said of the folder
    EXPECT_TRUE(unsaved().isHidden());
    tool->state.change({{1, std::nullopt, true}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return unsaved().isVisible(); }, PAST_THE_WAIT_MS));
    EXPECT_EQ(unsaved().text(), QStringLiteral("Neuloženo"));
    EXPECT_TRUE(unsaved().toolTip().startsWith(QStringLiteral(
        "Značky zkontrolovaných řádků se nepodařilo uložit do souboru user_review_dlc.txt:\n")))
        << unsaved().toolTip().toStdString();
    // The reason's wording depends on the system, so only its presence is checked: the tooltip
    // must be longer than the fixed text.
    EXPECT_GT(
        unsaved().toolTip().size(),
        QStringLiteral(
            "Značky zkontrolovaných řádků se nepodařilo uložit do souboru user_review_dlc.txt:\n")
            .size())
        << "with the system's reason";
    const QColor colour = unsaved().palette().color(QPalette::WindowText);
    // Limits instead of one exact colour leave room for different shades of red.
    EXPECT_TRUE(colour.red() > 150 && colour.green() < 60 && colour.blue() < 60) << "in red";
    // mapTo gives the label's left edge in the bar's coordinates, which must equal the layout's
    // left margin.
    EXPECT_EQ(unsaved().mapTo(tool->status_bar, QPoint(0, 0)).x(),
              tool->status_bar->layout()->contentsMargins().left())
        << "at the bar's left";
    EXPECT_TRUE(boxes.shown.empty()) << "a timed save asks nothing";

    fs::remove(review_path());
    // Removing the folder saves nothing by itself; a new change has to start the next wait.
    tool->state.change({{2, std::nullopt, true}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return unsaved().isHidden(); }, PAST_THE_WAIT_MS));
    // The mark on row 1 outlived the failed save and is written together with the new one on row
    // 2.
    EXPECT_EQ(read_file(review_path()), "NavalDLC/de/a.xml::2\nNavalDLC/de/a.xml::3\n");
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace quorvane::testing

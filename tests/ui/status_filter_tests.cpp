// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar under the table: its counts after every change, and the filter of "Zobrazit:"
// with the commands that work on the rows it shows.
#include "data/czech.h"
#include "data/overlay.h"
#include "tests/ui/tool_fixture.h"
#include "ui/filter_model.h"
#include "ui/replace_dialog.h"
#include "ui/status_bar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

// Number and percent texts hold a no-break space (U+00A0), and QString comparison tells it from a
// plain one, so an expected text typed with an ordinary space would fail.
const QString NBSP = QString(QChar(0x00A0));
// The end of the percent part: "(33" + P reads "(33 %)". It is built from NBSP at start-up, so it
// has to stay below NBSP, since globals of one file are initialised in the order of their
// definitions.
const QString P = NBSP + "%)";

// Rows 1 and 3 lack a tag of their originals ({AMOUNT}, and {HERO} stands for {HERO.NAME}), which
// gives the "Chyby 2" of most cases; no row has a warning. Rows 1 and 5 both hold "plachty", which
// the search and replace cases use with one of the two checked. Changing a text here shifts the
// expected counts in many cases.
Rows review_rows() {
    return {
        {"k::0", "Ship ahoy", "Loď na obzoru"},
        {"k::1", "Pay {AMOUNT}", "Zaplať plachty"}, // broken
        {"k::2", "Drop anchor", "Spustit kotvu"},
        {"k::3", "{HERO.NAME} sails", "{HERO} pluje"}, // broken
        {"k::4", "Man overboard", "Muž přes palubu"},
        {"k::5", "Raise the sails", "Napnout plachty"},
    };
}

// Maps a widget's rectangle to the coordinates of its window, so that widgets with different
// parents can be compared. QRect::bottom() is the last pixel inside, top + height - 1, which is
// why the callers add 1 to get an edge.
QRect in_window(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

// Adds to ToolTest the files an earlier run leaves and readers of the status bar and the filtered
// table. Two numberings meet here: a row's index in the whole table, and its position among the
// rows shown. Tests name rows by the first; the tree's model and row_point() use the second, and
// shown_position() goes from one to the other.
class StatusFilterTest : public ToolTest {
protected:
    std::filesystem::path review_path() const { return dir / "user_review_dlc.txt"; }

    // Edits in the overlay file and marks in the review file, as a run before this one left them.
    TranslationTool& open_with(const Rows& rows,
                               const std::vector<std::pair<std::size_t, const char*>>& edits,
                               const std::string& review) {
        // The edits go into a copy, while open() below still gets the untouched rows as originals.
        // That difference is what makes a row count as "Upraveno".
        Rows edited = copy_rows(rows);
        for (const auto& [row, text] : edits) {
            edited[row].Target = text;
        }
        // The overlay is encoded from the full list of rows, not just the edited ones. With no
        // edits the file is not written at all, so the tool starts without one.
        if (!edits.empty()) {
            write_file(overlay_path(), encode_overlay(edited));
        }
        // The marks are plain text, one row key and a newline each, such as "k::2\nk::4\n". Both
        // files have to be on disk before open(), or the first counts would not show them.
        if (!review.empty()) {
            write_file(review_path(), review);
        }
        return open(rows);
    }

    // Reads through the open window, so it may be called only after open() or open_with().
    StatusBar& bar() const { return *tool->status_bar; }

    // In an open list of the filter's entries, the keys go two down to "Upravené" and take it:
    // the list closes, and the table shows the edited rows (none here). Then the window's focus
    // is on expected_focus.
    void pick_edited_by_keys(QWidget* list, QWidget* expected_focus) {
        // The count of two holds only from the first entry: "Vše", then "Nezkontrolované", then
        // "Upravené". Call this while "Vše" is the current filter and no row is edited, or the
        // text or the empty table below will not match.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
        EXPECT_EQ(bar().filter_box()->currentText(), "Upravené");
        EXPECT_EQ(shown(), std::vector<std::size_t>{});
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // window is activated again after the popup has closed and before its focus is read.
        tool->activateWindow();
        EXPECT_EVENTUALLY(QApplication::focusWidget() == expected_focus);
    }

    // The texts of the visible count labels, from left to right. A hidden label is left out, so
    // comparing the list with four texts also proves that all four are there.
    QStringList counts() const {
        QStringList texts;
        for (QLabel* label : {bar().checked_label(), bar().changed_label(), bar().errors_label(),
                              bar().warnings_label()}) {
            // isVisibleTo() asks whether the label would show if the window did, so the answer
            // does not depend on the window being on the screen.
            if (label->isVisibleTo(tool)) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    // The table rows the filter lets through, in the order shown. The place of a number in the
    // vector is its row in the tree's model: with {1, 3, 4, 5}, model row 1 is table row 3.
    std::vector<std::size_t> shown() const {
        const auto* filter = qobject_cast<const FilterModel*>(tool->tree->model());
        EXPECT_NE(filter, nullptr);
        return {filter->shown().begin(), filter->shown().end()};
    }

public:
    // For the cases' commands, which see the fixture from outside.
    using ToolTest::key;
    using ToolTest::mark;

    // Takes a row of the whole table and makes it both current and the sole selection, as a click
    // would. The row has to pass the current filter; if it does not, the ASSERT ends this helper
    // but not the test that called it.
    void select(std::size_t row) {
        const std::optional<std::size_t> position = shown_position(row);
        ASSERT_TRUE(position) << "row " << row << " is not shown";
        tool->tree->selectionModel()->setCurrentIndex(
            tool->tree->model()->index(static_cast<int>(*position), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Changes the translation straight through the tool, without a dialog, so the row need be
    // neither selected nor shown.
    void edit(std::size_t row, const char* text) { tool->update_translation(row, text); }

    // Edits the selected row as a user does: a double click, a new text, the save button. A shown
    // row has to be selected first, because both optionals are dereferenced unchecked.
    void save_in_dialog(const QString& text) {
        // Goes from table row to shown position to a point on the screen. With row 1 selected
        // under the problems {1, 3} the click lands on position 0.
        double_click(viewport(), row_point(*shown_position(*tool->get_selected_index())));
        // A QPointer turns null when the dialog is deleted, and that is how the last line sees
        // that saving closed it.
        QPointer<EditDialog> dialog = open_dialog();
        ASSERT_TRUE(dialog);
        dialog->set_translation_text(text);
        QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
        EXPECT_EVENTUALLY(dialog.isNull());
    }

    // The reverse of shown(): with {1, 3, 4, 5} shown, row 3 gives 1 and row 2, which is hidden,
    // gives nullopt.
    std::optional<std::size_t> shown_position(std::size_t row) const {
        const std::vector<std::size_t> rows = shown();
        const auto at = std::ranges::find(rows, row);
        if (at == rows.end()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(at - rows.begin());
    }
};

TEST_F(StatusFilterTest, StatusBarLiesUnderTheTableWithItsItemsInOrder) {
    open(review_rows());
    std::vector<QWidget*> items;
    // Direct children only, so that the parts inside the combo box do not count as items of the
    // bar.
    for (QWidget* child : bar().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(tool)) {
            items.push_back(child);
        }
    }
    // findChildren() does not return widgets by their place on the screen, so they are sorted by x
    // before the order is checked.
    std::ranges::sort(items, {}, [](QWidget* w) { return w->x(); });
    // An ASSERT, since the lines below index items 0 to 6.
    ASSERT_EQ(items.size(), 7U);
    EXPECT_EQ(qobject_cast<QLabel*>(items[0])->text(), "&Zobrazit:");
    // The buddy link is what lets the mnemonic of "&Zobrazit:" reach the box, which the Alt+Z
    // cases build on.
    EXPECT_EQ(qobject_cast<QLabel*>(items[0])->buddy(), bar().filter_box());
    EXPECT_EQ(items[1], bar().filter_box());
    EXPECT_EQ(items[2], bar().progress_bar());
    EXPECT_EQ(items[3], bar().checked_label());
    EXPECT_EQ(items[4], bar().changed_label());
    EXPECT_EQ(items[5], bar().errors_label());
    EXPECT_EQ(items[6], bar().warnings_label());
    QStringList entries;
    for (int i = 0; i < bar().filter_box()->count(); ++i) {
        entries.append(bar().filter_box()->itemText(i));
    }
    // The order matters beyond its looks: pick_edited_by_keys() reaches "Upravené" by counting key
    // presses.
    EXPECT_EQ(entries, (QStringList{"Vše", "Nezkontrolované", "Upravené", "S chybou nebo varováním",
                                    "Zkontrolované"}));
    EXPECT_EQ(bar().filter_box()->currentText(), "Vše");
    EXPECT_EQ(counts(), (QStringList{"Zkontrolováno 0 z 6 (0" + NBSP + "%)", "Upraveno 0",
                                     "Chyby 2", "Varování 0"}));

    const QRect status = in_window(&bar());
    EXPECT_EQ(status.left(), 0);
    EXPECT_EQ(status.width(), tool->width());
    // The bar touches the window's lower edge: its last pixel plus one is the window's height.
    EXPECT_EQ(status.bottom() + 1, tool->height());
    EXPECT_GE(status.top(), in_window(tool->tree).bottom() + 1);
    // Items of odd and even height cannot share an exact centre, so one pixel of difference is
    // allowed.
    const int centre = in_window(items[0]).center().y();
    for (QWidget* item : items) {
        EXPECT_NEAR(in_window(item).center().y(), centre, 1);
        EXPECT_GT(in_window(item).top(), in_window(tool->tree).bottom());
    }
    // The bar keeps a margin of 5 pixels to the left of its first item and below the filter box.
    EXPECT_EQ(in_window(items[0]).left(), 5);
    EXPECT_EQ(status.bottom() - in_window(bar().filter_box()).bottom(), 5);
}

// 3 355 rows: 720 checked, 4 edited, 2 with broken markup, 41 without the full stop of their
// original (a warning).
Rows counted_rows(std::string& review, std::vector<std::pair<std::size_t, const char*>>& edits) {
    // The groups lie in separate ranges so that no row counts twice: warnings in 0 to 40, broken
    // markup in 41 and 42, marks in 1000 to 1719, edits in 2000 to 2003. A mark on a row with a
    // warning would close it and lower the 41.
    Rows rows;
    for (std::size_t i = 0; i < 3355; ++i) {
        const std::string n = std::to_string(i);
        if (i < 41) {
            rows.push_back({"k::" + n, "Sail " + n + ".", "Plachta " + n});
        } else if (i < 43) {
            rows.push_back({"k::" + n, "Pay {AMOUNT} " + n, "Zaplať " + n});
        } else {
            rows.push_back({"k::" + n, "Sail " + n, "Plachta " + n});
        }
        // The marks are appended, so the caller's string has to be empty at the start. 1720 - 1000
        // gives the 720 checked rows.
        if (i >= 1000 && i < 1720) {
            review += "k::" + n + "\n";
        }
    }
    edits = {{2000, "Upravená 2000"},
             {2001, "Upravená 2001"},
             {2002, "Upravená 2002"},
             {2003, "Upravená 2003"}};
    return rows;
}

// The counts are never cut: below the full width they drop their words (the full words stay in
// their tooltips), then the bar goes, then "Zobrazit:" with its box; nothing overlaps or leaves
// the window, and a wider window has everything back.
TEST_F(StatusFilterTest, ANarrowWindowShortensTheCountsBeforeAnythingGoes) {
    std::string review;
    std::vector<std::pair<std::size_t, const char*>> edits;
    const Rows rows = counted_rows(review, edits);
    open_with(rows, edits, review);
    const QString all = q(czech_number(3355));
    // 720 of 3355 is 21.46 %, shown as 21. The total goes through czech_number(), so the expected
    // text groups its digits as the label does.
    const QStringList full = {"Zkontrolováno 720 z " + all + " (21" + P, "Upraveno 4", "Chyby 2",
                              "Varování 41"};
    const QStringList short_forms = {"720/" + all + " (21" + P, "Upr. 4", "Chyb 2", "Var. 41"};
    const QList<QLabel*> labels = {bar().checked_label(), bar().changed_label(),
                                   bar().errors_label(), bar().warnings_label()};
    // A window width and what has to be visible at it; "filter" covers both the box and its name
    // label.
    struct Width {
        int width;
        bool full_forms;
        bool progress;
        bool filter;
    };
    // The widths go down one stage at a time: words, then progress bar, then filter. 300 shows
    // that the short counts still fit, and the second 900 that everything comes back after the
    // narrowest window.
    for (const Width& w : {Width{900, true, true, true}, Width{700, false, true, true},
                           Width{640, false, false, true}, Width{450, false, false, false},
                           Width{300, false, false, false}, Width{900, true, true, true}}) {
        tool->resize(w.width, tool->height());
        // The pending layout has to run before any geometry is read, or the rectangles would
        // belong to the previous width.
        QCoreApplication::processEvents();
        // A minimum size of the window could hold it wider than asked; the checks below would then
        // test another width than the one they name.
        ASSERT_EQ(bar().width(), w.width);
        EXPECT_EQ(counts(), w.full_forms ? full : short_forms) << w.width;
        EXPECT_EQ(bar().progress_bar()->isVisible(), w.progress) << w.width;
        EXPECT_EQ(bar().filter_box()->isVisible(), w.filter) << w.width;
        EXPECT_EQ(bar().filter_name_label()->isVisible(), w.filter) << w.width;
        std::vector<QRect> placed;
        for (QWidget* child : bar().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                placed.push_back(child->geometry());
                // A child narrower than its size hint would have its text cut, so this is the
                // check that the counts stay whole.
                EXPECT_GE(child->width(), child->sizeHint().width())
                    << w.width << " " << child->metaObject()->className();
            }
        }
        std::ranges::sort(placed, {}, &QRect::left);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_LE(placed[i].right(), w.width - 5) << w.width;
            if (i > 0) {
                // right() is the last pixel a widget covers. Neighbours that touch pass; sharing a
                // single pixel fails.
                EXPECT_GT(placed[i].left(), placed[i - 1].right()) << w.width;
            }
        }
        for (qsizetype i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->toolTip(), full[i]) << w.width;
        }
    }
}

TEST_F(StatusFilterTest, NothingInTheStatusBarTakesTheKeyboardFocus) {
    open(review_rows());
    EXPECT_EQ(QApplication::focusWidget(), tool->tree);
    // This search is recursive, unlike the one for the items in order, so it reaches the widgets
    // inside the combo box too.
    for (QWidget* child : bar().findChildren<QWidget*>()) {
        // The drop-down's list is a popup of its own, with the keys while it is open.
        if (child->window() == tool) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
        }
    }
    // Tab goes round the window without stopping in the status bar.
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Tab);
        EXPECT_FALSE(bar().isAncestorOf(QApplication::focusWidget()));
    }
    // Keys that would open a focused combo box or move its entry. With the focus elsewhere they
    // must do neither, so the filter stays on index 0, "Vše".
    for (const Qt::Key stray : {Qt::Key_Space, Qt::Key_Down, Qt::Key_F4}) {
        key(stray);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar().filter_box()->currentIndex(), 0);
    }

    // A click opens the drop-down; the keys then pick an entry, and the focus is back where it
    // was.
    tool->search_entry->setFocus();
    // The box refuses the keyboard focus but still takes the mouse. The focus is put in the search
    // field first, so that its return there can be told from a plain jump to the table.
    QTest::mouseClick(bar().filter_box(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    pick_edited_by_keys(bar().filter_box()->view(), tool->search_entry);
}

// Alt+Z, the label's mnemonic, opens the filter's list from anywhere in the window; the keys pick
// an entry, and the list closes back to the table, chosen from or not.
TEST_F(StatusFilterTest, AltZOpensTheFilterAndClosesBackToTheTable) {
    open(review_rows());
    // Focuses the given widget, sends Alt+Z from it and returns the list that opens. It uses
    // EXPECT rather than ASSERT because ASSERT returns without a value, which a function that
    // returns the list cannot do.
    const auto open_list = [this](QWidget* from) {
        from->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([from] { return from->hasFocus(); }));
        QTest::keyClick(from, Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        return bar().filter_box()->view();
    };
    pick_edited_by_keys(open_list(tool->tree), tool->tree);

    // The second round starts in the search field, yet the focus has to end in the table: unlike
    // after a click, Alt+Z does not return to where it came from. Escape keeps the "Upravené" of
    // the first round.
    QAbstractItemView* list = open_list(tool->search_entry);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    EXPECT_EQ(bar().filter_box()->currentText(), "Upravené");
    tool->activateWindow();
    EXPECT_EVENTUALLY(QApplication::focusWidget() == tool->tree);
}

// Where the window is too narrow for "Zobrazit:", Alt+Z offers the same entries as a menu, the
// current one checked; a choice filters as the box does, and the menu closes back to the table.
TEST_F(StatusFilterTest, AltZInAWindowTooNarrowForTheFilterOffersItsEntries) {
    open(review_rows());
    // 450 is one of the widths at which the case on narrow windows finds the box hidden.
    tool->resize(450, tool->height());
    QCoreApplication::processEvents();
    ASSERT_FALSE(bar().filter_box()->isVisible());
    QMenu* menu = bar().filter_menu();
    // Round 0 finds "Vše" checked and picks "Upravené"; round 1 finds the check moved there and
    // leaves with Escape, which must change nothing. The rounds depend on this order.
    for (const int round : {0, 1}) {
        tool->tree->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([this] { return tool->tree->hasFocus(); }));
        QTest::keyClick(tool->tree, Qt::Key_Z, Qt::AltModifier);
        // Compared with the menu itself, since any popup, such as the hidden box's own list, would
        // pass a mere test for null.
        EXPECT_EVENTUALLY(QApplication::activePopupWidget() == menu);
        QStringList entries;
        QStringList checked;
        for (const QAction* entry : menu->actions()) {
            entries << entry->text();
            if (entry->isChecked()) {
                checked << entry->text();
            }
        }
        EXPECT_EQ(entries, StatusBar::FILTER_NAMES);
        // The whole list is compared, so a second checked entry fails as well as a wrong one.
        EXPECT_EQ(checked, QStringList{round == 0 ? "Vše" : "Upravené"});
        if (round == 0) {
            // The helper reads the box's text, so this also shows that a choice in the menu
            // reaches the box while it is hidden.
            pick_edited_by_keys(menu, tool->tree);
            continue;
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
        EXPECT_EQ(bar().filter_box()->currentText(), "Upravené");
        EXPECT_EQ(shown(), std::vector<std::size_t>{});
        tool->activateWindow();
        EXPECT_EVENTUALLY(QApplication::focusWidget() == tool->tree);
    }
    // Wide again: the label's own Alt+Z opens the box's list.
    tool->resize(900, tool->height());
    QCoreApplication::processEvents();
    tool->tree->setFocus();
    QTest::keyClick(tool->tree, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    EXPECT_NE(QApplication::activePopupWidget(), menu);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
}

// One run of commands, with the texts after each.
struct CountStep {
    const char* what;
    std::function<void()> command;
    QStringList texts;
    // The number of checked rows, which is the value of the progress bar; the bar counts rows, not
    // percent.
    int checked;
};

// Row 0's edit ends in "!" where its original does not: a warning, open until the row is checked.
TEST_F(StatusFilterTest, CountsFollowEditsMarksUndoAndTheReset) {
    // The start in numbers: rows 2 and 4 are checked, 2 of 6 or 33 %; row 0 is edited and has the
    // one warning; rows 1 and 3 are broken.
    open_with(review_rows(), {{0, "Loď!"}}, "k::2\nk::4\n");
    // Marks treat the two kinds of problem differently. Checking row 0 takes "Varování" from 1 to
    // 0, while the broken rows stay in "Chyby" even when all six are checked. An edit and a mark
    // are separate steps of the undo, so after mending and marking row 1 the first Ctrl+Z brings
    // 50 % back to 33 % and the second brings "Chyby" back to 2.
    const std::vector<CountStep> steps = {
        {"start", [] {}, {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 1", "Chyby 2", "Varování 1"}, 2},
        {"mend the markup",
         [this] { edit(1, "Zaplať {AMOUNT}"); },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 2", "Chyby 1", "Varování 1"},
         2},
        {"mark it",
         [this] { mark(1); },
         {"Zkontrolováno 3 z 6 (50" + P, "Upraveno 2", "Chyby 1", "Varování 1"},
         3},
        {"undo the mark",
         [this] { key(Qt::Key_Z, Qt::ControlModifier); },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 2", "Chyby 1", "Varování 1"},
         2},
        {"undo the edit",
         [this] { key(Qt::Key_Z, Qt::ControlModifier); },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 1", "Chyby 2", "Varování 1"},
         2},
        {"mark the row with the warning",
         [this] { mark(0); },
         {"Zkontrolováno 3 z 6 (50" + P, "Upraveno 1", "Chyby 2", "Varování 0"},
         3},
        {"undo that mark",
         [this] { key(Qt::Key_Z, Qt::ControlModifier); },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 1", "Chyby 2", "Varování 1"},
         2},
        {"an edit with a small first letter",
         [this] { edit(5, "napnout plachty"); },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 2", "Chyby 2", "Varování 2"},
         2},
        {"an edit that mends the warning",
         [this] { edit(0, "Loď na moři"); },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 2", "Chyby 2", "Varování 1"},
         2},
        {"undo both",
         [this] {
             // The undo runs backwards: first row 0 gets its "Loď!" and its warning back, then row
             // 5 its capital letter, which removes the other warning.
             key(Qt::Key_Z, Qt::ControlModifier);
             key(Qt::Key_Z, Qt::ControlModifier);
         },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 1", "Chyby 2", "Varování 1"},
         2},
        {"reset, which keeps the marks of the rows it leaves",
         [this] {
             // The answer has to be queued before the press, as the reset asks for confirmation
             // while the press is handled.
             boxes.answers.push_back(true);
             press("Obnovit původní");
         },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 0", "Chyby 2", "Varování 0"},
         2},
        {"undo the reset",
         [this] { key(Qt::Key_Z, Qt::ControlModifier); },
         {"Zkontrolováno 2 z 6 (33" + P, "Upraveno 1", "Chyby 2", "Varování 1"},
         2},
        {"every row checked",
         [this] {
             // Rows 2 and 4 are checked already. mark() sets the mark instead of toggling it, so
             // the loop ends at 6 of 6.
             for (std::size_t row = 0; row < 6; ++row) {
                 mark(row);
             }
         },
         {"Zkontrolováno 6 z 6 (100" + P, "Upraveno 1", "Chyby 2", "Varování 0"},
         6},
    };
    // Ctrl+Z goes to the widget with the focus, so the table has to have it before the first undo.
    tool->tree->setFocus();
    for (const CountStep& step : steps) {
        step.command();
        EXPECT_EQ(counts(), step.texts) << step.what;
        EXPECT_EQ(bar().progress_bar()->maximum(), 6) << step.what;
        EXPECT_EQ(bar().progress_bar()->value(), step.checked) << step.what;
    }
}

// QProgressBar repaints only for a change it deems visible in a chunked style: one mark among
// hundreds of rows, and the reset's undo, left it drawn as before.
TEST_F(StatusFilterTest, TheProgressBarIsRepaintedAfterEveryChange) {
    Rows rows;
    // With 305 rows one mark is about 0.3 %, too little to move the percentage by a whole number,
    // while the value itself still changes by 1.
    for (int i = 0; i < 305; ++i) {
        rows.push_back({"k::" + std::to_string(i), "Sail", "Plachta"});
    }
    open(rows);
    // Counts the paint events of the bar. Returning false passes each event on, so the bar is
    // still drawn as usual.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    QProgressBar* progress = bar().progress_bar();
    ASSERT_TRUE(progress->isVisible());
    // Paints left over from opening the window are handled before the counter is installed, so
    // they cannot be taken for the answer to the first step.
    QCoreApplication::processEvents();
    progress->installEventFilter(&counter);
    // The value goes 1, 2, 1, 2, 1. Row 7 has a new text, so the reset takes its mark along; row 8
    // is only marked and keeps it. Undo and redo then swing between the last two states.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        // A new text with its mark, as the dialog's Ctrl+Enter gives them: the reset takes both.
        {"one mark",
         [this] {
             tool->state.change({{7, RowText("Plachty"), true}});
         }},
        {"another", [this] { mark(8); }},
        {"the reset",
         [this] {
             boxes.answers = {true};
             press("Obnovit původní");
         }},
        {"its undo", [this] { tool->on_undo(); }},
        {"its redo", [this] { tool->on_redo(); }},
    };
    for (const auto& [what, step] : steps) {
        const int before = counter.paints;
        const int value = progress->value();
        step();
        // Shows that the step really changed the value; without that, a missing repaint would
        // prove nothing.
        EXPECT_NE(progress->value(), value) << what;
        // Qt delivers a repaint later from the event loop, so the count is waited for rather than
        // read at once.
        EXPECT_EVENTUALLY(counter.paints > before) << what;
    }
    progress->removeEventFilter(&counter);
}

TEST_F(StatusFilterTest, LargeNumbersInCzechFormAndTheEmptyTable) {
    Rows many;
    std::string review;
    for (int i = 0; i < 1234; ++i) {
        many.push_back({"k::" + std::to_string(i), "Sail", "Plachta"});
        if (i < 412) {
            review += "k::" + std::to_string(i) + "\n";
        }
    }
    open_with(many, {}, review);
    // 412 of 1234 is 33.4 %, shown as 33, and the thousand is set apart by a no-break space.
    EXPECT_EQ(bar().checked_label()->text(), "Zkontrolováno 412 z 1" + NBSP + "234 (33" + P);
    EXPECT_EQ(bar().progress_bar()->maximum(), 1234);
    EXPECT_EQ(bar().progress_bar()->value(), 412);
    // The first window goes before the second opens, so that bar() can only mean the one with the
    // empty table.
    delete tool.data();

    open({});
    // With no rows the percentage would divide by zero; the label has to say 0 instead.
    EXPECT_EQ(bar().checked_label()->text(), "Zkontrolováno 0 z 0 (0" + P);
    EXPECT_GT(bar().progress_bar()->maximum(), 0) << "a bar of 0 out of 0 is the busy indicator";
    EXPECT_EQ(bar().progress_bar()->value(), 0);
}

// The edits of rows 0 and 4 end in "!" where their originals do not: a warning, open in row 4
// alone, as row 0 is checked.
TEST_F(StatusFilterTest, EachFilterShowsItsRowsInOrderAndTheStripesFollowThem) {
    open_with(review_rows(), {{0, "Loď!"}, {4, "Muž!"}}, "k::0\nk::3\n");
    select_nothing(); // the stripes, not the selection
    // Row 3 is checked but broken, so it is under both Problems and Checked; row 0 is checked with
    // just a warning, so Problems leaves it out. All comes last, to show that the hidden rows
    // return.
    const std::vector<std::pair<RowFilter, std::vector<std::size_t>>> expected = {
        {RowFilter::Unchecked, {1, 2, 4, 5}}, {RowFilter::Changed, {0, 4}},
        {RowFilter::Problems, {1, 3, 4}},     {RowFilter::Checked, {0, 3}},
        {RowFilter::All, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& [filter, rows] : expected) {
        choose(filter);
        EXPECT_EQ(shown(), rows) << static_cast<int>(filter);
        EXPECT_EQ(tool->tree->model()->rowCount(), static_cast<int>(rows.size()));
        // The first cell drawn has to belong to the first shown row: under Problems it is the
        // source of row 1, not of row 0.
        EXPECT_EQ(cell(0, 0), q(review_rows()[rows[0]].Source));
    }
    EXPECT_EQ(counts(),
              (QStringList{"Zkontrolováno 2 z 6 (33" + P, "Upraveno 2", "Chyby 2", "Varování 1"}))
        << "the counts cover every row, whatever is shown";

    // Row 1 is drawn first now, on the first row's grey, whatever its place in the table.
    choose(RowFilter::Unchecked);
    const QImage image = viewport()->grab().toImage();
    // Close to the right edge of the first column, so that the pixel read is the stripe's
    // background and not a letter of these short texts.
    const int x = tool->tree->columnWidth(0) - 4;
    // Rows 1, 2, 4 and 5 are shown. Striped by position they run grey, white, grey, white; striped
    // by their own numbers they would run white, grey, grey, white, and the first check would
    // fail.
    for (std::size_t position = 0; position < 4; ++position) {
        const QPoint point(x, row_point(position).y());
        // The grabbed image is in device pixels and the point in logical ones, so the point is
        // scaled; on a screen with ratio 2 the unscaled one would hit another row.
        EXPECT_EQ(image.pixelColor(point * image.devicePixelRatio()).name(),
                  position % 2 == 0 ? "#f1f1f1" : "#ffffff")
            << "shown position " << position;
    }
}

TEST_F(StatusFilterTest, ASwitchKeepsTheSelectedRowOrSelectsTheNextShownOne) {
    open_with(review_rows(), {{0, "Loď na moři"}, {4, "Muž na moři"}}, "");
    select(3);
    choose(RowFilter::Changed);
    EXPECT_EQ(tool->get_selected_index(), 4U) << "the next shown row after 3";
    choose(RowFilter::All);
    EXPECT_EQ(tool->get_selected_index(), 4U);
    // Rows 1 and 3 are the problems. Row 4 is not among them and none comes after it, so the
    // search for the next shown row goes on from the top and stops at 1.
    choose(RowFilter::Problems);
    EXPECT_EQ(tool->get_selected_index(), 1U) << "wrapping around";
    // No row is checked, so the table is empty and the selection has to be dropped rather than
    // left on a hidden row.
    choose(RowFilter::Checked);
    EXPECT_EQ(tool->get_selected_index(), std::nullopt) << "nothing is shown";
    EXPECT_EQ(tool->tree->model()->rowCount(), 0);
}

TEST_F(StatusFilterTest, TheSelectedRowInSightAfterASwitch) {
    Rows many;
    for (int i = 0; i < 300; ++i) {
        // Every third target holds a tag its original lacks, so rows 0, 3, up to 297 are problems,
        // 100 in all.
        many.push_back({"k::" + std::to_string(i), "Sail", i % 3 == 0 ? "{X}" : "Plachta"});
    }
    open(many);
    tool->tree->scrollToBottom();
    // 298 is no problem row and lies after the last one, 297, so the selection wraps to row 0, far
    // from the bottom where the view was.
    select(298);
    choose(RowFilter::Problems);
    EXPECT_EQ(tool->get_selected_index(), 0U);
    choose(RowFilter::All);
    tool->tree->scrollToBottom();
    // Row 150 is a problem and stays selected, but its position drops from 150 to 50, so the old
    // scroll place no longer fits it.
    select(150);
    choose(RowFilter::Problems);
    ASSERT_EQ(tool->get_selected_index(), 150U);
    // visualRect() is in viewport coordinates, and contains() asks for the whole cell, so a row
    // half cut off at the edge fails.
    const QRect cell = tool->tree->visualRect(tool->tree->currentIndex());
    EXPECT_TRUE(viewport()->rect().contains(cell)) << "scrolled to it";
}

// A row that stops matching leaves the view at once, and the next shown row is selected.
struct LeaveCase {
    const char* name;
    RowFilter filter;
    std::size_t selected;
    // Takes the fixture as an argument, because the cases are built outside any test and have no
    // "this". That is why key() and mark() are made public in the fixture.
    std::function<void(StatusFilterTest&)> command;
    std::vector<std::size_t> shown_after;
    std::optional<std::size_t> selected_after;
};

class RowLeavesTest : public StatusFilterTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RowLeavesTest, AndTheSelectionGoesToTheNextShownRow) {
    const LeaveCase& c = GetParam();
    // Before the command, Unchecked shows {0, 1, 3, 4, 5}, Changed {0, 4} and Problems {1, 3}. The
    // two edits bring no warning, so they do not add to the problems.
    open_with(review_rows(), {{0, "Loď na moři"}, {4, "Muž na moři"}}, "k::2\n");
    choose(c.filter);
    select(c.selected);
    c.command(*this);
    EXPECT_EQ(shown(), c.shown_after);
    EXPECT_EQ(tool->get_selected_index(), c.selected_after);
    // The tree's current index counts shown positions. After row 1 is marked, row 3 is selected
    // and current at position 1, behind row 0. With nothing selected there is no position to
    // compare.
    if (c.selected_after) {
        EXPECT_EQ(tool->tree->currentIndex().row(),
                  static_cast<int>(*shown_position(*c.selected_after)));
    }
}

// The name of each case becomes part of the test's name, where GoogleTest takes only letters,
// digits and underscores, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(Changes, RowLeavesTest,
                         ::testing::Values(LeaveCase{"MarkedUnderUnchecked",
                                                     RowFilter::Unchecked,
                                                     1,
                                                     [](StatusFilterTest& t) { t.mark(1); },
                                                     {0, 3, 4, 5},
                                                     3},
                                           LeaveCase{"TheLastShownWrapsToTheFirst",
                                                     RowFilter::Unchecked,
                                                     5,
                                                     [](StatusFilterTest& t) { t.mark(5); },
                                                     {0, 1, 3, 4},
                                                     0},
                                           LeaveCase{"MendedInTheDialogUnderProblems",
                                                     RowFilter::Problems,
                                                     1,
                                                     [](StatusFilterTest& t) {
                                                         t.save_in_dialog("Zaplať {AMOUNT}");
                                                     },
                                                     {3},
                                                     3},
                                           LeaveCase{"EditsTakenBackUnderChanged",
                                                     RowFilter::Changed,
                                                     0,
                                                     [](StatusFilterTest& t) {
                                                         // Giving a row its original text again makes it
                                                         // unedited. Row 4 leaves first and the selection
                                                         // stays on 0; then row 0 leaves too, and with
                                                         // nothing shown there is nothing to select.
                                                         t.edit(4, "Muž přes palubu");
                                                         t.edit(0, "Loď na obzoru");
                                                     },
                                                     {},
                                                     std::nullopt},
                                           LeaveCase{"AnotherRowLeavingKeepsTheSelection",
                                                     RowFilter::Unchecked,
                                                     3,
                                                     [](StatusFilterTest& t) { t.mark(0); },
                                                     {1, 3, 4, 5},
                                                     3},
                                           LeaveCase{"AComingRowKeepsTheSelection",
                                                     RowFilter::Unchecked,
                                                     3,
                                                     [](StatusFilterTest& t) { t.mark(2, false); },
                                                     {0, 1, 2, 3, 4, 5},
                                                     3},
                                           LeaveCase{"UndoBringsTheRowBack",
                                                     RowFilter::Problems,
                                                     3,
                                                     [](StatusFilterTest& t) {
                                                         // Mending row 3 takes it out of the problems, and
                                                         // the undo has to bring back both the row and its
                                                         // selection, not leave the selection on row 1.
                                                         t.edit(3, "{HERO.NAME} pluje");
                                                         t.key(Qt::Key_Z, Qt::ControlModifier);
                                                     },
                                                     {1, 3},
                                                     3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under "Nezkontrolované" the row Ctrl+Enter marks leaves the view, and the selection with it;
// the walk to the next unchecked row must still start where the marked row was, not skip one.
TEST_F(StatusFilterTest, CtrlEnterUnderTheUncheckedFilterSkipsNoRow) {
    open({{"k::0", "a", "a"}, {"k::1", "b", "b"}, {"k::2", "c", "c"}, {"k::3", "d", "d"}});
    choose(RowFilter::Unchecked);
    select(1);
    tool->tree->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->tree->hasFocus(); }));
    // Marking row 1 hides it and moves the selection to row 2. A walk that started from the
    // selection after that would pass over row 2 and stop at 3.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(tool->state.is_checked(1));
    EXPECT_EQ(shown(), (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(tool->get_selected_index(), 2U);
    // The same again from row 2, now with row 1 already hidden: the walk goes on to 3, and 0 and 3
    // remain.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(tool->get_selected_index(), 3U);
    EXPECT_EQ(shown(), (std::vector<std::size_t>{0, 3}));
}

// What the user points at under a filter is the row a command acts on, not the row at that
// place in the whole table.
TEST_F(StatusFilterTest, ClicksActOnTheRowTheyPointAt) {
    open_with(review_rows(), {}, "k::0\nk::2\n");
    choose(RowFilter::Unchecked); // shows rows 1, 3, 4, 5
    // row_point() takes a shown position: 1 is table row 3 here. In the whole table place 1 is
    // "Pay {AMOUNT}", which the source text below rules out.
    double_click(viewport(), row_point(1));
    EditDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->row_position(), 3U);
    EXPECT_EQ(dialog->source_text(), "{HERO.NAME} sails");
    dialog->close();
    EXPECT_EVENTUALLY(open_dialog() == nullptr);

    // Queued before the press, so that it runs once the menu is up and the event loop turns. If no
    // menu is open it does nothing, and the check on row 4 fails.
    QTimer::singleShot(0, tool, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Takes the second entry by its place, so an entry added above it would make this case
            // click the wrong one.
            QAction* copy_into_translation = menu->actions().at(1);
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(copy_into_translation).center());
        }
    });
    // Position 2 is table row 4. Both press and release are sent, since Qt opens a context menu on
    // the one or the other depending on the platform.
    QTest::mousePress(viewport(), Qt::RightButton, {}, row_point(2));
    QTest::mouseRelease(viewport(), Qt::RightButton, {}, row_point(2));
    EXPECT_EQ(tool->get_selected_index(), 4U);
    EXPECT_EQ(tool->rows[4].Target, "Man overboard");
    // Row 2 is the one at that place in the whole table; it has to stay as it was.
    EXPECT_EQ(tool->rows[2].Target, "Spustit kotvu");
}

TEST_F(StatusFilterTest, SearchFindsOnlyShownRows) {
    open_with(review_rows(), {}, "k::1\n");
    choose(RowFilter::Unchecked);
    search_for("plachty", true);
    EXPECT_EQ(tool->get_selected_index(), 5U) << "row 1 holds it too, but is checked";
    // Row 5 is the only shown match, so searching on comes round to it again, and without a
    // message.
    search_for("plachty", false);
    EXPECT_EQ(tool->get_selected_index(), 5U);
    EXPECT_TRUE(boxes.shown.empty());
    search_for("o", true); // every row has it
    EXPECT_EQ(tool->get_selected_index(), 0U);
    search_for("o", false);
    EXPECT_EQ(tool->get_selected_index(), 2U);
    key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(tool->get_selected_index(), 0U) << "backwards over the hidden row too";
    ASSERT_TRUE(boxes.shown.empty());
    // Only the hidden row 1 holds this word, so the search has to report no match instead of
    // selecting a row that is not shown.
    search_for("zaplať", true);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, "Nic dalšího nenalezeno.");
    choose(RowFilter::All);
    search_for("plachty", true);
    EXPECT_EQ(tool->get_selected_index(), 1U);
}

TEST_F(StatusFilterTest, F8GoesOnlyToShownBrokenRows) {
    open_with(review_rows(), {{4, "Muž na moři"}}, "k::3\n");
    // Shown are rows 0, 1, 2, 4 and 5, and only row 1 of them is broken, so F8 in either direction
    // comes back to it.
    choose(RowFilter::Unchecked);
    tool->tree->setFocus();
    key(Qt::Key_F8);
    EXPECT_EQ(tool->get_selected_index(), 1U);
    key(Qt::Key_F8);
    EXPECT_EQ(tool->get_selected_index(), 1U) << "row 3 is broken, but checked";
    key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(tool->get_selected_index(), 1U);
    // Now row 3 is the one row shown, and its mark does not keep F8 from a broken row.
    choose(RowFilter::Checked);
    key(Qt::Key_F8);
    EXPECT_EQ(tool->get_selected_index(), 3U);
    EXPECT_TRUE(boxes.shown.empty());
    // Row 4 is the only edited row and has no problem, so F8 has no target. The message counts the
    // hidden rows 1 and 3, the 2 at its end.
    choose(RowFilter::Changed);
    key(Qt::Key_F8);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, q("Žádný zobrazený překlad nemá chybu ani varování.\n"
                                     "Skryté řádky s chybou nebo varováním: 2."));
}

TEST_F(StatusFilterTest, ReplaceCountsAndChangesOnlyShownRows) {
    open_with(review_rows(), {}, "k::5\n");
    choose(RowFilter::Unchecked);
    tool->tree->setFocus();
    key(Qt::Key_H, Qt::ControlModifier);
    auto* dialog = tool->findChild<ReplaceDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->find_field()->setText(QStringLiteral("plachty"));
    dialog->replacement_field()->setText(QStringLiteral("plachtu"));
    // The count is waited for, as it need not be up to date right after setText(). Of the two rows
    // with the word, only row 1 is shown, hence 1 and 1.
    EXPECT_EVENTUALLY(dialog->count_label()->text() == "Nalezen 1 výskyt v 1 řádku");
    QTest::mouseClick(dialog->replace_button(), Qt::LeftButton);
    EXPECT_EQ(tool->rows[1].Target, "Zaplať plachtu");
    EXPECT_EQ(tool->rows[5].Target, "Napnout plachty") << "checked, and so protected";
    QTest::mouseClick(dialog->close_button(), Qt::LeftButton);
    // 1 of 6 is 16.7 %, shown as 16: the percentage is cut, not rounded, so it cannot read 100
    // before the last row is checked. Row 1 is now edited but still lacks its tag, so "Chyby"
    // stays at 2.
    EXPECT_EQ(counts(),
              (QStringList{"Zkontrolováno 1 z 6 (16" + P, "Upraveno 1", "Chyby 2", "Varování 0"}));
}

// The reset and its undo and redo keep the selected row selected, current and in view, as every
// other change does; one that leaves the filter hands the selection to the next shown row.
TEST_F(StatusFilterTest, TheResetAndItsUndoKeepTheSelectedRow) {
    Rows rows;
    for (int i = 0; i < 200; ++i) {
        rows.push_back({"k::" + std::to_string(i), "Sail", "Plachta"});
    }
    open_with(rows, {{150, "Plachty"}}, "");
    select(150);
    tool->tree->scrollTo(tool->tree->currentIndex());
    const auto in_view = [this] {
        return viewport()->rect().contains(tool->tree->visualRect(tool->tree->currentIndex()));
    };
    ASSERT_TRUE(in_view());
    // The scroll value is kept as well as the visibility, since a view that jumped and still
    // showed the row would pass in_view().
    const int scroll = tool->tree->verticalScrollBar()->value();
    // The steps build on each other, and only the reset is given an answer to a question. The redo
    // comes last, so row 150 ends with its original text.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"the reset",
         [this] {
             boxes.answers = {true};
             press("Obnovit původní");
         }},
        {"its undo", [this] { tool->on_undo(); }},
        {"its redo", [this] { tool->on_redo(); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        EXPECT_EQ(selected(), 150U) << what;
        EXPECT_EQ(tool->tree->currentIndex().row(), 150) << what;
        EXPECT_TRUE(in_view()) << what;
        EXPECT_EQ(tool->tree->verticalScrollBar()->value(), scroll) << what << ": the view stays";
    }
    EXPECT_EQ(tool->rows[150].Target, "Plachta");
}

TEST_F(StatusFilterTest, TheResetMovesTheSelectionOnWhenItsRowLeavesTheFilter) {
    // {X} is not in the original of row 2, so the edit makes it a third problem between rows 1 and
    // 3.
    open_with(review_rows(), {{2, "Spustit {X}"}}, "");
    choose(RowFilter::Problems);
    ASSERT_EQ(shown(), (std::vector<std::size_t>{1, 2, 3}));
    select(2);
    boxes.answers = {true};
    press("Obnovit původní");
    EXPECT_EQ(shown(), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(selected(), 3U) << "the next shown row";
    // Row 2 comes back into view, but the selection stays on 3: that row is still shown, so
    // nothing moves it.
    tool->on_undo();
    EXPECT_EQ(shown(), (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(selected(), 3U);
}

TEST_F(StatusFilterTest, TheResetCoversRowsTheFilterHides) {
    // Row 0 is edited and checked, so the unchecked filter hides it; row 4 is edited and shown.
    // The reset has to reach both.
    open_with(review_rows(), {{0, "Loď!"}, {4, "Muž!"}}, "k::0\n");
    choose(RowFilter::Unchecked);
    boxes.answers.push_back(true);
    press("Obnovit původní");
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru");
    EXPECT_EQ(tool->rows[4].Target, "Muž přes palubu");
    // All six rows are shown, because the reset changed the text of row 0 and so took its mark as
    // well. That is also why the counts say 0 of 6.
    EXPECT_EQ(shown(), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(counts(),
              (QStringList{"Zkontrolováno 0 z 6 (0" + P, "Upraveno 0", "Chyby 2", "Varování 0"}));
}

} // namespace
} // namespace quorvane::testing

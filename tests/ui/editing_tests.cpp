// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/overlay.h"
#include "data/text.h"
#include "tests/ui/tool_fixture.h"
#include "ui/edit_pane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <memory>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

// Where a click lands. The heading and the empty space under the rows belong to no row, so there
// the selection decides what a click acts on.
enum class Place { Row, Heading, BelowLastRow };

// Turns a Place into a widget and a point for the mouse, and drives the edit dialog and the popup
// menu. The cases below can then be plain data.
class EditingTest : public ToolTest {
protected:
    // A point inside the second column's heading, 30 pixels from its left edge, which keeps it
    // clear of the border where columns are resized.
    QPoint heading_point() const {
        return {tool->tree->header()->sectionViewportPosition(1) + 30,
                tool->tree->header()->height() / 2};
    }

    // The heading is a widget of its own, with its own coordinates. Always pair this with
    // point_of() for the same place, or the click lands elsewhere.
    QWidget* target_of(Place place) const {
        return place == Place::Heading ? tool->tree->header()->viewport() : viewport();
    }

    // The row counts only for Place::Row and is ignored for the other two.
    QPoint point_of(Place place, std::size_t row = 0) const {
        switch (place) {
        case Place::Row:
            return row_point(row);
        case Place::Heading:
            return heading_point();
        case Place::BelowLastRow:
            return below_last_row();
        }
        // Reached only by a value outside the enum, as every named place returns above.
        return {};
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. A missing dialog
    // is reported here and null is handed on.
    EditDialog* double_click_row(std::size_t row) {
        double_click(viewport(), row_point(row));
        EditDialog* dialog = open_dialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Goes through the selection model instead of the mouse, so neither the keyboard focus nor the
    // current item moves. Any earlier selection is replaced.
    void select(std::size_t row) {
        tool->tree->selectionModel()->select(tool->tree->model()->index(static_cast<int>(row), 0),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    }

    // Right-clicks, then picks a popup entry with the mouse once the menu is up; entry -1
    // closes the menu with Escape instead.
    void right_click_and_choose(Place place, std::size_t row, int entry) {
        // Shared with the timer's function, which may still run after this helper has returned if
        // no menu held things up. A plain local variable would be gone by then.
        auto chosen = std::make_shared<bool>(false);
        // Set up before the press, because the open menu keeps control until it closes: the choice
        // has to come from inside the menu's own event loop.
        QTimer::singleShot(0, tool, [chosen, entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                // Leaves the flag false, so the check after the click reports the missing menu.
                return;
            }
            if (entry < 0) {
                QTest::keyClick(menu, Qt::Key_Escape);
            } else {
                // The entry is an index into all actions, and the separator counts: 0 copies to
                // the clipboard, 1 copies into the translation, 3 is the mark.
                QAction* action = menu->actions().at(entry);
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
            *chosen = true;
        });
        QTest::mousePress(target_of(place), Qt::RightButton, {}, point_of(place, row));
        QTest::mouseRelease(target_of(place), Qt::RightButton, {}, point_of(place, row));
        EXPECT_TRUE(*chosen) << "the popup menu did not open";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // A popup grabs mouse and keyboard while it is open. A grab left behind would swallow the
        // input of every later step.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        // The offscreen platform activates popups and never hands activation back, which a
        // window manager does; do its part.
        tool->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
    }

    // Sends the keys to whatever has the focus, not to the table by name, so the test also finds
    // out whether the focus is where it should be.
    void press_ctrl_c() {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    }
};

// An empty selected_before means that no row is selected, and an empty dialog_for that no dialog
// may open.
struct DoubleClickCase {
    const char* name;
    std::optional<std::size_t> selected_before;
    Place place;
    std::size_t row; // for Place::Row
    std::optional<std::size_t> dialog_for;
};

class DoubleClickTest : public EditingTest,
                        public ::testing::WithParamInterface<DoubleClickCase> {};

// The mouse position matters only over a row. Over the heading or the empty space the dialog opens
// for the row already selected, or not at all.
TEST_P(DoubleClickTest, OpensTheDialogForTheSelectedRowOnly) {
    const DoubleClickCase& c = GetParam();
    open();
    if (c.selected_before) {
        select(*c.selected_before);
    } else {
        select_nothing();
    }
    double_click(target_of(c.place), point_of(c.place, c.row));
    EditDialog* dialog = open_dialog();
    if (!c.dialog_for) {
        EXPECT_EQ(dialog, nullptr);
        return;
    }
    ASSERT_NE(dialog, nullptr);
    // A double click is made of several mouse events, and together they may open only one dialog.
    EXPECT_EQ(tool->findChildren<EditDialog*>().size(), 1);
    // The position is checked apart from the texts, since it is what a save goes by.
    EXPECT_EQ(dialog->row_position(), *c.dialog_for);
    EXPECT_EQ(dialog->windowTitle(), "Upravit překlad");
    EXPECT_EQ(dialog->parentWidget(), tool);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->source_text(), q(sample_rows()[*c.dialog_for].Source));
    EXPECT_EQ(dialog->translation_text(), q(sample_rows()[*c.dialog_for].Target));
    EXPECT_TRUE(dialog->source_box()->isReadOnly());
    EXPECT_FALSE(dialog->translation_box()->isReadOnly());
}

// In the second case row 0 is selected but row 3 is clicked, and the clicked row wins. The heading
// and empty space are tried with row 1 selected and with nothing selected.
INSTANTIATE_TEST_SUITE_P(
    Places, DoubleClickTest,
    ::testing::Values(DoubleClickCase{"OnARow", std::nullopt, Place::Row, 2, 2},
                      DoubleClickCase{"OnAnotherRowThanSelected", 0, Place::Row, 3, 3},
                      DoubleClickCase{"HeadingWithSelection", 1, Place::Heading, 0, 1},
                      DoubleClickCase{"BelowLastRowWithSelection", 1, Place::BelowLastRow, 0, 1},
                      DoubleClickCase{"HeadingWithoutSelection", std::nullopt, Place::Heading, 0,
                                      std::nullopt},
                      DoubleClickCase{"BelowLastRowWithoutSelection", std::nullopt,
                                      Place::BelowLastRow, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The text put into the box and what the row must hold after the save.
struct SaveCase {
    const char* name;
    const char* typed;
    const char* stored;
};

class SaveTest : public EditingTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, SaveTrimsStoresUpdatesTheCellAndCloses) {
    const SaveCase& c = GetParam();
    open();
    QPointer<EditDialog> dialog = double_click_row(2);
    ASSERT_TRUE(dialog);
    dialog->set_translation_text(q(c.typed));
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    // The closed dialog is deleted, not just hidden, so the guarded pointer has to become null.
    EXPECT_EVENTUALLY(dialog.isNull());
    EXPECT_EQ(tool->rows[2].Target, c.stored);
    EXPECT_EQ(cell(2, 1), q(c.stored));
    // The base rows are what a reset goes back to, so a save may change only the working rows.
    EXPECT_EQ(tool->base_rows[2].Target, "Spustit kotvu");
    EXPECT_EQ(tool->rows[2].Source, "Drop anchor");
}

// Only the ends are trimmed, and the wide U+3000 counts as white space there, so the first text
// becomes empty. Empty lines and a no-break space inside the text stay.
INSTANTIATE_TEST_SUITE_P(
    Texts, SaveTest,
    ::testing::Values(SaveCase{"WhiteSpaceOnly", " \t\n \u3000\n", ""},
                      SaveCase{"SurroundingLineBreaks", "\n\n Zakotvit \r\n", "Zakotvit"},
                      SaveCase{"InnerLineBreaksStay", "  první\n\ndruhý  ", "první\n\ndruhý"},
                      SaveCase{"NoBreakSpaceInsideStays", "v\u00a0přístavu", "v\u00a0přístavu"},
                      SaveCase{"UnchangedTextIsStoredAgain", "Spustit kotvu", "Spustit kotvu"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingTest, SaveGoesToTheRowTheDialogWasOpenedFor) {
    open();
    QPointer<EditDialog> dialog = double_click_row(1);
    // The selection moves while the dialog is open. A save that asked the table for its row would
    // now write into row 3.
    select(3);
    dialog->set_translation_text("Vytáhnout plachty");
    dialog->save_and_close();
    EXPECT_EQ(tool->rows[1].Target, "Vytáhnout plachty");
    EXPECT_EQ(tool->rows[3].Target, "Muž přes palubu");
}

TEST_F(EditingTest, SavedTextIsWhatTheNextSearchSees) {
    open();
    QPointer<EditDialog> dialog = double_click_row(3);
    dialog->set_translation_text("Trosečník");
    dialog->save_and_close();
    // Moves the selection off row 3, so that the search has to find that row and does not merely
    // leave it selected.
    select(0);
    search_for("TROSEČ", true);
    EXPECT_EQ(tool->get_selected_index(), 3U);
    search_for("palubu", true);
    // "palubu" stood only in the old text of row 3. The search now finds nothing, so the selection
    // stays put and one message appears.
    EXPECT_EQ(tool->get_selected_index(), 3U) << "old text must no longer match";
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, "Nic dalšího nenalezeno.");
}

TEST_F(EditingTest, CancelAndTitleBarDiscardTheText) {
    open();
    // Both ways out run against the same window, and the second round also shows that the dialog
    // opens again after the first was discarded.
    for (const bool title_bar : {false, true}) {
        QPointer<EditDialog> dialog = double_click_row(0);
        ASSERT_TRUE(dialog);
        dialog->set_translation_text("Zahozený text");
        if (title_bar) {
            dialog->close();
        } else {
            QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
        }
        EXPECT_EVENTUALLY(dialog.isNull());
        EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru") << (title_bar ? "title bar" : "Zrušit");
        EXPECT_EQ(cell(0, 1), "Loď na obzoru");
    }
}

TEST_F(EditingTest, EscapeDoesNotCloseAndEnterStartsALine) {
    open();
    QPointer<EditDialog> dialog = double_click_row(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QWidget* focused = QApplication::focusWidget();
    // Neither box starts with the focus, so a key pressed right after opening cannot change the
    // text.
    EXPECT_NE(focused, dialog->source_box());
    EXPECT_NE(focused, dialog->translation_box());

    QTest::keyClick(dialog, Qt::Key_Escape);
    // Tried on the dialog and on the box, since a key that the box does not use is passed on to
    // its parent.
    QTest::keyClick(dialog->translation_box(), Qt::Key_Escape);
    EXPECT_TRUE(dialog && dialog->isVisible());

    dialog->translation_box()->setFocus();
    dialog->translation_box()->moveCursor(QTextCursor::End);
    QTest::keyClick(dialog->translation_box(), Qt::Key_Return);
    QTest::keyClicks(dialog->translation_box(), "dal");
    QTest::keyClick(dialog->translation_box(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(dialog && dialog->isVisible());
    // The box shows the text as typed, with the last line break still there. Trimming happens on
    // saving, not while typing.
    EXPECT_EQ(dialog->translation_text(), "Loď na obzoru\ndal\n");
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru");
    // The dialog must not only be visible but still hold back input to the main window.
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
}

// A key with its modifiers. The keypad's Enter is a key code of its own in Qt and also carries the
// keypad modifier.
struct NewLineKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class NewLineKeyTest : public EditingTest, public ::testing::WithParamInterface<NewLineKey> {};

// Qt's own Shift+Enter inserts U+2028, which would reach the overlay file and the game's XML.
TEST_P(NewLineKeyTest, EveryWayOfStartingALineGivesALineFeed) {
    open();
    QPointer<EditDialog> dialog = double_click_row(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->translation_box()->setFocus();
    dialog->translation_box()->moveCursor(QTextCursor::End);
    QTest::keyClick(dialog->translation_box(), GetParam().key, GetParam().modifiers);
    QTest::keyClicks(dialog->translation_box(), "dal");
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    // Typing "dal" after the break keeps it inside the text. At the very end, trimming would
    // remove it and any kind of break would pass.
    EXPECT_EQ(tool->rows[0].Target, "Loď na obzoru\ndal");
}

// Return and the keypad's Enter, each with and without Shift, since a handler for one key code or
// modifier would miss the others.
INSTANTIATE_TEST_SUITE_P(
    Keys, NewLineKeyTest,
    ::testing::Values(NewLineKey{"Return", Qt::Key_Return, Qt::NoModifier},
                      NewLineKey{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier},
                      NewLineKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                      NewLineKey{"ShiftKeypadEnter", Qt::Key_Enter,
                                 Qt::ShiftModifier | Qt::KeypadModifier}),
    [](const auto& info) { return std::string(info.param.name); });

// The text the row starts with. Nothing is typed into it, so what comes back can differ only
// through the dialog.
struct LineBreakCase {
    const char* name;
    std::string target;
};

class UntouchedTextTest : public EditingTest,
                          public ::testing::WithParamInterface<LineBreakCase> {};

// The box holds lines, not line breaks; what the user did not touch must come back as it was,
// or a mere "Uložit" would change the row, the overlay file and the exported string.
TEST_P(UntouchedTextTest, SavingAnUntouchedDialogKeepsTheTextExactly) {
    Rows rows = sample_rows();
    rows[1].Target = GetParam().target;
    open(rows);
    QPointer<EditDialog> dialog = double_click_row(1);
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    // Trimming of the ends is the one change allowed. For "\r\n  Napnout\r\nplachty \r" the row
    // must hold "Napnout\r\nplachty", with the inner break as it was.
    EXPECT_EQ(tool->rows[1].Target, trim(GetParam().target));
    EXPECT_EQ(cell(1, 1), q(trim(GetParam().target)));
}

// "Mixed" has a line feed followed by a carriage return, which are two breaks and not one. The
// separator case holds characters that Qt's text document gives back as plain line breaks or, for
// the no-break space, as a blank, so reading the box alone would lose them.
INSTANTIATE_TEST_SUITE_P(
    Texts, UntouchedTextTest,
    ::testing::Values(LineBreakCase{"CrLf", "Napnout\r\nplachty\r\n\r\nhned"},
                      LineBreakCase{"LoneCr", "Napnout\rplachty\r\rhned"},
                      LineBreakCase{"Mixed", "a\nb\r\nc\rd\n\re"},
                      LineBreakCase{"SeparatorCharacters", "a\u2029b\u2028c\ufdd0d\ufdd1e\u00a0f"},
                      LineBreakCase{"TrimmedEnds", "\r\n  Napnout\r\nplachty \r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingTest, LineBreaksTheUserDidNotTouchKeepTheirForm) {
    Rows rows = sample_rows();
    // Three lines joined by two different breaks, so that each one can be followed through the
    // editing below.
    rows[1].Target = "první\r\ndruhý\rtřetí";
    open(rows);
    QPointer<EditDialog> dialog = double_click_row(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QPlainTextEdit* box = dialog->translation_box();
    box->setFocus();
    // Adds to the last line first and starts a fourth one after it. QTest types only ASCII, hence
    // no accents in the typed words.
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, " a dost");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "ctvrty");
    box->moveCursor(QTextCursor::Start);
    // The cursor now stands behind "první", just before the old CR LF. The new line goes in
    // between.
    box->moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box, "vlozeny");
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    // Both new breaks are line feeds. The old CR LF now follows "vlozeny" and still stands before
    // "druhý", and the lone CR keeps its place too, so breaks are kept with their text and not by
    // line number.
    EXPECT_EQ(tool->rows[1].Target, "první\nvlozeny\r\ndruhý\rtřetí a dost\nctvrty");
}

TEST_F(EditingTest, DialogLayout) {
    open();
    QPointer<EditDialog> dialog = double_click_row(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // These are copies, so they still hold the old sizes after the resize at the end.
    const QRect source = dialog->source_box()->geometry();
    const QRect translation = dialog->translation_box()->geometry();
    const QRect cancel = dialog->cancel_button()->geometry();
    const QRect save = dialog->save_button()->geometry();
    const int width = dialog->width();

    EXPECT_EQ(source.left(), 5);
    // QRect::right() and bottom() name the last pixel inside, so one is added to get the edge. The
    // margin is 5 pixels.
    EXPECT_EQ(source.right() + 1, width - 5);
    EXPECT_EQ(translation.left(), 5);
    EXPECT_EQ(translation.right() + 1, width - 5);
    EXPECT_LT(source.bottom(), translation.top());
    EXPECT_LT(source.height(), translation.height());
    EXPECT_EQ(save.right() + 1, width - 5);
    EXPECT_EQ(save.bottom() + 1, dialog->height() - 5);
    EXPECT_EQ(cancel.right() + 1 + 5, save.left());
    // Below the box the helper panes that show, then the buttons, each 5 pixels apart.
    QRect panes;
    // Joins the visible panes into one rectangle. A hidden pane is left out, as its geometry says
    // nothing about the layout on screen.
    for (const EditPane* pane : dialog->panes()) {
        if (pane->isVisible()) {
            panes = panes.united(pane->geometry());
        }
    }
    ASSERT_FALSE(panes.isNull()) << "the similar rows' pane always shows";
    EXPECT_EQ(panes.top() - (translation.bottom() + 1), 5);
    EXPECT_EQ(save.top() - (panes.bottom() + 1), 5);
    const QFontMetrics metrics(dialog->translation_box()->font());
    // The natural width; the offscreen screen is too small to show all of it.
    EXPECT_GE(dialog->translation_box()->sizeHint().width(),
              80 * metrics.horizontalAdvance(QLatin1Char('0')));
    // The box's natural width plus the margin of 5 pixels on each side.
    EXPECT_GE(dialog->sizeHint().width(), dialog->translation_box()->sizeHint().width() + 10);
    EXPECT_GE(source.height(), 3 * metrics.lineSpacing());
    // Room for three whole lines but not for a fourth.
    EXPECT_LT(source.height(), 4 * metrics.lineSpacing());

    dialog->resize(dialog->width() + 100, dialog->height() + 150);
    // All of the added height goes to the translation, while the original only gets wider. The
    // wait gives the layout time to follow the resize.
    EXPECT_EVENTUALLY(dialog->translation_box()->height() == translation.height() + 150);
    EXPECT_EQ(dialog->source_box()->height(), source.height());
    EXPECT_EQ(dialog->source_box()->width(), source.width() + 100);
}

// Capitals with a caron reach the top of their line.
std::string numbered_lines(int count) {
    // The break goes before every line but the first, so a count of 3 gives three lines and no
    // empty fourth one, which would need a scroll bar of its own.
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += (i > 1 ? "\nŘádek " : "Řádek ") + std::to_string(i);
    }
    return text;
}

// The box's text area holds its lines whole: a text of just that many lines needs no scroll
// bar, and nothing of a longer text's next line is drawn.
void expect_shows_lines(QPlainTextEdit* box, int lines, int text_lines) {
    // The height of the text area alone, without the frame. Cursor rectangles are given in the
    // same coordinates.
    const int area = box->viewport()->height();
    // Counts lines from 1, while Qt counts blocks from 0. The asked line must exist in the text,
    // so callers need at least two lines.
    const auto line = [box](int number) {
        return box->cursorRect(QTextCursor(box->document()->findBlockByNumber(number - 1)));
    };
    const QFontMetrics metrics(box->font());
    // The distance between two lines has to match the font's spacing, as the checks below add that
    // spacing to a line's top to find its bottom.
    EXPECT_EQ(line(2).top() - line(1).top(), metrics.lineSpacing());
    EXPECT_GE(line(1).top(), 0);
    EXPECT_LE(line(lines).top() + metrics.lineSpacing(), area) << "the last line is whole";
    if (text_lines == lines) {
        // Nothing can be scrolled when the maximum is 0, which shows that the last line fits
        // without rounding trouble.
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << "a text that fits scrolls";
    } else {
        EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
        const int next = line(lines + 1).top();
        // One pixel of overlap is let through here. The drawn pixels are then checked below, so
        // that row may belong to the next line but has to be blank.
        EXPECT_GE(next, area - 1) << "the next line starts inside the text area";
        // An empty rectangle would grab the whole area.
        const QImage below = next < area
                                 ? box->viewport()
                                       ->grab(QRect(0, next, box->viewport()->width(), area - next))
                                       .toImage()
                                 : QImage();
        const QColor blank = box->viewport()->palette().color(box->viewport()->backgroundRole());
        // When the next line starts below the area the image is empty, its height is 0 and the
        // loop does not run.
        for (int y = 0; y < below.height(); ++y) {
            for (int x = 0; x < below.width(); ++x) {
                // Stops at the first wrong pixel. With EXPECT one visible line could report
                // hundreds of failures.
                ASSERT_EQ(below.pixelColor(x, y), blank)
                    << "the next line shows at " << x << "," << y;
            }
        }
    }
}

// Added to both texts, so each box overflows by the same number of lines, although they show three
// and four.
struct BoxLinesCase {
    const char* name;
    int extra_lines; // beyond what each box shows
};

class BoxLinesTest : public EditingTest, public ::testing::WithParamInterface<BoxLinesCase> {};

TEST_P(BoxLinesTest, OriginalShowsThreeLinesAndTranslationFour) {
    const int extra = GetParam().extra_lines;
    // A single row whose two texts have different lengths, three and four lines when nothing is
    // added.
    open({{"k", numbered_lines(3 + extra), numbered_lines(4 + extra)}});
    QPointer<EditDialog> dialog = double_click_row(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    {
        // The same checks run for both boxes, so the trace names the one that failed. The braces
        // end it before the next box.
        SCOPED_TRACE("Originál");
        expect_shows_lines(dialog->source_box(), 3, 3 + extra);
    }
    {
        SCOPED_TRACE("Překlad");
        expect_shows_lines(dialog->translation_box(), 4, 4 + extra);
    }
}

// An exact fit must not scroll, a single line more must, and the long text shows that the boxes do
// not grow with what they hold.
INSTANTIATE_TEST_SUITE_P(Texts, BoxLinesTest,
                         ::testing::Values(BoxLinesCase{"JustFitting", 0},
                                           BoxLinesCase{"OneLineMore", 1},
                                           BoxLinesCase{"ManyLinesMore", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty selection must leave the clipboard as it was, so the expected text is then the one put
// there beforehand.
struct CopyKeyCase {
    const char* name;
    std::optional<std::size_t> selected;
    const char* clipboard_after;
};

class CopyKeyTest : public EditingTest, public ::testing::WithParamInterface<CopyKeyCase> {};

TEST_P(CopyKeyTest, CtrlCCopiesTheSelectedSource) {
    const CopyKeyCase& c = GetParam();
    open();
    // A known text to start with, so that "nothing copied" can be told from "something copied".
    QGuiApplication::clipboard()->setText("předtím");
    select_nothing();
    if (c.selected) {
        click_row(*c.selected);
    } else {
        // A click on the empty space gives the table the focus without selecting a row, which a
        // click on a row could not do.
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, below_last_row());
    }
    ASSERT_TRUE(tool->tree->hasFocus()) << "a left click gives the table the focus";
    press_ctrl_c();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), q(c.clipboard_after));
}

// Row 1 was chosen with its original as the expected text. Its translation is "Napnout plachty",
// so copying the wrong column would show.
INSTANTIATE_TEST_SUITE_P(
    Selections, CopyKeyTest,
    ::testing::Values(CopyKeyCase{"SelectedRowSourceNotTranslation", 1, "Raise the sails"},
                      CopyKeyCase{"NothingSelectedKeepsClipboard", std::nullopt, "předtím"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingTest, CtrlCFollowsTheSelectionAfterARightClick) {
    open();
    click_row(0);
    // Selects row 3 by the right click and closes the menu with Escape, so nothing is copied by
    // the menu itself.
    right_click_and_choose(Place::Row, 3, -1);
    EXPECT_EQ(tool->get_selected_index(), 3U);
    // Selection and current item now differ, 3 against 0. Ctrl+C has to go by the selection, or it
    // would copy the original of row 0.
    EXPECT_EQ(tool->tree->currentIndex().row(), 0) << "a right click keeps the current item";
    EXPECT_EVENTUALLY(tool->tree->hasFocus());
    press_ctrl_c();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Man overboard");
}

// With the focus in the search field, a right click leaves it there: Ctrl+Z
// right after the popup's copy must take the copy back, while typing in the field keeps the
// field's own undo.
TEST_F(EditingTest, UndoKeysReachTheTableWhileTheFieldHasNothingToUndo) {
    open();
    tool->search_entry->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tool->search_entry);
    // Entry 1 copies the original into the translation, which makes one step in the table's
    // history.
    right_click_and_choose(Place::Row, 3, 1);
    ASSERT_EQ(tool->rows[3].Target, "Man overboard");
    EXPECT_EVENTUALLY(tool->search_entry->hasFocus());

    // Looks up the focused widget at each call, as the keys must start from the field and be
    // passed on from there.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    };
    key(Qt::Key_Z, Qt::ControlModifier);
    // The field is empty and has no step of its own, so Ctrl+Z goes through to the table.
    EXPECT_EQ(tool->rows[3].Target, "Muž přes palubu");
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[3].Target, "Man overboard");
    // There is one step and Ctrl+Y has already redone it, so the other redo shortcut must change
    // nothing.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tool->rows[3].Target, "Man overboard") << "nothing more to redo";

    QTest::keyClicks(tool->search_entry, "kotva");
    // Now the field has typing to undo and keeps the key. The next Ctrl+Z finds its undo used up
    // and reaches the table again.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->search_entry->text(), "");
    EXPECT_EQ(tool->rows[3].Target, "Man overboard") << "the field's own undo came first";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tool->rows[3].Target, "Muž přes palubu");
}

// One right click and everything it may change: selection, clipboard and at most one translation.
// The row counts only for Place::Row, and entry -1 closes the menu without a choice.
struct MenuCase {
    const char* name;
    std::optional<std::size_t> selected_before;
    Place place;
    std::size_t row;
    int entry;
    std::optional<std::size_t> selected_after;
    const char* clipboard_after;
    std::optional<std::size_t> translation_copied_into;
};

class MenuTest : public EditingTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTest, RightClickSelectsAndTheEntriesAct) {
    const MenuCase& c = GetParam();
    open();
    tool->search_entry->setFocus();
    ASSERT_TRUE(tool->search_entry->hasFocus());
    QGuiApplication::clipboard()->setText("předtím");
    if (c.selected_before) {
        select(*c.selected_before);
    } else {
        select_nothing();
    }
    // Remembered because selecting a row can make a view scroll to it, which would move the table
    // under the mouse.
    const int scroll_before = tool->tree->verticalScrollBar()->value();

    right_click_and_choose(c.place, c.row, c.entry);

    EXPECT_EQ(tool->get_selected_index(), c.selected_after);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), q(c.clipboard_after));
    // Checks all four rows, so a copy that went into the wrong row is seen as well as one that is
    // missing.
    for (std::size_t row = 0; row < 4; ++row) {
        const TranslationRow& base = tool->base_rows[row];
        // An empty optional is never equal to a row number, so without a copy every row is
        // expected to keep its base text.
        const std::string expected =
            (c.translation_copied_into == row ? base.Source : base.Target).str();
        EXPECT_EQ(tool->rows[row].Target, expected) << "row " << row;
        EXPECT_EQ(cell(row, 1), q(expected)) << "row " << row;
    }
    // The window's own focus widget is remembered even while the window is inactive. The next
    // check, hasFocus(), also needs it to be active, hence the wait there.
    EXPECT_EQ(tool->focusWidget(), tool->search_entry) << "the keyboard focus stays";
    EXPECT_EVENTUALLY(tool->search_entry->hasFocus());
    EXPECT_EQ(tool->tree->verticalScrollBar()->value(), scroll_before);

    // Input works as before once the menu is gone.
    click_row(0);
    // A plain left click must select again, which it could not do if the closed menu still held
    // the mouse.
    EXPECT_EQ(tool->get_selected_index(), 0U);
}

// Each copy is tried on a row and on the empty space, there with row 1 selected and with nothing
// selected. Without a selection neither copy does anything. The last case shows that the right
// click alone moves the selection from row 0 to row 1, even when the menu is closed again.
INSTANTIATE_TEST_SUITE_P(
    Entries, MenuTest,
    ::testing::Values(
        MenuCase{"RowToClipboard", 0, Place::Row, 2, 0, 2, "Drop anchor", std::nullopt},
        MenuCase{"RowToTranslation", std::nullopt, Place::Row, 3, 1, 3, "předtím", 3},
        MenuCase{"BelowLastRowKeepsSelectionToClipboard", 1, Place::BelowLastRow, 0, 0, 1,
                 "Raise the sails", std::nullopt},
        MenuCase{"BelowLastRowKeepsSelectionToTranslation", 1, Place::BelowLastRow, 0, 1, 1,
                 "předtím", 1},
        MenuCase{"BelowLastRowWithoutSelectionToClipboard", std::nullopt, Place::BelowLastRow, 0, 0,
                 std::nullopt, "předtím", std::nullopt},
        MenuCase{"BelowLastRowWithoutSelectionToTranslation", std::nullopt, Place::BelowLastRow, 0,
                 1, std::nullopt, "předtím", std::nullopt},
        MenuCase{"HeadingKeepsSelection", 2, Place::Heading, 0, 0, 2, "Drop anchor", std::nullopt},
        MenuCase{"MenuClosedWithoutChoice", 0, Place::Row, 1, -1, 1, "předtím", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingTest, PopupMenuHasTheCopiesThenTheMarkAndNoTearOff) {
    open();
    const QList<QAction*> actions = tool->context_menu->actions();
    // The separator is one of the four. The order matters to the other tests, which pick entries
    // by index.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Kopírovat originál do schránky");
    EXPECT_EQ(actions[1]->text(), "Zkopírovat originál do překladu");
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), "Zkontrolováno");
    EXPECT_TRUE(actions[3]->isCheckable());
    EXPECT_FALSE(tool->context_menu->isTearOffEnabled());
}

// The mouse's way to the mark: the entry shows the clicked row's mark and turns it over, each
// time one step of the history.
TEST_F(EditingTest, PopupMarkEntryTogglesTheClickedRowsMark) {
    open();
    // Marks row 1 as checked without giving it a text, so the two rows start with different marks.
    tool->state.change({{1, std::nullopt, true}});
    // Opened and closed with Escape only, since the entry takes on the state of the clicked row
    // when the menu comes up.
    right_click_and_choose(Place::Row, 1, -1);
    EXPECT_TRUE(tool->checked_entry->isChecked()) << "row 1 is checked";
    right_click_and_choose(Place::Row, 2, -1);
    // Row 2 was never marked, so the entry must not keep the tick it showed for row 1.
    EXPECT_FALSE(tool->checked_entry->isChecked());

    right_click_and_choose(Place::Row, 2, 3);
    EXPECT_TRUE(tool->state.is_checked(2));
    // The same entry now takes a mark away, as row 1 had one from the start.
    right_click_and_choose(Place::Row, 1, 3);
    EXPECT_FALSE(tool->state.is_checked(1));
    EXPECT_EQ(tool->get_selected_index(), 1U);
    EXPECT_EQ(tool->rows[1].Target, "Napnout plachty") << "the text stays";

    const auto undo = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    };
    undo();
    // The last toggle comes back first. Row 2 keeps its mark, so the two clicks were not joined
    // into one step.
    EXPECT_TRUE(tool->state.is_checked(1));
    EXPECT_TRUE(tool->state.is_checked(2)) << "one step each";
    undo();
    EXPECT_FALSE(tool->state.is_checked(2));
}

TEST_F(EditingTest, CopyIntoTranslationKeepsSurroundingWhiteSpace) {
    Rows rows = sample_rows();
    // White space at both ends and a break inside. The copy must take all of it, unlike a save in
    // the dialog, which trims the ends.
    rows[1].Source = "  Raise\nthe sails \n";
    open(rows);
    right_click_and_choose(Place::Row, 1, 1);
    EXPECT_EQ(tool->rows[1].Target, "  Raise\nthe sails \n");
}

TEST_F(EditingTest, EditThenCloseWritesTheOverlay) {
    open();
    QPointer<EditDialog> dialog = double_click_row(1);
    // One change through the dialog and one through the popup menu, so that both ways of editing
    // are seen to reach the file.
    dialog->set_translation_text("Vytáhnout plachty");
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(dialog.isNull());
    right_click_and_choose(Place::Row, 3, 1);
    press("Ukončit");
    // Wait until the window is gone before reading the overlay, which is written on the way out.
    EXPECT_EVENTUALLY(tool.isNull());
    const OverlayMap saved = decode_overlay_to_dict(read_file(overlay_path()));
    EXPECT_EQ(saved.at("NavalDLC/de/a.xml::2"), "Vytáhnout plachty");
    EXPECT_EQ(saved.at("NavalDLC/de/a.xml::4"), "Man overboard");
    // A row nobody touched is in the file too, with its base text. The keys count from 1, so "::2"
    // is the row at index 1.
    EXPECT_EQ(saved.at("NavalDLC/de/a.xml::1"), "Loď na obzoru");
}

} // namespace
} // namespace quorvane::testing

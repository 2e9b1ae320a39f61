// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/overlay.h"
#include "tests/support/other_key.h"
#include "tests/ui/tool_fixture.h"
#include "ui/row_model.h"
#include "ui/status_bar.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

using MainWindowTest = ToolTest;

// Places a widget in the coordinates of its top-level window, so that widgets with different
// parents can be compared. QRect::right() and bottom() name the last pixel inside: with left 5 and
// width 20, right() is 24. That is why the tests add 1 to get the edge.
QRect in_window(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

QString item_text(const QWidget* widget) {
    if (const auto* pushed = qobject_cast<const QPushButton*>(widget)) {
        return pushed->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    return QStringLiteral("<entry>");
}

// Reaches the toolbar through the parent of the search field. Taking direct children only leaves
// out widgets inside the items; their order in that list need not be the one on the screen, hence
// the sort by x.
std::vector<QWidget*> toolbar_items(TranslationTool& tool) {
    QWidget* toolbar = tool.search_entry->parentWidget();
    std::vector<QWidget*> items;
    for (QWidget* child : toolbar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        items.push_back(child);
    }
    std::sort(items.begin(), items.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return items;
}

TEST_F(MainWindowTest, TitleAndContentSize) {
    open();
    EXPECT_EQ(tool->windowTitle(), QString::fromUtf8("Quorvane \u2013 War Sails"));
    EXPECT_EQ(tool->size(), QSize(900, 600));
}

TEST_F(MainWindowTest, ToolbarItemsInOrderWithTheirGaps) {
    open();
    // Where the font makes the toolbar wider than the window (Wine's offscreen platform), the
    // window is widened to hold it: a narrower one cuts it off (next test).
    const int natural = tool->search_entry->parentWidget()->sizeHint().width();
    if (natural > tool->width()) {
        tool->resize(natural, tool->height());
        EXPECT_EVENTUALLY(tool->width() == natural);
    }
    const std::vector<QWidget*> items = toolbar_items(*tool);
    std::vector<QString> texts;
    for (QWidget* item : items) {
        texts.push_back(item_text(item));
    }
    EXPECT_EQ(texts, (std::vector<QString>{"Export překladu", "Nápověda", "Obnovit původní",
                                           "Hledat:", "<entry>", "Najít", "Další", "Ukončit"}));
    ASSERT_EQ(items.size(), 8U);
    EXPECT_EQ(items[4], tool->search_entry);

    // Six gaps for the first seven items: entry i - 1 is the space before item i, as the 15 before
    // “Hledat:” at i = 3. The loop stops short of “Ukončit”, which a stretch pushes to the right
    // edge; the margin check below covers its place.
    const std::vector<int> expected_gaps = {5, 5, 15, 2, 2, 2};
    for (std::size_t i = 1; i + 1 < items.size(); ++i) {
        const QRect previous = in_window(items[i - 1]);
        EXPECT_EQ(in_window(items[i]).left() - (previous.right() + 1), expected_gaps[i - 1])
            << "gap before " << texts[i].toStdString();
    }
    EXPECT_EQ(in_window(items.front()).left(), 5);
    EXPECT_EQ(in_window(items.back()).right() + 1, tool->width() - 5);

    // Natural heights, centred on one line.
    const int centre = in_window(items.front()).center().y();
    for (QWidget* item : items) {
        EXPECT_NEAR(in_window(item).center().y(), centre, 1) << item_text(item).toStdString();
        EXPECT_EQ(item->height(), item->sizeHint().height()) << item_text(item).toStdString();
    }
    const QFontMetrics metrics(tool->search_entry->font());
    // The field must be 30 zeros wide in its own font, with less than one more zero and 20 px on
    // top for its frame and margins.
    EXPECT_GE(tool->search_entry->width(), 30 * metrics.horizontalAdvance(QLatin1Char('0')));
    EXPECT_LT(tool->search_entry->width(), 31 * metrics.horizontalAdvance(QLatin1Char('0')) + 20);
}

// Below the toolbar's natural width the window cuts it off at its right edge: every item keeps
// its size, its place and its gaps, and none is drawn over another.
TEST_F(MainWindowTest, NarrowWindowCutsTheToolbarOffInsteadOfSqueezingIt) {
    open();
    const std::vector<QWidget*> items = toolbar_items(*tool);
    ASSERT_EQ(items.size(), 8U);
    std::vector<QRect> natural;
    for (QWidget* item : items) {
        natural.push_back(in_window(item));
        if (item != tool->search_entry) {
            EXPECT_EQ(item->width(), item->sizeHint().width()) << item_text(item).toStdString();
        }
    }
    // Each width is compared with the places recorded at the start and not with the step before.
    for (const int width : {880, 865, 800, 700, 600, 300}) {
        SCOPED_TRACE(width);
        tool->resize(width, 600);
        EXPECT_EVENTUALLY(tool->width() == width);
        const std::vector<QWidget*> now = toolbar_items(*tool);
        ASSERT_EQ(now, items) << "the order changed";
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->width(), natural[i].width()) << item_text(items[i]).toStdString();
            if (i + 1 < items.size()) { // all but "Ukončit", which sits after a stretch
                EXPECT_EQ(in_window(items[i]).left(), natural[i].left())
                    << item_text(items[i]).toStdString();
            }
            // This check includes “Ukončit”: it may move left with the window, but only until it
            // meets the item before it.
            if (i > 0) {
                EXPECT_GT(in_window(items[i]).left(), in_window(items[i - 1]).right())
                    << item_text(items[i]).toStdString() << " overlaps the item before it";
            }
        }
    }
}

TEST_F(MainWindowTest, TableAreaWithItsMarginsAndOuterScrollBars) {
    open();
    const std::vector<QWidget*> items = toolbar_items(*tool);
    int toolbar_bottom = 0;
    for (QWidget* item : items) {
        toolbar_bottom = std::max(toolbar_bottom, in_window(item).bottom() + 1);
    }
    const QRect table = in_window(tool->tree);
    QScrollBar* vertical = nullptr;
    QScrollBar* horizontal = nullptr;
    // The two bars are siblings of the table and not its own scroll bars, which sit deeper and
    // stay out of a search for direct children. The conditional picks the pointer that is
    // assigned.
    for (QScrollBar* bar :
         tool->tree->parentWidget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
        (bar->orientation() == Qt::Vertical ? vertical : horizontal) = bar;
    }
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    const QRect v = in_window(vertical);
    const QRect h = in_window(horizontal);

    EXPECT_EQ(table.left(), 5);
    EXPECT_GE(table.top() - toolbar_bottom, 10);
    EXPECT_EQ(table.top(), items.front()->parentWidget()->height() + 5);
    EXPECT_EQ(v.top(), table.top());
    EXPECT_EQ(v.right() + 1, tool->width() - 5);
    // The status bar takes the bottom of the window; the table area keeps its margin above it.
    const int status_top = in_window(tool->status_bar).top();
    EXPECT_EQ(in_window(tool->status_bar).bottom() + 1, tool->height());
    // Both bars end at this line, and the horizontal one stops where the vertical begins, so the
    // corner between them belongs to the vertical bar.
    EXPECT_EQ(v.bottom() + 1, status_top - 5);
    EXPECT_EQ(h.left(), 5);
    EXPECT_EQ(h.right() + 1, v.left());
    EXPECT_EQ(h.top(), table.bottom() + 1);
    EXPECT_EQ(h.bottom() + 1, status_top - 5);
    EXPECT_EQ(table.right() + 1, v.left());
}

TEST_F(MainWindowTest, OuterScrollBarScrollsTheTable) {
    Rows many;
    for (int i = 0; i < 200; ++i) {
        many.push_back({"k" + std::to_string(i), "source " + std::to_string(i), "cíl"});
    }
    open(many);
    QScrollBar* vertical = nullptr;
    for (QScrollBar* bar :
         tool->tree->parentWidget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar->orientation() == Qt::Vertical) {
            vertical = bar;
        }
    }
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->maximum(), tool->tree->verticalScrollBar()->maximum());
    EXPECT_GT(vertical->maximum(), 0);
    // First the outer bar moves the table, then scrollTo() below moves the table and the bar must
    // follow. Testing one direction alone would miss a connection lost in the other.
    vertical->setValue(vertical->maximum());
    EXPECT_FALSE(tool->tree->viewport()->rect().contains(row_point(0)));
    EXPECT_TRUE(tool->tree->viewport()->rect().contains(row_point(199)));

    tool->tree->scrollTo(tool->tree->model()->index(0, 0));
    EXPECT_EQ(vertical->value(), 0);
}

TEST_F(MainWindowTest, TwoCentredColumnsOfFixedHeightRows) {
    open();
    QHeaderView* header = tool->tree->header();
    EXPECT_EQ(tool->tree->model()->columnCount(), 2);
    EXPECT_EQ(header->count(), 2);
    EXPECT_FALSE(tool->tree->rootIsDecorated());
    EXPECT_EQ(tool->tree->model()->headerData(0, Qt::Horizontal).toString(), "Originál");
    EXPECT_EQ(tool->tree->model()->headerData(1, Qt::Horizontal).toString(), "Překlad");
    EXPECT_EQ(header->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(row_point(1).y() - row_point(0).y(), 22);
    EXPECT_EQ(tool->tree->visualRect(tool->tree->model()->index(0, 0)).height(), 22);
    EXPECT_EQ(cell(0, 0), "Ship ahoy");
    EXPECT_EQ(cell(0, 1), "Loď na obzoru");
}

TEST_F(MainWindowTest, ColumnsShareTheTableWidthAndTheBoundaryCanBeDragged) {
    open();
    RowView* tree = tool->tree;
    const int available = tree->viewport()->width();
    // Both columns together must fill the viewport exactly; with an odd width one of them gets the
    // extra pixel, hence the tolerance of 1 below.
    EXPECT_EQ(tree->columnWidth(0) + tree->columnWidth(1), available);
    EXPECT_LE(std::abs(tree->columnWidth(0) - tree->columnWidth(1)), 1);

    const int first_before = tree->columnWidth(0);
    const int second_before = tree->columnWidth(1);
    tool->resize(1100, 600);
    EXPECT_EVENTUALLY(tree->viewport()->width() == available + 200);
    EXPECT_NEAR(tree->columnWidth(0) - first_before, 100, 1);
    EXPECT_NEAR(tree->columnWidth(1) - second_before, 100, 1);
    EXPECT_EQ(tree->columnWidth(0) + tree->columnWidth(1), available + 200);

    // Drag the boundary 80 px to the left with the mouse.
    QWidget* header = tree->header()->viewport();
    // The last pixel of the first column. QHeaderView starts a resize only from a press close to
    // the edge between two sections.
    const int boundary = tree->header()->sectionViewportPosition(1) - 1;
    const int y = header->height() / 2;
    const int first = tree->columnWidth(0);
    const int second = tree->columnWidth(1);
    // The positions are absolute, so the two moves end 80 px left of the press and not 120. What
    // the first column loses the second gains.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(boundary, y));
    QTest::mouseMove(header, QPoint(boundary - 40, y));
    QTest::mouseMove(header, QPoint(boundary - 80, y));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(boundary - 80, y));
    EXPECT_EQ(tree->columnWidth(0), first - 80);
    EXPECT_EQ(tree->columnWidth(1), second + 80);

    // The dragged proportion is kept while the window shrinks again.
    tool->resize(700, 600);
    EXPECT_EVENTUALLY(tree->viewport()->width() == available - 200);
    EXPECT_EQ(tree->columnWidth(0) + tree->columnWidth(1), available - 200);
    // The drag made the columns differ by 80 + 80 = 160 px, and that difference stays because the
    // 400 px the window loses are taken from both in halves. Rounding may shift it by 1.
    EXPECT_NEAR(tree->columnWidth(1) - tree->columnWidth(0), 160, 1);
}

TEST_F(MainWindowTest, RowBackgroundsAlternateAndSelectionIsBlue) {
    open();
    // ClearAndSelect drops the row selected at the start; otherwise row 0 would not show its plain
    // stripe. Row 2 would have the same grey by its number, so its blue proves the selection is
    // painted over the stripe.
    tool->tree->selectionModel()->select(tool->tree->model()->index(2, 0),
                                         QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
    const QImage image = viewport()->grab().toImage();
    const int x = tool->tree->columnWidth(0) - 4; // right end of a short cell: no text there
    struct Expected {
        std::size_t row;
        QColor colour;
    };
    for (const Expected& expected :
         {Expected{0, QColor("#f1f1f1")}, Expected{1, QColor("#ffffff")},
          Expected{2, QColor("#cde6ff")}, Expected{3, QColor("#ffffff")}}) {
        const QPoint point(x, row_point(expected.row).y());
        // The image is in device pixels and the point in logical ones: at a ratio of 2 the point
        // (100, 11) is read at (200, 22). QColor::name() leaves alpha out of the comparison.
        EXPECT_EQ(image.pixelColor(point * image.devicePixelRatio()).name(), expected.colour.name())
            << "row " << expected.row;
    }
}

TEST_F(MainWindowTest, TheUserCannotClearTheSelection) {
    open();
    click_row(1);
    ASSERT_EQ(tool->get_selected_index(), 1U);
    // In a plain Qt view a Ctrl+click on the selected row, a click on empty space and Ctrl+Space
    // can each clear the selection. The arrow keys at the end show that it can still move.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, row_point(1));
    EXPECT_EQ(tool->get_selected_index(), 1U);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, below_last_row());
    EXPECT_EQ(tool->get_selected_index(), 1U);
    QTest::keyClick(tool->tree, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(tool->get_selected_index(), 1U);
    QTest::keyClick(tool->tree, Qt::Key_Down);
    EXPECT_EQ(tool->get_selected_index(), 2U);
    QTest::keyClick(tool->tree, Qt::Key_Up);
    EXPECT_EQ(tool->get_selected_index(), 1U);
}

TEST_F(MainWindowTest, OverlayFileIsWhatTheTableShowsAtStart) {
    Rows edited = sample_rows();
    edited[1].Target = "Vytáhnout plachty";
    write_file(overlay_path(), encode_overlay(edited));
    open();
    EXPECT_EQ(cell(1, 1), "Vytáhnout plachty");
    // rows is what the user sees and edits, base_rows what the table itself holds. The overlay
    // changes the first and must leave the second alone, or the edit could no longer be told from
    // the original.
    EXPECT_EQ(tool->rows[1].Target, "Vytáhnout plachty");
    EXPECT_EQ(tool->base_rows[1].Target, "Napnout plachty");
    EXPECT_EQ(cell(0, 1), "Loď na obzoru");
}

// The file keeps no line breaks. A row the user never touched must come back after a restart
// as the table has it, breaks and all, which is what the export writes, and not as an edit:
// drawn in the plain colour, and no reason to keep the file.
TEST_F(MainWindowTest, MultiLineRowIsNoEditAfterASaveAndARestart) {
    Rows table = sample_rows();
    table[1].Target = "Napnout\nplachty";
    table[3].Target = "Muž\r\npřes palubu\n";
    open(table);
    // One real edit makes closing write the overlay, and the rows nobody touched go into it as
    // well, the two with line breaks among them.
    tool->update_translation(2, "Zakotvit");
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    ASSERT_TRUE(std::filesystem::exists(overlay_path()));

    open(table);
    const auto colour_of = [&](int row) {
        return tool->tree->model()->index(row, 1).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(tool->rows[1].Target, "Napnout\nplachty");
    EXPECT_EQ(tool->rows[3].Target, "Muž\r\npřes palubu\n");
    EXPECT_EQ(cell(1, 1), q("Napnout\nplachty"));
    EXPECT_NE(colour_of(1), RowModel::EDITED_TEXT);
    EXPECT_NE(colour_of(3), RowModel::EDITED_TEXT);
    EXPECT_EQ(colour_of(2), RowModel::EDITED_TEXT);

    // Undoing the one edit leaves nothing to keep.
    tool->update_translation(2, table[2].Target);
    // Setting the table's own text back counts as no change, although a translation was entered;
    // closing then deletes the file written above.
    EXPECT_FALSE(tool->has_changes());
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_FALSE(std::filesystem::exists(overlay_path()));
}

TEST_F(MainWindowTest, EmptyTableStillTakesCommands) {
    open({});
    EXPECT_EQ(tool->tree->model()->rowCount(), 0);
    // With no rows there is nothing to find or edit. A message from the search or the double click
    // would break the count of 1 below.
    search_for("loď", true);
    double_click(viewport(), below_last_row());
    EXPECT_EQ(open_dialog(), nullptr);
    press("Nápověda");
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].title, "Nápověda");
}

// No key may run a toolbar command: at start the table holds the focus (its Enter edits the
// selected row), and a click on a button does not hand the focus to it. A stray Space would
// copy the whole game folder.
TEST_F(MainWindowTest, StrayKeysRunNoCommand) {
    // Gives the export something to copy, so a button run by accident would leave a Modules_new
    // folder to be found.
    write_file(dir / "Modules/NavalDLC/ModuleData/Languages/DE/a.xml", "<base/>");
    open();
    // The focus is asked for anew for each key, since Enter may open a dialog that takes it.
    // Without a focused widget the key goes to the window.
    const auto press_stray_keys = [&] {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused != nullptr ? focused : tool.data(), key);
        }
    };
    press_stray_keys();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "Modules_new"));
    for (EditDialog* dialog : tool->findChildren<EditDialog*>()) {
        EXPECT_EQ(dialog->row_position(), 0U) << "the table's Enter, for its selected row";
        dialog->reject();
    }
    QTest::qWait(10);
    EXPECT_EQ(open_dialog(), nullptr);

    press("Nápověda");
    ASSERT_EQ(boxes.shown.size(), 1U);
    // The click on “Nápověda” must leave the focus off the buttons; otherwise the Space that
    // follows would press it again and show a second message.
    EXPECT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr);
    press_stray_keys();
    EXPECT_EQ(boxes.shown.size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(dir / "Modules_new"));
}

// Files that are there but give the rows nothing; each may hold edits nobody has seen.
const std::string DAMAGED_FILE = "@@@ not base64 @@@";
// A well-formed overlay made with another key: it holds a real edit, but this program cannot read
// it. The lambda builds it once at program start.
const std::string OTHER_KEY_FILE = [] {
    Rows edited = sample_rows();
    edited[0].Target = "Loď na obzoru – z jiného sestavení";
    return encode_overlay_with_key(edited, other_key());
}();

// content is a reference, so it needs strings that outlive the tests, as the two constants above
// do. PrintTo shows the name in place of the file's bytes.
struct UnusableFile {
    const char* name;
    const std::string& content;
    friend void PrintTo(const UnusableFile& file, std::ostream* out) { *out << file.name; }
};

class UnusableOverlayTest : public ToolTest, public ::testing::WithParamInterface<UnusableFile> {};

// An overlay that cannot be read leaves the table's own rows in view. Once there is an edit to
// save, the old file moves to “.bak” byte for byte and a new one takes its place, so neither set
// of edits is lost.
TEST_P(UnusableOverlayTest, EditsKeepItBeside) {
    write_file(overlay_path(), GetParam().content);
    open();
    EXPECT_EQ(tool->rows, sample_rows());
    tool->update_translation(2, "Zakotvit");
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_EQ(read_file(overlay_path().string() + ".bak"), GetParam().content);
    // The ids in the sample rows count from 1, so the row at position 2 has the key ending in ::3.
    EXPECT_EQ(decode_overlay_to_dict(read_file(overlay_path())).at("NavalDLC/de/a.xml::3"),
              "Zakotvit");
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableOverlayTest,
                         ::testing::Values(UnusableFile{"Damaged", DAMAGED_FILE},
                                           UnusableFile{"MaskedWithAnotherKey", OTHER_KEY_FILE}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way to close the window and what it leaves on disk. A case with edit needs file_after,
// because the test then decodes the file, and file_unchanged needs a file_at_start to compare
// with. The pointers are not copies: their strings must live as long as the tests.
struct CloseCase {
    const char* name;
    const char* file_at_start; // nullptr: no file
    bool edit;
    bool through_title_bar;
    bool file_after;
    bool file_unchanged;
};

class CloseTest : public ToolTest, public ::testing::WithParamInterface<CloseCase> {};

// Closing has three outcomes. With edits the overlay is written, also over an unreadable file.
// Without edits a readable overlay is deleted, as it adds nothing to the table, and one that
// cannot be read stays untouched.
TEST_P(CloseTest, ClosingSavesOrDeletesTheOverlayAndDestroysTheWindow) {
    const CloseCase& c = GetParam();
    if (c.file_at_start != nullptr) {
        write_file(overlay_path(), c.file_at_start);
    }
    open();
    if (c.edit) {
        tool->update_translation(2, "Zakotvit");
    }
    // An unreadable file may be reported at start, so only messages after this point count against
    // closing.
    const std::size_t told_at_start = boxes.shown.size();
    if (c.through_title_bar) {
        tool->close();
    } else {
        press("Ukončit");
    }
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_EQ(boxes.shown.size(), told_at_start) << "closing never asks";
    ASSERT_EQ(std::filesystem::exists(overlay_path()), c.file_after);
    if (c.file_unchanged) {
        EXPECT_EQ(read_file(overlay_path()), c.file_at_start);
    }
    if (c.edit) {
        const OverlayMap saved = decode_overlay_to_dict(read_file(overlay_path()));
        // The file holds all rows and not only the edited one: four entries, the untouched first
        // row among them.
        EXPECT_EQ(saved.size(), 4U);
        EXPECT_EQ(saved.at("NavalDLC/de/a.xml::3"), "Zakotvit");
        EXPECT_EQ(saved.at("NavalDLC/de/a.xml::1"), "Loď na obzoru");
    }
}

// Readable but equal to the table in every row, the case in which closing removes the file.
const std::string SAME_AS_BASE = encode_overlay(sample_rows());

INSTANTIATE_TEST_SUITE_P(
    Paths, CloseTest,
    ::testing::Values(
        CloseCase{"QuitButtonWritesEdits", nullptr, true, false, true, false},
        CloseCase{"TitleBarWritesEdits", nullptr, true, true, true, false},
        CloseCase{"QuitButtonWithoutChangesWritesNothing", nullptr, false, false, false, false},
        CloseCase{"TitleBarDeletesFileWithoutChanges", SAME_AS_BASE.c_str(), false, true, false,
                  false},
        CloseCase{"UnreadableFileIsKeptWithoutChanges", DAMAGED_FILE.c_str(), false, false, true,
                  true},
        CloseCase{"UnreadableFileIsReplacedByEdits", DAMAGED_FILE.c_str(), true, true, true, false},
        CloseCase{"OtherKeyFileIsKeptWithoutChanges", OTHER_KEY_FILE.c_str(), false, true, true,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// At 150 % the screen's work area can be smaller than 900 × 600 (the offscreen one is 800 × 600):
// the first size keeps the window, its frame and its bottom row on the screen.
TEST_F(MainWindowTest, TheFirstSizeKeepsWithinTheScreensWorkArea) {
    open();
    // The fitting is for a window that is not yet on the screen, so it is hidden first and shown
    // again afterwards.
    tool->hide();
    tool->fit_first_size_to_screen();
    tool->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
    const QRect available = tool->screen()->availableGeometry();
    EXPECT_LE(tool->width(), std::min(TranslationTool::INITIAL_WIDTH, available.width()));
    EXPECT_LE(tool->height(), std::min(TranslationTool::INITIAL_HEIGHT, available.height()));
    // Where the full width does not fit, less than 40 px may be given up, which leaves room for a
    // frame: on an area 800 wide the window must be 761 to 800.
    EXPECT_TRUE(tool->width() == TranslationTool::INITIAL_WIDTH ||
                tool->width() > available.width() - 40)
        << "as wide as the area allows";
    // This label stands for the bottom row: its lower right corner, mapped into the window, must
    // not pass the window's edges, or the row would be cut off.
    const QLabel* last = tool->status_bar->warnings_label();
    EXPECT_TRUE(last->isVisible());
    EXPECT_LE(last->mapTo(tool, QPoint(last->width(), last->height())).y(), tool->height());
    EXPECT_LE(last->mapTo(tool, QPoint(last->width(), 0)).x(), tool->width());
}

} // namespace
} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
// The glossary in the window: the term warning from user_glossary.txt and its changes on disk,
// "Pojmy:" in "Upravit překlad" with Alt+1 … Alt+9, and "Přidat pojem…" (Ctrl+G).
#include "tests/support/posix_only.h"
#include "tests/ui/tool_fixture.h"
#include "ui/status_bar.h"
#include "ui/terms_pane.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

const QString HULL_LINE = QStringLiteral("pojem „Hull“ není přeložen jako „trup“");

// The tests address these rows by position and count on their exact words. Row 0 has no form of
// “trup”, row 1 has inflected forms only, row 2 agrees with the glossary, row 3 has neither Hull
// nor Cog, and row 4 renders the cog by another word.
Rows naval_rows() {
    return {
        {"k::0", "Repair the hull", "Oprav kýl"},
        {"k::1", "The hulls of two cogs", "Trupy dvou kog"},
        {"k::2", "Hull", "Trup"}, // checked below: a term of the table's own
        {"k::3", "Lower the mast", "Spusť stěžeň"},
        {"k::4", "A cog", "Loď"},
    };
}

// Puts a glossary file into the fixture's directory, opens the window on naval_rows() and reads
// the outcome where the user meets it: in tooltips, the terms pane and message boxes. Changes made
// to the file from outside arrive later, so the tests wait for them; those made in the term dialog
// are checked at once.
class GlossaryWindowTest : public ToolTest {
protected:
    fs::path glossary_file() const { return dir / "user_glossary.txt"; }

    // Opens the window and waits until the glossary is in the warnings.
    void open_with(const std::string& glossary) {
        write_file(glossary_file(), glossary);
        open(naval_rows());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tool->glossary() != nullptr; }));
    }
    std::size_t warnings() const;

    // Asks the tooltip of column 1, the translation. The text is matched as a part, so a bare
    // “pojem” stands for any term warning and makes the strictest check that a row has none.
    bool warns(std::size_t row, const QString& line) const {
        return tool->tree->tooltip_text(tool->tree->model()->index(static_cast<int>(row), 1))
            .contains(line);
    }
    TermsPane* pane(EditDialog* dialog) const { return dialog->findChild<TermsPane*>(); }
    // Saves the file as an editor does: a new file renamed over the old one.
    void save_as_editor(const std::string& content) const {
        write_file(dir / "user_glossary.txt~", content);
        // The rename puts another file under the same path in one step; a watch tied to the old
        // file would miss the saves after it.
        fs::rename(dir / "user_glossary.txt~", glossary_file());
    }
    // Returns with the dialog still open. The checks are EXPECT because ASSERT compiles only in a
    // function that returns void.
    EditDialog* edit(std::size_t row) {
        tool->edit_translation_dialog(row, tool->rows[row]);
        EditDialog* dialog = open_dialog();
        EXPECT_NE(dialog, nullptr);
        // QTest counts a dialog as active while its parent is; shortcuts ask the application.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
        return dialog;
    }
    // Searches all levels below the window, so the dialog's parent does not matter. Hidden ones
    // are passed over, since a closed dialog may still exist; null means none is open.
    NewTermDialog* term_dialog() const {
        for (NewTermDialog* dialog : tool->findChildren<NewTermDialog*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
};

// Counts rows and not warnings: a row that lacks two terms adds 1.
std::size_t GlossaryWindowTest::warnings() const {
    std::size_t count = 0;
    for (std::size_t row = 0; row < tool->rows.size(); ++row) {
        count += warns(row, QStringLiteral("pojem „")) ? 1 : 0;
    }
    return count;
}

TEST_F(GlossaryWindowTest, RowsWarnOfTermsTheirTranslationLacksAndFollowTheFileOnDisk) {
    // One file with a byte order mark, a comment line, CRLF line ends and a note in the third
    // column. Rows 0 and 4 lack their terms, which makes the count of 2 below.
    open_with("\xEF\xBB\xBF# lodě\r\nHull\ttrup\r\nCog\tkoga\tthe round ship\r\n");
    EXPECT_TRUE(warns(0, HULL_LINE));
    EXPECT_FALSE(warns(1, QStringLiteral("pojem"))) << "Trupy, kog: inflected uses";
    EXPECT_TRUE(warns(4, QStringLiteral("pojem „Cog“ není přeložen jako „koga“")));
    EXPECT_EQ(warnings(), 2U);
    mark(0);
    EXPECT_FALSE(warns(0, QStringLiteral("pojem"))) << "a checked row";
    EXPECT_EQ(tool->state.is_checked(0), true);

    // Notepad saves in place, other editors by a rename; the watch must survive both.
    save_as_editor("Hull\ttrup\nMast\tráhno\n");
    // Row 3 has “stěžeň” for the mast, so “ráhno” must raise a warning. The new file replaces the
    // old terms as a whole: Cog is gone and row 4 falls silent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return warns(3, QStringLiteral("pojem „Mast“")); }));
    EXPECT_FALSE(warns(4, QStringLiteral("pojem")));
    // A second rename shows that the watch took hold of the file the first one put there.
    save_as_editor("Hull\ttrup\nMast\tstěžeň\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !warns(3, QStringLiteral("pojem")); }));
    write_file(glossary_file(), "Hull\ttrup\nMast\tstěžeň\nLower\tzvednout\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return warns(3, QStringLiteral("pojem „Lower“")); }));
    fs::remove(glossary_file());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool->glossary() == nullptr; }));
    EXPECT_EQ(warnings(), 0U);
}

TEST_F(GlossaryWindowTest, ThePaneListsTheRowsTermsAndFollowsTheTyping) {
    open_with("Hull\ttrup\tthe ship's body\nRepair\tspravit|vyspravit\n");
    // A checked row serves as a term of its own: “Hull” with “Trup” becomes the third line of the
    // pane, beside the glossary's Hull.
    mark(2);
    EditDialog* dialog = edit(0);
    TermsPane* terms = pane(dialog);
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(terms->isVisible());
    ASSERT_EQ(terms->lines().size(), 3U);
    // Repair leads although the file names it second: the glossary's lines stand here in the order
    // of the source text.
    EXPECT_EQ(terms->lines()[0].term.english, "Repair");
    EXPECT_EQ(terms->lines()[1].term, (GlossaryTerm{"Hull", "trup", "the ship's body"}));
    EXPECT_TRUE(terms->lines()[2].from_table);
    EXPECT_EQ(terms->lines()[2].term, (GlossaryTerm{"Hull", "Trup"}));
    const auto texts = [&] {
        QStringList shown;
        for (const QLabel* label : terms->findChildren<QLabel*>()) {
            shown << label->text();
        }
        return shown;
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("Hull → trup")));
    EXPECT_TRUE(texts().contains(QStringLiteral("the ship's body")));
    EXPECT_TRUE(texts().contains(QStringLiteral("z tabulky")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Alt+3")));
    EXPECT_TRUE(terms->sign_of(0)->isVisible()) << "Oprav: no form of spravit";
    EXPECT_TRUE(terms->sign_of(1)->isVisible());

    dialog->focus_translation();
    QTest::keyClicks(dialog->translation_box(), QStringLiteral(" trupu"));
    EXPECT_FALSE(terms->sign_of(1)->isVisible());
    EXPECT_TRUE(terms->sign_of(0)->isVisible());
    QTest::keyClick(dialog->translation_box(), Qt::Key_Space);
    // Alt+1 inserts the first of the two variants in “spravit|vyspravit”. The space before it was
    // typed above; the insertion adds none, as “TrupOprav” shows further down.
    QTest::keyClick(dialog->translation_box(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(dialog->translation_text(), QStringLiteral("Oprav kýl trupu spravit"));
    EXPECT_FALSE(terms->sign_of(0)->isVisible());
    QTest::keyClick(dialog->translation_box(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog->translation_text(), QStringLiteral("Oprav kýl trupu ")) << "one undo step";
    QTextCursor start = dialog->translation_box()->textCursor();
    start.movePosition(QTextCursor::Start);
    dialog->translation_box()->setTextCursor(start);
    QTest::keyClick(dialog->translation_box(), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(dialog->translation_text(), QStringLiteral("TrupOprav kýl trupu "))
        << "at the cursor";
    dialog->reject();

    // A row without terms has no pane: the dialog is as it always was.
    dialog = edit(3);
    EXPECT_FALSE(pane(dialog)->isVisible());
    dialog->reject();
}

TEST_F(GlossaryWindowTest, CtrlGAddsTheSelectedTermAndEveryRowFollows) {
    open_with("Hull\ttrup\n");
    EditDialog* dialog = edit(3);
    QTextCursor mast = dialog->source_box()->textCursor();
    // In “Lower the mast” the last word covers positions 10 to 14, the end not included; in “Spusť
    // stěžeň” the second covers 6 to 12, each accented letter counting as one.
    mast.setPosition(10);
    mast.setPosition(14, QTextCursor::KeepAnchor);
    dialog->source_box()->setTextCursor(mast);
    QTextCursor czech = dialog->translation_box()->textCursor();
    czech.setPosition(6);
    czech.setPosition(12, QTextCursor::KeepAnchor);
    dialog->translation_box()->setTextCursor(czech);
    dialog->translation_box()->setFocus();
    QTest::keyClick(dialog->translation_box(), Qt::Key_G, Qt::ControlModifier);
    NewTermDialog* add = term_dialog();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->windowTitle(), "Nový pojem");
    EXPECT_EQ(add->english_field()->text(), "mast");
    EXPECT_EQ(add->czech_field()->text(), "stěžeň");
    add->czech_field()->setText(QStringLiteral("ráhno"));
    add->note_field()->setText(QStringLiteral("the tall pole"));
    QTest::mouseClick(add->save_button(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return term_dialog() == nullptr; }));
    // The new term is appended below the old line, with the note as a third column after a tab.
    EXPECT_EQ(read_file(glossary_file()), "Hull\ttrup\nmast\tráhno\tthe tall pole\n");
    EXPECT_TRUE(warns(3, QStringLiteral("pojem „mast“ není přeložen jako „ráhno“")))
        << "at once, without waiting for the watch";
    // The dialog that is still open follows too: row 3 had no term while the glossary held Hull
    // alone.
    ASSERT_EQ(pane(dialog)->lines().size(), 1U);
    EXPECT_TRUE(pane(dialog)->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
    dialog->reject();
}

TEST_F(GlossaryWindowTest, AFailedSaveIsToldAndTheTermDialogKeepsItsText) {
    open(naval_rows());
    fs::create_directory(glossary_file()); // no file can be written there
    EditDialog* dialog = edit(0);
    QTest::keyClick(dialog->translation_box(), Qt::Key_G, Qt::ControlModifier);
    NewTermDialog* add = term_dialog();
    ASSERT_NE(add, nullptr);
    // With no selection to fill the fields, saving is barred until text is set.
    EXPECT_FALSE(add->save_button()->isEnabled());
    add->english_field()->setText(QStringLiteral("Hull"));
    add->czech_field()->setText(QStringLiteral("trup"));
    QTest::mouseClick(add->save_button(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QStringLiteral("Pojem se nepodařilo uložit do souboru user_glossary.txt:\n")))
        << boxes.shown[0].text.toStdString();
    // The same dialog is still visible, and the term that could not be saved must not enter the
    // glossary in memory either.
    EXPECT_EQ(term_dialog(), add);
    EXPECT_EQ(add->english_field()->text(), "Hull");
    EXPECT_EQ(tool->glossary(), nullptr);
    dialog->reject();
}

TEST_F(GlossaryWindowTest, AnUnreadableOneIsToldAtStartAndMovedAsideBeforeTheFirstTerm) {
    // The byte FF occurs nowhere in UTF-8, so the file as a whole is refused.
    write_file(glossary_file(), "Hull\ttr\xFFup\n");
    open(naval_rows());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.empty(); }));
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("Soubor user_glossary.txt se nepodařilo přečíst:\n"
                             "Není to text v kódování UTF-8.\n\n"
                             "Soubor zůstane, jak je. Před uložením prvního "
                             "pojmu se přesune do user_glossary.txt.bak."));
    EditDialog* dialog = edit(3);
    QTest::keyClick(dialog->translation_box(), Qt::Key_G, Qt::ControlModifier);
    NewTermDialog* add = term_dialog();
    ASSERT_NE(add, nullptr);
    add->english_field()->setText(QStringLiteral("Mast"));
    add->czech_field()->setText(QStringLiteral("stěžeň"));
    QTest::mouseClick(add->save_button(), Qt::LeftButton);
    // The moved file keeps the refused bytes unchanged, and the new one starts with the new term
    // alone; nothing is salvaged from the old.
    EXPECT_EQ(read_file(dir / "user_glossary.txt.bak"), "Hull\ttr\xFFup\n");
    EXPECT_EQ(read_file(glossary_file()), "Mast\tstěžeň\n");
    dialog->reject();
}

} // namespace
} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
// The spell check of the edit dialog's translation box with the real Czech dictionary, the
// user's word list across dialogs and runs, and Qt's own texts in Czech.
#include "data/spell_check.h"
#include "tests/support/posix_only.h"
#include "tests/support/system_text.h"
#include "tests/ui/tool_fixture.h"
#include "ui/qt_czech.h"
#include "ui/spell_check_box.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTranslator>
#include <filesystem>
#include <fstream>
#include <functional>

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::PrintTo;

// What the highlighter has drawn: the words of the box's layout with a red wavy underline.
QStringList underlined_words(const QPlainTextEdit* box) {
    // A syntax highlighter puts its formats on each block's layout, not into the document's own
    // character formats, so the layouts are read. Style and colour both have to match, which
    // leaves out other formats. The words come in the order of the blocks.
    QStringList words;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline &&
                range.format.underlineColor() == QColor(Qt::red)) {
                // A format range counts from the start of its block, in the same UTF-16 units as
                // mid(), so this is exactly the text under the line.
                words << block.text().mid(range.start, range.length);
            }
        }
    }
    return words;
}

// The entries of a menu as the user reads them: no accelerator marks, no shortcuts;
// separators as "|".
QStringList entries_of(const QMenu* menu) {
    QStringList entries;
    // Gives one entry per action, separators included, so an index into the result is also an
    // index into the menu's actions. choose() relies on that.
    for (const QAction* action : menu->actions()) {
        entries << (action->isSeparator()
                        ? QStringLiteral("|")
                        : action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    }
    return entries;
}

class SpellingTest : public ToolTest {
protected:
    // Row 0 has a name taken from its original and one word without its diacritics, "pristavu".
    // Row 1 has the unknown "Blorkan", and row 2 has both, so a test can tell a word accepted from
    // the list from one that is still wrong.
    static Rows spelling_rows() {
        return {{"k::0", "Captain Hawkwood sails", "Kapitán Hawkwood vyplul z pristavu"},
                {"k::1", "Ship", "Blorkan pluje"},
                {"k::2", "Ship", "Blorkan pluje z pristavu"}};
    }

    // Opens the row's dialog by a double click. The result is null, with a failure recorded, if no
    // dialog came up, so callers assert on it before use.
    EditDialog* open_row(std::size_t row) {
        double_click(viewport(), row_point(row));
        EditDialog* dialog = open_dialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Right-clicks the box at the word as the platform delivers it, and returns the menu.
    static QMenu* context_menu_at(QPlainTextEdit* box, const QString& word) {
        // One past the start of the first occurrence, so the click falls inside the word and not
        // on its border: "Blorkan" at 0 gives position 1. A word that is absent gives position 0,
        // as indexOf then returns -1.
        const int at = box->toPlainText().indexOf(word) + 1;
        QTextCursor cursor(box->document());
        cursor.setPosition(at);
        // cursorRect() is in the viewport's coordinates, which is what the overload below expects
        // for a scroll area.
        return context_menu_at(box, box->cursorRect(cursor).center());
    }

    // Sends the event to the widget that would get the mouse, for a scroll area its viewport, with
    // pos in that widget's coordinates. The handler has run by the time sendEvent() returns, so
    // the menu is already the active popup; the result is null if none opened.
    static QMenu* context_menu_at(QWidget* widget, QPoint pos) {
        QWidget* target = widget;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            target = area->viewport();
        }
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
        QApplication::sendEvent(target, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Clicks the entry with the mouse instead of triggering its action, so the menu closes as it
    // does for a user. The entry is given as entries_of() writes it, without accelerator marks and
    // shortcut.
    static void choose(QMenu* menu, const QString& entry) {
        const QStringList entries = entries_of(menu);
        const auto index = entries.indexOf(entry);
        ASSERT_GE(index, 0) << entries.join(QLatin1Char(',')).toStdString();
        QAction* action = menu->actions().at(index);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    // Waits until the popup is really gone, as one left open would be returned for the next menu
    // or take the next keys.
    static void close(QMenu* menu) {
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    }

    fs::path word_list() const { return dir / USER_DICTIONARY_FILE_NAME; }

    // Chooses "Přidat do slovníku" for the word in the box through its context menu.
    static void add_to_dictionary(QPlainTextEdit* box, const QString& word) {
        QMenu* menu = context_menu_at(box, word);
        ASSERT_NE(menu, nullptr);
        choose(menu, QStringLiteral("Přidat do slovníku"));
    }

    // Waits until no dialog is open, so that the next open_row() cannot pick up the one being
    // closed.
    void close_dialog(EditDialog* dialog) {
        QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
        EXPECT_EVENTUALLY(open_dialog() == nullptr);
    }

    // "Přidat do slovníku" for "Blorkan" while the word list cannot be written: the error box
    // gives the reason, and the word stays underlined and unsaved.
    void expect_word_refused(const std::function<void()>& block_the_list, const QString& reason) {
        open(spelling_rows());
        EditDialog* dialog = open_row(1);
        ASSERT_NE(dialog, nullptr);
        QPlainTextEdit* box = dialog->translation_box();
        EXPECT_EVENTUALLY(underlined_words(box) == QStringList{QStringLiteral("Blorkan")});
        // Runs after the dialog has opened and drawn its underline, so the block applies to the
        // writing of the word and not to the first reading of the list.
        block_the_list();
        // Counted here and not taken as zero: a list that was already unusable when the dialog
        // opened has had its information box, as with the folder test, where one box comes before
        // the error.
        const std::size_t boxes_before = boxes.shown.size();
        add_to_dictionary(box, QStringLiteral("Blorkan"));
        ASSERT_EQ(boxes.shown.size(), boxes_before + 1);
        const ShownBox& shown = boxes.shown.back();
        EXPECT_EQ(shown.kind, "error");
        EXPECT_EQ(shown.title, QStringLiteral("Chyba"));
        EXPECT_EQ(shown.text,
                  QStringLiteral("Slovo se nepodařilo uložit do souboru user_dictionary.txt:\n") +
                      reason);
        EXPECT_TRUE(shown.had_parent);
        // Checked without waiting: the refused word must not have been accepted for the time being
        // either.
        EXPECT_EQ(underlined_words(box), QStringList{QStringLiteral("Blorkan")});
        EXPECT_EQ(dialog->translation_text(), QStringLiteral("Blorkan pluje"));
        // Asks for a regular file, not for mere existence, because one caller has a folder of that
        // name in its place.
        EXPECT_FALSE(fs::is_regular_file(word_list()));
    }

    // Opens two dialogs, one after the other, over a word list that cannot be used: one
    // information box, when the first opens, says why and what becomes of the list.
    void expect_told_once(const QString& reason, const QString& ending) {
        open(spelling_rows());
        EXPECT_TRUE(boxes.shown.empty()) << "nothing is said before a dialog opens";
        EditDialog* dialog = open_row(1);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(boxes.shown.size(), 1U);
        EXPECT_EQ(boxes.shown[0].kind, "information");
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Upozornění"));
        EXPECT_EQ(boxes.shown[0].text,
                  QStringLiteral("Soubor user_dictionary.txt se nepodařilo přečíst:\n") + reason +
                      QStringLiteral("\n\n") + ending);
        // The file cases hold "Blorkan" in the list itself. The word being underlined shows that
        // nothing is taken from a list that could not be read as a whole.
        EXPECT_EVENTUALLY(underlined_words(dialog->translation_box()) ==
                          QStringList{QStringLiteral("Blorkan")});
        close_dialog(dialog);
        ASSERT_NE(open_row(2), nullptr);
        // Still the one box from the first dialog: the second opens over the same unusable list
        // and says nothing.
        EXPECT_EQ(boxes.shown.size(), 1U);
    }
};

TEST_F(SpellingTest, UnknownWordsAreUnderlinedAndFollowTyping) {
    open(spelling_rows());
    EditDialog* dialog = open_row(0);
    ASSERT_NE(dialog, nullptr);
    QPlainTextEdit* box = dialog->translation_box();
    // The name comes from the original, so only the word without its diacritics is wrong.
    EXPECT_EVENTUALLY(underlined_words(box) == QStringList{QStringLiteral("pristavu")});
    // The original is left alone, although its English words are not in a Czech dictionary.
    EXPECT_TRUE(underlined_words(dialog->source_box()).isEmpty());

    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    // Two kinds of text that must stay free of underlines stand among two unknown words: a
    // placeholder in braces, misspelt inside, and "x2", which contains a digit.
    QTest::keyClicks(box, QStringLiteral("lod {HERO.NAMEE} x2 fnord"));
    EXPECT_EQ(underlined_words(box), (QStringList{QStringLiteral("pristavu"), QStringLiteral("lod"),
                                                  QStringLiteral("fnord")}));
}

TEST_F(SpellingTest, ChosenSuggestionReplacesThatWordOnly) {
    open(spelling_rows());
    EditDialog* dialog = open_row(0);
    ASSERT_NE(dialog, nullptr);
    QPlainTextEdit* box = dialog->translation_box();
    EXPECT_EVENTUALLY(!underlined_words(box).isEmpty());

    QMenu* menu = context_menu_at(box, QStringLiteral("pristavu"));
    ASSERT_NE(menu, nullptr);
    const QStringList entries = entries_of(menu);
    // The suggestions come first in the menu, so the index of this entry is also their number: at
    // least one and at most MAX_SUGGESTIONS. A separator divides them from the standard entries.
    const auto add_at = entries.indexOf(QStringLiteral("Přidat do slovníku"));
    ASSERT_GE(add_at, 1) << entries.join(QLatin1Char(',')).toStdString();
    EXPECT_LE(add_at, MAX_SUGGESTIONS);
    EXPECT_EQ(entries.value(add_at + 1), QStringLiteral("|"));
    EXPECT_TRUE(entries.mid(0, add_at).contains(QStringLiteral("přístavu")));

    choose(menu, QStringLiteral("přístavu"));
    // The whole text is compared, to show that the words around the replaced one are untouched.
    EXPECT_EQ(dialog->translation_text(), QStringLiteral("Kapitán Hawkwood vyplul z přístavu"));
    EXPECT_TRUE(underlined_words(box).isEmpty());
}

TEST_F(SpellingTest, CorrectWordGetsNoSpellingEntries) {
    open(spelling_rows());
    EditDialog* dialog = open_row(0);
    ASSERT_NE(dialog, nullptr);
    QMenu* menu = context_menu_at(dialog->translation_box(), QStringLiteral("vyplul"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(entries_of(menu).contains(QStringLiteral("Přidat do slovníku")));
    close(menu);
}

TEST_F(SpellingTest, AddedWordHoldsInEveryDialogAndTheNextRun) {
    open(spelling_rows());
    EditDialog* dialog = open_row(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EVENTUALLY(underlined_words(dialog->translation_box()) ==
                      QStringList{QStringLiteral("Blorkan")});
    QMenu* menu = context_menu_at(dialog->translation_box(), QStringLiteral("Blorkan"));
    ASSERT_NE(menu, nullptr);
    choose(menu, QStringLiteral("Přidat do slovníku"));
    // The underline goes at once, without reopening the dialog, and the text itself stays as it
    // was.
    EXPECT_TRUE(underlined_words(dialog->translation_box()).isEmpty());
    EXPECT_EQ(dialog->translation_text(), QStringLiteral("Blorkan pluje"));
    EXPECT_EQ(read_file(dir / USER_DICTIONARY_FILE_NAME), "Blorkan\n");
    QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(open_dialog() == nullptr);

    // Answers the question that the button asks with yes. Restoring the originals has to leave the
    // user's word list in the folder.
    boxes.answers = {true};
    press(QStringLiteral("Obnovit původní"));
    EXPECT_TRUE(std::filesystem::exists(dir / USER_DICTIONARY_FILE_NAME));

    // Stands in for the end of a run: the window is destroyed and a new one opened over the same
    // folder. Row 2 contains both unknown words, so "pristavu" alone being underlined shows that
    // "Blorkan" came back from the file.
    delete tool.data();
    open(spelling_rows());
    EditDialog* later = open_row(2);
    ASSERT_NE(later, nullptr);
    EXPECT_EVENTUALLY(underlined_words(later->translation_box()) ==
                      QStringList{QStringLiteral("pristavu")});
}

// A word added in lower case holds capitalised and in capitals, as the dictionary's own words
// do; a word written into the list by hand while the program runs stays in it and holds from the
// next add on.
TEST_F(SpellingTest, ListWordsHoldAsTheDictionarysOwnAndHandAddedOnesSurvive) {
    open({{"k::0", "Ship", "Loď blorkan pluje"},
          {"k::1", "Ship", "Blorkan pluje, BLORKAN také"},
          {"k::2", "Ship", "Fnordik pluje z pristavu"}});
    EditDialog* dialog = open_row(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EVENTUALLY(underlined_words(dialog->translation_box()) ==
                      QStringList{QStringLiteral("blorkan")});
    add_to_dictionary(dialog->translation_box(), QStringLiteral("blorkan"));
    EXPECT_TRUE(underlined_words(dialog->translation_box()).isEmpty());
    close_dialog(dialog);
    // Replaces the list behind the program's back, as an editor on Windows would: CRLF line ends,
    // and a second word the running program has not seen.
    write_file(word_list(), "blorkan\r\nfnordik\r\n");

    dialog = open_row(1);
    ASSERT_NE(dialog, nullptr);
    // The list has "blorkan" in lower case, yet both "Blorkan" and "BLORKAN" pass.
    EXPECT_TRUE(underlined_words(dialog->translation_box()).isEmpty());
    close_dialog(dialog);

    dialog = open_row(2);
    ASSERT_NE(dialog, nullptr);
    // "Fnordik" is still underlined although "fnordik" is in the file by now: opening a dialog
    // does not read the list again.
    EXPECT_EVENTUALLY(underlined_words(dialog->translation_box()) ==
                      (QStringList{QStringLiteral("Fnordik"), QStringLiteral("pristavu")}));
    add_to_dictionary(dialog->translation_box(), QStringLiteral("pristavu"));
    // The add keeps the word written by hand and the file's CRLF line ends. Writing out just the
    // words known from the start would have lost "fnordik".
    EXPECT_EQ(read_file(word_list()), "blorkan\r\nfnordik\r\npristavu\r\n");
    // The add has also picked up "fnordik", so both underlines go with one action.
    EXPECT_TRUE(underlined_words(dialog->translation_box()).isEmpty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SpellingTest, FolderOfTheListsNameRefusesTheWordWithAnErrorBox) {
    fs::create_directory(word_list());
    // The folder is in place before the window opens, so there is nothing left to block once the
    // dialog is up.
    expect_word_refused([] {}, q(folder_read_as_file_text()));
    // The refused save must not have put anything inside the folder either, such as a temporary
    // file.
    EXPECT_TRUE(fs::is_empty(word_list()));
}

// Runs as an ordinary user, whom a folder without write permission refuses.
class SpellingUnprivileged : public SpellingTest {};

TEST_F(SpellingUnprivileged, ReadOnlyProgramFolderRefusesTheWordWithAnErrorBox) {
    QUORVANE_POSIX_ONLY(FOLDER_PERMISSIONS);
    expect_word_refused(
        [this] {
            // Without write permission on the folder no file can be created in it, while those
            // already there can still be read.
            fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
            // Permissions do not hold root back, so a trial write proves that the block works
            // before the test relies on it.
            std::ofstream probe(dir / "probe");
            ASSERT_FALSE(probe.is_open()) << "the folder must refuse writes (run as non-root)";
        },
        q(access_denied_text()));
    // Gives the folder its permissions back, as nothing in it could be deleted without them. A
    // failed assertion in the helper returns only from the helper, so this line is still reached.
    fs::permissions(dir.path(), fs::perms::owner_all);
}

// The closing sentence for a list that is a file: it stays for now and is moved to the given name
// before the first word is saved.
QString moved_to(const char* backup) {
    return q("Soubor zůstane, jak je. Před uložením prvního slova se přesune do ") + backup + ".";
}

struct UnusableListCase {
    const char* name;
    bool folder; // a folder of the list's name, else a file with this content
    std::string content;
    // True puts a file at the first backup name beforehand, so that the message has to name the
    // next one.
    bool first_backup_taken;
    // Used for the file cases alone, since the message for a folder names no backup.
    const char* backup;
};

class UnusableWordList : public SpellingTest,
                         public ::testing::WithParamInterface<UnusableListCase> {};

TEST_P(UnusableWordList, IsToldOfOnceWhenTheFirstDialogOpens) {
    const UnusableListCase& c = GetParam();
    if (c.folder) {
        fs::create_directory(word_list());
    } else {
        write_file(word_list(), c.content);
    }
    if (c.first_backup_taken) {
        write_file(dir / "user_dictionary.txt.bak", "older\n");
    }
    // A folder is never moved aside: saying so would promise what no save does.
    expect_told_once(c.folder ? q(folder_read_as_file_text())
                              : QStringLiteral("Není to text v kódování UTF-8."),
                     c.folder ? q("Na jeho místě je složka, a dokud tam bude, nedají se slova "
                                  "uložit.")
                              : moved_to(c.backup));
    if (!c.folder) {
        // Opening dialogs leaves the file byte for byte as it was; the move that the message
        // announces waits for a save.
        EXPECT_EQ(read_file(word_list()), c.content);
    }
}

// 0xFF occurs nowhere in UTF-8, and 0xC3 opens a two-byte character that "(" cannot complete. A
// NUL byte would be valid UTF-8 but is refused with the same message; its length of 9 is given
// because the string would otherwise end at the NUL, after "Blorkan". With ".bak" taken, the
// expected name is ".bak2".
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableWordList,
    ::testing::Values(
        UnusableListCase{"FolderInItsPlace", true, "", false, "user_dictionary.txt.bak"},
        UnusableListCase{"NotUtf8", false, "Blorkan\n\xFF\xFE\n", false, "user_dictionary.txt.bak"},
        UnusableListCase{"HoldingANulByte", false, std::string("Blorkan\0\n", 9), false,
                         "user_dictionary.txt.bak"},
        UnusableListCase{"FirstBackupNameTaken", false, "Blorkan\n\xC3(\n", true,
                         "user_dictionary.txt.bak2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpellingUnprivileged, UnreadableListIsToldOfOnceWhenTheFirstDialogOpens) {
    QUORVANE_POSIX_ONLY(UNREADABLE_FILES);
    write_file(word_list(), "Blorkan\n");
    fs::permissions(word_list(), fs::perms::none);
    // Root could read the file in spite of its permissions, and the test would then check the
    // wrong case, so it stops here.
    ASSERT_FALSE(std::ifstream(word_list()).is_open()) << "the file is readable: run as non-root";
    // A list that may not be read is announced like a damaged one, with the system's reason and
    // the same promise to move it aside.
    expect_told_once(q(access_denied_text()), moved_to("user_dictionary.txt.bak"));
}

// Text before a word that is not ASCII, lines above it, a lone surrogate pasted in front: the
// spell check's byte offsets and the box's UTF-16 positions meet exactly, in the underlines and
// in the word a suggestion replaces.
struct OffsetCase {
    const char* name;
    const char* target;
    // Goes through the clipboard and not into the row, because the row's text is UTF-8, which has
    // no form for a lone surrogate. Empty means that nothing is pasted.
    QString pasted_in_front; // with Ctrl+V, as text copied from elsewhere
    QStringList underlined;
    QString word;
    QString suggestion;
    QString after;
    // The other misspelt word of the case. It has to stay underlined in its own place after the
    // replacement has shortened or changed the text.
    QStringList still_underlined;
};

class SpellingOffsets : public SpellingTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(SpellingOffsets, UnderlinesAndSuggestionsHitTheWordItself) {
    const OffsetCase& c = GetParam();
    open({{"k::0", "Ship", c.target}});
    EditDialog* dialog = open_row(0);
    ASSERT_NE(dialog, nullptr);
    QPlainTextEdit* box = dialog->translation_box();
    if (!c.pasted_in_front.isEmpty()) {
        QGuiApplication::clipboard()->setText(c.pasted_in_front);
        box->setFocus();
        box->moveCursor(QTextCursor::Start);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Makes sure that the paste arrived unchanged; without the surrogate in front, the case
        // would test nothing special.
        ASSERT_TRUE(dialog->translation_text().startsWith(c.pasted_in_front));
    }
    EXPECT_EVENTUALLY(underlined_words(box) == c.underlined);
    // Repeats the comparison so that a failure prints the words actually underlined, which the
    // waiting check cannot be counted on to do.
    EXPECT_EQ(underlined_words(box), c.underlined);
    QMenu* menu = context_menu_at(box, c.word);
    ASSERT_NE(menu, nullptr);
    choose(menu, c.suggestion);
    EXPECT_EQ(dialog->translation_text(), c.after);
    EXPECT_EQ(underlined_words(box), c.still_underlined);
}

// Half of a surrogate pair: one UTF-16 unit that stands for no character, so the text around it
// cannot pass to UTF-8 and back unchanged.
const QString LONE_SURROGATE = QString(QChar(0xD800));

// In the first case "kapitánn" starts at UTF-16 position 23 but at byte 28, as ď, č, ř, í and ú
// before it take two bytes each. An offset used without conversion would land five places too far.
// The second case adds a line above, since formats count from the start of their own block, and
// the third a unit that has no UTF-8 form.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpellingOffsets,
    ::testing::Values(OffsetCase{"MiddleOfALine",
                                 "Loď čekala u přístavú, kapitánn spal",
                                 {},
                                 {QStringLiteral("přístavú"), QStringLiteral("kapitánn")},
                                 QStringLiteral("kapitánn"),
                                 QStringLiteral("kapitán"),
                                 QStringLiteral("Loď čekala u přístavú, kapitán spal"),
                                 {QStringLiteral("přístavú")}},
                      OffsetCase{"SecondLine",
                                 "Žluťoučký kůň úpěl\nčeká žlutoucký lodníkk",
                                 {},
                                 {QStringLiteral("žlutoucký"), QStringLiteral("lodníkk")},
                                 QStringLiteral("žlutoucký"),
                                 QStringLiteral("žluťoučký"),
                                 QStringLiteral("Žluťoučký kůň úpěl\nčeká žluťoučký lodníkk"),
                                 {QStringLiteral("lodníkk")}},
                      OffsetCase{"AfterALoneSurrogate",
                                 "u přístavú čekal plavčíkk",
                                 LONE_SURROGATE + QStringLiteral(" "),
                                 {QStringLiteral("přístavú"), QStringLiteral("plavčíkk")},
                                 QStringLiteral("plavčíkk"),
                                 QStringLiteral("plavčík"),
                                 LONE_SURROGATE + QStringLiteral(" u přístavú čekal plavčík"),
                                 {QStringLiteral("přístavú")}}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected words come from the built-in translation itself.
class CzechQtTextsTest : public SpellingTest {
protected:
    // Installs the translation before the test opens the window, so that Qt's texts are Czech from
    // the start. The second translator is just loaded, to look up the expected words without being
    // installed itself.
    void SetUp() override {
        installed = install_qt_czech_translation();
        ASSERT_NE(installed, nullptr);
        ASSERT_TRUE(expected.load(QString::fromLatin1(QT_CZECH_TRANSLATION)));
    }
    void TearDown() override {
        // The base fixture is taken down first, while the translation is still installed. The
        // translator belongs to this fixture, so it is removed from the application before being
        // deleted; after a failed install the pointer is null and both calls do nothing.
        SpellingTest::TearDown();
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }

    // Looks up Qt's own source texts, which must be given exactly as Qt has them, "&" included,
    // and under the right context. A missing one comes back empty and is reported, as it would
    // otherwise be an expectation no menu could meet. The marks are then removed to match
    // entries_of().
    QStringList czech(const char* context, std::initializer_list<const char*> texts) const {
        QStringList words;
        for (const char* text : texts) {
            const QString word = expected.translate(context, text);
            EXPECT_FALSE(word.isEmpty()) << text;
            words << QString(word).remove(QLatin1Char('&'));
        }
        return words;
    }

    // Asks only that each word is present; further entries and a different order are accepted. The
    // first missing word is reported along with the whole menu.
    static bool holds_all(const QStringList& entries, const QStringList& words) {
        for (const QString& word : words) {
            if (!entries.contains(word)) {
                ADD_FAILURE() << word.toStdString() << " not in "
                              << entries.join(QLatin1Char(',')).toStdString();
                return false;
            }
        }
        return true;
    }

    QTranslator* installed = nullptr;
    QTranslator expected;
};

TEST_F(CzechQtTextsTest, SearchFieldAndTranslationBoxMenusAreCzech) {
    open(spelling_rows());
    // A line edit is no scroll area, so the event goes to the field itself, at a point just inside
    // its corner.
    QMenu* search_menu = context_menu_at(tool->search_entry, QPoint(5, 5));
    ASSERT_NE(search_menu, nullptr);
    const QStringList line_words =
        czech("QLineEdit", {"Cu&t", "&Copy", "&Paste", "Delete", "Select All"});
    EXPECT_TRUE(holds_all(entries_of(search_menu), line_words));
    // One word is fixed by hand. The other expectations come from the same translation as the menu
    // and would agree with it even if it were not Czech.
    EXPECT_TRUE(line_words.contains(QStringLiteral("Kopírovat")));
    close(search_menu);
    tool->activateWindow();

    EditDialog* dialog = open_row(1);
    ASSERT_NE(dialog, nullptr);
    QMenu* box_menu = context_menu_at(dialog->translation_box(), QStringLiteral("Blorkan"));
    ASSERT_NE(box_menu, nullptr);
    const QStringList entries = entries_of(box_menu);
    // Skips the spelling entries above the first separator, so that the standard ones are looked
    // for in their own part. The value is at least 2 when an entry stands before the separator;
    // with no separator it would be 0 and fail the check.
    const auto standard_from = entries.indexOf(QStringLiteral("|")) + 1;
    ASSERT_GE(standard_from, 2);
    EXPECT_TRUE(holds_all(entries.mid(standard_from),
                          czech("QWidgetTextControl", {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste",
                                                       "Delete", "Select All"})));
    close(box_menu);
}

} // namespace
} // namespace quorvane::testing

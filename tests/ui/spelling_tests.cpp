// SPDX-License-Identifier: GPL-2.0-or-later
// The spell check of the edit dialog's translation box with the real Czech dictionary, the
// user's word list across dialogs and runs, and Qt's own texts in Czech.
#include "data/spell_check.h"
#include "tests/ui/tool_fixture.h"
#include "ui/qt_czech.h"
#include "ui/spell_check_box.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTranslator>

namespace quorvane::testing {
namespace {

// What the highlighter has drawn: the words of the box's layout with a red wavy underline.
QStringList underlined_words(const QPlainTextEdit* box) {
    QStringList words;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline &&
                range.format.underlineColor() == QColor(Qt::red)) {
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
    for (const QAction* action : menu->actions()) {
        entries << (action->isSeparator()
                        ? QStringLiteral("|")
                        : action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    }
    return entries;
}

class SpellingTest : public ToolTest {
protected:
    static Rows spelling_rows() {
        return {{"k::0", "Captain Hawkwood sails", "Kapitán Hawkwood vyplul z pristavu"},
                {"k::1", "Ship", "Blorkan pluje"},
                {"k::2", "Ship", "Blorkan pluje z pristavu"}};
    }

    EditDialog* open_row(std::size_t row) {
        double_click(viewport(), row_point(row));
        EditDialog* dialog = open_dialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Right-clicks the box at the word as the platform delivers it, and returns the menu.
    static QMenu* context_menu_at(QPlainTextEdit* box, const QString& word) {
        const int at = box->toPlainText().indexOf(word) + 1;
        QTextCursor cursor(box->document());
        cursor.setPosition(at);
        return context_menu_at(box, box->cursorRect(cursor).center());
    }

    static QMenu* context_menu_at(QWidget* widget, QPoint pos) {
        QWidget* target = widget;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            target = area->viewport();
        }
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
        QApplication::sendEvent(target, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static void choose(QMenu* menu, const QString& entry) {
        const QStringList entries = entries_of(menu);
        const auto index = entries.indexOf(entry);
        ASSERT_GE(index, 0) << entries.join(QLatin1Char(',')).toStdString();
        QAction* action = menu->actions().at(index);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    static void close(QMenu* menu) {
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    }
};

TEST_F(SpellingTest, UnknownWordsAreUnderlinedAndFollowTyping) {
    open(spelling_rows());
    EditDialog* dialog = open_row(0);
    ASSERT_NE(dialog, nullptr);
    QPlainTextEdit* box = dialog->translation_box();
    // The name comes from the original, so only the word without its diacritics is wrong.
    EXPECT_EVENTUALLY(underlined_words(box) == QStringList{QStringLiteral("pristavu")});
    EXPECT_TRUE(underlined_words(dialog->source_box()).isEmpty());

    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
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
    const auto add_at = entries.indexOf(QStringLiteral("Přidat do slovníku"));
    ASSERT_GE(add_at, 1) << entries.join(QLatin1Char(',')).toStdString();
    EXPECT_LE(add_at, MAX_SUGGESTIONS);
    EXPECT_EQ(entries.value(add_at + 1), QStringLiteral("|"));
    EXPECT_TRUE(entries.mid(0, add_at).contains(QStringLiteral("přístavu")));

    choose(menu, QStringLiteral("přístavu"));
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
    EXPECT_TRUE(underlined_words(dialog->translation_box()).isEmpty());
    EXPECT_EQ(dialog->translation_text(), QStringLiteral("Blorkan pluje"));
    EXPECT_EQ(read_file(dir / USER_DICTIONARY_FILE_NAME), "Blorkan\n");
    QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(open_dialog() == nullptr);

    boxes.answers = {true};
    press(QStringLiteral("Obnovit původní"));
    EXPECT_TRUE(std::filesystem::exists(dir / USER_DICTIONARY_FILE_NAME));

    delete tool.data();
    open(spelling_rows());
    EditDialog* later = open_row(2);
    ASSERT_NE(later, nullptr);
    EXPECT_EVENTUALLY(underlined_words(later->translation_box()) ==
                      QStringList{QStringLiteral("pristavu")});
}

// The expected words come from the built-in translation itself.
class CzechQtTextsTest : public SpellingTest {
protected:
    void SetUp() override {
        installed = install_qt_czech_translation();
        ASSERT_NE(installed, nullptr);
        ASSERT_TRUE(expected.load(QString::fromLatin1(QT_CZECH_TRANSLATION)));
    }
    void TearDown() override {
        SpellingTest::TearDown();
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }

    QStringList czech(const char* context, std::initializer_list<const char*> texts) const {
        QStringList words;
        for (const char* text : texts) {
            const QString word = expected.translate(context, text);
            EXPECT_FALSE(word.isEmpty()) << text;
            words << QString(word).remove(QLatin1Char('&'));
        }
        return words;
    }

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
    QMenu* search_menu = context_menu_at(tool->search_entry, QPoint(5, 5));
    ASSERT_NE(search_menu, nullptr);
    const QStringList line_words =
        czech("QLineEdit", {"Cu&t", "&Copy", "&Paste", "Delete", "Select All"});
    EXPECT_TRUE(holds_all(entries_of(search_menu), line_words));
    EXPECT_TRUE(line_words.contains(QStringLiteral("Kopírovat")));
    close(search_menu);
    tool->activateWindow();

    EditDialog* dialog = open_row(1);
    ASSERT_NE(dialog, nullptr);
    QMenu* box_menu = context_menu_at(dialog->translation_box(), QStringLiteral("Blorkan"));
    ASSERT_NE(box_menu, nullptr);
    const QStringList entries = entries_of(box_menu);
    const auto standard_from = entries.indexOf(QStringLiteral("|")) + 1;
    ASSERT_GE(standard_from, 2);
    EXPECT_TRUE(holds_all(entries.mid(standard_from),
                          czech("QWidgetTextControl", {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste",
                                                       "Delete", "Select All"})));
    close(box_menu);
}

} // namespace
} // namespace quorvane::testing

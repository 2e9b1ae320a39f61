// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/spell_check_box.h"

#include "data/atomic_file.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/user_file_notice.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <string>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <utility>

namespace quorvane {

namespace {

// Marks the misspelt words of a text box and offers corrections in its context menu. Each check
// turns one paragraph into UTF-8 for the speller and maps the byte spans that come back to UTF-16
// units. Underlining and the menu's word lookup share that path, so a right click finds the same
// words that are underlined. Adding a word goes through the shared dictionary and then checks the
// whole document again.
const QString LIST_NAME = QString::fromUtf8(
    USER_DICTIONARY_FILE_NAME.data(), static_cast<qsizetype>(USER_DICTIONARY_FILE_NAME.size()));

// A paragraph as the spell check reads it, in UTF-8, and for each byte (and the end) the UTF-16
// index of its code point. Both come from this one pass, so the offsets agree whatever the text
// holds: a lone surrogate (pasted from elsewhere) is U+FFFD here, three bytes, in both.
struct Utf8Paragraph {
    std::string utf8;
    std::vector<int> utf16_index;

    explicit Utf8Paragraph(const QString& text) {
        const auto* units = reinterpret_cast<const UChar*>(text.utf16());
        const auto length = static_cast<std::int32_t>(text.size());
        // Three bytes per unit is the upper bound: a single unit needs at most three, and a
        // surrogate pair needs four for its two units.
        utf8.reserve(static_cast<std::size_t>(length) * 3);
        utf16_index.reserve(static_cast<std::size_t>(length) * 3 + 1);
        for (std::int32_t i = 0; i < length;) {
            const std::int32_t start = i;
            UChar32 c = 0;
            // Moves i past one unit or a surrogate pair, which is why the loop header has no
            // increment; start keeps the index of the first unit.
            U16_NEXT(units, i, length, c);
            if (U_IS_SURROGATE(c)) {
                c = 0xFFFD;
            }
            char bytes[U8_MAX_LENGTH];
            std::int32_t size = 0;
            U8_APPEND_UNSAFE(bytes, size, c);
            utf8.append(bytes, static_cast<std::size_t>(size));
            // One entry per byte: "až" gives 0 for the a, 1 and 1 for the two bytes of ž, then the
            // end entry 2.
            utf16_index.insert(utf16_index.end(), static_cast<std::size_t>(size), start);
        }
        // A word that ends the paragraph looks up the index one past its last byte, which is this
        // entry.
        utf16_index.push_back(length);
    }
};

} // namespace

// The speller is built from the member, as the parameter has already been moved from; dictionary_
// must therefore stay declared before speller_.
SpellHighlighter::SpellHighlighter(std::shared_ptr<UserDictionary> dictionary,
                                   std::string_view source, MessageBoxes& boxes,
                                   QTextDocument* document)
    : QSyntaxHighlighter(document), dictionary_(std::move(dictionary)),
      speller_(dictionary_->checker(), source), boxes_(&boxes) {}

std::vector<std::pair<int, int>> SpellHighlighter::unknown_in(const QString& paragraph) const {
    const Utf8Paragraph text(paragraph);
    std::vector<std::pair<int, int>> found;
    for (const WordSpan& word : speller_.unknown_words(text.utf8)) {
        // After an emoji and a space, "ahoj" has pos 5 and size 4 in bytes; entries 5 and 9 are 3
        // and 7, so it starts at unit 3 with length 4.
        const int start = text.utf16_index[word.pos];
        found.emplace_back(start, text.utf16_index[word.pos + word.size] - start);
    }
    return found;
}

void SpellHighlighter::highlightBlock(const QString& text) {
    QTextCharFormat wrong;
    wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wrong.setUnderlineColor(Qt::red);
    for (const auto& [start, length] : unknown_in(text)) {
        setFormat(start, length, wrong);
    }
}

QTextCursor SpellHighlighter::unknown_word_at(int position) const {
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid()) {
        return {};
    }
    const int in_block = position - block.position();
    for (const auto& [start, length] : unknown_in(block.text())) {
        // Both ends count: a word at 3 with length 4 is found from positions 3 to 7.
        if (start <= in_block && in_block <= start + length) {
            QTextCursor word(document());
            // The first call sets the anchor, the second drags the selection to the word's end.
            word.setPosition(block.position() + start);
            word.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
            return word;
        }
    }
    return {};
}

void SpellHighlighter::add_word(const std::string& word, QWidget* parent) {
    if (const std::error_code failure = dictionary_->add(word)) {
        boxes_->error(parent, QStringLiteral("Chyba"),
                      QStringLiteral("Slovo se nepodařilo uložit do souboru ") + LIST_NAME +
                          QStringLiteral(":\n") + word_list_failure_text(failure));
        return;
    }
    // The word may stand in other paragraphs too, and an edit alone would recheck just the changed
    // one.
    rehighlight();
}

void add_spelling_entries(QMenu& menu, QPlainTextEdit& box, SpellHighlighter& highlighter,
                          int position) {
    const QTextCursor word = highlighter.unknown_word_at(position);
    if (word.isNull()) {
        return;
    }
    // Converted as the check converts it, so the dictionary gets the same spelling that was found
    // unknown.
    const std::string spelt = Utf8Paragraph(word.selectedText()).utf8;
    // Null for an empty menu, where inserting before null appends. Inserting each entry before
    // this same action keeps them in the order they are added.
    QAction* const first = menu.actions().value(0);
    for (const std::string& suggestion :
         highlighter.speller().dictionary().suggestions(spelt, MAX_SUGGESTIONS)) {
        auto* entry = new QAction(to_qstring(suggestion), &menu);
        // The cursor is captured by value and follows edits to the document; inserting text
        // replaces its selection. The handler works on a copy because its captures are const.
        QObject::connect(entry, &QAction::triggered, &box, [word, text = entry->text()] {
            QTextCursor replace = word;
            replace.insertText(text);
        });
        menu.insertAction(first, entry);
    }
    auto* add = new QAction(QStringLiteral("Přidat do slovníku"), &menu);
    QObject::connect(add, &QAction::triggered, &box,
                     [&highlighter, &box, spelt] { highlighter.add_word(spelt, box.window()); });
    menu.insertAction(first, add);
    menu.insertSeparator(first);
}

SpellHighlighter* attach_spell_check(QPlainTextEdit& box,
                                     std::shared_ptr<UserDictionary> dictionary,
                                     std::string_view source, MessageBoxes& boxes) {
    // The document becomes the highlighter's parent and deletes it, so the returned pointer does
    // not own it.
    auto* highlighter = new SpellHighlighter(std::move(dictionary), source, boxes, box.document());
    // Without this policy the box would show its own menu and the signal below would not be
    // emitted.
    box.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&box, &QWidget::customContextMenuRequested, highlighter,
                     [&box, highlighter](const QPoint& pos) {
                         // As the box's own menu does it: shown without waiting, gone once
                         // closed.
                         QMenu* menu = box.createStandardContextMenu(pos);
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         // The word is looked up where the click fell, not at the text cursor,
                         // which may be elsewhere.
                         add_spelling_entries(*menu, box, *highlighter,
                                              box.cursorForPosition(pos).position());
                         menu->popup(box.viewport()->mapToGlobal(pos));
                     });
    return highlighter;
}

// Serves both a failed write in add_word and a failed load, so the two read alike.
QString word_list_failure_text(const std::error_code& failure) {
    if (failure == WordListError::Damaged) {
        return QStringLiteral("Není to text v kódování UTF-8.");
    }
    return QString::fromStdString(failure.message());
}

// Call it only when the list has a load failure; the reason given is the text of that error code.
QString unreadable_word_list_text(const UserWords& list) {
    return unusable_file_notice(list.path(), word_list_failure_text(list.load_failure()),
                                QStringLiteral("Před uložením prvního slova"),
                                QStringLiteral("slova"));
}

} // namespace quorvane

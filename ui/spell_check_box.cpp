// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/spell_check_box.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <utility>

namespace quorvane {

namespace {

// For each byte offset where a code point of the paragraph's UTF-8 starts (and for the end),
// the UTF-16 index of that code point. A lone surrogate becomes three bytes, as in toUtf8().
std::vector<int> utf16_index_of_bytes(const QString& text) {
    std::vector<int> index;
    index.reserve(static_cast<std::size_t>(text.size()) * 3 + 1);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                          QChar::isLowSurrogate(text[i + 1].unicode());
        const std::size_t bytes = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        index.insert(index.end(), bytes, static_cast<int>(i));
        i += pair ? 2 : 1;
    }
    index.push_back(static_cast<int>(text.size()));
    return index;
}

} // namespace

SpellHighlighter::SpellHighlighter(const SpellChecker& dictionary,
                                   std::shared_ptr<UserWords> user_words, std::string_view source,
                                   QTextDocument* document)
    : QSyntaxHighlighter(document), user_words_(std::move(user_words)),
      speller_(dictionary, *user_words_, source) {}

std::vector<std::pair<int, int>> SpellHighlighter::unknown_in(const QString& paragraph) const {
    const QByteArray utf8 = paragraph.toUtf8();
    const std::vector<WordSpan> words = speller_.unknown_words(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    std::vector<std::pair<int, int>> found;
    if (words.empty()) {
        return found;
    }
    const std::vector<int> index = utf16_index_of_bytes(paragraph);
    for (const WordSpan& word : words) {
        const int start = index[word.pos];
        found.emplace_back(start, index[word.pos + word.size] - start);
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
        if (start <= in_block && in_block <= start + length) {
            QTextCursor word(document());
            word.setPosition(block.position() + start);
            word.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
            return word;
        }
    }
    return {};
}

void add_spelling_entries(QMenu& menu, QPlainTextEdit& box, SpellHighlighter& highlighter,
                          int position) {
    const QTextCursor word = highlighter.unknown_word_at(position);
    if (word.isNull()) {
        return;
    }
    const QByteArray utf8 = word.selectedText().toUtf8();
    const std::string spelt(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    QAction* const first = menu.actions().value(0);
    for (const std::string& suggestion :
         highlighter.speller().dictionary().suggestions(spelt, MAX_SUGGESTIONS)) {
        auto* entry = new QAction(QString::fromStdString(suggestion), &menu);
        QObject::connect(entry, &QAction::triggered, &box, [word, text = entry->text()] {
            QTextCursor replace = word;
            replace.insertText(text);
        });
        menu.insertAction(first, entry);
    }
    auto* add = new QAction(QStringLiteral("Přidat do slovníku"), &menu);
    QObject::connect(add, &QAction::triggered, &box, [&highlighter, spelt] {
        highlighter.user_words().add(spelt);
        highlighter.rehighlight();
    });
    menu.insertAction(first, add);
    menu.insertSeparator(first);
}

SpellHighlighter* attach_spell_check(QPlainTextEdit& box, const SpellChecker& dictionary,
                                     std::shared_ptr<UserWords> user_words,
                                     std::string_view source) {
    auto* highlighter =
        new SpellHighlighter(dictionary, std::move(user_words), source, box.document());
    box.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&box, &QWidget::customContextMenuRequested, highlighter,
                     [&box, highlighter](const QPoint& pos) {
                         // As the box's own menu does it: shown without waiting, gone once
                         // closed.
                         QMenu* menu = box.createStandardContextMenu(pos);
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         add_spelling_entries(*menu, box, *highlighter,
                                              box.cursorForPosition(pos).position());
                         menu->popup(box.viewport()->mapToGlobal(pos));
                     });
    return highlighter;
}

} // namespace quorvane

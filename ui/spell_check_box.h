// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/spell_check.h"

#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class QMenu;
class QPlainTextEdit;

namespace quorvane {

// Underlines, red and wavy, the words of a text box's document that the row's spell check
// finds wrong. It checks only the paragraph that changed.
class SpellHighlighter : public QSyntaxHighlighter {
public:
    // The highlighter keeps the user's words alive: a dialog may still be deleted after the
    // window that loaded them.
    SpellHighlighter(const SpellChecker& dictionary, std::shared_ptr<UserWords> user_words,
                     std::string_view source, QTextDocument* document);

    // The unknown word at a position of the document (touching it counts), selected in the
    // cursor; a null cursor when there is none.
    QTextCursor unknown_word_at(int position) const;

    const RowSpeller& speller() const { return speller_; }
    UserWords& user_words() const { return *user_words_; }

protected:
    void highlightBlock(const QString& text) override;

private:
    // Start and length of each unknown word, in the paragraph's UTF-16 units.
    std::vector<std::pair<int, int>> unknown_in(const QString& paragraph) const;

    std::shared_ptr<UserWords> user_words_;
    RowSpeller speller_;
};

inline constexpr int MAX_SUGGESTIONS = 6;

// Puts at the top of a text box's context menu, for the unknown word at position: up to six
// suggestions (each replaces that word), "Přidat do slovníku" and a separator. Nothing for a
// position without an unknown word.
void add_spelling_entries(QMenu& menu, QPlainTextEdit& box, SpellHighlighter& highlighter,
                          int position);

// Spell-checks an editable text box as the user types, and gives its context menu the
// spelling entries. The dictionary must outlive the box.
SpellHighlighter* attach_spell_check(QPlainTextEdit& box, const SpellChecker& dictionary,
                                     std::shared_ptr<UserWords> user_words,
                                     std::string_view source);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/spell_check.h"

#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

class QMenu;
class QPlainTextEdit;

namespace quorvane {

class MessageBoxes;

// Underlines, red and wavy, the words of a text box's document that the row's spell check
// finds wrong. It checks only the paragraph that changed.
class SpellHighlighter : public QSyntaxHighlighter {
public:
    // The highlighter keeps the dictionary alive: a dialog may still be deleted after the
    // window that loaded it. The boxes report a word that could not be kept.
    SpellHighlighter(std::shared_ptr<UserDictionary> dictionary, std::string_view source,
                     MessageBoxes& boxes, QTextDocument* document);

    // The unknown word at a position of the document (touching it counts), selected in the
    // cursor; a null cursor when there is none.
    QTextCursor unknown_word_at(int position) const;

    const RowSpeller& speller() const { return speller_; }
    // "Přidat do slovníku": the word holds from now on once the word list is written; otherwise
    // an error box says why, and the word stays underlined.
    void add_word(const std::string& word, QWidget* parent);

protected:
    void highlightBlock(const QString& text) override;

private:
    // Start and length of each unknown word, in the paragraph's UTF-16 units.
    std::vector<std::pair<int, int>> unknown_in(const QString& paragraph) const;

    std::shared_ptr<UserDictionary> dictionary_;
    RowSpeller speller_;
    MessageBoxes* boxes_;
};

inline constexpr int MAX_SUGGESTIONS = 6;

// Puts at the top of a text box's context menu, for the unknown word at position: up to six
// suggestions (each replaces that word), "Přidat do slovníku" and a separator. Nothing for a
// position without an unknown word.
void add_spelling_entries(QMenu& menu, QPlainTextEdit& box, SpellHighlighter& highlighter,
                          int position);

// Spell-checks an editable text box as the user types, and gives its context menu the
// spelling entries. The boxes must outlive the box.
SpellHighlighter* attach_spell_check(QPlainTextEdit& box,
                                     std::shared_ptr<UserDictionary> dictionary,
                                     std::string_view source, MessageBoxes& boxes);

// The word list's failure in the user's words: the system's text, or that the content is not
// UTF-8.
QString word_list_failure_text(const std::error_code& failure);

// What the first dialog says of a word list that load found Unusable: why, that it stays, and
// where it goes before the first word is written.
QString unreadable_word_list_text(const UserWords& list);

} // namespace quorvane

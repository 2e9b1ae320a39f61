#pragma once

#include "data/spell_check.h"

#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <utility>
#include <vector>

class QMenu;
class QPlainTextEdit;

namespace quorvane {

// Underlines, red and wavy, the words of a text box's document that the row's spell check
// finds wrong. It checks only the paragraph that changed.
class SpellHighlighter : public QSyntaxHighlighter {
public:
    SpellHighlighter(const RowSpeller& speller, QTextDocument* document);

    // The unknown word at a position of the document (touching it counts), selected in the
    // cursor; a null cursor when there is none.
    QTextCursor unknown_word_at(int position) const;

    const RowSpeller& speller() const { return speller_; }

protected:
    void highlightBlock(const QString& text) override;

private:
    // Start and length of each unknown word, in the paragraph's UTF-16 units.
    std::vector<std::pair<int, int>> unknown_in(const QString& paragraph) const;

    RowSpeller speller_;
};

inline constexpr int MAX_SUGGESTIONS = 6;

// Puts at the top of a text box's context menu, for the unknown word at position: up to six
// suggestions (each replaces that word), "Přidat do slovníku" and a separator. Nothing for a
// position without an unknown word.
void add_spelling_entries(QMenu& menu, QPlainTextEdit& box, SpellHighlighter& highlighter,
                          UserWords& user_words, int position);

// Spell-checks an editable text box as the user types, and gives its context menu the
// spelling entries. The dictionary and the user's words must outlive the box.
SpellHighlighter* attach_spell_check(QPlainTextEdit& box, const SpellChecker& dictionary,
                                     UserWords& user_words, std::string_view source);

} // namespace quorvane

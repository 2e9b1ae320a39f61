// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/translation_row.h"

#include <QDialog>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace quorvane {

class EditPane;
class MessageBoxes;
class SpellHighlighter;
class UserDictionary;

// Edits one row's translation. It never touches the rows: "Uložit" hands the trimmed text to
// whoever listens, for the position the dialog shows; Ctrl+Enter hands it on as checked too, or,
// when the box holds the text as it was loaded, only the check (row_checked); whoever listens
// shows the next row in the dialog (show_row) or closes it.
class EditDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int TEXT_COLUMNS = 80;
    static constexpr int SOURCE_LINES = 3;
    static constexpr int TRANSLATION_LINES = 4;

    EditDialog(std::size_t row_position, const TranslationRow& row, QWidget* parent);

    std::size_t row_position() const { return position; }
    QString source_text() const;
    QString translation_text() const;
    void set_translation_text(const QString& text);

    QPlainTextEdit* source_box() const { return source; }
    QPlainTextEdit* translation_box() const { return translation; }
    QPushButton* save_button() const { return save; }
    QPushButton* cancel_button() const { return cancel; }
    QCheckBox* same_original_box() const { return same_original; }

    void save_and_close();
    // Ctrl+Enter: what "Uložit" hands on, with the row checked, or only the check when the text
    // is untouched; the dialog stays open.
    void save_as_checked();

    // Shows another row in place of the one shown, with the spell check following it and the
    // cursor at the end of its translation.
    void show_row(std::size_t row_position, const TranslationRow& row);
    // Puts the cursor at the end of the translation, ready for typing.
    void focus_translation();

    // Hosts a helper pane below the translation box, after those added before; the dialog owns
    // it, tells it each row and each change of the box, and carries out its insert requests.
    // The panes share the extra height with nothing else: the translation box keeps its own.
    void add_pane(EditPane* pane);
    const std::vector<EditPane*>& panes() const { return panes_; }

    // "Uložit i do ostatních řádků se stejným originálem (N)" above the buttons, for each row
    // shown (now too) with others_of(row) other rows of its original, N, when there are any;
    // unchecked at each row. Whoever saves reads saves_to_same_original().
    void offer_same_original(std::function<std::size_t(std::size_t row)> others_of);
    bool saves_to_same_original() const;

    // Spell-checks the translation box against the dictionary with the user's words; the boxes,
    // which must outlive the dialog, say when a word could not be kept.
    void check_spelling(std::shared_ptr<UserDictionary> dictionary, MessageBoxes& boxes);
    // Null until check_spelling.
    SpellHighlighter* spell_highlighter() const { return highlighter; }

signals:
    void translation_saved(std::size_t row_position, const std::string& text);
    void translation_checked(std::size_t row_position, const std::string& text);
    // Ctrl+Enter over the text as loaded: the row's text stays exactly as it is.
    void row_checked(std::size_t row_position);
    // Ctrl+Z or Ctrl+Y with nothing of the translation box's own to undo or redo: a step of the
    // table's history, whose row the listener shows (show_row).
    void history_undo_requested();
    void history_redo_requested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string trimmed_translation() const;
    void tell_panes_row(const TranslationRow& row);
    void tell_panes_edit();
    void update_panes_visibility();
    void attach_spell_check_for_source();
    void update_same_original_box();

    std::size_t position;
    QPlainTextEdit* source = nullptr;
    QPlainTextEdit* translation = nullptr;
    QPushButton* save = nullptr;
    QPushButton* cancel = nullptr;
    QCheckBox* same_original = nullptr;
    std::function<std::size_t(std::size_t)> same_original_others;
    SpellHighlighter* highlighter = nullptr;
    QVBoxLayout* pane_layout = nullptr;
    std::vector<EditPane*> panes_;
    TranslationRow shown_row;
    QString loaded_translation; // the box's text as the row gave it
    // Kept for the rows show_row brings; the boxes are not owned.
    std::shared_ptr<UserDictionary> dictionary;
    MessageBoxes* boxes = nullptr;
};

} // namespace quorvane

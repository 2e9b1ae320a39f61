// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/replace.h"

#include <QDialog>
#include <cstddef>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace quorvane {

// "Nahradit v překladech". It never touches the rows: it asks for a count as the user types
// and for the replace on "Nahradit vše", and shows the numbers it is given. The window keeps one
// for the whole run, so what was typed is there at the next Ctrl+H.
class ReplaceDialog : public QDialog {
    Q_OBJECT

public:
    // Typing is counted once it pauses this long, so a large table never holds up a key.
    static constexpr int COUNT_DELAY_MS = 120;

    explicit ReplaceDialog(QWidget* parent);

    ReplaceQuery query() const;
    void show_found(const ReplacePlan& plan);
    void show_replaced(const ReplacePlan& plan);

    QLineEdit* find_field() const { return find; }
    QLineEdit* replacement_field() const { return replacement; }
    QCheckBox* case_box() const { return match_case; }
    QCheckBox* words_box() const { return whole_words; }
    QLabel* count_label() const { return count; }
    QPushButton* replace_button() const { return replace_all; }
    QPushButton* close_button() const { return close; }

signals:
    void count_requested();
    void replace_requested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void count_later();

    QLineEdit* find = nullptr;
    QLineEdit* replacement = nullptr;
    QCheckBox* match_case = nullptr;
    QCheckBox* whole_words = nullptr;
    QLabel* count = nullptr;
    QPushButton* replace_all = nullptr;
    QPushButton* close = nullptr;
    QTimer* count_timer = nullptr;
};

// "Nalezeno 12 výskytů ve 3 řádcích (5 řádků vynecháno, aby zůstaly značky)", in the Czech
// forms for the numbers; the part in brackets only when rows were skipped.
QString found_text(std::size_t occurrences, std::size_t rows, std::size_t skipped_rows);
QString replaced_text(std::size_t occurrences, std::size_t rows, std::size_t skipped_rows);

} // namespace quorvane

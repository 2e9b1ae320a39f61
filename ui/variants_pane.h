// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/variants.h"
#include "ui/edit_pane.h"

#include <optional>
#include <string>

class QLabel;
class QTextEdit;

namespace quorvane {

// "Varianty:" in "Upravit překlad": every sentence the game builds from the row (data/variants),
// the original's above the translation's, the translation's read from the box as it is typed.
// Variables read as slots (‹SHIP_NAME›), and the branch that holds the box's cursor is marked in
// the variants that take it. Read-only; shown for a row with at least one test. It takes at most
// a third of the dialog's height and scrolls.
class VariantsPane : public EditPane {
    Q_OBJECT

public:
    explicit VariantsPane(QWidget* parent = nullptr);

    void show_row(std::size_t row_position, const TranslationRow& row) override;
    void translation_edited(const QString& text, int cursor_position) override;
    bool has_content() const override;

    QTextEdit* view() const { return view_; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void watch_window();
    void follow_window_height();

    QLabel* title_ = nullptr;
    QTextEdit* view_ = nullptr;
    QWidget* watched_window_ = nullptr;
    std::string source_;
    std::string target_;
    std::size_t cursor_offset_ = 0;
    VariantTests tests_;
    std::optional<std::pair<std::size_t, std::size_t>> shown_branch_; // begin, end
    bool rendered_ = false;
    bool window_grown_ = false;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/similar.h"
#include "data/working_state.h"
#include "ui/edit_pane.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

class QLabel;
class QTextBrowser;

namespace quorvane {

// "Podobné řádky:" in "Upravit překlad": the rows whose originals read nearly as the shown
// row's (data/similar), each with its score, its original with the words that differ marked,
// its translation and its mark; Ctrl+1 … Ctrl+5 take one match's translation into the box, its
// numbers carried over to the shown original. It follows the table's changes as an observer of
// the state.
class SimilarPane : public EditPane, private StateObserver {
    Q_OBJECT

public:
    // The state and the index, not owned, must outlive the pane.
    SimilarPane(WorkingState& state, const SimilarIndex& index, QWidget* parent = nullptr);
    ~SimilarPane() override;

    void show_row(std::size_t row_position, const TranslationRow& row) override;
    void translation_edited(const QString& text, int cursor_position) override;
    // The pane always says something: its matches, or that there are none.
    bool has_content() const override { return true; }

    const std::vector<SimilarMatch>& matches() const { return matches_; }
    // The k-th match's translation (from 0) into the box, as Ctrl+(k+1) does; none beyond them.
    void take_match(std::size_t k);

    // What the pane shows, as plain text: for tests and the accessible name.
    QString shown_text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int MOST_LINES = 16;   // then a scroll bar
    static constexpr int TEXT_COLUMNS = 80; // as the dialog's boxes

    void rows_changed(const RowStep& step, bool whole_table) override;
    void find_matches();
    void show_matches();
    void fit_view();

    WorkingState& state_;       // not owned
    const SimilarIndex& index_; // not owned
    std::size_t row_ = 0;
    bool has_row_ = false;
    std::vector<SimilarMatch> matches_;
    QLabel* none_ = nullptr;
    QTextBrowser* view_ = nullptr;
    QLabel* numbers_ = nullptr;
    QStringList shown_lines_;
    QString taken_;       // the text the last key put into the box
    bool taking_ = false; // while the box takes it
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/row_status.h"

#include <QString>
#include <QWidget>
#include <array>
#include <span>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QShortcut;
class QProgressBar;
class QSpacerItem;

namespace quorvane {

// The row under the table: "Zobrazit:" with the filter's drop-down, the progress of the checked
// rows as a small bar, and the counts over all rows, each updated as soon as the status changes.
// In a narrower window the counts first drop their words ("720/3 355 (21 %)", "Upr. 4",
// "Chyb 2", "Var. 41", the full words in their tooltips), then the bar goes, then "Zobrazit:"
// with its box; no count is ever cut. Alt+Z opens the filter's list, and where the box has gone,
// a menu of the same entries at the bar's left.
// None of it takes the keyboard focus: a stray key never opens the drop-down or moves the
// filter, and a click on it leaves the focus where it was.
class StatusBar : public QWidget, private RowStatusObserver {
    Q_OBJECT

public:
    // The drop-down's entries, in RowFilter's order.
    static const QStringList FILTER_NAMES;

    // The status must outlive the bar.
    StatusBar(RowStatus& status, QWidget* parent);
    ~StatusBar() override;

    QComboBox* filter_box() const { return filter; }
    QProgressBar* progress_bar() const { return progress; }
    QLabel* checked_label() const { return checked; }
    QLabel* changed_label() const { return changed; }
    QLabel* errors_label() const { return errors; }
    QLabel* warnings_label() const { return warnings; }
    QLabel* unsaved_label() const { return unsaved; }

    // "Neuloženo" in red at the bar's left, with why in its tooltip, until hide_unsaved.
    void show_unsaved(const QString& why);
    void hide_unsaved();
    QLabel* filter_name_label() const { return filter_label; }
    // The entries Alt+Z offers while the box is not shown.
    QMenu* filter_menu() const { return hidden_filter_menu; }

signals:
    void filter_chosen(RowFilter filter);
    // The list that Alt+Z opened has closed, chosen from or not.
    void filter_closed_by_key();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the row gives up to fit, in this order.
    enum class Fit { Full, ShortCounts, NoBar, NoFilter, Tight };

    void row_status_changed(std::span<const std::size_t> rows, bool whole_table) override;
    void show_counts();
    void fit_to_width();
    void open_hidden_filter_menu();

    RowStatus& status_; // not owned
    QLabel* filter_label = nullptr;
    QComboBox* filter = nullptr;
    bool opened_by_key = false;
    QShortcut* hidden_filter_key = nullptr; // Alt+Z while the label, whose mnemonic it is, is gone
    QMenu* hidden_filter_menu = nullptr;
    std::vector<QSpacerItem*> count_gaps; // owned by the layout
    QProgressBar* progress = nullptr;
    QLabel* checked = nullptr;
    QLabel* changed = nullptr;
    QLabel* errors = nullptr;
    QLabel* warnings = nullptr; // shown only where the rows' warnings are checked
    QLabel* unsaved = nullptr;  // shown while the last save failed
};

// The four counts in the bar's order, in full ("Zkontrolováno 412 z 3 127 (13 %)", "Upraveno 57",
// "Chyby 3", "Varování 120") or in the short forms of a narrower bar ("412/3 127 (13 %)",
// "Upr. 57", "Chyb 3", "Var. 120").
std::array<QString, 4> count_texts(const RowCounts& counts, bool short_forms);

} // namespace quorvane

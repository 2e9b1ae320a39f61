// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/status_bar.h"

#include "data/czech.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace quorvane {

namespace {

constexpr int MARGIN = 5;
constexpr int LABEL_GAP = 2;
constexpr int ITEM_GAP = 15;
constexpr int TIGHT_ITEM_GAP = 6;
constexpr int PROGRESS_WIDTH = 120;
constexpr int PROGRESS_HEIGHT = 12;

QString number(std::size_t value) {
    return QString::fromStdString(czech_number(value));
}

} // namespace

const QStringList StatusBar::FILTER_NAMES = {
    QStringLiteral("Vše"), QStringLiteral("Nezkontrolované"), QStringLiteral("Upravené"),
    QStringLiteral("S chybou nebo varováním"), QStringLiteral("Zkontrolované")};

QString checked_text(const RowCounts& counts) {
    return QStringLiteral("Zkontrolováno %1 z %2 (%3)")
        .arg(number(counts.checked), number(counts.rows),
             QString::fromStdString(czech_percent(counts.checked, counts.rows)));
}

QString changed_text(const RowCounts& counts) {
    return QStringLiteral("Upraveno %1").arg(number(counts.changed));
}

QString errors_text(const RowCounts& counts) {
    return QStringLiteral("Chyby %1").arg(number(counts.errors));
}

QString warnings_text(const RowCounts& counts) {
    return QStringLiteral("Varování %1").arg(number(counts.warnings));
}

QString checked_short_text(const RowCounts& counts) {
    return QStringLiteral("%1/%2 (%3)")
        .arg(number(counts.checked), number(counts.rows),
             QString::fromStdString(czech_percent(counts.checked, counts.rows)));
}

QString changed_short_text(const RowCounts& counts) {
    return QStringLiteral("Upr. %1").arg(number(counts.changed));
}

QString errors_short_text(const RowCounts& counts) {
    return QStringLiteral("Chyb %1").arg(number(counts.errors));
}

QString warnings_short_text(const RowCounts& counts) {
    return QStringLiteral("Var. %1").arg(number(counts.warnings));
}

StatusBar::StatusBar(RowStatus& status, QWidget* parent) : QWidget(parent), status_(status) {
    auto* layout = new QHBoxLayout(this);
    // The table area above keeps its own margin; this row adds the window's bottom margin.
    layout->setContentsMargins(MARGIN, 0, MARGIN, MARGIN);
    layout->setSpacing(0);

    filter_label = new QLabel(QStringLiteral("&Zobrazit:"), this);
    layout->addWidget(filter_label, 0, Qt::AlignVCenter);
    layout->addSpacing(LABEL_GAP);
    filter = new QComboBox(this);
    filter->addItems(FILTER_NAMES);
    filter->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(filter, 0, Qt::AlignVCenter);
    connect(filter, &QComboBox::activated, this,
            [this](int index) { emit filter_chosen(static_cast<RowFilter>(index)); });
    // Alt+Z: the label's shortcut would only give the box the focus, which it never takes; it
    // opens the list instead.
    filter_label->setBuddy(filter);
    filter_label->installEventFilter(this);
    filter->view()->window()->installEventFilter(this);

    layout->addSpacing(ITEM_GAP);
    progress = new QProgressBar(this);
    progress->setTextVisible(false);
    progress->setFixedSize(PROGRESS_WIDTH, PROGRESS_HEIGHT);
    progress->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(progress, 0, Qt::AlignVCenter);

    checked = new QLabel(this);
    changed = new QLabel(this);
    errors = new QLabel(this);
    warnings = new QLabel(this);
    for (QLabel* label : {checked, changed, errors, warnings}) {
        auto* gap = new QSpacerItem(ITEM_GAP, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        layout->addSpacerItem(gap);
        count_gaps.push_back(gap);
        layout->addWidget(label, 0, Qt::AlignVCenter);
    }
    if (!status_.checks_warnings()) {
        warnings->hide();
    }
    layout->addStretch(1);

    show_counts();
    status_.add_observer(*this);
}

StatusBar::~StatusBar() {
    status_.remove_observer(*this);
}

void StatusBar::row_status_changed(std::span<const std::size_t>, bool) {
    show_counts();
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_to_width();
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filter_label && event->type() == QEvent::Shortcut) {
        opened_by_key = true;
        filter->showPopup();
        return true;
    }
    if (watched == filter->view()->window() && event->type() == QEvent::Hide &&
        std::exchange(opened_by_key, false)) {
        emit filter_closed_by_key();
    }
    return QWidget::eventFilter(watched, event);
}

// The counts are never cut: in a narrower window they first drop their words, then the bar goes,
// then "Zobrazit:" with its box, and last the gaps between the counts narrow. The box is as wide as
// its widest entry already (Qt sizes it so), so it has nothing to give up. Each step is tried on
// the layout as it would stand.
void StatusBar::fit_to_width() {
    // A step tried may have the window lay the bar out again, which calls back here.
    if (fitting) {
        return;
    }
    const QScopeGuard done([this] { fitting = false; });
    fitting = true;
    const RowCounts& counts = status_.counts();
    const auto apply = [&](Fit fit) {
        const bool short_forms = fit != Fit::Full;
        const std::pair<QLabel*, QString> texts[] = {
            {checked, short_forms ? checked_short_text(counts) : checked_text(counts)},
            {changed, short_forms ? changed_short_text(counts) : changed_text(counts)},
            {errors, short_forms ? errors_short_text(counts) : errors_text(counts)},
            {warnings, short_forms ? warnings_short_text(counts) : warnings_text(counts)}};
        for (const auto& [label, text] : texts) {
            label->setText(text);
        }
        const auto show = [](QWidget* widget, bool shown) {
            if (widget->isHidden() == shown) {
                widget->setVisible(shown);
            }
        };
        show(progress, fit == Fit::Full || fit == Fit::ShortCounts);
        const bool filter_shown = fit != Fit::NoFilter && fit != Fit::Tight;
        show(filter_label, filter_shown);
        show(filter, filter_shown);
        for (QSpacerItem* gap : count_gaps) {
            gap->changeSize(fit == Fit::Tight ? TIGHT_ITEM_GAP : ITEM_GAP, 0, QSizePolicy::Fixed,
                            QSizePolicy::Minimum);
        }
        layout()->invalidate();
        return layout()->minimumSize().width() <= width();
    };
    for (const Fit fit : {Fit::Full, Fit::ShortCounts, Fit::NoBar, Fit::NoFilter}) {
        if (apply(fit)) {
            return;
        }
    }
    apply(Fit::Tight);
}

void StatusBar::show_counts() {
    const RowCounts& counts = status_.counts();
    // A bar of 0 rows out of 0 would be Qt's busy indicator, which moves all the time.
    progress->setRange(0, static_cast<int>(std::max<std::size_t>(counts.rows, 1)));
    progress->setValue(static_cast<int>(counts.checked));
    // QProgressBar repaints itself only for a change it deems big enough for a chunked style's
    // bar, and the reset's undo could leave it drawn empty.
    progress->update();
    checked->setToolTip(checked_text(counts));
    changed->setToolTip(changed_text(counts));
    errors->setToolTip(errors_text(counts));
    warnings->setToolTip(warnings_text(counts));
    fit_to_width();
}

} // namespace quorvane

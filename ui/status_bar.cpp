// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/status_bar.h"

#include "data/czech.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <algorithm>

namespace quorvane {

namespace {

constexpr int MARGIN = 5;
constexpr int LABEL_GAP = 2;
constexpr int ITEM_GAP = 15;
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

StatusBar::StatusBar(RowStatus& status, QWidget* parent) : QWidget(parent), status_(status) {
    auto* layout = new QHBoxLayout(this);
    // The table area above keeps its own margin; this row adds the window's bottom margin.
    layout->setContentsMargins(MARGIN, 0, MARGIN, MARGIN);
    layout->setSpacing(0);

    layout->addWidget(new QLabel(QStringLiteral("Zobrazit:"), this), 0, Qt::AlignVCenter);
    layout->addSpacing(LABEL_GAP);
    filter = new QComboBox(this);
    filter->addItems(FILTER_NAMES);
    filter->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(filter, 0, Qt::AlignVCenter);
    connect(filter, &QComboBox::activated, this,
            [this](int index) { emit filter_chosen(static_cast<RowFilter>(index)); });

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
        layout->addSpacing(ITEM_GAP);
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

// The width every item needs with the bar shown, against the width the window gives.
void StatusBar::fit_to_width() {
    const int bar_width = progress->isHidden() ? PROGRESS_WIDTH : 0;
    progress->setHidden(layout()->minimumSize().width() + bar_width > width());
}

void StatusBar::show_counts() {
    const RowCounts& counts = status_.counts();
    // A bar of 0 rows out of 0 would be Qt's busy indicator, which moves all the time.
    progress->setRange(0, static_cast<int>(std::max<std::size_t>(counts.rows, 1)));
    progress->setValue(static_cast<int>(counts.checked));
    // QProgressBar repaints itself only for a change it deems big enough for a chunked style's
    // bar, and the reset's undo could leave it drawn empty.
    progress->update();
    checked->setText(checked_text(counts));
    changed->setText(changed_text(counts));
    errors->setText(errors_text(counts));
    warnings->setText(warnings_text(counts));
    fit_to_width();
}

} // namespace quorvane

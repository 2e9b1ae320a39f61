// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/status_bar.h"

#include "data/czech.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QResizeEvent>
#include <QShortcut>
#include <algorithm>
#include <array>
#include <utility>

namespace quorvane {

namespace {

constexpr int MARGIN = 5;
constexpr int LABEL_GAP = 2;
constexpr int ITEM_GAP = 15;
constexpr int TIGHT_ITEM_GAP = 6;
constexpr int PROGRESS_WIDTH = 120;
constexpr int PROGRESS_HEIGHT = 12;
const QColor UNSAVED_COLOUR(0xcc, 0x00, 0x00);

QString number(std::size_t value) {
    return QString::fromStdString(czech_number(value));
}

} // namespace

const QStringList StatusBar::FILTER_NAMES = {
    QStringLiteral("Vše"), QStringLiteral("Nezkontrolované"), QStringLiteral("Upravené"),
    QStringLiteral("S chybou nebo varováním"), QStringLiteral("Zkontrolované")};

std::array<QString, 4> count_texts(const RowCounts& counts, bool short_forms) {
    const QString percent = QString::fromStdString(czech_percent(counts.checked, counts.rows));
    if (short_forms) {
        return {
            QStringLiteral("%1/%2 (%3)").arg(number(counts.checked), number(counts.rows), percent),
            QStringLiteral("Upr. %1").arg(number(counts.changed)),
            QStringLiteral("Chyb %1").arg(number(counts.errors)),
            QStringLiteral("Var. %1").arg(number(counts.warnings))};
    }
    return {QStringLiteral("Zkontrolováno %1 z %2 (%3)")
                .arg(number(counts.checked), number(counts.rows), percent),
            QStringLiteral("Upraveno %1").arg(number(counts.changed)),
            QStringLiteral("Chyby %1").arg(number(counts.errors)),
            QStringLiteral("Varování %1").arg(number(counts.warnings))};
}

StatusBar::StatusBar(RowStatus& status, QWidget* parent) : QWidget(parent), status_(status) {
    auto* layout = new QHBoxLayout(this);
    // The table area above keeps its own margin; this row adds the window's bottom margin.
    layout->setContentsMargins(MARGIN, 0, MARGIN, MARGIN);
    layout->setSpacing(0);

    unsaved = new QLabel(QStringLiteral("Neuloženo"), this);
    QPalette red = unsaved->palette();
    red.setColor(QPalette::WindowText, UNSAVED_COLOUR);
    unsaved->setPalette(red);
    // The gap after it goes with it.
    unsaved->setContentsMargins(0, 0, ITEM_GAP, 0);
    unsaved->hide();
    layout->addWidget(unsaved, 0, Qt::AlignVCenter);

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
    // A hidden label's mnemonic is no shortcut; this one stands in while it is gone, and only
    // then, as two shortcuts for one key would both be ambiguous.
    hidden_filter_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Z), this);
    hidden_filter_key->setContext(Qt::WindowShortcut);
    hidden_filter_key->setEnabled(false);
    connect(hidden_filter_key, &QShortcut::activated, this, &StatusBar::open_hidden_filter_menu);
    hidden_filter_menu = new QMenu(this);
    auto* choices = new QActionGroup(hidden_filter_menu);
    for (int index = 0; index < FILTER_NAMES.size(); ++index) {
        QAction* entry = hidden_filter_menu->addAction(FILTER_NAMES[index]);
        entry->setCheckable(true);
        choices->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, index] {
            filter->setCurrentIndex(index);
            emit filter_chosen(static_cast<RowFilter>(index));
        });
    }
    connect(hidden_filter_menu, &QMenu::aboutToHide, this, &StatusBar::filter_closed_by_key,
            Qt::QueuedConnection);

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

void StatusBar::show_unsaved(const QString& why) {
    unsaved->setToolTip(why);
    unsaved->show();
    fit_to_width();
}

void StatusBar::hide_unsaved() {
    unsaved->hide();
    fit_to_width();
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
// its widest entry already (Qt sizes it so), so it has nothing to give up.
void StatusBar::fit_to_width() {
    const RowCounts& counts = status_.counts();
    const auto texts = [&](Fit fit) {
        const std::array<QString, 4> shown = count_texts(counts, fit != Fit::Full);
        return std::array<std::pair<QLabel*, QString>, 4>{
            {{checked, shown[0]}, {changed, shown[1]}, {errors, shown[2]}, {warnings, shown[3]}}};
    };
    const auto bar_shown = [](Fit fit) { return fit == Fit::Full || fit == Fit::ShortCounts; };
    const auto filter_shown = [](Fit fit) { return fit != Fit::NoFilter && fit != Fit::Tight; };
    // What the layout's minimum would be with the fit applied, found without applying it: a step
    // tried on the widgets would have the window lay the bar out again in the middle.
    const auto needed = [&](Fit fit) {
        const QMargins margins = layout()->contentsMargins();
        int total = margins.left() + margins.right();
        const auto label_texts = texts(fit);
        for (int i = 0; i < layout()->count(); ++i) {
            QLayoutItem* item = layout()->itemAt(i);
            QWidget* widget = item->widget();
            if (widget == nullptr) {
                const bool gap =
                    std::ranges::find(count_gaps, item->spacerItem()) != count_gaps.end();
                total += gap ? (fit == Fit::Tight ? TIGHT_ITEM_GAP : ITEM_GAP)
                             : item->minimumSize().width();
                continue;
            }
            if (widget == progress) {
                total += bar_shown(fit) ? PROGRESS_WIDTH : 0;
            } else if (widget == filter_label || widget == filter) {
                total += filter_shown(fit) ? widget->minimumSizeHint().width() : 0;
            } else if (const auto text = std::ranges::find(label_texts, widget,
                                                           &std::pair<QLabel*, QString>::first);
                       text != label_texts.end()) {
                const QFontMetrics metrics(text->first->font());
                const auto advance = [&](const QString& t) {
                    return metrics.boundingRect(QRect(), Qt::TextSingleLine, t).width();
                };
                total += text->first->sizeHint().width() - advance(text->first->text()) +
                         advance(text->second);
            } else if (!widget->isHidden()) {
                total += item->minimumSize().width();
            }
        }
        return total;
    };
    Fit fit = Fit::Tight;
    for (const Fit tried : {Fit::Full, Fit::ShortCounts, Fit::NoBar, Fit::NoFilter}) {
        if (needed(tried) <= width()) {
            fit = tried;
            break;
        }
    }
    for (const auto& [label, text] : texts(fit)) {
        label->setText(text);
    }
    const auto show = [](QWidget* widget, bool shown) {
        if (widget->isHidden() == shown) {
            widget->setVisible(shown);
        }
    };
    show(progress, bar_shown(fit));
    show(filter_label, filter_shown(fit));
    show(filter, filter_shown(fit));
    hidden_filter_key->setEnabled(!filter_shown(fit));
    for (QSpacerItem* gap : count_gaps) {
        gap->changeSize(fit == Fit::Tight ? TIGHT_ITEM_GAP : ITEM_GAP, 0, QSizePolicy::Fixed,
                        QSizePolicy::Minimum);
    }
    layout()->invalidate();
}

void StatusBar::open_hidden_filter_menu() {
    const QList<QAction*> entries = hidden_filter_menu->actions();
    QAction* current = entries.value(filter->currentIndex());
    if (current != nullptr) {
        current->setChecked(true);
    }
    hidden_filter_menu->setActiveAction(current);
    // Above the bar's left end, where the box would be.
    const QPoint left = mapToGlobal(QPoint(MARGIN, 0));
    hidden_filter_menu->popup(left - QPoint(0, hidden_filter_menu->sizeHint().height()));
}

void StatusBar::show_counts() {
    const RowCounts& counts = status_.counts();
    // A bar of 0 rows out of 0 would be Qt's busy indicator, which moves all the time.
    progress->setRange(0, static_cast<int>(std::max<std::size_t>(counts.rows, 1)));
    progress->setValue(static_cast<int>(counts.checked));
    // QProgressBar repaints itself only for a change it deems big enough for a chunked style's
    // bar, and the reset's undo could leave it drawn empty.
    progress->update();
    const std::array<QString, 4> full = count_texts(counts, false);
    checked->setToolTip(full[0]);
    changed->setToolTip(full[1]);
    errors->setToolTip(full[2]);
    warnings->setToolTip(full[3]);
    fit_to_width();
}

} // namespace quorvane

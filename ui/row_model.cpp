// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/row_model.h"

#include "data/markup.h"
#include "data/warnings.h"
#include "ui/cell_signs.h"
#include "ui/qt_text.h"

#include <QBrush>
#include <QColor>
#include <QStringList>
#include <algorithm>
#include <ranges>
#include <string_view>

namespace quorvane {

namespace {

const QColor EVEN_ROW_BACKGROUND(0xf1, 0xf1, 0xf1);
const QColor ODD_ROW_BACKGROUND(0xff, 0xff, 0xff);

QString problem_line(const MarkupProblem& problem) {
    const QString token = to_qstring(problem.token);
    switch (problem.kind) {
    case MarkupProblem::Kind::Missing:
        return QStringLiteral("chybí %1").arg(token);
    case MarkupProblem::Kind::Extra:
        return QStringLiteral("navíc %1 – v originálu není").arg(token);
    case MarkupProblem::Kind::Count:
        return QStringLiteral("%1 je tu méněkrát než v originálu").arg(token);
    case MarkupProblem::Kind::Malformed:
        return QStringLiteral("poškozená značka %1").arg(token);
    case MarkupProblem::Kind::Condition:
        return QStringLiteral("podmínka %1 v originálu není").arg(token);
    case MarkupProblem::Kind::Unbalanced:
        return QStringLiteral("nespárovaná značka %1").arg(token);
    case MarkupProblem::Kind::Stray:
        return QStringLiteral("osamocená závorka %1").arg(token);
    }
    return token;
}

// Empty when the markup is sound; the rows are checked as they are drawn or hovered, so edits
// show at once.
QString problems_tooltip(const TranslationRow& row) {
    const MarkupProblems problems = row_markup_problems(row);
    if (problems.empty()) {
        return {};
    }
    QString text = QStringLiteral("Značky překladu neodpovídají originálu:");
    for (const MarkupProblem& problem : problems) {
        text += QLatin1Char('\n') + problem_line(problem);
    }
    return text;
}

QString warnings_tooltip(const RowWarnings& warnings) {
    QStringList lines;
    for (const RowWarning& warning : warnings) {
        lines.append(QString::fromStdString(warning_line(warning)));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

const QColor RowModel::MARKUP_PROBLEM_TEXT(0xc0, 0x00, 0x00);
const QColor RowModel::EDITED_TEXT(0x1a, 0x3a, 0x8c);

RowModel::RowModel(WorkingState& state, RowStatus& status, QObject* parent)
    : QAbstractTableModel(parent), state_(state), status_(status) {
    state_.add_observer(*this);
    status_.add_observer(*this);
}

RowModel::~RowModel() {
    status_.remove_observer(*this);
    state_.remove_observer(*this);
}

int RowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(state_.size());
}

int RowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto position = static_cast<std::size_t>(index.row());
    const TranslationRow& row = state_.rows()[position];
    const bool translation = index.column() == static_cast<int>(Column::Translation);
    switch (role) {
    case Qt::DisplayRole:
        return to_qstring(translation ? row.Target : row.Source);
    case Qt::ForegroundRole:
        return translation ? translation_colour(row, position) : QVariant();
    case Qt::ToolTipRole:
        return translation ? QVariant(translation_tooltip(row, position)) : QVariant();
    case Qt::BackgroundRole:
        return row_background(index.row());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case SIGNS_ROLE:
        return translation ? QVariant::fromValue(signs(position)) : QVariant();
    default:
        return {};
    }
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (static_cast<Column>(section)) {
    case Column::Original:
        return QStringLiteral("Originál");
    case Column::Translation:
        return QStringLiteral("Překlad");
    }
    return {};
}

Qt::ItemFlags RowModel::flags(const QModelIndex& index) const {
    return index.isValid() ? CELL_FLAGS : Qt::NoItemFlags;
}

QVariant RowModel::translation_colour(const TranslationRow& row, std::size_t position) const {
    if (!row_markup_problems(row).empty()) {
        return QBrush(MARKUP_PROBLEM_TEXT);
    }
    if (state_.is_changed(position)) {
        return QBrush(EDITED_TEXT);
    }
    return {};
}

// The markup's paragraph, then the warnings' (each line as warning_line words it).
QString RowModel::translation_tooltip(const TranslationRow& row, std::size_t position) const {
    QStringList paragraphs;
    for (const QString& paragraph :
         {problems_tooltip(row), warnings_tooltip(status_.open_warnings(position))}) {
        if (!paragraph.isEmpty()) {
            paragraphs.append(paragraph);
        }
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

QBrush RowModel::row_background(int shown_position) {
    return QBrush(shown_position % 2 == 0 ? EVEN_ROW_BACKGROUND : ODD_ROW_BACKGROUND);
}

// A red row says enough already; a checked one has no open warning.
CellSigns RowModel::signs(std::size_t position) const {
    CellSigns shown;
    const RowFacts& facts = status_.facts(position);
    if (facts.checked) {
        shown.append(CellSign::Checked);
    } else if (facts.open_warning() && !facts.error) {
        shown.append(CellSign::Warning);
    }
    return shown;
}

QModelIndex RowModel::index_of(std::size_t row, Column column) const {
    return index(static_cast<int>(row), static_cast<int>(column));
}

void RowModel::rows_about_to_change(bool) {
    changing_ = true;
}

void RowModel::rows_changed(const RowStep& step, bool whole_table) {
    changing_ = false;
    std::optional<RowRange> rows = std::exchange(told_, std::nullopt);
    // The reset and its undo change texts and marks only, never the rows themselves: the view
    // keeps its selection, its current item and its place.
    if (whole_table) {
        if (state_.size() > 0) {
            announce({0, state_.size() - 1});
        }
        return;
    }
    if (!step.empty()) {
        const auto [first, last] =
            std::ranges::minmax(step.redo | std::views::transform(&RowEdit::row));
        rows = rows ? RowRange{std::min(rows->first, first), std::max(rows->second, last)}
                    : RowRange{first, last};
    }
    if (rows) {
        announce(*rows);
    }
}

// The other rows of an original whose warning a change gave or took, and any refresh.
void RowModel::row_status_changed(std::span<const std::size_t> rows, bool) {
    if (rows.empty()) {
        return;
    }
    const RowRange told{rows.front(), rows.back()};
    if (!changing_) {
        announce(told);
        return;
    }
    told_ = told_
                ? RowRange{std::min(told_->first, told.first), std::max(told_->second, told.second)}
                : told;
}

void RowModel::announce(RowRange rows) {
    emit dataChanged(index_of(rows.first, Column::Translation),
                     index_of(rows.second, Column::Translation),
                     {Qt::DisplayRole, Qt::ForegroundRole, Qt::ToolTipRole, SIGNS_ROLE});
}

void RowModel::reset_rows() {
    beginResetModel();
    endResetModel();
}

} // namespace quorvane

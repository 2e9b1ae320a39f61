// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/replace_dialog.h"

#include "data/czech.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvane {

namespace {

constexpr int MARGIN = 5;
constexpr int FIELD_CHARACTERS = 40;

// Numbers in the Czech form the status bar uses too: "3 127".
QString number_text(std::size_t number) {
    return QString::fromStdString(czech_number(number));
}

// The participle agrees with the number: "1 řádek vynechán", "2 řádky vynechány",
// "5 řádků vynecháno".
QString skipped_rows_text(std::size_t rows) {
    switch (count_form(rows)) {
    case CountForm::One:
        return QStringLiteral("1 řádek vynechán");
    case CountForm::Few:
        return QStringLiteral("%1 řádky vynechány").arg(number_text(rows));
    case CountForm::Many:
        break;
    }
    return QStringLiteral("%1 řádků vynecháno").arg(number_text(rows));
}

// As above: "Nalezen 1 výskyt", "Nalezeny 3 výskyty", "Nalezeno 5 výskytů" (and 0).
QString count_text(const QString& stem, std::size_t occurrences, std::size_t rows,
                   std::size_t skipped_rows) {
    QString text;
    switch (count_form(occurrences)) {
    case CountForm::One:
        text = QStringLiteral("%1 1 výskyt").arg(stem);
        break;
    case CountForm::Few:
        text = QStringLiteral("%1y %2 výskyty").arg(stem, number_text(occurrences));
        break;
    case CountForm::Many:
        text = QStringLiteral("%1o %2 výskytů").arg(stem, number_text(occurrences));
        break;
    }
    if (occurrences != 0) {
        text += QStringLiteral(" %1 %2 %3")
                    .arg(QString::fromUtf8(preposition_v_before(rows)))
                    .arg(number_text(rows))
                    .arg(rows == 1 ? QStringLiteral("řádku") : QStringLiteral("řádcích"));
    }
    if (skipped_rows != 0) {
        text += QStringLiteral(" (%1, aby zůstaly značky)").arg(skipped_rows_text(skipped_rows));
    }
    return text;
}

QLineEdit* text_field(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    const QFontMetrics metrics(field->font());
    field->setMinimumWidth(FIELD_CHARACTERS * metrics.horizontalAdvance(QLatin1Char('0')));
    return field;
}

} // namespace

QString found_text(std::size_t occurrences, std::size_t rows, std::size_t skipped_rows) {
    return count_text(QStringLiteral("Nalezen"), occurrences, rows, skipped_rows);
}

QString replaced_text(std::size_t occurrences, std::size_t rows, std::size_t skipped_rows) {
    return count_text(QStringLiteral("Nahrazen"), occurrences, rows, skipped_rows);
}

ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Nahradit v překladech"));
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->setSpacing(MARGIN);

    auto* fields = new QFormLayout;
    find = text_field(this);
    replacement = text_field(this);
    fields->addRow(QStringLiteral("Najít:"), find);
    fields->addRow(QStringLiteral("Nahradit za:"), replacement);
    layout->addLayout(fields);

    match_case = new QCheckBox(QStringLiteral("Rozlišovat velká a malá písmena"), this);
    whole_words = new QCheckBox(QStringLiteral("Jen celá slova"), this);
    layout->addWidget(match_case);
    layout->addWidget(whole_words);

    count = new QLabel(found_text(0, 0, 0), this);
    layout->addWidget(count);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(MARGIN);
    buttons->addStretch(1);
    replace_all = new QPushButton(QStringLiteral("Nahradit vše"), this);
    close = new QPushButton(QStringLiteral("Zavřít"), this);
    // Enter in a field does nothing: no button is a default.
    for (QPushButton* button : {replace_all, close}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    count_timer = new QTimer(this);
    count_timer->setSingleShot(true);
    count_timer->setInterval(COUNT_DELAY_MS);
    connect(count_timer, &QTimer::timeout, this, &ReplaceDialog::count_requested);
    connect(find, &QLineEdit::textChanged, this, &ReplaceDialog::count_later);
    // The replacement decides which rows it would break, and those are not counted.
    connect(replacement, &QLineEdit::textChanged, this, &ReplaceDialog::count_later);
    connect(match_case, &QCheckBox::toggled, this, &ReplaceDialog::count_later);
    connect(whole_words, &QCheckBox::toggled, this, &ReplaceDialog::count_later);
    connect(replace_all, &QPushButton::clicked, this, [this] {
        count_timer->stop();
        emit replace_requested();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

ReplaceQuery ReplaceDialog::query() const {
    return {to_utf8(find->text()), to_utf8(replacement->text()), match_case->isChecked(),
            whole_words->isChecked()};
}

void ReplaceDialog::show_found(const ReplacePlan& plan) {
    count->setText(found_text(plan.occurrences, plan.rows, plan.skipped_rows));
}

void ReplaceDialog::show_replaced(const ReplacePlan& plan) {
    count->setText(replaced_text(plan.occurrences, plan.rows, plan.skipped_rows));
}

void ReplaceDialog::count_later() {
    count_timer->start();
}

void ReplaceDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/terms_pane.h"

#include "data/text.h"
#include "data/user_glossary.h"
#include "ui/cell_signs.h"
#include "ui/qt_text.h"
#include "ui/user_file_notice.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace quorvane {

namespace {

// Shows which known terms occur in the row being edited and lets the user add a new one. A change
// of row or glossary rebuilds the whole list, while a change of the translation only switches the
// warning signs on or off. Glossary terms come first in the list and table terms after them, and
// the sign update relies on that order. The dialog for a new term checks what is typed and hands
// it on by signal, without writing anything itself.
constexpr int GAP = 5;
constexpr int NOTE_GAP = 12;

// The sign is as tall as a line of the widget's font and as wide as its slot. A new pixmap's
// contents are undefined, so it is filled with transparency before painting.
QPixmap warning_pixmap(const QWidget& widget) {
    const int side = widget.fontMetrics().height();
    QPixmap pixmap(SIGN_SLOT_WIDTH, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw_sign(painter, QRect(0, 0, SIGN_SLOT_WIDTH, side), CellSign::Warning);
    return pixmap;
}

} // namespace

// Only Damaged has Czech wording here; any other code gives the message of its own category.
QString glossary_failure_text(const std::error_code& failure) {
    if (failure == GlossaryError::Damaged) {
        return QStringLiteral("Není to text v kódování UTF-8.");
    }
    return QString::fromStdString(failure.message());
}

// Forms are separated by '|': "loď | koráb" gives "loď". Without a '|', find returns npos and
// substr keeps the whole text.
QString first_czech_form(const GlossaryTerm& term) {
    const std::string_view czech = term.czech;
    return to_qstring(trimmed(czech.substr(0, czech.find('|'))));
}

TermsPane::TermsPane(std::shared_ptr<const Glossary> glossary, TableTerms table_terms,
                     QWidget* parent)
    : EditPane(parent), glossary_(std::move(glossary)), table_terms_(std::move(table_terms)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Pojmy:"), this));
    header->addStretch(1);
    add_ = new QPushButton(QStringLiteral("Přidat pojem…"), this);
    // In a dialog a push button is auto-default, so Enter in another field could press it.
    add_->setAutoDefault(false);
    add_->setToolTip(QStringLiteral("Ctrl+G"));
    header->addWidget(add_);
    layout->addLayout(header);
    list_ = new QWidget(this);
    grid_ = new QGridLayout(list_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(GAP);
    grid_->setVerticalSpacing(0);
    layout->addWidget(list_);
    connect(add_, &QPushButton::clicked, this, &TermsPane::add_term_requested);
    for (int key = 1; key <= MAX_KEYED_LINES; ++key) {
        // Key 1 gives Alt+1 and line index 0, key 9 gives Alt+9 and index 8. The shortcuts exist
        // whatever the number of lines; insert_line ignores a key without a line.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | (Qt::Key_0 + key)), this);
        connect(shortcut, &QShortcut::activated, this,
                [this, key] { insert_line(static_cast<std::size_t>(key - 1)); });
    }
}

// The rebuild must follow at once, as glossary_terms_ holds positions in the old glossary's terms.
void TermsPane::set_glossary(std::shared_ptr<const Glossary> glossary) {
    glossary_ = std::move(glossary);
    rebuild();
}

void TermsPane::show_row(std::size_t row_position, const TranslationRow& row) {
    position_ = row_position;
    // Kept as a copy, because set_glossary searches the same original again later.
    row_ = row;
    rebuild();
}

// Finds the terms anew and recreates all labels. content_changed is emitted only when the list
// goes from empty to filled or back, not when one set of lines replaces another.
void TermsPane::rebuild() {
    const bool had_content = has_content();
    lines_.clear();
    glossary_terms_.clear();
    if (glossary_) {
        for (const std::size_t term : glossary_->occurring(row_.Source)) {
            lines_.push_back({glossary_->terms()[term]});
            // Pushed together with its line, so entry i here belongs to lines_[i] and, further
            // down, to signs_[i].
            glossary_terms_.push_back(term);
        }
    }
    if (table_terms_) {
        const Glossary table(table_terms_(position_), nullptr);
        for (const std::size_t term : table.occurring(row_.Source)) {
            const GlossaryTerm& found = table.terms()[term];
            // Both languages must match exactly for a term to be dropped. As lines_ grows in this
            // loop, table rows with the same pair are listed once too, while another Czech text
            // for the same English gets its own line.
            const bool listed = std::ranges::any_of(lines_, [&](const Line& line) {
                return line.term.english == found.english && line.term.czech == found.czech;
            });
            if (!listed) {
                lines_.push_back({found, true});
            }
        }
    }
    // takeAt hands over the item but leaves its widget alive under list_, so both are deleted. The
    // pointers in signs_ dangle from here until the clear below.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    signs_.clear();
    const QPixmap sign = warning_pixmap(*this);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        const int row = static_cast<int>(i);
        // Lines from the tenth on are listed without a key label.
        if (i < MAX_KEYED_LINES) {
            grid_->addWidget(new QLabel(QStringLiteral("Alt+%1").arg(i + 1), list_), row, 0);
        }
        auto* text = new QLabel(to_qstring(line.term.english) + QStringLiteral(" → ") +
                                    to_qstring(line.term.czech),
                                list_);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid_->addWidget(text, row, 1);
        auto* note = new QLabel(
            line.from_table ? QStringLiteral("z tabulky") : to_qstring(line.term.note), list_);
        note->setEnabled(false); // quieter than the term
        note->setContentsMargins(NOTE_GAP, 0, 0, 0);
        grid_->addWidget(note, row, 3);
        auto* mark = new QLabel(list_);
        mark->setPixmap(sign);
        mark->setToolTip(QStringLiteral("Překlad tento pojem nepoužívá."));
        // Lines from the table stay this way, since update_signs goes through glossary terms only.
        mark->setVisible(false);
        grid_->addWidget(mark, row, 2); // beside the term it speaks of
        signs_.push_back(mark);
    }
    // Keeps the sign's column open while signs are hidden, so the notes don't shift as the user
    // types.
    grid_->setColumnMinimumWidth(2, SIGN_SLOT_WIDTH);
    grid_->setColumnStretch(3, 1);
    update_signs();
    if (had_content != has_content()) {
        emit content_changed();
    }
}

void TermsPane::translation_edited(const QString& text, int) {
    // A cursor move alone changes nothing here.
    if (text == translation_ && !translation_.isNull()) {
        return;
    }
    translation_ = text;
    update_signs();
}

void TermsPane::update_signs() {
    // Also covers a missing glossary: glossary_terms_ is then empty, and glossary_ is not
    // dereferenced below.
    if (glossary_terms_.empty()) {
        return;
    }
    // As quorvane-headless terms tells it: a blank translation uses none.
    const Glossary::Translation read = glossary_->read_translation(to_utf8(translation_));
    for (std::size_t i = 0; i < glossary_terms_.size(); ++i) {
        lines_[i].used = read.uses(glossary_terms_[i]);
        signs_[i]->setVisible(!lines_[i].used);
    }
}

void TermsPane::insert_line(std::size_t line) {
    if (line < lines_.size() && isVisible()) {
        emit insert_translation(first_czech_form(lines_[line].term));
    }
}

// Must be created with new, as it deletes itself on closing. The English and Czech texts are only
// a starting point and may be empty.
NewTermDialog::NewTermDialog(const QString& english, const QString& czech, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Nový pojem"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    english_ = new QLineEdit(english, this);
    czech_ = new QLineEdit(czech, this);
    note_ = new QLineEdit(this);
    form->addRow(QStringLiteral("Anglicky:"), english_);
    form->addRow(QStringLiteral("Česky:"), czech_);
    form->addRow(QStringLiteral("Poznámka:"), note_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Zrušit"), this);
    save_ = new QPushButton(QStringLiteral("Uložit"), this);
    save_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] {
        // Tested again at the click, so save_requested carries only a term that fits_glossary
        // accepts.
        if (fits_glossary(term())) {
            emit save_requested(term());
        }
    });
    for (QLineEdit* field : {english_, czech_, note_}) {
        connect(field, &QLineEdit::textChanged, this, &NewTermDialog::update_save);
    }
    // The initial texts were set before the connections, so the button's first state has to be
    // worked out here.
    update_save();
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    (english.isEmpty() ? english_ : czech.isEmpty() ? czech_ : note_)->setFocus();
}

GlossaryTerm NewTermDialog::term() const {
    // A TAB would end the field in the file.
    const auto field = [](const QLineEdit* edit) {
        QString text = edit->text();
        // A tab pasted between two words becomes a space, so "a\tb" is saved as "a b".
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return trim(to_utf8(text));
    };
    return {field(english_), field(czech_), field(note_)};
}

// Tests the cleaned term, not the raw text, so the button judges exactly what would be sent.
void NewTermDialog::update_save() {
    save_->setEnabled(fits_glossary(term()));
}

} // namespace quorvane

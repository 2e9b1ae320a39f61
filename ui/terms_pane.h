// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/glossary.h"
#include "ui/edit_pane.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane {

// "Pojmy:" in "Upravit překlad": the glossary's terms occurring in the row's original, English →
// Czech, the note and the warning sign while the translation does not use one, following every
// keystroke; after them, marked "z tabulky", the table's own checked short rows occurring there
// (they inform only). Alt+1 … Alt+9 insert a line's first Czech form at the cursor.
class TermsPane : public EditPane {
    Q_OBJECT

public:
    static constexpr int MAX_KEYED_LINES = 9;

    // The table's checked rows with an original of one to three words, as terms, but the
    // row at this position.
    using TableTerms = std::function<GlossaryTerms(std::size_t row_position)>;

    TermsPane(std::shared_ptr<const Glossary> glossary, TableTerms table_terms,
              QWidget* parent = nullptr);

    // The glossary changed: the row's terms are found again.
    void set_glossary(std::shared_ptr<const Glossary> glossary);

    void show_row(std::size_t row_position, const TranslationRow& row) override;
    void translation_edited(const QString& text, int cursor_position) override;
    bool has_content() const override { return !lines_.empty(); }

    struct Line {
        GlossaryTerm term;
        bool from_table = false;
        bool used = true; // glossary terms only
    };
    const std::vector<Line>& lines() const { return lines_; }
    QPushButton* add_button() const { return add_; }
    // The sign's label of a line: shown while the term is not used.
    QLabel* sign_of(std::size_t line) const { return signs_[line]; }

signals:
    // "Přidat pojem…".
    void add_term_requested();

private:
    void rebuild();
    void update_signs();
    void insert_line(std::size_t line);

    std::shared_ptr<const Glossary> glossary_;
    TableTerms table_terms_;
    std::size_t position_ = 0;
    TranslationRow row_;
    QString translation_;
    std::vector<std::size_t> glossary_terms_; // of the lines that are the glossary's
    std::vector<Line> lines_;
    std::vector<QLabel*> signs_;
    QWidget* list_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QPushButton* add_ = nullptr;
};

// "Nový pojem": the three fields of a glossary line; "Uložit" asks to save it, and whoever
// listens closes the dialog once it is saved.
class NewTermDialog : public QDialog {
    Q_OBJECT

public:
    NewTermDialog(const QString& english, const QString& czech, QWidget* parent);

    // Trimmed, as the glossary file writes it.
    GlossaryTerm term() const;

    QLineEdit* english_field() const { return english_; }
    QLineEdit* czech_field() const { return czech_; }
    QLineEdit* note_field() const { return note_; }
    QPushButton* save_button() const { return save_; }

signals:
    void save_requested(const GlossaryTerm& term);

private:
    void update_save();

    QLineEdit* english_ = nullptr;
    QLineEdit* czech_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPushButton* save_ = nullptr;
};

// The first of a term's Czech forms, what Alt+1 … Alt+9 insert.
QString first_czech_form(const GlossaryTerm& term);

// Why the glossary file could not be read or written, in Czech where the reason is its content.
QString glossary_failure_text(const std::error_code& failure);

} // namespace quorvane

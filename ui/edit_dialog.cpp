// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/edit_dialog.h"

#include "data/text.h"
#include "ui/edit_pane.h"
#include "ui/qt_text.h"
#include "ui/spell_check_box.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <iterator>
#include <utility>
#include <vector>

namespace quorvane {

namespace {

constexpr int MARGIN = 5;

// A text box whose natural size is given in characters and lines of its font. Every way of
// starting a new line gives the same line break: Qt's Shift+Enter would insert U+2028 instead.
class SizedTextBox : public QPlainTextEdit {
public:
    SizedTextBox(int columns, int lines, QWidget* parent)
        : QPlainTextEdit(parent), columns(columns), lines(lines) {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // The document's own margin would let the next line show below the last whole one,
        // so the padding lies around the text area instead, painted like it. Qt shows a text
        // that fills the area with a scroll bar unless one pixel row more is there: that row
        // comes from the bottom padding, and paintEvent keeps it blank.
        document()->setDocumentMargin(0);
        setViewportMargins(PADDING, PADDING, PADDING, PADDING - 1);
        setBackgroundRole(viewport()->backgroundRole());
        setAutoFillBackground(true);
        // Tab goes on to the next widget, as in every other field of the program; Ctrl+Tab
        // types a tab (keyPressEvent).
        setTabChangesFocus(true);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int chrome = 2 * frameWidth() + 2 * PADDING;
        return {metrics.horizontalAdvance(QLatin1Char('0')) * columns + chrome,
                metrics.lineSpacing() * lines + chrome};
    }

    // Qt's own minimum leaves room for a whole scroll bar, more than the lines asked for.
    QSize minimumSizeHint() const override {
        return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPlainTextEdit::paintEvent(event);
        const QRect area = viewport()->rect();
        QPainter(viewport())
            .fillRect(QRect(area.left(), area.bottom(), area.width(), 1),
                      viewport()->palette().brush(viewport()->backgroundRole()));
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
            if (!isReadOnly()) {
                insertPlainText(QStringLiteral("\t"));
            }
            event->accept();
            return;
        }
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && event->modifiers().testFlag(Qt::ShiftModifier)) {
            QKeyEvent plain(event->type(), event->key(),
                            event->modifiers() & ~Qt::KeyboardModifiers(Qt::ShiftModifier),
                            event->text(), event->isAutoRepeat(), event->count());
            QPlainTextEdit::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    static constexpr int PADDING = 4;

    int columns;
    int lines;
};

// The box keeps a text as blocks and forgets how each line ended; the row's text must come
// back as it went in. So each block that an original line break opened remembers that break
// (as its user state, an index here), and a block the user opens has none and gets "\n".
const QString LINE_BREAKS[] = {QStringLiteral("\n"),   QStringLiteral("\r\n"),
                               QStringLiteral("\r"),   QString(QChar::ParagraphSeparator),
                               QString(QChar(0xFDD0)), QString(QChar(0xFDD1))};

// The length of the line break at position i (0 when there is none) and its index.
std::pair<qsizetype, int> line_break_at(const QString& text, qsizetype i) {
    const int count = static_cast<int>(std::size(LINE_BREAKS));
    for (int form = 1; form < count; ++form) { // CR LF before CR, "\n" last
        if (QStringView(text).sliced(i).startsWith(LINE_BREAKS[form])) {
            return {LINE_BREAKS[form].size(), form};
        }
    }
    return text[i] == QLatin1Char('\n') ? std::pair<qsizetype, int>{1, 0}
                                        : std::pair<qsizetype, int>{0, -1};
}

void fill_box(QPlainTextEdit* box, std::string_view utf8) {
    const QString text = to_qstring(utf8);
    QString lines;
    std::vector<int> breaks;
    for (qsizetype i = 0; i < text.size();) {
        const auto [length, form] = line_break_at(text, i);
        if (length == 0) {
            lines += text[i++];
            continue;
        }
        lines += QLatin1Char('\n');
        breaks.push_back(form);
        i += length;
    }
    box->setPlainText(lines);
    QTextBlock block = box->document()->firstBlock().next();
    for (const int form : breaks) {
        block.setUserState(form);
        block = block.next();
    }
}

// Block texts are raw: no-break spaces stay, unlike in toPlainText().
QString box_content(const QPlainTextEdit* box) {
    QString text;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block != box->document()->firstBlock()) {
            const int form = block.userState();
            text += form >= 0 && form < static_cast<int>(std::size(LINE_BREAKS)) ? LINE_BREAKS[form]
                                                                                 : LINE_BREAKS[0];
        }
        text += block.text();
    }
    return text;
}

QLabel* add_label(QVBoxLayout* layout, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    layout->addSpacing(MARGIN);
    layout->addWidget(label, 0, Qt::AlignLeft);
    return label;
}

} // namespace

EditDialog::EditDialog(std::size_t row_position, const TranslationRow& row, QWidget* parent)
    : QDialog(parent), position(row_position), shown_row(row) {
    setWindowTitle(QStringLiteral("Upravit překlad"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, 0, MARGIN, 0);
    layout->setSpacing(0);

    add_label(layout, QStringLiteral("Originál:"), this);
    source = new SizedTextBox(TEXT_COLUMNS, SOURCE_LINES, this);
    fill_box(source, row.Source);
    source->setReadOnly(true);
    source->setFixedHeight(source->sizeHint().height());
    source->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(source);

    add_label(layout, QStringLiteral("Překlad:"), this);
    translation = new SizedTextBox(TEXT_COLUMNS, TRANSLATION_LINES, this);
    fill_box(translation, row.Target);
    loaded_translation = translation_text();
    translation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(translation, 1);
    layout->addSpacing(MARGIN);

    // Empty until a pane is added: a row without panes gets the dialog as it always was.
    pane_layout = new QVBoxLayout;
    pane_layout->setContentsMargins(0, 0, 0, 0);
    pane_layout->setSpacing(MARGIN);
    layout->addLayout(pane_layout);

    // Hidden, it takes no room: the dialog is then as it was.
    same_original = new QCheckBox(this);
    same_original->setContentsMargins(0, MARGIN, 0, 0);
    same_original->hide();
    layout->addWidget(same_original, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, MARGIN, 0, MARGIN);
    buttons->setSpacing(MARGIN);
    buttons->addStretch(1);
    cancel = new QPushButton(QStringLiteral("Zrušit"), this);
    save = new QPushButton(QStringLiteral("Uložit"), this);
    // Enter belongs to the translation box; no button may take it as a default.
    for (QPushButton* button : {cancel, save}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &EditDialog::save_and_close);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The text boxes take Enter and Shift+Enter for line breaks, but leave Ctrl+Enter alone.
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                &EditDialog::save_as_checked);
    }

    // Ctrl+Z and Ctrl+Y belong to the box while it has something of its own to undo or redo;
    // after that they reach the table's history (the box's own is cleared with each row).
    const auto bind = [this](QKeyCombination key, void (EditDialog::*signal)()) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, signal);
    };
    bind(Qt::CTRL | Qt::Key_Z, &EditDialog::history_undo_requested);
    bind(Qt::CTRL | Qt::Key_Y, &EditDialog::history_redo_requested);
    bind(Qt::CTRL | Qt::SHIFT | Qt::Key_Z, &EditDialog::history_redo_requested);
    source->installEventFilter(this);
    translation->installEventFilter(this);

    connect(translation, &QPlainTextEdit::textChanged, this, &EditDialog::tell_panes_edit);
    connect(translation, &QPlainTextEdit::cursorPositionChanged, this,
            &EditDialog::tell_panes_edit);

    // The dialog itself holds the focus at first, so no box starts out with a cursor.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

QString EditDialog::source_text() const {
    return box_content(source);
}

QString EditDialog::translation_text() const {
    return box_content(translation);
}

void EditDialog::set_translation_text(const QString& text) {
    translation->setPlainText(text);
}

void EditDialog::check_spelling(std::shared_ptr<UserDictionary> dictionary, MessageBoxes& boxes) {
    this->dictionary = std::move(dictionary);
    this->boxes = &boxes;
    attach_spell_check_for_source();
}

// The check knows the names of the row's original, so each row gets a check of its own.
void EditDialog::attach_spell_check_for_source() {
    delete highlighter;
    highlighter = nullptr;
    if (!dictionary) {
        return;
    }
    const QByteArray source_utf8 = source_text().toUtf8();
    highlighter = attach_spell_check(
        *translation, dictionary,
        std::string_view(source_utf8.constData(), static_cast<std::size_t>(source_utf8.size())),
        *boxes);
}

std::string EditDialog::trimmed_translation() const {
    return trim(to_utf8(translation_text()));
}

void EditDialog::save_and_close() {
    emit translation_saved(position, trimmed_translation());
    accept();
}

// Reading is not editing: a text as loaded, spaces and breaks at its ends and all, stays.
void EditDialog::save_as_checked() {
    if (translation_text() == loaded_translation) {
        emit row_checked(position);
        return;
    }
    emit translation_checked(position, trimmed_translation());
}

void EditDialog::show_row(std::size_t row_position, const TranslationRow& row) {
    position = row_position;
    // The old row's underlines must not be drawn over the new text, even for a moment.
    delete highlighter;
    highlighter = nullptr;
    fill_box(source, row.Source);
    fill_box(translation, row.Target);
    loaded_translation = translation_text();
    attach_spell_check_for_source();
    tell_panes_row(row);
    update_same_original_box();
    focus_translation();
}

void EditDialog::offer_same_original(std::function<std::size_t(std::size_t)> others_of) {
    same_original_others = std::move(others_of);
    update_same_original_box();
}

void EditDialog::update_same_original_box() {
    const std::size_t others = same_original_others ? same_original_others(position) : 0;
    same_original->setChecked(false);
    same_original->setText(
        QStringLiteral("Uložit i do ostatních řádků se stejným originálem (%1)").arg(others));
    same_original->setVisible(others > 0);
}

bool EditDialog::saves_to_same_original() const {
    return same_original->isVisibleTo(this) && same_original->isChecked();
}

void EditDialog::add_pane(EditPane* pane) {
    pane->setParent(this);
    panes_.push_back(pane);
    pane_layout->addWidget(pane);
    connect(pane, &EditPane::replace_translation, this, [this](const QString& text) {
        QTextCursor cursor(translation->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text); // one step of the box's undo
        translation->setTextCursor(cursor);
        translation->setFocus(Qt::OtherFocusReason); // so that Ctrl+Z reaches the box's undo
    });
    connect(pane, &EditPane::insert_translation, this, [this](const QString& text) {
        // An edit block of its own: Qt would merge it with the typing before it.
        QTextCursor cursor = translation->textCursor();
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
    });
    connect(pane, &EditPane::content_changed, this, &EditDialog::update_panes_visibility);
    pane->show_row(position, shown_row);
    pane->translation_edited(translation_text(), translation->textCursor().position());
    update_panes_visibility();
}

void EditDialog::tell_panes_row(const TranslationRow& row) {
    shown_row = row;
    for (EditPane* pane : panes_) {
        pane->show_row(position, row);
    }
    tell_panes_edit();
    update_panes_visibility();
}

void EditDialog::tell_panes_edit() {
    if (panes_.empty()) {
        return;
    }
    const QString text = translation_text();
    const int cursor = translation->textCursor().position();
    for (EditPane* pane : panes_) {
        pane->translation_edited(text, cursor);
    }
}

void EditDialog::update_panes_visibility() {
    for (EditPane* pane : panes_) {
        pane->setVisible(pane->has_content());
    }
}

void EditDialog::focus_translation() {
    translation->setFocus(Qt::OtherFocusReason);
    translation->moveCursor(QTextCursor::End);
}

bool EditDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == translation || watched == source) &&
        event->type() == QEvent::ShortcutOverride) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        const QTextDocument* document = static_cast<QPlainTextEdit*>(watched)->document();
        const bool undo = key.keyCombination() == (Qt::CTRL | Qt::Key_Z);
        const bool redo = key.keyCombination() == (Qt::CTRL | Qt::Key_Y) ||
                          key.keyCombination() == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        // Left unclaimed, the key goes to the dialog's shortcut.
        if ((undo && !document->isUndoAvailable()) || (redo && !document->isRedoAvailable())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditDialog::keyPressEvent(QKeyEvent* event) {
    // Only the two buttons and the title bar end the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvane

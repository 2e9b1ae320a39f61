#include "ui/edit_dialog.h"

#include "data/text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace quorvane {

namespace {

constexpr int MARGIN = 5;

// A text box whose natural size is given in characters and lines of its font.
class SizedTextBox : public QPlainTextEdit {
public:
    SizedTextBox(int columns, int lines, QWidget* parent)
        : QPlainTextEdit(parent), columns(columns), lines(lines) {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int chrome = 2 * frameWidth() + 2 * qRound(document()->documentMargin());
        return {metrics.horizontalAdvance(QLatin1Char('0')) * columns + chrome,
                metrics.lineSpacing() * lines + chrome};
    }

private:
    int columns;
    int lines;
};

// The box would turn a CR LF pair into two line breaks; one is what the text means.
QString box_text(const std::string& text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

// toPlainText() would also turn no-break spaces into plain ones; the raw text keeps them.
QString box_content(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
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
    : QDialog(parent), position(row_position) {
    setWindowTitle(QStringLiteral("Upravit překlad"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, 0, MARGIN, 0);
    layout->setSpacing(0);

    add_label(layout, QStringLiteral("Originál:"), this);
    source = new SizedTextBox(TEXT_COLUMNS, SOURCE_LINES, this);
    source->setPlainText(box_text(row.Source));
    source->setReadOnly(true);
    source->setFixedHeight(source->sizeHint().height());
    source->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(source);

    add_label(layout, QStringLiteral("Překlad:"), this);
    translation = new SizedTextBox(TEXT_COLUMNS, TRANSLATION_LINES, this);
    translation->setPlainText(box_text(row.Target));
    translation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(translation, 1);
    layout->addSpacing(MARGIN);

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

void EditDialog::save_and_close() {
    const QByteArray content = translation_text().toUtf8();
    emit translation_saved(
        position,
        trim(std::string_view(content.constData(), static_cast<std::size_t>(content.size()))));
    accept();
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

// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/similar_pane.h"

#include "data/text.h"

#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace quorvane {

namespace {

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One line of the pane for a text that may hold line breaks.
QString html_of(std::string_view text) {
    QString html = from_utf8(text).toHtmlEscaped();
    html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    html.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

// A long original or translation is cut there, so that five of them keep the dialog on screen.
constexpr qsizetype SHOWN_CHARACTERS = 240;
const QString CUT = QStringLiteral("…");

std::string_view cut(std::string_view text, qsizetype& room) {
    const QString whole = from_utf8(text);
    if (whole.size() <= room) {
        room -= whole.size();
        return text;
    }
    qsizetype keep = std::max<qsizetype>(room, 0);
    if (keep > 0 && whole[keep - 1].isHighSurrogate()) {
        --keep;
    }
    const auto bytes = static_cast<std::size_t>(whole.first(keep).toUtf8().size());
    room = -1;
    return text.substr(0, bytes);
}

QString shown_html(std::string_view text) {
    qsizetype room = SHOWN_CHARACTERS;
    const std::string_view shown = cut(text, room);
    return html_of(shown) + (room < 0 ? CUT : QString());
}

// What the match has more stands out; what it lacks is struck through in its place.
QString diff_html(const std::vector<DiffPart>& whole) {
    QString html;
    qsizetype room = SHOWN_CHARACTERS;
    for (const DiffPart& whole_part : whole) {
        if (room < 0) {
            html += CUT;
            break;
        }
        const DiffPart part{whole_part.kind, std::string(cut(whole_part.text, room))};
        switch (part.kind) {
        case DiffPart::Kind::Same:
            html += html_of(part.text);
            break;
        case DiffPart::Kind::Extra:
            html += QStringLiteral("<span style=\"background-color:#ffe08a\">") +
                    html_of(part.text) + QStringLiteral("</span>");
            break;
        case DiffPart::Kind::Lacking: {
            // Set apart from the word before it, or from the one after it at the start.
            const QString struck = QStringLiteral("<s style=\"color:#b00020\">") +
                                   html_of(part.text) + QStringLiteral("</s>");
            html += html.isEmpty() ? struck + QLatin1Char(' ') : QLatin1Char(' ') + struck;
            break;
        }
        }
    }
    if (room < 0 && !html.endsWith(CUT)) {
        html += CUT;
    }
    return html;
}

QString numbers_text(const CarriedNumbers& carried) {
    QStringList changes;
    for (const auto& [from, to] : carried.changed) {
        changes << from_utf8(from) + QStringLiteral(" → ") + from_utf8(to);
    }
    return QStringLiteral("Čísla upravena: ") + changes.join(QStringLiteral(", "));
}

} // namespace

SimilarPane::SimilarPane(WorkingState& state, const SimilarIndex& index, QWidget* parent)
    : EditPane(parent), state_(state), index_(index) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(QStringLiteral("Podobné řádky:"), this), 0, Qt::AlignLeft);
    none_ = new QLabel(QStringLiteral("Žádný podobný řádek."), this);
    layout->addWidget(none_, 0, Qt::AlignLeft);
    view_ = new QTextBrowser(this);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Drawn on the dialog's own ground, as the labels around it.
    view_->viewport()->setAutoFillBackground(false);
    view_->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    view_->document()->setDocumentMargin(0);
    layout->addWidget(view_);
    numbers_ = new QLabel(this);
    numbers_->hide();
    layout->addWidget(numbers_);
    for (std::size_t k = 0; k < SHOWN_MATCHES; ++k) {
        const int key = Qt::Key_1 + static_cast<int>(k);
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(key)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, k] { take_match(k); });
    }
    state_.add_observer(*this);
}

SimilarPane::~SimilarPane() {
    state_.remove_observer(*this);
}

void SimilarPane::show_row(std::size_t row_position, const TranslationRow&) {
    row_ = row_position;
    has_row_ = true;
    numbers_->hide();
    find_matches();
}

// The note on the numbers holds while the box holds the text it speaks of.
void SimilarPane::translation_edited(const QString& text, int) {
    if (!taking_ && text != taken_) {
        numbers_->hide();
    }
}

void SimilarPane::rows_changed(const RowStep&, bool) {
    if (has_row_) {
        find_matches();
    }
}

void SimilarPane::find_matches() {
    matches_ = index_.matches(state_.rows(), state_.checked(), row_);
    show_matches();
}

QString plain_of(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The entries are one read-only document, which wraps long lines and is as high as it needs,
// up to a scroll bar: labels in a grid would be laid out for their unwrapped height.
void SimilarPane::show_matches() {
    shown_lines_.clear();
    none_->setVisible(matches_.empty());
    view_->setVisible(!matches_.empty());
    if (matches_.empty()) {
        shown_lines_ << none_->text();
        return;
    }
    const std::string_view current = state_.rows()[row_].Source.view();
    const QString quiet = palette().color(QPalette::Disabled, QPalette::WindowText).name();
    // The keys and the scores keep their widths; the texts wrap in what is left.
    const int key_width = fontMetrics().horizontalAdvance(QStringLiteral("Ctrl+5")) + 8;
    const int score_width = fontMetrics().horizontalAdvance(QStringLiteral("100 % ✓ (999×)")) + 8;
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">");
    for (std::size_t k = 0; k < matches_.size(); ++k) {
        const SimilarMatch& match = matches_[k];
        const TranslationRow& found = state_.rows()[match.row];
        const QString key = QStringLiteral("Ctrl+%1").arg(k + 1);
        QString head = QStringLiteral("%1&nbsp;%").arg(match.score);
        if (match.checked) {
            head += QStringLiteral(" <span style=\"color:#1a8f1a\">✓</span>");
        }
        if (match.count > 1) {
            head += QStringLiteral(" (%1×)").arg(match.count);
        }
        const QString texts = diff_html(word_diff(current, found.Source.view())) +
                              QStringLiteral("<br><b>") + shown_html(trimmed(found.Target.view())) +
                              QStringLiteral("</b>");
        // A hint, drawn quieter than the texts.
        html += QStringLiteral("<tr><td valign=\"top\" width=\"%1\" style=\"color:%2\">%3</td>"
                               "<td valign=\"top\" align=\"right\" width=\"%4\">%5</td>"
                               "<td valign=\"top\">%6</td></tr>")
                    .arg(key_width)
                    .arg(quiet, key)
                    .arg(score_width)
                    .arg(head, texts);
        shown_lines_ << key + QStringLiteral(" | ") + plain_of(head) + QStringLiteral(" | ") +
                            plain_of(texts);
    }
    html += QStringLiteral("</table>");
    view_->document()->setTextWidth(view_->viewport()->width());
    view_->setHtml(html);
    fit_view();
}

void SimilarPane::fit_view() {
    QTextDocument* document = view_->document();
    // Before the dialog is laid out, the width it gives the translation box.
    const int width = view_->isVisible()
                          ? view_->viewport()->width()
                          : fontMetrics().horizontalAdvance(QLatin1Char('0')) * TEXT_COLUMNS;
    document->setTextWidth(width);
    const int most = fontMetrics().lineSpacing() * MOST_LINES;
    const int needed =
        static_cast<int>(std::ceil(document->size().height())) + 2 * view_->frameWidth();
    view_->setFixedHeight(std::min(needed, most));
    // The dialog's layout must hear of it even before the dialog is first shown.
    if (parentWidget() != nullptr && parentWidget()->layout() != nullptr) {
        parentWidget()->layout()->invalidate();
    }
}

void SimilarPane::resizeEvent(QResizeEvent* event) {
    EditPane::resizeEvent(event);
    if (view_->isVisibleTo(this)) {
        fit_view();
    }
}

void SimilarPane::take_match(std::size_t k) {
    if (k >= matches_.size()) {
        return;
    }
    const TranslationRow& found = state_.rows()[matches_[k].row];
    const CarriedNumbers carried = carry_numbers(found.Source.view(), trimmed(found.Target.view()),
                                                 state_.rows()[row_].Source.view());
    numbers_->setVisible(!carried.changed.empty());
    if (!carried.changed.empty()) {
        numbers_->setText(numbers_text(carried));
    }
    taken_ = from_utf8(carried.text);
    taking_ = true;
    emit replace_translation(taken_);
    taking_ = false;
}

QString SimilarPane::shown_text() const {
    QStringList lines = shown_lines_;
    if (numbers_->isVisibleTo(this)) {
        lines << numbers_->text();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace quorvane

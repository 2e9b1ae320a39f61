// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/variants_pane.h"

#include "ui/qt_text.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace quorvane {

namespace {

// Lines the pane asks for before the dialog's height is known; the third of that height rules
// once it is.
constexpr int FIRST_LINES = 12;
constexpr int INDENT = 16;

const QColor SLOT_COLOUR(0x1A, 0x5F, 0xB4);
const QColor TOKEN_COLOUR(0x80, 0x80, 0x80);
const QColor ORIGINAL_COLOUR(0x50, 0x50, 0x50);
const QColor BRANCH_GROUND(0xFF, 0xE8, 0x8C);

// The UTF-8 offset of a cursor position of the box, where every line break is one position and
// the box's text holds each break as it was read (CR LF is two units there).
std::size_t utf8_offset(const QString& text, int cursor_position) {
    // Counts box positions into UTF-16 units, then measures that prefix in UTF-8. For "č", CR LF,
    // "b" and position 2, i goes 0, 1, 3, and the prefix takes 4 bytes. A position past the end
    // stops at the end.
    qsizetype i = 0;
    for (int position = 0; position < cursor_position && i < text.size(); ++position) {
        const bool pair =
            text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
        i += pair ? 2 : 1;
    }
    return static_cast<std::size_t>(QStringView(text).first(i).toUtf8().size());
}

QTextCharFormat text_format(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// One variant's sentence as a line of the view: variables as slots, other tokens dimmed, the
// marked branch on a ground of its own. Whether it marked any of it.
bool add_sentence(QTextCursor& cursor, const VariantReader& reader, std::size_t variant,
                  const QColor& colour, const std::optional<VariantReader::Branch>& branch) {
    VariantPieces pieces;
    reader.pieces(variant, pieces);
    // A branch is marked only in variants that take it; elsewhere its pieces, if any, keep a plain
    // ground.
    const bool marked = branch && reader.takes(variant, *branch);
    // A variant that builds no text shows a dash, so its line is not blank. False keeps it from
    // becoming the place to scroll to.
    if (pieces.empty()) {
        cursor.insertText(QStringLiteral("–"), text_format(TOKEN_COLOUR));
        return false;
    }
    bool marked_any = false;
    for (const VariantPiece& piece : pieces) {
        const std::string_view run = reader.source().substr(piece.pos, piece.size);
        QTextCharFormat format = text_format(colour);
        QString shown = to_qstring(run);
        if (piece.kind == VariantPiece::Kind::Variable) {
            format.setForeground(SLOT_COLOUR);
            // A variable's first and last bytes are its delimiters and are cut off, so an 11-byte
            // piece shows 9 bytes between ‹ and ›. The piece must be at least 2 bytes long.
            shown = QStringLiteral("‹") + to_qstring(run.substr(1, run.size() - 2)) +
                    QStringLiteral("›");
        } else if (piece.kind == VariantPiece::Kind::Token) {
            format.setForeground(TOKEN_COLOUR);
        }
        // Only a piece wholly inside the branch is marked. For a branch from 10 to 20, a piece at
        // 12 of size 8 ends at 20 and is marked; one of size 9 is not.
        if (marked && piece.pos >= branch->begin && piece.pos + piece.size <= branch->end) {
            format.setBackground(BRANCH_GROUND);
            marked_any = true;
        }
        // Line breaks of the text stay inside the variant's one line.
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        cursor.insertText(shown, format);
    }
    return marked_any;
}

} // namespace

VariantsPane::VariantsPane(QWidget* parent) : EditPane(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(QStringLiteral("Varianty:"), this);
    layout->addWidget(title_, 0, Qt::AlignLeft);
    view_ = new QTextEdit(this);
    view_->setReadOnly(true);
    view_->setUndoRedoEnabled(false);
    // Tab passes over the view, while a click can still focus it.
    view_->setFocusPolicy(Qt::ClickFocus);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(view_);
    // Maximum makes sizeHint() the most height the layout gives, so a change of the content must
    // be followed by updateGeometry().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setVisible(false);
    // A parent passed to the constructor is set before this class's event() can be called, so the
    // first watch starts here.
    watch_window();
}

void VariantsPane::show_row(std::size_t, const TranslationRow& row) {
    source_ = row.Source.str();
    target_ = row.Target.str();
    // Until the box reports its cursor, it counts as standing at the end of the translation.
    cursor_offset_ = target_.size();
    rendered_ = false;
    render();
    // render() keeps the scroll position or moves to a marked branch; a new row starts from the
    // top instead.
    view_->verticalScrollBar()->setValue(0);
}

void VariantsPane::translation_edited(const QString& text, int cursor_position) {
    // Taken before render() replaces tests_, so the two answers can be compared. Typing can add
    // the first test or remove the last one.
    const bool had_content = has_content();
    std::string target = to_utf8(text);
    const std::size_t offset = utf8_offset(text, cursor_position);
    if (rendered_ && target == target_ && offset == cursor_offset_) {
        return;
    }
    // Must be compared before target is moved into target_.
    const bool same_text = rendered_ && target == target_;
    target_ = std::move(target);
    cursor_offset_ = offset;
    if (same_text) {
        // A cursor move redraws only when it enters another branch.
        const VariantReader reader(target_, tests_);
        const std::optional<VariantReader::Branch> branch = reader.branch_at(cursor_offset_);
        const auto range =
            branch ? std::optional(std::pair(branch->begin, branch->end)) : std::nullopt;
        // Two empty ranges are equal too, so moving about outside the branches redraws nothing.
        if (range == shown_branch_) {
            return;
        }
    }
    render();
    if (had_content != has_content()) {
        emit content_changed();
    }
}

bool VariantsPane::has_content() const {
    return !tests_.empty();
}

void VariantsPane::render() {
    rendered_ = true;
    // The tests come from both texts, and both readers share them, so a variant's number means the
    // same choice in the original and in the translation.
    tests_ = variant_tests(source_, target_);
    // Read before clear(), which empties the document and with it the scroll range.
    const int scrolled = view_->verticalScrollBar()->value();
    QTextDocument* document = view_->document();
    document->clear();
    QTextCursor cursor(document);
    if (tests_.empty()) {
        shown_branch_.reset();
        return;
    }
    // One message replaces the list. tests_ stays filled, so has_content() is still true and the
    // pane has something to show.
    if (tests_.size() > MAX_VARIANT_TESTS) {
        shown_branch_.reset();
        cursor.insertText(to_qstring(too_many_tests_text(tests_.size())));
        updateGeometry();
        return;
    }
    const VariantReader source(source_, tests_);
    const VariantReader target(target_, tests_);
    // A translation with unbalanced markup, as can happen halfway through typing, has no branch to
    // mark, and its sentences become dashes below.
    const std::optional<VariantReader::Branch> branch =
        target.balanced() ? target.branch_at(cursor_offset_) : std::nullopt;
    const auto previous_branch = shown_branch_;
    shown_branch_ = branch ? std::optional(std::pair(branch->begin, branch->end)) : std::nullopt;
    int first_marked = -1;

    // One change of the document, laid out once.
    cursor.beginEditBlock();
    QTextBlockFormat label_block;
    QTextBlockFormat sentence_block;
    sentence_block.setLeftMargin(INDENT);
    QTextCharFormat label_format;
    label_format.setFontWeight(QFont::Bold);
    for (std::size_t variant = 0; variant < variant_count(tests_.size()); ++variant) {
        label_block.setTopMargin(variant == 0 ? 0 : 6);
        // A cleared document still has one empty block. The first label takes it over, as
        // inserting another would leave a blank line on top.
        if (variant == 0) {
            cursor.setBlockFormat(label_block);
        } else {
            cursor.insertBlock(label_block);
        }
        cursor.insertText(to_qstring(variant_label(tests_, variant)), label_format);
        cursor.insertBlock(sentence_block);
        if (source.balanced()) {
            add_sentence(cursor, source, variant, ORIGINAL_COLOUR, std::nullopt);
        } else {
            cursor.insertText(QStringLiteral("–"), text_format(TOKEN_COLOUR));
        }
        cursor.insertBlock(sentence_block);
        if (target.balanced()) {
            // add_sentence() draws as well as answers, so it must come first in the condition;
            // behind the first_marked test it would be skipped, and later translations would stay
            // blank.
            if (add_sentence(cursor, target, variant, palette().color(QPalette::Text), branch) &&
                first_marked < 0) {
                first_marked = cursor.blockNumber();
            }
        } else {
            cursor.insertText(QStringLiteral("–"), text_format(TOKEN_COLOUR));
        }
    }
    cursor.endEditBlock();
    if (first_marked >= 0 && shown_branch_ != previous_branch) {
        // The cursor entered another branch: its first sentence comes into view, scrolled to
        // from where the view was.
        view_->verticalScrollBar()->setValue(scrolled);
        view_->setTextCursor(QTextCursor(document->findBlockByNumber(first_marked)));
    } else {
        // The bar limits the value to its new range, so a shortened text simply ends up at its
        // end.
        view_->verticalScrollBar()->setValue(scrolled);
    }
    updateGeometry();
}

QSize VariantsPane::sizeHint() const {
    const QSize hint = EditPane::sizeHint();
    const int frame = 2 * view_->frameWidth();
    const int content = static_cast<int>(view_->document()->size().height()) + frame;
    // The hint follows the text up to twelve lines. With a line spacing of 16 and a frame of 2 the
    // limit is 194: a document 100 high asks for 102, one 300 high for 194, plus the title.
    const int first_most = FIRST_LINES * fontMetrics().lineSpacing() + frame;
    const int title = title_->sizeHint().height() + layout()->spacing();
    return {hint.width(), title + std::min(content, first_most)};
}

// The dialog the pane sits in is watched for its height.
bool VariantsPane::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        watch_window();
    }
    return EditPane::event(event);
}

void VariantsPane::watch_window() {
    if (watched_window_ != nullptr) {
        watched_window_->removeEventFilter(this);
    }
    // The parent's window is asked for, because a widget without a parent would name itself as its
    // window.
    watched_window_ = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (watched_window_ != nullptr) {
        watched_window_->installEventFilter(this);
        follow_window_height();
    }
}

bool VariantsPane::eventFilter(QObject* watched, QEvent* event) {
    // Done at the first show only, so a size the user chooses later is kept when the dialog is
    // shown again.
    if (watched == watched_window_ && event->type() == QEvent::Show && !window_grown_) {
        // The dialog opens tall enough for the pane's first lines within its third.
        window_grown_ = true;
        // The pane gets a third of the dialog, hence three times its hint. A hint of 220 wants
        // 660; a screen with 1000 available allows 900, so a dialog 500 high grows to 660. With
        // 600 available it stops at 540. A taller dialog is never shrunk.
        const int wanted = 3 * sizeHint().height();
        const QScreen* screen = watched_window_->screen();
        const int room = screen != nullptr ? screen->availableGeometry().height() * 9 / 10 : wanted;
        if (isVisibleTo(watched_window_) && watched_window_->height() < std::min(wanted, room)) {
            watched_window_->resize(watched_window_->width(), std::min(wanted, room));
        }
    }
    if (watched == watched_window_ && event->type() == QEvent::Resize) {
        follow_window_height();
    }
    return EditPane::eventFilter(watched, event);
}

void VariantsPane::follow_window_height() {
    if (watched_window_ != nullptr && watched_window_->isVisible()) {
        // A dialog 660 high allows 220. The title's height is the floor, so a very low dialog does
        // not cut the title away.
        setMaximumHeight(std::max(watched_window_->height() / 3, title_->sizeHint().height()));
    }
}

} // namespace quorvane

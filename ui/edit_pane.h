// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/translation_row.h"

#include <QString>
#include <QWidget>
#include <cstddef>

namespace quorvane {

// A helper pane of "Upravit překlad" (the variants, the similar rows, the terms): a widget of its
// own over one core module. The dialog only hosts it and tells it what is being edited; a pane
// that wants to change the translation asks the dialog through its signal, so every change of
// the box goes one way and stays a step of the box's own undo.
class EditPane : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The dialog now shows this row (at its first show too).
    virtual void show_row(std::size_t row_position, const TranslationRow& row) = 0;
    // The translation box holds this text, with the cursor at this position (UTF-16 units); told
    // at every keystroke and cursor move, so it must be cheap.
    virtual void translation_edited(const QString& text, int cursor_position) = 0;
    // Whether the pane has anything to show for the row; a pane with nothing is hidden.
    virtual bool has_content() const = 0;

signals:
    // Replace the whole translation with text, as one step of the box's undo.
    void replace_translation(const QString& text);
    // Insert text at the cursor, as one step of the box's undo.
    void insert_translation(const QString& text);
    // has_content() may have changed.
    void content_changed();
};

} // namespace quorvane

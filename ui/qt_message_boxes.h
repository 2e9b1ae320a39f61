// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ui/message_boxes.h"

namespace quorvane {

// QMessageBox with Czech button texts.
class QtMessageBoxes : public MessageBoxes {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text,
                    Default default_answer) override;
};

} // namespace quorvane

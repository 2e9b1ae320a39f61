// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QString;
class QWidget;

namespace quorvane {

// The four modal boxes the window shows. Behind an interface so tests can script the answers.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    // The button that Enter presses. A question whose default is no guards against a loss.
    enum class Default { Yes, No };
    // Closing the box without an answer counts as no.
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text,
                            Default default_answer) = 0;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/qt_message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace quorvane {

namespace {

void show_acknowledge_box(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                          const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

} // namespace

void QtMessageBoxes::information(QWidget* parent, const QString& title, const QString& text) {
    show_acknowledge_box(QMessageBox::Information, parent, title, text);
}

void QtMessageBoxes::warning(QWidget* parent, const QString& title, const QString& text) {
    show_acknowledge_box(QMessageBox::Warning, parent, title, text);
}

void QtMessageBoxes::error(QWidget* parent, const QString& title, const QString& text) {
    show_acknowledge_box(QMessageBox::Critical, parent, title, text);
}

bool QtMessageBoxes::ask_yes_no(QWidget* parent, const QString& title, const QString& text,
                                Default default_answer) {
    const bool yes_default = default_answer == Default::Yes;
    QMessageBox box(yes_default ? QMessageBox::Question : QMessageBox::Warning, title, text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ano"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Ne"));
    box.setDefaultButton(yes_default ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/qt_czech.h"

#include <QCoreApplication>
#include <QTranslator>

namespace quorvane {

QTranslator* install_qt_czech_translation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QString::fromLatin1(QT_CZECH_TRANSLATION)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace quorvane

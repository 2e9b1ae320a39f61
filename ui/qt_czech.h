// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QTranslator;

namespace quorvane {

// Installs Qt's own Czech texts (context menus and other standard texts of its widgets), built
// into the program, into the running QApplication; call it before any widget exists. The
// translator belongs to the application; null when the built-in translation could not be
// loaded.
QTranslator* install_qt_czech_translation();

// Where the built-in translation lies among the program's resources.
inline constexpr char QT_CZECH_TRANSLATION[] = ":/quorvane/translations/qtbase_cs.qm";

} // namespace quorvane

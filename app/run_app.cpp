// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/run_app.h"

#include "data/overlay.h"
#include "resources/base_table_source.h"
#include "ui/program_look.h"
#include "ui/qt_czech.h"
#include "ui/qt_message_boxes.h"
#include "ui/translation_tool.h"

#include <QApplication>
#include <exception>

namespace quorvane {

namespace fs = std::filesystem;

int start_app(const fs::path& program_dir, const fs::path& data_dir, MessageBoxes& boxes) {
    apply_program_look();
    Rows loaded;
    try {
        loaded = load_embedded_base_rows(data_dir);
    } catch (const std::exception& failure) {
        boxes.error(nullptr, QStringLiteral("Chyba"),
                    QStringLiteral("Nepodařilo se načíst zabalené CSV (naval_dlc_export.csv):\n") +
                        QString::fromUtf8(failure.what()));
        return 1;
    }

    // The run ends when the window is destroyed, not when the last window hides: message
    // boxes come and go, and on_close decides when the window goes.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* window = new TranslationTool(loaded, program_dir / OVERLAY_FILE_NAME, program_dir, boxes);
    // The window holds its own two copies; a third would only take memory for the whole run.
    Rows().swap(loaded);
    QObject::connect(window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    window->show();
    QApplication::exec();
    return 0;
}

int run_app() {
    // A single executable: its data travels inside it or beside it, so both folders agree.
    install_qt_czech_translation();
    const fs::path program_dir = program_directory();
    QtMessageBoxes boxes;
    return start_app(program_dir, program_dir, boxes);
}

} // namespace quorvane

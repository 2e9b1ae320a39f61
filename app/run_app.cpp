// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/run_app.h"

#include "data/overlay.h"
#include "resources/base_table_source.h"
#include "ui/program_look.h"
#include "ui/qt_czech.h"
#include "ui/qt_message_boxes.h"
#include "ui/translation_tool.h"

#include <QApplication>
#include <QLockFile>
#include <exception>

namespace quorvane {

namespace fs = std::filesystem;

namespace {

QString qt_path(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()),
                             static_cast<qsizetype>(utf8.size()));
}

// Two windows over one folder would each save all their rows at close, the later one wiping
// the other's edits. The lock is its process's while that runs: one left by a run that crashed
// names a process that is gone, and is taken over. A folder where no lock can be made (a
// read-only one) blocks nothing; its saves tell the user themselves.
bool another_run_holds(QLockFile& lock) {
    // Age alone must never make a running copy's lock look stale.
    lock.setStaleLockTime(0);
    return !lock.tryLock(0) && lock.error() == QLockFile::LockFailedError;
}

} // namespace

int start_app(const fs::path& program_dir, const fs::path& data_dir, MessageBoxes& boxes) {
    apply_program_look();
    QLockFile lock(qt_path(program_dir / LOCK_FILE_NAME));
    if (another_run_holds(lock)) {
        boxes.error(nullptr, QStringLiteral("Chyba"),
                    QStringLiteral("Quorvane už v této složce běží. Dvě okna by si navzájem "
                                   "přepsala úpravy."));
        return 1;
    }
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
    window->fit_first_size_to_screen();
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

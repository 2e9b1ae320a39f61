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

namespace {

// A lock of another computer's copy (the folder on a USB stick or a shared one) may be a
// leftover there as well: the user, who knows, decides.
bool lock_folder(FolderLock& lock, MessageBoxes& boxes) {
    for (FolderLock::State state = lock.lock();; state = lock.take_over()) {
        switch (state) {
        case FolderLock::State::Taken:
        case FolderLock::State::NotPossible: // a read-only folder: its saves tell the user
            return true;
        case FolderLock::State::RunningHere:
            boxes.error(nullptr, QStringLiteral("Chyba"),
                        QString::fromStdString(running_copy_message()));
            return false;
        case FolderLock::State::OtherComputer:
            break;
        }
        const QString question = QString::fromStdString(other_computer_question(lock.other_host()));
        if (!boxes.ask_yes_no(nullptr, QStringLiteral("Pozor"), question,
                              MessageBoxes::Default::No)) {
            return false;
        }
    }
}

} // namespace

int start_app(const fs::path& program_dir, const fs::path& data_dir, MessageBoxes& boxes) {
    apply_program_look();
    FolderLock lock(program_dir / LOCK_FILE_NAME, "quorvane");
    if (!lock_folder(lock, boxes)) {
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

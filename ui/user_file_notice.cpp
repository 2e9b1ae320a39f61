// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/user_file_notice.h"

#include "data/atomic_file.h"
#include "ui/qt_text.h"

#include <system_error>

namespace quorvane {

namespace fs = std::filesystem;

// Builds the Czech notice for a user's file that was found but could not be read; what lies at the
// path when the text is made decides its ending.
QString file_name_text(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return to_qstring(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
}

QString unusable_file_notice(const fs::path& path, const QString& reason, const QString& before,
                             const QString& what) {
    const QString opening = QStringLiteral("Soubor %1 se nepodařilo přečíst:\n%2\n\n")
                                .arg(file_name_text(path), reason);
    std::error_code error;
    // The path's own status is read, not a link's target, so a link to a folder counts as movable.
    // A failed query is no folder either.
    if (fs::is_directory(fs::symlink_status(path, error))) {
        return opening +
               QStringLiteral("Na jeho místě je složka, a dokud tam bude, nedají se %1 uložit.")
                   .arg(what);
    }
    // With no backup name to be had, "a.txt" is announced as "a.txt.bak".
    const fs::path backup = next_backup_path(path);
    return opening + QStringLiteral("Soubor zůstane, jak je. %1 se přesune do %2.")
                         .arg(before, backup.empty() ? file_name_text(path) + QStringLiteral(".bak")
                                                     : file_name_text(backup));
}

} // namespace quorvane

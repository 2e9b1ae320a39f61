// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

namespace quorvane {

// A path's last part, as the user sees it.
QString file_name_text(const std::filesystem::path& path);

// What the program says of a file of the user's it found but could not read: which file, why,
// that it stays as it is, and where it goes before the program writes its own (before, e.g.
// "Před prvním uložením úprav"). A folder in the file's place is never moved: then it says
// that nothing (what, e.g. "úpravy") can be saved until the folder is gone.
QString unusable_file_notice(const std::filesystem::path& path, const QString& reason,
                             const QString& before, const QString& what);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"
#include "user_file.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane {

// The user's overlay file over one run, kept by UserFile's rules. A file that decodes but names
// no row of the table (masked with another key, it decodes into noise) counts as unusable too.
class UserOverlay {
public:
    explicit UserOverlay(std::filesystem::path path);

    const std::filesystem::path& path() const { return file_.path(); }
    bool found_unusable() const { return file_.found_unusable(); }
    // Why the file found at start gave nothing, or why the last save failed.
    const std::string& failure() const { return file_.failure(); }

    // Lays the file over the rows. Never throws.
    FileLoad load(Rows& rows);
    // The same for content that the caller read from path() itself.
    FileLoad load_content(Rows& rows, std::string_view content);

    // Writes the rows atomically, or deletes the file when nothing differs from base_rows.
    // Never throws.
    FileSave save(const Rows& rows, const Rows& base_rows);

    // The reset: deletes a file this run could read. One it could not stays, and the next save
    // moves it aside. False when something is still there.
    bool discard() { return file_.discard(); }

private:
    UserFile file_;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "overlay.h"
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
    bool read_failed() const { return file_.read_failed(); }
    // Why the file found at start gave nothing, or why the last save failed.
    const std::string& failure() const { return file_.failure(); }

    // Lays the file over the rows. Never throws.
    FileLoad load(Rows& rows);
    // The same for content that the caller read from path() itself.
    FileLoad load_content(Rows& rows, std::string_view content);

    // Writes the rows atomically, then the entries of keys the table lacks as they were read;
    // deletes the file when nothing differs from base_rows and there are no such entries.
    // Never throws.
    FileSave save(const Rows& rows, const Rows& base_rows);

    // The reset: deletes a file this run could read, or writes it with base_rows when it holds
    // entries of keys the table lacks (the reset takes back this table's edits only). One it
    // could not read stays, and the next save moves it aside. False when the run's edits are
    // still there.
    bool discard(const Rows& base_rows);

    // The file's entries whose key names no row of the table, in the order read.
    const OverlayEntries& unknown_entries() const { return unknown_; }

private:
    UserFile file_;
    OverlayEntries unknown_;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "line_list.h"
#include "translation_row.h"
#include "user_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

inline constexpr std::string_view REVIEW_FILE_NAME = "user_review_dlc.txt";

// The keys of the checked rows, in the review file's form (see parse_line_list).
inline std::optional<LineSet> parse_review_keys(std::string_view content) {
    return parse_line_list(content);
}

// The review file over one run, kept by UserFile's rules. Keys that name no row of the table
// are kept and written back, so a new version of the table does not lose a player's marks.
// Rows that share a key share its mark at the next start.
class ReviewFile {
public:
    explicit ReviewFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return file_.path(); }
    bool found_unusable() const { return file_.found_unusable(); }
    bool read_failed() const { return file_.read_failed(); }
    const std::string& failure() const { return file_.failure(); }

    // Marks every row whose Key the file names. Never throws.
    FileLoad load(const Rows& rows, std::vector<bool>& checked);
    // The same for content that the caller read itself.
    FileLoad load_content(const Rows& rows, std::vector<bool>& checked, std::string_view content);

    // Writes the keys of the checked rows and those the table lacks, or deletes the file when
    // there are none. Never throws.
    FileSave save(const Rows& rows, const std::vector<bool>& checked);

    // Whether save would write a file: some row is checked or the file named unknown keys.
    bool has_content(const Rows& rows, const std::vector<bool>& checked) const;
    // What save would write; empty when it would delete the file instead.
    std::string content(const Rows& rows, const std::vector<bool>& checked) const;

private:
    LineSet keys_of(const Rows& rows, const std::vector<bool>& checked) const;

    UserFile file_;
    LineSet foreign_keys_;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/review_file.h"

#include <optional>
#include <unordered_set>
#include <utility>

namespace quorvane {

// Stores which rows are checked as a list of their keys and turns such a list back into marks.
// UserFile handles the file itself, and load_content tells it through take whether the content
// could be parsed. Keys that match no row wait in foreign_keys_, which keys_of merges into each
// saved list, so loading has to come before saving or they are missing from it. has_content,
// content and save all build on keys_of.
ReviewFile::ReviewFile(std::filesystem::path path) : file_(std::move(path)) {}

FileLoad ReviewFile::load(const Rows& rows, std::vector<bool>& checked) {
    const std::optional<std::string> content = file_.read();
    if (!content) {
        return file_.found_unusable() ? FileLoad::Unusable : FileLoad::NoFile;
    }
    return load_content(rows, checked, *content);
}

FileLoad ReviewFile::load_content(const Rows& rows, std::vector<bool>& checked,
                                  std::string_view content) {
    std::optional<LineSet> keys = parse_review_keys(content);
    if (!keys) {
        file_.take(false);
        return FileLoad::Unusable;
    }
    file_.take(true);
    if (keys->empty()) {
        return FileLoad::NoFile;
    }
    // Matched keys are gathered here and erased only after the loop; erasing at the first match
    // would leave later rows with the same key unmarked.
    std::unordered_set<std::string_view> named;
    for (std::size_t row = 0; row < rows.size() && row < checked.size(); ++row) {
        if (keys->contains(rows[row].Key.view())) {
            checked[row] = true;
            named.insert(rows[row].Key.view());
        }
    }
    for (auto key = keys->begin(); key != keys->end();) {
        key = named.contains(*key) ? keys->erase(key) : std::next(key);
    }
    foreign_keys_ = std::move(*keys);
    return FileLoad::Applied;
}

LineSet ReviewFile::keys_of(const Rows& rows, const std::vector<bool>& checked) const {
    LineSet keys = foreign_keys_;
    for (std::size_t row = 0; row < rows.size() && row < checked.size(); ++row) {
        // A key that fits_line_list refuses is left out, so its row's mark is not saved.
        if (checked[row] && fits_line_list(rows[row].Key)) {
            keys.emplace(rows[row].Key.view());
        }
    }
    return keys;
}

bool ReviewFile::has_content(const Rows& rows, const std::vector<bool>& checked) const {
    return !keys_of(rows, checked).empty();
}

std::string ReviewFile::content(const Rows& rows, const std::vector<bool>& checked) const {
    return format_line_list(keys_of(rows, checked));
}

FileSave ReviewFile::save(const Rows& rows, const std::vector<bool>& checked) {
    try {
        const std::string text = content(rows, checked);
        return text.empty() ? file_.remove() : file_.write(text);
    } catch (...) {
        return FileSave::Failed;
    }
}

} // namespace quorvane

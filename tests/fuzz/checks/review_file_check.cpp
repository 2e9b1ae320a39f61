// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/review_file.h"
#include "data/text.h"
#include "tests/fuzz/checks/fuzz_checks.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fuzz {
namespace {

// Rows keyed by the input's raw lines (cut at LF only, so CR, white space and invalid bytes
// stay in some keys), each line's row checked or not by its position; a few keys the file is
// unlikely to name come with them.
Rows rows_from(std::string_view input) {
    Rows rows;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        rows.push_back({drop_invalid_utf8(input.substr(start, end - start)), "", ""});
        start = end + 1;
    }
    rows.push_back({"NavalDLC/never::named", "", ""});
    return rows;
}

void check_keys(const LineSet& keys) {
    for (const std::string& key : keys) {
        require(fits_line_list(key), "a key read back is empty, untrimmed or holds a line break");
        require(is_valid_utf8(key), "a key read back is not valid UTF-8");
        require(key.find('\0') == std::string::npos, "a key read back holds a NUL byte");
    }
}

} // namespace

void check_review_file(std::string_view input) {
    const std::optional<LineSet> keys = parse_review_keys(input);
    const Rows rows = rows_from(input);
    ReviewFile review({});
    std::vector<bool> checked(rows.size(), false);
    const FileLoad load = review.load_content(rows, checked, input);
    if (!keys) {
        require(load == FileLoad::Unusable, "damaged content counts as read");
        require(review.found_unusable(), "damaged content is not kept aside");
        require(checked == std::vector<bool>(rows.size(), false), "damaged content marks rows");
        require(review.content(rows, checked).empty(), "damaged content gives keys to write");
        return;
    }
    check_keys(*keys);
    require(load == (keys->empty() ? FileLoad::NoFile : FileLoad::Applied),
            "readable content gives the wrong load result");
    require(parse_review_keys(format_line_list(*keys)) == keys,
            "written keys read back differently");

    // Every row the file names is marked, and no other.
    std::set<std::string, std::less<>> named;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const bool in_file = keys->contains(rows[row].Key.view());
        require(checked[row] == in_file, "a row's mark disagrees with the file");
        if (in_file) {
            named.emplace(rows[row].Key.view());
        }
    }

    // Written back unchanged: nothing lost, nothing added, sorted, LF, no byte order mark.
    const std::string unchanged = review.content(rows, checked);
    require(unchanged == format_line_list(*keys), "the marks as read are written back changed");
    require(review.has_content(rows, checked) == !keys->empty(), "has_content disagrees");

    // Every second named row unchecked: its key goes unless another row with it stays checked,
    // and the keys that name no row stay whatever happens.
    LineSet expected;
    for (const std::string& key : *keys) {
        if (!named.contains(key)) {
            expected.insert(key);
        }
    }
    std::size_t seen = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (checked[row] && seen++ % 2 == 1) {
            checked[row] = false;
        }
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (checked[row]) {
            expected.emplace(rows[row].Key.view());
        }
    }
    require(review.content(rows, checked) == format_line_list(expected),
            "unchecking rows writes the wrong keys");
}

} // namespace quorvane::fuzz

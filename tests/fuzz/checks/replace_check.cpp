// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/replace.h"
#include "data/row_change.h"
#include "data/text.h"
#include "tests/fuzz/checks/fuzz_checks.h"
#include "tests/support/markup_problems.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fuzz {
namespace {

// 0xFF never occurs in UTF-8, so splitting at it costs the texts no character.
constexpr char FIELD_SEPARATOR = '\xFF';
constexpr unsigned char MATCH_CASE = 1;
constexpr unsigned char WHOLE_WORDS = 2;

std::vector<std::string> fields_of(std::string_view input) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find(FIELD_SEPARATOR, start);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        fields.push_back(drop_invalid_utf8(input.substr(start, end - start)));
        start = end + 1;
    }
    return fields;
}

// The first byte holds the options; then the find text, the replacement, and Key, Source and
// Target of each row.
struct ReplaceInput {
    ReplaceQuery query;
    Rows rows;
};

ReplaceInput input_of(std::string_view input) {
    ReplaceInput parsed;
    const auto options = static_cast<unsigned char>(input.front());
    parsed.query.match_case = (options & MATCH_CASE) != 0;
    parsed.query.whole_words = (options & WHOLE_WORDS) != 0;
    std::vector<std::string> fields = fields_of(input.substr(1));
    parsed.query.find = fields[0];
    if (fields.size() > 1) {
        parsed.query.replacement = fields[1];
    }
    for (std::size_t i = 2; i + 2 < fields.size(); i += 3) {
        parsed.rows.push_back({fields[i], fields[i + 1], fields[i + 2]});
    }
    return parsed;
}

} // namespace

void check_replace(std::string_view input) {
    if (input.empty()) {
        return;
    }
    const ReplaceInput parsed = input_of(input);
    const Rows& rows = parsed.rows;
    const ReplacePlan plan = plan_replace(rows, parsed.query);
    Rows after = copy_rows(rows);
    std::vector<bool> checked(rows.size(), false);
    apply_row_change({after, checked}, plan.change);
    require(after.size() == rows.size(), "the replace changes the number of rows");
    for (const RowEdit& edit : plan.change) {
        require(edit.target && !edit.checked, "the replace sets something else than a text");
    }

    std::size_t changed = 0;
    std::size_t skipped = 0;
    std::size_t occurrences = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        require(after[i].Key == rows[i].Key.view(), "a Key changes");
        require(after[i].Source == rows[i].Source.view(), "a Source changes");
        const TextReplace replaced = replace_in_text(rows[i].Target, parsed.query);
        const bool would_change = replaced.text != rows[i].Target.view();
        require(would_change == (replaced.occurrences != 0),
                "a text's count does not say whether it changes");
        const bool breaks =
            would_change && !testing::problems_added(rows[i], replaced.text).empty();
        if (after[i].Target == rows[i].Target.view()) {
            require(!would_change || breaks, "a row the replace would not break is left out");
            skipped += breaks ? 1 : 0;
            continue;
        }
        require(after[i].Target == std::string_view(replaced.text),
                "a row changes otherwise than its text is replaced");
        require(!breaks, "a row gains a markup problem");
        ++changed;
        occurrences += replaced.occurrences;
    }
    require(plan.rows == changed && plan.change.size() == changed,
            "the rows reported are not the rows whose text changed");
    require(plan.skipped_rows == skipped, "the rows reported as skipped are not those left out");
    require(plan.occurrences == occurrences, "the occurrences reported are not those replaced");
    require(!parsed.query.find.empty() || changed == 0, "an empty find text changes a row");
}

} // namespace quorvane::fuzz

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/markup.h"
#include "data/translation_row.h"

#include <algorithm>
#include <string_view>

namespace quorvane::testing {

// The markup problems a row would have with new_target that it does not have now, each as
// often as it is added: a second stray "{" is one more problem.
inline MarkupProblems problems_added(const TranslationRow& row, std::string_view new_target) {
    MarkupProblems old_problems = row_markup_problems(row);
    MarkupProblems added;
    for (MarkupProblem& p : row_markup_problems({row.Key, row.Source, RowText(new_target)})) {
        const auto same = std::ranges::find(old_problems, p);
        if (same != old_problems.end()) {
            old_problems.erase(same);
        } else {
            added.push_back(std::move(p));
        }
    }
    return added;
}

} // namespace quorvane::testing

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/translation_row.h"

#include "data/platform/memory_hint.h"

#include <ostream>

namespace quorvane {

std::ostream& operator<<(std::ostream& out, const RowText& text) {
    return out << text.view();
}

Rows copy_rows(const Rows& rows) {
    Rows copy;
    copy.reserve(rows.size());
    // The hint has to come between reserve and assign: the memory exists by then, no row is
    // written yet, and assign stays within the capacity.
    platform::advise_huge_pages(copy.data(), copy.capacity() * sizeof(TranslationRow));
    copy.assign(rows.begin(), rows.end());
    return copy;
}

} // namespace quorvane

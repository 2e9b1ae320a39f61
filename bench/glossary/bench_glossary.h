// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/atomic_file.h"
#include "data/base_table.h"
#include "data/glossary.h"
#include "data/text.h"

#include <set>
#include <string>

namespace quorvane::bench {

inline constexpr std::size_t TIMES_REAL = 100;
inline constexpr std::size_t GLOSSARY_TERMS = 500;

inline const Rows& real_rows() {
    static const Rows rows = read_base_table(read_whole_file(QUORVANE_BASE_TABLE));
    return rows;
}

// A player's glossary as it grows: the table's own short originals (one to three words) with
// their translations, the first of each English; made-up terms fill it up when they run out.
inline GlossaryTerms naval_glossary() {
    GlossaryTerms terms;
    std::set<std::string> english;
    for (const TranslationRow& row : real_rows()) {
        const std::size_t words = glossary_words(row.Source).size();
        const std::string source = trim(row.Source);
        const std::string target = trim(row.Target);
        if (words >= 1 && words <= 3 && !target.empty() && source.find('{') == std::string::npos &&
            english.insert(to_lower(source)).second) {
            terms.push_back({source, target});
        }
        if (terms.size() == GLOSSARY_TERMS) {
            break;
        }
    }
    for (std::size_t i = 0; terms.size() < GLOSSARY_TERMS; ++i) {
        terms.push_back({"Madeup" + std::to_string(i), "vymyšlený" + std::to_string(i)});
    }
    return terms;
}

} // namespace quorvane::bench

#pragma once

#include <string>
#include <vector>

namespace quorvane {

// One game string. Field names follow the base table's columns.
struct TranslationRow {
    std::string Key;
    std::string Source;
    std::string Target;

    bool operator==(const TranslationRow&) const = default;
};

using Rows = std::vector<TranslationRow>;

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/search_index.h"
#include "data/text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// The tests fill a SearchIndex from these rows and ask it, row by row, whether a needle occurs in
// the original or the translation. Needles are lowered before they are asked for, so that case
// makes no difference. Later a single translation is replaced, and at last the index is rebuilt
// from no rows.
const Rows ROWS = {
    {"KEY::1", "Hoist the SAIL", "Vytáhněte plachtu"},
    {"k::2", "ČERNÁ vlajka", "Černá"},
    {"k::3", "ΟΔΟΣ ΣΟΦΟΣ", "İzmir"},
    {"key::4", "", ""},
};

struct MatchCase {
    const char* name;
    std::string needle;
    std::vector<std::size_t> rows;
    friend void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }
};

class SearchIndexMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SearchIndexMatch, FindsRowsBySourceOrTarget) {
    SearchIndex index;
    index.rebuild(ROWS);
    std::vector<std::size_t> found;
    for (std::size_t row = 0; row < index.size(); ++row) {
        // The caller lowers the needle. The index is given the rows as they are.
        if (index.matches(row, to_lower(GetParam().needle))) {
            found.push_back(row);
        }
    }
    EXPECT_EQ(found, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchIndexMatch,
                         ::testing::Values(MatchCase{"UpperFindsLower", "PLACHTU", {0}},
                                           MatchCase{"LowerFindsUpper", "sail", {0}},
                                           MatchCase{"AccentedBothWays", "čern", {1}},
                                           MatchCase{"FinalSigma", "οδος", {2}},
                                           MatchCase{"SigmaStartingAWord", "ΣΟΦ", {2}},
                                           MatchCase{"FullMappingOfDottedI", "i\xCC\x87zmir", {2}},
                                           MatchCase{"KeyIsNotSearched", "key", {}},
                                           MatchCase{"NoMatch", "kotva", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchIndex, UpdateTargetRefreshesOneRow) {
    SearchIndex index;
    index.rebuild(ROWS);
    index.update_target(3, "Nová KOTVA");
    EXPECT_TRUE(index.matches(3, "kotva"));
    // The old translation must stop matching, while the original of the same row is still found.
    index.update_target(0, "jiný text");
    EXPECT_FALSE(index.matches(0, "plachtu"));
    EXPECT_TRUE(index.matches(0, "sail"));
    EXPECT_FALSE(index.matches(ROWS.size(), "")); // past the end
    index.rebuild({});
    EXPECT_EQ(index.size(), 0u);
}

} // namespace
} // namespace quorvane

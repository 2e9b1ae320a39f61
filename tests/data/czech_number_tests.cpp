// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/czech_number.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace quorvane {
namespace {

// Czech numbers: a non-breaking space between thousands and before the percent sign.
struct NumberCase {
    // Used for the test's name, so letters, digits and underscores are all it may hold.
    const char* name;
    std::uint64_t number;
    std::string text;
    friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }
};

class CzechNumber : public ::testing::TestWithParam<NumberCase> {};

// The texts are compared byte for byte, so an ordinary space in place of U+00A0 fails.
TEST_P(CzechNumber, GroupsThousands) {
    EXPECT_EQ(czech_number(GetParam().number), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, CzechNumber,
    ::testing::Values(NumberCase{"Zero", 0, "0"}, NumberCase{"Units", 7, "7"},
                      NumberCase{"Hundreds", 412, "412"},
                      NumberCase{"Thousand", 1000, "1\u00A0000"},
                      NumberCase{"RealTable", 3127, "3\u00A0127"},
                      NumberCase{"HundredTimesIt", 312744, "312\u00A0744"},
                      NumberCase{"Million", 1000000, "1\u00A0000\u00A0000"},
                      NumberCase{"Largest", UINT64_MAX,
                                 "18\u00A0446\u00A0744\u00A0073\u00A0709\u00A0551\u00A0615"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PercentCase {
    const char* name;
    std::uint64_t part;
    // May be 0; the share is then 0 % instead of a division by zero.
    std::uint64_t whole;
    std::string text;
    friend void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.name; }
};

class CzechPercent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(CzechPercent, RoundsDown) {
    EXPECT_EQ(czech_percent(GetParam().part, GetParam().whole), GetParam().text);
}

// 412 of 3127 is 13.17 and gives 13; 31 of 3127 is 0.99 and gives 0. Rounding down keeps 3126 of
// 3127 at 99, so 100 % appears here just when part equals whole.
INSTANTIATE_TEST_SUITE_P(Shares, CzechPercent,
                         ::testing::Values(PercentCase{"NoRows", 0, 0, "0\u00A0%"},
                                           PercentCase{"NoneChecked", 0, 3127, "0\u00A0%"},
                                           PercentCase{"Example", 412, 3127, "13\u00A0%"},
                                           PercentCase{"JustBelowOne", 31, 3127, "0\u00A0%"},
                                           PercentCase{"Half", 1, 2, "50\u00A0%"},
                                           PercentCase{"AllButOne", 3126, 3127, "99\u00A0%"},
                                           PercentCase{"All", 3127, 3127, "100\u00A0%"},
                                           PercentCase{"AllOfOne", 1, 1, "100\u00A0%"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/czech.h"

namespace quorvane {

namespace {

// Whether the reading of 1 to 999 starts with "dv", "tř", "čt" or "st": "dvě stě", "tři sta",
// "čtyři sta" and "sto" for the hundreds, "dvacet", "třicet", "čtyřicet" for the tens,
// "dvanáct", "třináct", "čtrnáct" and "dva", "tři", "čtyři".
bool group_read_with_ve(std::uint64_t group) {
    if (group >= 100) {
        return group < 500;
    }
    if (group >= 20) {
        return group < 50;
    }
    if (group >= 10) {
        return group >= 12 && group <= 14;
    }
    return group >= 2 && group <= 4;
}

} // namespace

CountForm count_form(std::uint64_t count) {
    if (count == 1) {
        return CountForm::One;
    }
    return count >= 2 && count <= 4 ? CountForm::Few : CountForm::Many;
}

std::string_view preposition_v_before(std::uint64_t number) {
    constexpr std::uint64_t THOUSAND = 1000;
    // A number is read from its highest group of three digits, but a bare 1 there is not said:
    // "tisíc", "milion", "miliarda", and none of those words calls for "ve".
    bool scaled = false;
    while (number >= THOUSAND) {
        number /= THOUSAND;
        scaled = true;
    }
    if (scaled && number == 1) {
        return "v";
    }
    return group_read_with_ve(number) ? "ve" : "v";
}

std::string czech_number(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += CZECH_NUMBER_SPACE;
        }
        text += digits[i];
    }
    return text;
}

std::string czech_percent(std::uint64_t part, std::uint64_t whole) {
    // Rounded down: 3 126 of 3 127 is 99 %, not 100 %.
    const std::uint64_t percent = whole == 0 ? 0 : part * 100 / whole;
    return czech_number(percent) + std::string(CZECH_NUMBER_SPACE) + "%";
}

} // namespace quorvane

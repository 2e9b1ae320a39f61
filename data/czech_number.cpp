// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/czech_number.h"

namespace quorvane {

// Writes counts as Czech text, with czech_percent passing its result through czech_number so that
// both group digits alike.
std::string czech_number(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // The digits still to come decide: in 3127 three remain at i = 1, so the space follows the
        // 3.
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

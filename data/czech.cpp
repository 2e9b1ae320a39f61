// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/czech.h"

#include "data/words.h"

#include <algorithm>
#include <array>
#include <unicode/uchar.h>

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

namespace {

// The accents in the order they break a tie of letters, as in Unicode's default order: "é"
// before "ě", "ú" before "ů".
enum class Accent : std::uint8_t {
    None,
    Acute,
    Grave,
    Breve,
    Circumflex,
    Caron,
    Ring,
    Diaeresis,
    DoubleAcute,
    Tilde,
    DotAbove,
    Stroke,
    Cedilla,
    Ogonek,
    Macron,
};

struct AccentedLetter {
    char32_t letter; // lowercase
    char base;
    Accent accent;
};

// Czech's letters with an accent and those of the languages near it, by code point. ICU's case
// mapping is in its code, but the decompositions are in data the Windows build leaves out.
constexpr std::array ACCENTED_LETTERS{
    AccentedLetter{U'à', 'a', Accent::Grave},      AccentedLetter{U'á', 'a', Accent::Acute},
    AccentedLetter{U'â', 'a', Accent::Circumflex}, AccentedLetter{U'ã', 'a', Accent::Tilde},
    AccentedLetter{U'ä', 'a', Accent::Diaeresis},  AccentedLetter{U'å', 'a', Accent::Ring},
    AccentedLetter{U'ç', 'c', Accent::Cedilla},    AccentedLetter{U'è', 'e', Accent::Grave},
    AccentedLetter{U'é', 'e', Accent::Acute},      AccentedLetter{U'ê', 'e', Accent::Circumflex},
    AccentedLetter{U'ë', 'e', Accent::Diaeresis},  AccentedLetter{U'ì', 'i', Accent::Grave},
    AccentedLetter{U'í', 'i', Accent::Acute},      AccentedLetter{U'î', 'i', Accent::Circumflex},
    AccentedLetter{U'ï', 'i', Accent::Diaeresis},  AccentedLetter{U'ñ', 'n', Accent::Tilde},
    AccentedLetter{U'ò', 'o', Accent::Grave},      AccentedLetter{U'ó', 'o', Accent::Acute},
    AccentedLetter{U'ô', 'o', Accent::Circumflex}, AccentedLetter{U'õ', 'o', Accent::Tilde},
    AccentedLetter{U'ö', 'o', Accent::Diaeresis},  AccentedLetter{U'ø', 'o', Accent::Stroke},
    AccentedLetter{U'ù', 'u', Accent::Grave},      AccentedLetter{U'ú', 'u', Accent::Acute},
    AccentedLetter{U'û', 'u', Accent::Circumflex}, AccentedLetter{U'ü', 'u', Accent::Diaeresis},
    AccentedLetter{U'ý', 'y', Accent::Acute},      AccentedLetter{U'ÿ', 'y', Accent::Diaeresis},
    AccentedLetter{U'ā', 'a', Accent::Macron},     AccentedLetter{U'ă', 'a', Accent::Breve},
    AccentedLetter{U'ą', 'a', Accent::Ogonek},     AccentedLetter{U'ć', 'c', Accent::Acute},
    AccentedLetter{U'č', 'c', Accent::Caron},      AccentedLetter{U'ď', 'd', Accent::Caron},
    AccentedLetter{U'đ', 'd', Accent::Stroke},     AccentedLetter{U'ē', 'e', Accent::Macron},
    AccentedLetter{U'ė', 'e', Accent::DotAbove},   AccentedLetter{U'ę', 'e', Accent::Ogonek},
    AccentedLetter{U'ě', 'e', Accent::Caron},      AccentedLetter{U'ğ', 'g', Accent::Breve},
    AccentedLetter{U'ī', 'i', Accent::Macron},     AccentedLetter{U'ĺ', 'l', Accent::Acute},
    AccentedLetter{U'ľ', 'l', Accent::Caron},      AccentedLetter{U'ł', 'l', Accent::Stroke},
    AccentedLetter{U'ń', 'n', Accent::Acute},      AccentedLetter{U'ň', 'n', Accent::Caron},
    AccentedLetter{U'ō', 'o', Accent::Macron},     AccentedLetter{U'ő', 'o', Accent::DoubleAcute},
    AccentedLetter{U'ŕ', 'r', Accent::Acute},      AccentedLetter{U'ř', 'r', Accent::Caron},
    AccentedLetter{U'ś', 's', Accent::Acute},      AccentedLetter{U'ş', 's', Accent::Cedilla},
    AccentedLetter{U'š', 's', Accent::Caron},      AccentedLetter{U'ţ', 't', Accent::Cedilla},
    AccentedLetter{U'ť', 't', Accent::Caron},      AccentedLetter{U'ū', 'u', Accent::Macron},
    AccentedLetter{U'ů', 'u', Accent::Ring},       AccentedLetter{U'ű', 'u', Accent::DoubleAcute},
    AccentedLetter{U'ź', 'z', Accent::Acute},      AccentedLetter{U'ż', 'z', Accent::DotAbove},
    AccentedLetter{U'ž', 'z', Accent::Caron},
};
static_assert(std::ranges::is_sorted(ACCENTED_LETTERS, {}, &AccentedLetter::letter));

// The combining accents, for a letter written as its base and the accent after it.
Accent combining_accent(UChar32 c) {
    switch (c) {
    case 0x0300:
        return Accent::Grave;
    case 0x0301:
        return Accent::Acute;
    case 0x0302:
        return Accent::Circumflex;
    case 0x0303:
        return Accent::Tilde;
    case 0x0304:
        return Accent::Macron;
    case 0x0306:
        return Accent::Breve;
    case 0x0307:
        return Accent::DotAbove;
    case 0x0308:
        return Accent::Diaeresis;
    case 0x030A:
        return Accent::Ring;
    case 0x030B:
        return Accent::DoubleAcute;
    case 0x030C:
        return Accent::Caron;
    case 0x0327:
        return Accent::Cedilla;
    case 0x0328:
        return Accent::Ogonek;
    default:
        return Accent::None;
    }
}

struct Letter {
    UChar32 base;
    Accent accent;
};

Letter split_accent(UChar32 lower) {
    const auto found = std::ranges::lower_bound(ACCENTED_LETTERS, static_cast<char32_t>(lower), {},
                                                &AccentedLetter::letter);
    if (found != ACCENTED_LETTERS.end() && found->letter == static_cast<char32_t>(lower)) {
        return {static_cast<UChar32>(found->base), found->accent};
    }
    return {lower, Accent::None};
}

// Every code point gets room for one letter after it: "č" after "c" and before "d".
std::uint32_t primary_weight(UChar32 c) {
    return (static_cast<std::uint32_t>(c) + 1) * 4;
}

constexpr std::uint32_t LETTER_AFTER = 1;

// 0 ends a level: below every weight, so a word that is another's beginning comes first.
constexpr std::uint32_t LEVEL_END = 0;

bool is_czech_letter_with_caron(UChar32 base) {
    return base == 'c' || base == 'r' || base == 's' || base == 'z';
}

} // namespace

CzechSortKey czech_sort_key(std::string_view word) {
    std::vector<UChar32> points;
    points.reserve(word.size());
    for_each_code_point(
        word, [&](std::size_t, std::size_t, UChar32 c) { points.push_back(c < 0 ? 0xFFFD : c); });
    CzechSortKey primary;
    std::vector<std::uint32_t> accents;
    std::vector<std::uint32_t> cases;
    std::size_t i = 0;
    // Takes the code point at i as a letter's, with the combining accents after it.
    const auto take = [&](Letter& letter) {
        const UChar32 c = points[i++];
        cases.push_back(u_tolower(c) == c ? 1 : 2);
        while (i < points.size() && u_charType(points[i]) == U_NON_SPACING_MARK) {
            if (letter.accent == Accent::None) {
                letter.accent = combining_accent(points[i]);
            }
            ++i;
        }
    };
    while (i < points.size()) {
        Letter letter = split_accent(u_tolower(points[i]));
        take(letter);
        std::uint32_t weight = primary_weight(letter.base);
        if (letter.base == 'c' && letter.accent == Accent::None && i < points.size() &&
            u_tolower(points[i]) == 'h') {
            take(letter);
            weight = primary_weight('h') + LETTER_AFTER;
        } else if (letter.accent == Accent::Caron && is_czech_letter_with_caron(letter.base)) {
            letter.accent = Accent::None;
            weight += LETTER_AFTER;
        }
        primary.push_back(weight);
        accents.push_back(static_cast<std::uint32_t>(letter.accent) + 1);
    }
    primary.push_back(LEVEL_END);
    primary.insert(primary.end(), accents.begin(), accents.end());
    primary.push_back(LEVEL_END);
    primary.insert(primary.end(), cases.begin(), cases.end());
    return primary;
}

bool czech_less(std::string_view a, std::string_view b) {
    const CzechSortKey key_a = czech_sort_key(a);
    const CzechSortKey key_b = czech_sort_key(b);
    return key_a != key_b ? key_a < key_b : a < b;
}

} // namespace quorvane

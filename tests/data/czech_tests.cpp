// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/czech.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Checks the Czech wording and sorting helpers: the choice between v and ve before a number, the
// word form a count needs, the writing of numbers and percentages, and alphabetical order. Each
// helper has a struct of input and expected result, a fixture that takes it as its parameter, and
// one or more tables of cases. The ordering tests go further: they sort a whole alphabet and
// compare sort keys, because czech_less has to work as a sort's comparison and still tell apart
// two spellings with the same key.
struct PrepositionCase {
    const char* name; // how the number is read
    // 64 bits wide, as the cases reach up to UINT64_MAX.
    std::uint64_t number;
    const char* preposition;
    // Makes GoogleTest show the case's name in a failure instead of the bytes of the struct.
    friend void PrintTo(const PrepositionCase& c, std::ostream* out) { *out << c.name; }
};

class PrepositionV : public ::testing::TestWithParam<PrepositionCase> {};

// Just the preposition comes back; the number itself is no part of the expected text.
TEST_P(PrepositionV, FollowsHowTheNumberIsRead) {
    EXPECT_EQ(preposition_v_before(GetParam().number), GetParam().preposition);
}

// The 64-bit type carries through the products: 3 * BILLION would overflow a 32-bit int.
constexpr std::uint64_t THOUSAND = 1000;
constexpr std::uint64_t MILLION = THOUSAND * THOUSAND;
constexpr std::uint64_t BILLION = THOUSAND * MILLION;

// The first word spoken decides, not the last digit or the size. 1020 is read 'tisíc dvacet' and
// takes v, although 20 alone takes ve; 62 starts with šedesát and takes v, although 2 takes ve.
// Thousands and millions follow the number in front of them: 14999 starts like 14 and takes ve,
// 500000 like 500 and takes v. A bare thousand, million or billion is read without jeden and takes
// v. The values on both sides of a change, such as 49 and 50 or 499 and 500, pin where it happens.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PrepositionV,
    ::testing::Values(
        PrepositionCase{"nula", 0, "v"}, PrepositionCase{"jeden", 1, "v"},
        PrepositionCase{"dva", 2, "ve"}, PrepositionCase{"tri", 3, "ve"},
        PrepositionCase{"ctyri", 4, "ve"}, PrepositionCase{"pet", 5, "v"},
        PrepositionCase{"sest", 6, "v"}, PrepositionCase{"devet", 9, "v"},
        PrepositionCase{"deset", 10, "v"}, PrepositionCase{"jedenact", 11, "v"},
        PrepositionCase{"dvanact", 12, "ve"}, PrepositionCase{"trinact", 13, "ve"},
        PrepositionCase{"ctrnact", 14, "ve"}, PrepositionCase{"patnact", 15, "v"},
        PrepositionCase{"sestnact", 16, "v"}, PrepositionCase{"devatenact", 19, "v"},
        PrepositionCase{"dvacet", 20, "ve"}, PrepositionCase{"dvacet_jedna", 21, "ve"},
        PrepositionCase{"tricet_pet", 35, "ve"}, PrepositionCase{"ctyricet_devet", 49, "ve"},
        PrepositionCase{"padesat", 50, "v"}, PrepositionCase{"sedesat_dva", 62, "v"},
        PrepositionCase{"devadesat_devet", 99, "v"}, PrepositionCase{"sto", 100, "ve"},
        PrepositionCase{"sto_pet", 105, "ve"}, PrepositionCase{"sto_devadesat", 199, "ve"},
        PrepositionCase{"dve_ste", 200, "ve"}, PrepositionCase{"tri_sta", 300, "ve"},
        PrepositionCase{"ctyri_sta_devadesat_devet", 499, "ve"},
        PrepositionCase{"pet_set", 500, "v"}, PrepositionCase{"devet_set_dva", 902, "v"},
        PrepositionCase{"tisic", THOUSAND, "v"}, PrepositionCase{"tisic_dvacet", 1020, "v"},
        PrepositionCase{"tisic_devet_set", 1999, "v"},
        PrepositionCase{"dva_tisice", 2 * THOUSAND, "ve"},
        PrepositionCase{"ctyri_tisice_devet_set", 4999, "ve"},
        PrepositionCase{"pet_tisic", 5 * THOUSAND, "v"},
        PrepositionCase{"deset_tisic", 10 * THOUSAND, "v"},
        PrepositionCase{"jedenact_tisic", 11 * THOUSAND, "v"},
        PrepositionCase{"dvanact_tisic", 12 * THOUSAND, "ve"},
        PrepositionCase{"ctrnact_tisic_devet_set", 14999, "ve"},
        PrepositionCase{"patnact_tisic", 15 * THOUSAND, "v"},
        PrepositionCase{"dvacet_tisic", 20 * THOUSAND, "ve"},
        PrepositionCase{"ctyricet_devet_tisic", 49999, "ve"},
        PrepositionCase{"padesat_tisic", 50 * THOUSAND, "v"},
        PrepositionCase{"sto_tisic", 100 * THOUSAND, "ve"},
        PrepositionCase{"ctyri_sta_devadesat_devet_tisic", 499999, "ve"},
        PrepositionCase{"pet_set_tisic", 500 * THOUSAND, "v"},
        PrepositionCase{"devet_set_devadesat_devet_tisic", 999999, "v"},
        PrepositionCase{"milion", MILLION, "v"},
        PrepositionCase{"milion_tri_sta_tisic", 1300 * THOUSAND, "v"},
        PrepositionCase{"dva_miliony", 2 * MILLION, "ve"},
        PrepositionCase{"pet_milionu", 5 * MILLION, "v"},
        PrepositionCase{"dvanact_milionu", 12 * MILLION, "ve"},
        PrepositionCase{"sto_milionu", 100 * MILLION, "ve"},
        PrepositionCase{"miliarda", BILLION, "v"},
        PrepositionCase{"tri_miliardy", 3 * BILLION, "ve"},
        PrepositionCase{"osmnact_trilionu", UINT64_MAX, "v"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormCase {
    const char* name;
    std::uint64_t count;
    // The grammatical form a noun takes after the count, not the noun itself.
    CountForm form;
    friend void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }
};

class CountForms : public ::testing::TestWithParam<FormCase> {};

// Compares the enumerator, so the choice of form is tested apart from any word it is used with.
TEST_P(CountForms, AgreeWithTheNumber) {
    EXPECT_EQ(count_form(GetParam().count), GetParam().form);
}

// The whole number decides: 1 is One, 2 to 4 are Few, and the rest, 0 included, are Many. 21, 22
// and 101 guard against looking at the last digit, which would make them One, Few and One.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountForms,
    ::testing::Values(FormCase{"Zero", 0, CountForm::Many}, FormCase{"One", 1, CountForm::One},
                      FormCase{"Two", 2, CountForm::Few}, FormCase{"Four", 4, CountForm::Few},
                      FormCase{"Five", 5, CountForm::Many}, FormCase{"Eleven", 11, CountForm::Many},
                      FormCase{"TwentyOne", 21, CountForm::Many},
                      FormCase{"TwentyTwo", 22, CountForm::Many},
                      FormCase{"HundredAndOne", 101, CountForm::Many}),
    [](const auto& info) { return std::string(info.param.name); });

// Czech numbers: a non-breaking space between thousands and before the percent sign.
struct NumberCase {
    const char* name;
    std::uint64_t number;
    std::string text;
    friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }
};

class CzechNumber : public ::testing::TestWithParam<NumberCase> {};

// The separator is part of the expected text, so a plain space would fail.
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
    // Zero stands for a table without rows, and NoRows expects 0 % for it.
    std::uint64_t whole;
    std::string text;
    friend void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.name; }
};

class CzechPercent : public ::testing::TestWithParam<PercentCase> {};

// The percent sign and the non-breaking space before it belong to the returned text.
TEST_P(CzechPercent, RoundsDown) {
    EXPECT_EQ(czech_percent(GetParam().part, GetParam().whole), GetParam().text);
}

// The fraction is cut off, not rounded to the nearest: 3126 of 3127 is 99.97 and stays 99, so a
// share with one row left does not read as complete. At the other end 31 of 3127, or 0.99, gives
// 0.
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

// Czech alphabetical order of words: the letters first, then their accents, then their case.
struct OrderCase {
    const char* name;
    // Must come strictly before later; a pair that ties does not belong in this table.
    std::string earlier;
    std::string later;
    friend void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
};

class CzechOrder : public ::testing::TestWithParam<OrderCase> {};

// Asks both ways round, so a comparison that says true to everything, or one that sees a tie,
// fails.
TEST_P(CzechOrder, PutsTheEarlierWordFirst) {
    EXPECT_TRUE(czech_less(GetParam().earlier, GetParam().later));
    EXPECT_FALSE(czech_less(GetParam().later, GetParam().earlier));
}

// č, ř, š, ž and ch are letters of their own, so 'čas' follows 'cz' and 'cha' follows 'hz'. Other
// accents count after all the letters: 'áb' precedes 'ac' because b and c decide first, yet
// follows 'ab'. Case comes last: 'Brno' precedes 'brod' by n and o, and 'Eva' precedes 'éva'
// because the accent outranks the capital. Digits compare one by one, not by value, so '10'
// precedes '9'. A combining caron after c sorts as č.
INSTANTIATE_TEST_SUITE_P(
    Words, CzechOrder,
    ::testing::Values(
        OrderCase{"CBeforeCaronC", "c", "č"}, OrderCase{"CaronCBeforeD", "č", "d"},
        OrderCase{"CaronCAfterEveryC", "cz", "čas"}, OrderCase{"ChAfterH", "h", "ch"},
        OrderCase{"ChAfterEveryH", "hz", "cha"}, OrderCase{"ChAfterEveryC", "cukr", "chata"},
        OrderCase{"ChBeforeI", "chz", "i"}, OrderCase{"CaronRAfterEveryR", "rz", "řad"},
        OrderCase{"CaronSAfterEveryS", "sz", "šest"}, OrderCase{"CaronSBeforeT", "šz", "t"},
        OrderCase{"CaronZAfterEveryZ", "zz", "žena"}, OrderCase{"ABeforeAcuteA", "a", "á"},
        OrderCase{"AcuteABeforeB", "á", "b"}, OrderCase{"AccentOnlyBreaksATie", "áb", "ac"},
        OrderCase{"AccentAfterTheWholeWord", "ab", "áb"}, OrderCase{"EBeforeAcuteE", "e", "é"},
        OrderCase{"AcuteEBeforeCaronE", "é", "ě"}, OrderCase{"CaronEBeforeF", "ě", "f"},
        OrderCase{"CaronEOnlyBreaksATie", "ěa", "eb"}, OrderCase{"AcuteUBeforeRingU", "ú", "ů"},
        OrderCase{"CaronDWithD", "ďa", "db"}, OrderCase{"CaronTWithT", "ťa", "tb"},
        OrderCase{"CaronNWithN", "ňa", "nb"}, OrderCase{"LowercaseFirst", "brno", "Brno"},
        OrderCase{"CaseOnlyBreaksATie", "Brno", "brod"},
        OrderCase{"AccentBeforeCase", "Eva", "éva"}, OrderCase{"UppercaseCaronC", "Cukr", "čas"},
        OrderCase{"ChInEachCase", "ch", "Ch"}, OrderCase{"ChUppercaseLast", "Ch", "CH"},
        OrderCase{"ShorterWordFirst", "Brno", "brnoa"}, OrderCase{"DigitsBeforeLetters", "9", "a"},
        OrderCase{"DigitsByCodePoint", "10", "9"}, OrderCase{"DiaeresisAWithA", "är", "as"},
        OrderCase{"DiaeresisAfterAcute", "á", "ä"}, OrderCase{"StrokeLWithL", "ła", "lb"},
        OrderCase{"GermanOWithO", "öz", "p"}, OrderCase{"OtherScriptsAfterLatin", "žžž", "жена"},
        OrderCase{"LetterWithCombiningCaronIsCaronC", "cz", "c\u030Cas"},
        OrderCase{"CombiningAcuteOnlyBreaksATie", "ab", "a\u0301b"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list itself is the expected result, with ch between h and i and each accented letter right
// after its plain one.
TEST(CzechOrder, TheAlphabetInItsOrder) {
    const std::vector<std::string> alphabet{"a", "á", "b",  "c", "č", "d", "ď", "e", "é", "ě", "f",
                                            "g", "h", "ch", "i", "í", "j", "k", "l", "m", "n", "ň",
                                            "o", "ó", "p",  "q", "r", "ř", "s", "š", "t", "ť", "u",
                                            "ú", "ů", "v",  "w", "x", "y", "ý", "z", "ž"};
    // Starting from the reverse order means a comparison that never reports a difference cannot
    // leave the right answer in place.
    std::vector<std::string> words(alphabet.rbegin(), alphabet.rend());
    // std::ranges::sort needs a strict weak order; a czech_less that broke it would make the
    // sort's behaviour undefined.
    std::ranges::sort(words, czech_less);
    EXPECT_EQ(words, alphabet);
}

// A letter written with a combining accent is the composed letter; byte order decides the tie.
TEST(CzechOrder, ComposedAndDecomposedLettersTie) {
    EXPECT_EQ(czech_sort_key("c\u030Cas"), czech_sort_key("čas"));
    // Two marks in one word, one of them on a capital, must both be composed.
    EXPECT_EQ(czech_sort_key("Z\u030Ceme\u030C"), czech_sort_key("Žemě"));
    // The keys are equal, so the bytes decide: plain c is 0x63 and the composed č starts with
    // 0xC4. Without this last step the two spellings would count as equal, and their order after a
    // sort would not be fixed.
    EXPECT_TRUE(czech_less("c\u030Cas", "čas"));
    EXPECT_FALSE(czech_less("čas", "c\u030Cas"));
}

} // namespace
} // namespace quorvane

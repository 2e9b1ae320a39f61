// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <vector>

namespace quorvane {
namespace {

// Encodes by range, the lead byte holding the top bits and each further byte six more. U+00A0 is
// below 0x800, so it gives 0xC0 | 2 = C2 and 0x80 | 0x20 = A0. Surrogates are not refused here, so
// a caller must leave them out.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Nine single points and three runs of 5, 4 and 11, so 29 in all. A point added to what trim
// removes belongs here, and must not stand among the kept neighbours below.
std::vector<char32_t> trimmed_code_points() {
    std::vector<char32_t> points = {0x20,   0x85,   0xA0,   0x1680, 0x2028,
                                    0x2029, 0x202F, 0x205F, 0x3000};
    for (char32_t c = 0x09; c <= 0x0D; ++c) {
        points.push_back(c);
    }
    for (char32_t c = 0x1C; c <= 0x1F; ++c) {
        points.push_back(c);
    }
    for (char32_t c = 0x2000; c <= 0x200A; ++c) {
        points.push_back(c);
    }
    return points;
}

class TrimmedCodePoint : public ::testing::TestWithParam<char32_t> {};

TEST_P(TrimmedCodePoint, GoesFromBothEndsButStaysInside) {
    const std::string space = utf8(GetParam());
    // Two in front show that trimming repeats, and the one between the letters shows that it stops
    // at the first other character from each side.
    EXPECT_EQ(trim(space + space + "a" + space + "b" + space), "a" + space + "b");
    EXPECT_EQ(trim(space), "");
}

INSTANTIATE_TEST_SUITE_P(EveryListedPoint, TrimmedCodePoint,
                         ::testing::ValuesIn(trimmed_code_points()));

class KeptCodePoint : public ::testing::TestWithParam<char32_t> {};

TEST_P(KeptCodePoint, IsNotWhiteSpaceForTrim) {
    const std::string c = utf8(GetParam());
    // The plain spaces outside must go while c stays, so c is met as the first and last character
    // left and has to stop the trimming by itself.
    EXPECT_EQ(trim(" " + c + "x" + c + " "), c + "x" + c);
}

// Look like space or sit next to the listed ranges, but are not trimmed.
INSTANTIATE_TEST_SUITE_P(Neighbours, KeptCodePoint,
                         ::testing::Values(U'\u200B', U'\uFEFF', U'\u180E', U'\u2060', U'\u00AD',
                                           char32_t{0x08}, char32_t{0x0E}, char32_t{0x1B},
                                           char32_t{0x21}, char32_t{0x84}, U'\u2027', U'\u3001'));

TEST(Trim, StopsAtBytesThatAreNotUtf8) {
    // C3 opens a two-byte sequence, but the space after it is no continuation byte. The space must
    // still go and the broken lead byte must stay.
    EXPECT_EQ(trim(" \xC3 "), "\xC3");
    EXPECT_EQ(trim(" \x80\xA0 "), "\x80\xA0"); // a stray tail of U+00A0 is not U+00A0
}

struct LowerCase {
    const char* name;
    std::string text;
    std::string lower;
    // The test framework finds PrintTo by argument lookup and names the case by it, instead of
    // dumping the members.
    friend void PrintTo(const LowerCase& c, std::ostream* out) { *out << c.name; }
};

class ToLower : public ::testing::TestWithParam<LowerCase> {};

TEST_P(ToLower, UsesFullDefaultMapping) {
    EXPECT_EQ(to_lower(GetParam().text), GetParam().lower);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToLower,
    ::testing::Values(LowerCase{"Ascii", "Hello, WORLD 42", "hello, world 42"},
                      LowerCase{"CzechCaron", "ČEŘÝŠŽ Ůň", "čeřýšž ůň"},
                      LowerCase{"FinalSigma", "ΣΑΣ", "σας"},
                      LowerCase{"SigmaInsideWords", "ΟΔΟΣ ΣΟΦΟΣ", "οδος σοφος"},
                      LowerCase{"DottedCapitalI", "İ", "i\xCC\x87"},
                      LowerCase{"CapitalSharpS", "ẞ", "ß"},
                      LowerCase{"RootLocaleDotlessI", "I", "i"}, LowerCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

std::string icu_full_lower(const std::string& text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    unicode.toLower(icu::Locale::getRoot());
    std::string lower;
    unicode.toUTF8String(lower);
    return lower;
}

// The per-code-point shortcut must agree with ICU's whole-string casing everywhere, also where
// the lowercase form is longer in UTF-8 (U+023A) or context matters (a sigma after a letter).
TEST(ToLowerShortcut, AgreesWithIcuStringCasingForEveryCodePoint) {
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates have no valid UTF-8 form, so there is nothing to compare for them.
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        // Alone, between letters and last after a letter are the places where context can change
        // the result: Σ gives σ, σ and ς.
        for (const std::string& text : {utf8(c), "Ab" + utf8(c) + "Cd", "X" + utf8(c)}) {
            // ASSERT ends the run at the first difference, where EXPECT could report over a
            // million code points.
            ASSERT_EQ(to_lower(text), icu_full_lower(text)) << "U+" << std::hex << unsigned(c);
        }
    }
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    // For a valid case this must equal bytes, since nothing may be dropped from sound text.
    std::string kept; // what drop_invalid_utf8 leaves
    friend void PrintTo(const Utf8Case& c, std::ostream* out) { *out << c.name; }
};

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, IsJudgedAndCleaned) {
    EXPECT_EQ(is_valid_utf8(GetParam().bytes), GetParam().valid);
    EXPECT_EQ(drop_invalid_utf8(GetParam().bytes), GetParam().kept);
    // Finding no bad offset has to mean the same as being valid, so both are held to one flag.
    EXPECT_EQ(find_invalid_utf8(GetParam().bytes) == std::string::npos, GetParam().valid);
}

// C0 AF, E0 80 AF and F0 8F BF BF spell code points in more bytes than they need. ED A0 80 would
// be the surrogate U+D800, and F4 90 80 80 lies just past U+10FFFF, which is F4 8F BF BF. A
// truncated sequence loses its own bytes but not the sound one that follows: E2 80 q leaves q. The
// literal split before "b" keeps the hex escape from taking that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Validity,
    ::testing::Values(Utf8Case{"Ascii", "plain text", true, "plain text"},
                      Utf8Case{"AllLengths", "a\xC4\x8D\xE2\x80\x93\xF0\x9F\x98\x80", true,
                               "a\xC4\x8D\xE2\x80\x93\xF0\x9F\x98\x80"},
                      Utf8Case{"LongestCodePoint", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
                      Utf8Case{"OverlongSlash",
                               "a\xC0\xAF"
                               "b",
                               false, "ab"},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false, ""},
                      Utf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", false, ""},
                      Utf8Case{"Surrogate", "x\xED\xA0\x80y", false, "xy"},
                      Utf8Case{"AboveLastCodePoint", "\xF4\x90\x80\x80", false, ""},
                      Utf8Case{"LoneContinuation", "\x80z", false, "z"},
                      Utf8Case{"TruncatedBeforeAscii", "\xE2\x80q", false, "q"},
                      Utf8Case{"TruncatedAtEnd", "ok\xC4", false, "ok"},
                      Utf8Case{"InvalidLeadBytes", "\xF5\xFF\xFE", false, ""},
                      // Past the eight-byte ASCII stride, the error must still be seen.
                      Utf8Case{"AfterLongAscii", "0123456789abcdef\xC3", false,
                               "0123456789abcdef"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindInvalidUtf8, GivesTheOffsetOfTheFirstBadByte) {
    // Ten digits fill offsets 0 to 9 and C4 8D fills 10 and 11, so FF stands at 12. The offset
    // counts bytes, not characters.
    EXPECT_EQ(find_invalid_utf8("0123456789\xC4\x8D\xFF"), 12u);
    // A sequence cut short is reported at its lead byte, not at the end of the text where the next
    // byte is missed.
    EXPECT_EQ(find_invalid_utf8("\xC4"), 0u);
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/overlay.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace quorvane {
namespace {

using namespace std::string_literals;

// Masking twice gives the bytes back, so this exposes the Base64 layer on its own.
std::string xor_key(std::string bytes) {
    // The key repeats over the text, so the byte at index 17 meets key byte 0 again. The index
    // counts from the start of the whole string, so a piece cut from the middle cannot be unmasked
    // this way on its own.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // XOR promotes both chars to int, hence the cast back to char.
        bytes[i] = static_cast<char>(bytes[i] ^ SECRET_KEY[i % SECRET_KEY.size()]);
    }
    return bytes;
}

std::optional<std::string> base64_decoded(std::string_view text) {
    try {
        return xor_key(deobfuscate_bytes(text));
    } catch (const OverlayFormatError&) {
        return std::nullopt;
    }
}

// Undoes only the mask and the Base64 layer, not the line format, so the tests can compare the
// exact tabs and line feeds that encode_overlay wrote.
std::string record_text_of(const Rows& rows) {
    return deobfuscate_bytes(encode_overlay(rows));
}

TEST(SecretKey, IsSeventeenPrintableBytes) {
    ASSERT_EQ(SECRET_KEY.size(), 17u);
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold.
    for (const char c : SECRET_KEY) {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << c;
    }
}

// XOR with zero yields the key byte itself, so masked zeros spell out the key and show directly
// which key byte was used at each position.
TEST(ObfuscateBytes, MasksByteIWithKeyByteIModSeventeen) {
    const std::string zeros(40, '\0');
    // 40 bytes are two full turns of the key and a rest: 17 + 17 + 6, so bytes 34 to 39 meet key
    // bytes 0 to 5.
    const std::string expected =
        std::string(SECRET_KEY) + std::string(SECRET_KEY) + std::string(SECRET_KEY.substr(0, 6));
    EXPECT_EQ(base64_decoded(obfuscate_bytes(zeros)), expected);
}

struct Vector {
    const char* name;
    std::string plain;
    std::string base64;
    // GoogleTest finds this through argument-dependent lookup and prints the case name in place of
    // the raw members.
    friend void PrintTo(const Vector& c, std::ostream* out) { *out << c.name; }
};

class StandardBase64 : public ::testing::TestWithParam<Vector> {};

// The test vectors of RFC 4648, section 10.
TEST_P(StandardBase64, EncodesAndDecodesTheVector) {
    EXPECT_EQ(obfuscate_bytes(xor_key(GetParam().plain)), GetParam().base64);
    EXPECT_EQ(base64_decoded(GetParam().base64), GetParam().plain);
}

// PlusAndSlash covers the last two alphabet characters, which the other texts never reach: FB FF
// BF splits into the six-bit values 62, 63, 62, 63. The lambda's results become part of the test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rfc4648, StandardBase64,
                         ::testing::Values(Vector{"Empty", "", ""}, Vector{"F", "f", "Zg=="},
                                           Vector{"Fo", "fo", "Zm8="}, Vector{"Foo", "foo", "Zm9v"},
                                           Vector{"Foob", "foob", "Zm9vYg=="},
                                           Vector{"Fooba", "fooba", "Zm9vYmE="},
                                           Vector{"Foobar", "foobar", "Zm9vYmFy"},
                                           Vector{"PlusAndSlash", "\xFB\xFF\xBF", "+/+/"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LenientCase {
    const char* name;
    std::string text;
    std::optional<std::string> decoded; // nullopt: not Base64
    friend void PrintTo(const LenientCase& c, std::ostream* out) { *out << c.name; }
};

class LenientBase64 : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientBase64, Decodes) {
    EXPECT_EQ(base64_decoded(GetParam().text), GetParam().decoded);
}

// Padding counts only where it can finish a group. With two characters read, two pads end the
// text, even with junk between them; with three, one pad does. Elsewhere a pad is skipped: in
// "Zm=8=" the first one is dropped because data follows, and the rest reads as "Zm8=". An
// incomplete last group rejects the whole text, so "Zm9vY" gives nullopt and not "foo".
INSTANTIATE_TEST_SUITE_P(
    Cases, LenientBase64,
    ::testing::Values(LenientCase{"LineBreaksAndSpacesSkipped", "Zm9v\r\nYm\tFy \n", "foobar"},
                      LenientCase{"JunkBytesSkipped", "Z*m9v-Y.mF\xFFy!", "foobar"},
                      LenientCase{"UrlSafeCharsAreJunk", "Zm9v_Ym-Fy", "foobar"},
                      LenientCase{"StopsAtTwoPads", "Zg==Zm9v", "f"},
                      LenientCase{"StopsAtOnePadAfterThird", "Zm8=Zm9v", "fo"},
                      LenientCase{"JunkBetweenTwoPads", "Zg=\n*=Zm9v", "f"},
                      LenientCase{"PadAtGroupStartSkipped", "=Zm9v", "foo"},
                      LenientCase{"PadAfterFirstCharSkipped", "Z=m9v", "foo"},
                      LenientCase{"PadsAfterCompleteGroupSkipped", "Zm9v==Zm9v", "foofoo"},
                      LenientCase{"SinglePadAfterSecondThenData", "Zm=8=", "fo"},
                      LenientCase{"OnlyPads", "====", ""}, LenientCase{"OnlyJunk", "\r\n!!", ""},
                      LenientCase{"EndsAfterOneChar", "Zm9vY", std::nullopt},
                      LenientCase{"EndsAfterTwoChars", "Zm9vYm", std::nullopt},
                      LenientCase{"EndsAfterThreeChars", "Zm9vYmF", std::nullopt},
                      LenientCase{"OnePadAfterSecondIsIncomplete", "Zg=", std::nullopt},
                      LenientCase{"PadsTooEarlyDoNotHelp", "Z==", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObfuscateBytes, WritesOneRunOfAlphabetCharacters) {
    std::string all_bytes;
    // 256 is 15 * 17 + 1, so each round shifts the bytes by one key position and every byte value
    // is masked with three different key positions.
    for (int i = 0; i < 256 * 3; ++i) {
        all_bytes += static_cast<char>(i % 256);
    }
    const std::string text = obfuscate_bytes(all_bytes);
    // 768 bytes divide evenly into groups of three, giving 1024 characters and no padding. That is
    // why the search below can leave '=' out of the permitted set.
    EXPECT_EQ(text.size(), all_bytes.size() / 3 * 4);
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
        std::string::npos);
    EXPECT_EQ(deobfuscate_bytes(text), all_bytes);
}

struct RecordCase {
    const char* name;
    Rows rows;
    std::string record;
    friend void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }
};

class EncodeOverlay : public ::testing::TestWithParam<RecordCase> {};

TEST_P(EncodeOverlay, WritesTheRecordText) {
    EXPECT_EQ(record_text_of(GetParam().rows), GetParam().record);
}

// Each CR and LF becomes its own space, so a CRLF leaves two. A tab is replaced in the key only,
// because the first tab of a line separates key from target; later tabs are harmless. A row with
// an empty key is still written, as a bare tab; dropping it is left to the reader.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeOverlay,
    ::testing::Values(
        RecordCase{"NoRows", {}, ""},
        RecordCase{"EveryRowInOrder",
                   {{"a::1", "Sail", "Plachta"}, {"a::2", "Oar", "Veslo"}, {"", "", ""}},
                   "a::1\tPlachta\na::2\tVeslo\n\t\n"},
        RecordCase{"SourceNotWritten", {{"k", "Source text", "t"}}, "k\tt\n"},
        RecordCase{"TabInKeyBecomesSpace", {{"a\tb\t", "", "t"}}, "a b \tt\n"},
        RecordCase{"LineBreaksInTargetBecomeSpaces", {{"k", "", "a\r\nb\rc\nd"}}, "k\ta  b c d\n"},
        RecordCase{"OtherCharactersUnchanged",
                   {{"k\r", "", "x\ty\v\f\xC2\x85\xE2\x80\xA8 č\xE2\x80\x93"}},
                   "k\r\tx\ty\v\f\xC2\x85\xE2\x80\xA8 č\xE2\x80\x93\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecodeCase {
    const char* name;
    std::string record;
    OverlayMap map;
    friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }
};

class DecodeOverlay : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeOverlay, KeepsTheUsableLines) {
    // The record is masked directly, not built by encode_overlay, so that lines the encoder would
    // not produce, such as one without a tab, reach the decoder.
    EXPECT_EQ(decode_overlay_to_dict(obfuscate_bytes(GetParam().record)), GetParam().map);
}

// A line is split at its first tab and then both halves are trimmed, Unicode spaces included; a
// key that is blank after trimming drops the line. In InvalidUtf8CannotHideATab, E2 announces a
// three-byte sequence, but the tab after it must survive as the separator, or the line would be
// lost.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeOverlay,
    ::testing::Values(
        DecodeCase{"Plain", "a\tA\nb\tB\n", {{"a", "A"}, {"b", "B"}}},
        DecodeCase{"AllLineEnds",
                   "a\tA\r\nb\tB\rc\tC\nd\tD",
                   {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}}},
        DecodeCase{"OtherBreaksDoNotSplit",
                   "a\tx\vy\fz\xC2\x85w\xE2\x80\xA8v\xE2\x80\xA9u\x1Ct\n",
                   {{"a", "x\vy\fz\xC2\x85w\xE2\x80\xA8v\xE2\x80\xA9u\x1Ct"}}},
        DecodeCase{"BothHalvesTrimmed",
                   " \xC2\xA0"
                   "a \t \xE3\x80\x80"
                   "A A\v\n",
                   {{"a", "A A"}}},
        DecodeCase{"SplitAtFirstTabOnly", "a\tb\tc\n", {{"a", "b\tc"}}},
        DecodeCase{"KeyAndTabOnlyGivesEmptyText", "a\t\nb\t  \n", {{"a", ""}, {"b", ""}}},
        DecodeCase{"LineWithoutTabSkipped", "no tab here\na\tA\n", {{"a", "A"}}},
        DecodeCase{"BlankKeySkipped", "\tA\n \u3000\tB\nc\tC\n", {{"c", "C"}}},
        DecodeCase{"BlankLinesSkipped", "\n \n\t\n\r\n", {}},
        DecodeCase{"LaterLineWins", "a\tfirst\nb\tB\na\tsecond\n", {{"a", "second"}, {"b", "B"}}},
        DecodeCase{"KeysAreCaseSensitive", "a\tlow\nA\tup\n", {{"A", "up"}, {"a", "low"}}},
        DecodeCase{"InvalidUtf8Dropped", "k\xFF\tč\xC4\n", {{"k", "č"}}},
        DecodeCase{"InvalidUtf8CannotHideATab", "k\xE2\t\x80v\n", {{"k", "v"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeOverlay, ContentThatIsNotBase64GivesNothing) {
    const std::string content = obfuscate_bytes("a\tA\nb\tB\n");
    // The record has 8 bytes, so its Base64 form ends in one pad. Without it the last group is
    // incomplete, and even the intact first line is not returned.
    EXPECT_EQ(decode_overlay_to_dict(content.substr(0, content.size() - 1)), OverlayMap{});
    // Spaces and the comma are skipped, which leaves 18 letters: four groups and two characters
    // over, hence no result.
    EXPECT_EQ(decode_overlay_to_dict("plain text, not masked"), OverlayMap{});
    EXPECT_EQ(decode_overlay_to_dict(""), OverlayMap{});
}

TEST(DecodeOverlay, LineBreaksAroundTheContentAreIgnored) {
    const std::string content = "\r\n" + obfuscate_bytes("a\tA\n") + "\n";
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(decode_overlay_to_dict(content), (OverlayMap{{"a", "A"}}));
}

TEST(OverlayRoundTrip, GivesBackEveryQualifyingRow) {
    // Twelve rows give ten entries: the row without a key is dropped, and the two "k::dup" rows
    // merge into the later one, while "K::DUP" stays separate.
    const Rows rows = {
        {"NavalDLC/ModuleData/Languages/DE/a.xml::x1", "s", "Plachta, \"stěžeň\""},
        {"k::multi", "s", "line one\r\nline two\nthree\r"},
        {"k::inner", "s",
         "a\vb\fc\xC2\x85"
         "d\xE2\x80\xA8"
         "e\xE2\x80\xA9"
         "f"},
        {"k::edges", "s", "\v\xE2\x80\xA8 padded \xC2\x85\f"},
        {"k::empty", "s", ""},
        {"k::dup", "s", "earlier"},
        {"K::DUP", "s", "other case"},
        {"k::dup", "s", "later"},
        {"", "s", "no key"},
        {" lead", "s", "leading space in key"},
        {"tab\tkey", "s", "tab in key"},
        {"k::tab", "s", "a\tb"},
    };
    // In "k::multi" the CRLF leaves two spaces, the single LF one, and the space from the final CR
    // is trimmed away on reading.
    const OverlayMap expected = {
        {"NavalDLC/ModuleData/Languages/DE/a.xml::x1", "Plachta, \"stěžeň\""},
        {"k::multi", "line one  line two three"},
        {"k::inner", "a\vb\fc\xC2\x85"
                     "d\xE2\x80\xA8"
                     "e\xE2\x80\xA9"
                     "f"},
        {"k::edges", "padded"},
        {"k::empty", ""},
        {"K::DUP", "other case"},
        {"k::dup", "later"},
        // Keys that break the rule still come back, in their written form.
        {"lead", "leading space in key"},
        {"tab key", "tab in key"},
        {"k::tab", "a\tb"},
    };
    EXPECT_EQ(decode_overlay_to_dict(encode_overlay(rows)), expected);
}

} // namespace
} // namespace quorvane

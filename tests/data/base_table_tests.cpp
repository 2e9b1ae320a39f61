// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/base_table.h"
#include "tests/data/row_printer.h"
#include "tests/support/system_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using namespace std::string_literals;
using testing::TempDir;
using testing::write_file;

constexpr const char* HEADER = "Key,Source,Target\n";

struct CsvCase {
    // Also becomes the last part of the test's name, so it must be unique within its suite and
    // hold just letters, digits and underscores.
    const char* name;
    std::string csv;
    Rows rows;
    // GoogleTest finds this friend through the argument's type and prints the case's name; without
    // it a failure would dump the raw bytes of the struct.
    friend void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.name; }
};

// The leading :: matters: inside quorvane, plain testing means the project's own namespace of test
// helpers, not GoogleTest's.
class ReadBaseTable : public ::testing::TestWithParam<CsvCase> {};

// Compares whole lists, so a missing row, a surplus row or a changed order fails as well as a
// wrong field.
TEST_P(ReadBaseTable, YieldsTheRows) {
    EXPECT_EQ(read_base_table(GetParam().csv), GetParam().rows);
}

// Taking a std::string keeps a NUL inside rest, which the failure cases need; a const char*
// parameter would end the text there.
std::string header(const std::string& rest) {
    return HEADER + rest;
}

// A quote opens quoting just as a field's first byte: in k, "a,b" the space comes first, so the
// comma splits the field into ' "a' and 'b"'. Once the closing quote has passed, later quotes are
// plain text, so "ab"c"d""e gives abc"d""e with both doubled quotes kept. Inside quotes a doubled
// quote is one quote, hence """" is a single one. An unclosed quote swallows the following lines,
// their line feeds included, and still yields one row.
INSTANTIATE_TEST_SUITE_P(
    Quoting, ReadBaseTable,
    ::testing::Values(
        CsvCase{"Plain", header("k1,Sail,Plachta\n"), {{"k1", "Sail", "Plachta"}}},
        CsvCase{"QuotedWithComma",
                header("k,\"Hoist, then tie\",\"Vytáhni, pak uvaž\"\n"),
                {{"k", "Hoist, then tie", "Vytáhni, pak uvaž"}}},
        CsvCase{"DoubledQuote",
                header("k,\"Say \"\"Ahoy\"\"\",\"\"\"\"\n"),
                {{"k", "Say \"Ahoy\"", "\""}}},
        CsvCase{"LineBreaksInsideQuotes",
                header("k,\"a\nb\r\nc\rd\",t\n"),
                {{"k", "a\nb\r\nc\rd", "t"}}},
        CsvCase{"TextAfterClosingQuote", header("k,\"ab\"cd,t\n"), {{"k", "abcd", "t"}}},
        CsvCase{"QuotesAfterClosingQuoteAreLiteral",
                header("k,\"ab\"c\"d\"\"e,t\n"),
                {{"k", "abc\"d\"\"e", "t"}}},
        CsvCase{"DoubledThenTail", header("k,\"a\"\"b\"c,t\n"), {{"k", "a\"bc", "t"}}},
        CsvCase{"QuoteInsideUnquotedField", header("k,say \"hi\",t\n"), {{"k", "say \"hi\"", "t"}}},
        CsvCase{"SpaceBeforeQuote", header("k, \"a,b\"\n"), {{"k", " \"a", "b\""}}},
        CsvCase{"SpacesAroundCommasKept", header(" k , s ,t \n"), {{" k ", " s ", "t "}}},
        CsvCase{"EmptyQuotedField", header("k,\"\",t\n"), {{"k", "", "t"}}},
        CsvCase{"UnclosedQuoteTakesTheRest",
                header("k,\"open\nk2,x,y\n"),
                {{"k", "open\nk2,x,y\n", ""}}},
        CsvCase{"QuoteAsLastByte", header("k,s,\""), {{"k", "s", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// LF, CR LF and a lone CR each end a record, even mixed in one text. A line is skipped when it has
// no bytes at all; one comma, some spaces or an empty pair of quotes already makes a row. The byte
// order mark is dropped at the very start and is text further on. Its literal is split before the
// a because a hex escape takes every hex digit that follows, and a is one.
INSTANTIATE_TEST_SUITE_P(
    RecordEnds, ReadBaseTable,
    ::testing::Values(
        CsvCase{
            "CrLf", "Key,Source,Target\r\na,b,c\r\nd,e,f\r\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
        CsvCase{"LoneCr", "Key,Source,Target\ra,b,c\rd,e,f", {{"a", "b", "c"}, {"d", "e", "f"}}},
        CsvCase{"Mixed",
                "Key,Source,Target\na,b,c\r\nd,e,f\rg,h,i",
                {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}},
        CsvCase{"NoFinalLineEnd", header("a,b,c"), {{"a", "b", "c"}}},
        CsvCase{"EmptyLinesSkipped",
                "Key,Source,Target\n\na,b,c\r\n\r\n\rd,e,f\n\n",
                {{"a", "b", "c"}, {"d", "e", "f"}}},
        CsvCase{"SingleCommaLineIsARow", header(",\n"), {{"", "", ""}}},
        CsvCase{"SpacesOnlyLineIsARow", header("   \n"), {{"   ", "", ""}}},
        CsvCase{"QuotedEmptyLineIsARow", header("\"\"\n"), {{"", "", ""}}},
        CsvCase{"TrailingCommaAfterQuote", header("\"a\",\n"), {{"a", "", ""}}},
        CsvCase{"BomSkipped", "\xEF\xBB\xBFKey,Source,Target\na,b,c\n", {{"a", "b", "c"}}},
        CsvCase{"BomLaterIsText",
                header("\xEF\xBB\xBF"
                       "a,b,c\n"),
                {{"\xEF\xBB\xBF"
                  "a",
                  "b", "c"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns are found by name, and an unknown name leaves its field empty. An empty first line still
// serves as the header, so both lines after it become empty rows. A lowercase column fills in
// where the capitalised one is empty: ',k2,s,,t2' takes k2 and t2, while 'k1,k2,s,t,t2' keeps k1
// and t. Of two Target columns the later one counts. Rows with the same key, or with none, all
// stay.
INSTANTIATE_TEST_SUITE_P(
    Header, ReadBaseTable,
    ::testing::Values(
        CsvCase{"EmptyFile", "", {}}, CsvCase{"OnlyBom", "\xEF\xBB\xBF", {}},
        CsvCase{"OnlyHeader", "Key,Source,Target\n", {}},
        CsvCase{"OnlyHeaderNoLineEnd", "Key,Source,Target", {}},
        CsvCase{"AnyColumnOrderExtraColumns",
                "Note,Target,Key,Extra,Source\nn,t,k,x,s\n",
                {{"k", "s", "t"}}},
        CsvCase{"EmptyFirstLineIsTheHeader",
                "\nKey,Source,Target\na,b,c\n",
                {{"", "", ""}, {"", "", ""}}},
        CsvCase{"CaseMustMatch", "KEY,SOURCE,TARGET\na,b,c\nd,e,f\n", {{"", "", ""}, {"", "", ""}}},
        CsvCase{"LowercaseColumnsServe", "key,source,target\na,b,c\n", {{"a", "b", "c"}}},
        CsvCase{"LowercaseFillsEmptyValue",
                "Key,key,Source,Target,target\n,k2,s,,t2\nk1,k2,s,t,t2\n",
                {{"k2", "s", "t2"}, {"k1", "s", "t"}}},
        CsvCase{"LaterDuplicateWins",
                "Key,Source,Target,Target\nk,s,first,second\n",
                {{"k", "s", "second"}}},
        CsvCase{"FewerFieldsGiveEmpty", header("k\nk2,s2\n"), {{"k", "", ""}, {"k2", "s2", ""}}},
        CsvCase{"MoreFieldsIgnored", header("k,s,t,u,v\n"), {{"k", "s", "t"}}},
        CsvCase{"QuotedHeaderNames", "\"Key\",\"Sou\"\"rce\",Target\nk,s,t\n", {{"k", "", "t"}}},
        CsvCase{"DuplicateKeysStayRows",
                header("k,a,b\nk,c,d\n,e,f\n"),
                {{"k", "a", "b"}, {"k", "c", "d"}, {"", "e", "f"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepted side of the limit; LongQuotedField below has one character more and must fail. TEST
// does not use the fixture class of the same name, and the parameterised tests are registered
// under prefixed names such as Quoting/ReadBaseTable.
TEST(ReadBaseTable, FieldOfExactlyTheLimitIsRead) {
    // Two-byte letters: the limit counts characters, not bytes.
    std::string value;
    for (std::size_t i = 0; i < MAX_FIELD_CHARACTERS; ++i) {
        value += "č";
    }
    const Rows rows = read_base_table(header("k,\"" + value + "\",t\n"));
    // Stops here on a wrong count, since rows[0] must exist for the next check.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Source, value);
}

struct FailureCase {
    const char* name;
    // Cases with a NUL need the s suffix on their literal, otherwise the conversion from const
    // char* would cut the text at the NUL.
    std::string csv;
    std::vector<std::string> says; // pieces the description must hold
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class ReadBaseTableFailure : public ::testing::TestWithParam<FailureCase> {};

// FAIL records the failure and returns from the test, so a text that is read without an error
// cannot pass unnoticed.
TEST_P(ReadBaseTableFailure, ThrowsWithADescription) {
    try {
        const Rows rows = read_base_table(GetParam().csv);
        FAIL() << "read " << rows.size() << " rows";
    } catch (const BaseTableError& error) {
        for (const std::string& piece : GetParam().says) {
            // Each piece is searched for on its own, so the wording around the pieces may change
            // freely, and one missing piece does not hide the next.
            EXPECT_NE(std::string(error.what()).find(piece), std::string::npos)
                << error.what() << " lacks " << piece;
        }
    }
}

// The letter is a string because one character may take several bytes: š is two, so the result can
// be longer in bytes than the count given.
std::string long_field(std::size_t characters, const char* letter) {
    std::string value;
    for (std::size_t i = 0; i < characters; ++i) {
        value += letter;
    }
    return value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBaseTableFailure,
    ::testing::Values(
        FailureCase{"InvalidByte", header("k,s,t\nk,\xFF,t\n"), {"UTF-8", "řádku 3", "bajt 26"}},
        FailureCase{"Overlong", header("k,\xC0\xAF,t\n"), {"UTF-8", "řádku 2"}},
        FailureCase{"Surrogate", header("k,\xED\xB2\x80,t\n"), {"UTF-8"}},
        FailureCase{"TruncatedAtEnd", header("k,s,\xC4"), {"UTF-8", "bajt 22"}},
        FailureCase{"LineCountsCrLfOnce", "Key\r\n\r\n\r\xFF", {"řádku 4"}},
        FailureCase{"Nul", header("k,s\0t,x\n"s), {"NUL", "řádku 2", "bajt 21"}},
        FailureCase{"NulInsideQuotes", header("k,\"a\nb\0\"\n"s), {"NUL", "řádku 3"}},
        FailureCase{"LongQuotedField",
                    header("k,\"" + long_field(MAX_FIELD_CHARACTERS + 1, "š") + "\",t\n"),
                    {"131072", "řádku 2"}},
        FailureCase{"LongIgnoredColumn",
                    header("k,s,t," + long_field(MAX_FIELD_CHARACTERS + 1, "x") + "\n"),
                    {"131072"}},
        FailureCase{"LongHeaderName",
                    long_field(MAX_FIELD_CHARACTERS + 1, "K") + "\n",
                    {"131072", "řádku 1"}},
        FailureCase{"LongUnclosedQuote",
                    header("k,\"" + long_field(MAX_FIELD_CHARACTERS, "a") + "\nb"),
                    {"131072"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBaseTableFile, MissingFileHasTheFixedMessage) {
    TempDir dir;
    try {
        read_base_table_file(dir / BASE_TABLE_FILE_NAME);
        FAIL() << "no error";
    } catch (const BaseTableError& error) {
        // The whole text is compared, so the message must hold the bare file name without the
        // temporary folder's path.
        EXPECT_STREQ(error.what(), "Soubor naval_dlc_export.csv nebyl nalezen.");
    }
}

TEST(ReadBaseTableFile, UnreadableFileAddsThePlatformText) {
    TempDir dir;
    const auto table = dir / BASE_TABLE_FILE_NAME;
    std::filesystem::create_directory(table); // exists, yet cannot be read, even by root
    try {
        read_base_table_file(table);
        FAIL() << "no error";
    } catch (const BaseTableError& error) {
        const std::string text = error.what();
        // The end of the message comes from the platform, so the fixed beginning and the
        // platform's text are checked apart.
        EXPECT_TRUE(text.starts_with("Soubor naval_dlc_export.csv nelze přečíst: ")) << text;
        EXPECT_NE(text.find(testing::folder_read_as_file_text()), std::string::npos) << text;
    }
}

// The CR LF inside the quoted field must survive; a file opened in text mode on Windows would hand
// over a bare line feed.
TEST(ReadBaseTableFile, ReadsTheFileRawWithOrWithoutBom) {
    TempDir dir;
    const std::string body = "Key,Source,Target\r\nk,\"a\r\nb\",c\r\n";
    write_file(dir / "plain.csv", body);
    write_file(dir / "bom.csv", "\xEF\xBB\xBF" + body);
    const Rows expected = {{"k", "a\r\nb", "c"}};
    EXPECT_EQ(read_base_table_file(dir / "plain.csv"), expected);
    EXPECT_EQ(read_base_table_file(dir / "bom.csv"), expected);
}

TEST(ReadBaseTableFile, InvalidContentFailsWithoutRows) {
    TempDir dir;
    // The first record is valid and the bad byte comes in the second, so the good row before it
    // must not be returned either.
    write_file(dir / "bad.csv", header("k,s,t\nk,s,\xFE\n"));
    EXPECT_THROW(read_base_table_file(dir / "bad.csv"), BaseTableError);
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/xml_reader.h"
#include "export/xml_writer.h"
#include "tests/support/nested_xml.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Feeds XML through parse_xml and serialize_xml and compares the written bytes exactly. Three
// tables drive parameterized tests: accepted input with its one expected form, input that must
// throw XmlParseError, and values put into a parsed tree whose unwritable characters have to
// vanish. A sweep over code points then holds UTF-16 and ISO-8859-1 input to the names that UTF-8
// input allows, and the last tests edit attributes and nest elements very deep. The name field of
// a table row becomes part of the test name, so it must be unique within its table and use only
// letters, digits and underscores.
constexpr std::string_view DECLARATION = "<?xml version='1.0' encoding='utf-8'?>\n";

struct RoundTripCase {
    std::string name;
    std::string input;
    std::string expected; // after the declaration line
    // Rows with three values get a plain line feed. The same value also ends the declaration line.
    std::string line_ending = "\n";
};

// Writes a byte order mark, then widens each character with a zero byte: "<" becomes 00 3C in big
// endian and 3C 00 in little endian. That is right for ASCII only.
std::string utf16(std::string_view ascii, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (big_endian) {
            bytes += '\0';
        }
        bytes += c;
        if (!big_endian) {
            bytes += '\0';
        }
    }
    return bytes;
}

// Eleven namespaces used once each, so that ns10 has to sort between ns1 and ns2.
RoundTripCase eleven_namespaces() {
    std::string input = "<r>";
    std::string body;
    std::string declarations;
    std::vector<std::string> prefixes;
    for (int i = 0; i <= 10; ++i) {
        const std::string uri = "urn:n" + std::to_string(i);
        // Each element declares its own default namespace, so the writer meets a new URI every
        // time and has to hand out ns0 to ns10 in document order.
        input += "<e xmlns=\"" + uri + "\"/>";
        body += "<ns" + std::to_string(i) + ":e></ns" + std::to_string(i) + ":e>";
    }
    // Declarations follow the text order of the prefixes, not their numbers, while the body keeps
    // document order.
    for (int i : {0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9}) {
        declarations += " xmlns:ns" + std::to_string(i) + "=\"urn:n" + std::to_string(i) + "\"";
    }
    input += "</r>";
    return {"ns10_sorts_before_ns2", input, "<r" + declarations + ">" + body + "</r>"};
}

// Expected forms leave out the declaration. Prefixes are numbered by first use, and a well-known
// namespace takes up a number as well: in the long namespace row html and xsi come first, so
// urn:other gets ns2. The xml prefix takes none. Escaping depends on the place: a tab, line feed
// or carriage return is written as a reference in an attribute and raw in text, which is why the
// Windows row turns the line feeds in text into two bytes but leaves &#10; alone.
std::vector<RoundTripCase> round_trip_cases() {
    // The encoding rows give input bytes in the declared code page and expect UTF-8: 9A in
    // windows-1250 is U+0161 and comes out as C5 A1, and BE in ISO-8859-2 is U+017E and comes out
    // as C5 BE.
    return {
        {"declaration_replaced_and_nothing_after_root",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root a=\"1\">x</root>\n<!-- c -->\n",
         "<root a=\"1\">x</root>"},
        {"byte_order_mark_dropped", "\xEF\xBB\xBF<r>x</r>", "<r>x</r>"},
        {"empty_elements_get_end_tags", "<r><e/><f></f><g a=\"1\" /></r>",
         "<r><e></e><f></f><g a=\"1\"></g></r>"},
        {"attributes_one_space_double_quotes_input_order", "<r  b = 'x'\n   a=\"y\" ></r>",
         "<r b=\"x\" a=\"y\"></r>"},
        {"attribute_escapes", "<r v=\"&amp;&lt;&gt;&quot;&#13;&#10;&#9;'\"/>",
         "<r v=\"&amp;&lt;&gt;&quot;&#13;&#10;&#09;'\"></r>"},
        {"literal_line_break_and_tab_in_attribute_read_as_space", "<r v=\"a\nb\tc\r\nd\"/>",
         "<r v=\"a b c d\"></r>"},
        {"character_data_escapes", "<r>a &amp; b &lt; c > d \" ' &gt;</r>",
         "<r>a &amp; b &lt; c &gt; d \" ' &gt;</r>"},
        {"comment_leaves_its_line_of_spaces", "<r>\n  <!-- note -->\n  <a/>\n</r>",
         "<r>\n  \n  <a></a>\n</r>"},
        {"doctype_and_processing_instructions_dropped_entity_expanded",
         "<!DOCTYPE r [<!ENTITY e \"ent &amp; more\">]>\n<?pi data?><r a=\"&e;\">&e;<?x y?></r>",
         "<r a=\"ent &amp; more\">ent &amp; more</r>"},
        {"cdata_becomes_character_data", "<r><![CDATA[<a> & b]]>c</r>",
         "<r>&lt;a&gt; &amp; bc</r>"},
        {"character_references_written_as_characters", "<r>&#x10D;&#382;&#x1F600;</r>",
         "<r>\xC4\x8D\xC5\xBE\xF0\x9F\x98\x80</r>"},
        {"line_ends_normalised_on_reading", "<r>\r\na\rb</r>", "<r>\na\nb</r>"},
        {"carriage_return_reference_stays_in_character_data", "<r>a&#13;b</r>", "<r>a\rb</r>"},
        {"default_namespace_gets_ns0", "<r xmlns=\"urn:a\"><s/></r>",
         "<ns0:r xmlns:ns0=\"urn:a\"><ns0:s></ns0:s></ns0:r>"},
        {"unused_declaration_disappears_and_prefix_is_renamed",
         "<r xmlns:p=\"urn:p\" xmlns:q=\"urn:q\"><q:e/></r>",
         "<r xmlns:ns0=\"urn:q\"><ns0:e></ns0:e></r>"},
        {"element_name_counts_before_attribute_names",
         "<a:r xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" b:x=\"1\" a:y=\"2\"/>",
         "<ns0:r xmlns:ns0=\"urn:a\" xmlns:ns1=\"urn:b\" ns1:x=\"1\" ns0:y=\"2\"></ns0:r>"},
        {"undeclared_default_namespace_is_no_namespace", "<r xmlns=\"urn:a\"><s xmlns=\"\"/></r>",
         "<ns0:r xmlns:ns0=\"urn:a\"><s></s></ns0:r>"},
        {"namespace_uri_escaped_in_declaration", "<r xmlns=\"urn:a&amp;b\"/>",
         "<ns0:r xmlns:ns0=\"urn:a&amp;b\"></ns0:r>"},
        {"well_known_prefixes_and_xml_never_declared",
         "<r xmlns:h=\"http://www.w3.org/1999/xhtml\" "
         "xmlns:s=\"http://www.w3.org/2001/XMLSchema-instance\" xml:lang=\"cs\">"
         "<h:p s:nil=\"true\"/><x xmlns=\"urn:other\"/>"
         "<a xmlns=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>"
         "<b xmlns=\"http://schemas.xmlsoap.org/wsdl/\"/>"
         "<c xmlns=\"http://www.w3.org/2001/XMLSchema\"/>"
         "<d xmlns=\"http://purl.org/dc/elements/1.1/\"/></r>",
         "<r xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:html=\"http://www.w3.org/1999/xhtml\" xmlns:ns2=\"urn:other\" "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
         "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xml:lang=\"cs\">"
         "<html:p xsi:nil=\"true\"></html:p><ns2:x></ns2:x><rdf:a></rdf:a><wsdl:b></wsdl:b>"
         "<xs:c></xs:c><dc:d></dc:d></r>"},
        eleven_namespaces(),
        {"windows_line_ending_for_every_written_line_feed", "<r v=\"&#10;\">\n<a>x\ny</a>\n</r>",
         "<r v=\"&#10;\">\r\n<a>x\r\ny</a>\r\n</r>", "\r\n"},
        {"windows_1250_input",
         "<?xml version=\"1.0\" encoding=\"windows-1250\"?><r t=\"\x9A\xE8\"/>",
         "<r t=\"\xC5\xA1\xC4\x8D\"></r>"},
        {"iso_8859_2_input", "<?xml version='1.0' encoding='ISO-8859-2'?><r>\xBE\xF8</r>",
         "<r>\xC5\xBE\xC5\x99</r>"},
        {"iso_8859_1_input", "<?xml version='1.0' encoding='iso-8859-1'?><r>\xE9</r>",
         "<r>\xC3\xA9</r>"},
        {"utf16_little_endian_input", utf16("<r a=\"b\">c</r>", false), "<r a=\"b\">c</r>"},
        {"utf16_big_endian_input", utf16("<r a=\"b\">c</r>", true), "<r a=\"b\">c</r>"},
    };
}

class XmlRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(XmlRoundTrip, WritesTheExpectedBytes) {
    const RoundTripCase& c = GetParam();
    // The constant's own line feed is cut off so that the row's line ending can take its place;
    // with "\r\n" the declaration has to end in those two bytes.
    const std::string expected =
        std::string(DECLARATION.substr(0, DECLARATION.size() - 1)) + c.line_ending + c.expected;
    EXPECT_EQ(serialize_xml(parse_xml(c.input), c.line_ending), expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, XmlRoundTrip, ::testing::ValuesIn(round_trip_cases()),
                         [](const auto& info) { return info.param.name; });

struct RejectedCase {
    std::string name;
    std::string input;
};

// Each entity names the one before it ten times, so lol1 holds 10 copies of "lol" and lol10 holds
// 10 to the power of 10, about 30 GB from less than 1 KB of input. The parser has to give up
// during expansion, because building the text would exhaust memory.
std::string billion_laughs() {
    std::string dtd = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 10; ++i) {
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) {
            dtd += "&lol" + std::to_string(i - 1) + ";";
        }
        dtd += "\">";
    }
    return dtd + "]><lolz>&lol10;</lolz>";
}

// Several rows are about refusing where a parser could quietly lose text. With an external subset
// that is not read, XML allows an undeclared entity to be skipped, and an external entity could be
// dropped in the same way; both must be errors here. Byte A5 has no character in ISO-8859-3, and
// C3 opens a two-byte UTF-8 sequence that "(" cannot complete.
std::vector<RejectedCase> rejected_cases() {
    return {
        {"empty_input", ""},
        {"no_element", "<?xml version='1.0'?>"},
        {"mismatched_tag", "<r><a></r>"},
        {"unbound_prefix", "<r><p:a/></r>"},
        {"text_after_root", "<r/>x"},
        {"billion_laughs", billion_laughs()},
        {"undeclared_entity_with_external_subset",
         "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&undefined;</r>"},
        {"external_entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/hostname\">]><r>&e;</r>"},
        {"external_parameter_entity",
         "<!DOCTYPE r [<!ENTITY % p SYSTEM \"/etc/hostname\">%p;]><r>&q;</r>"},
        {"unknown_encoding", "<?xml version='1.0' encoding='x-no-such-code-page'?><r/>"},
        {"multi_byte_code_page", "<?xml version='1.0' encoding='Shift_JIS'?><r/>"},
        {"byte_unassigned_in_code_page", "<?xml version='1.0' encoding='ISO-8859-3'?><r>\xA5</r>"},
        {"invalid_utf8", "<r>\xC3(</r>"},
    };
}

class XmlRejected : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(XmlRejected, FailsToParse) {
    // Another exception type fails the test as well, so errors from decoding have to arrive as
    // XmlParseError too.
    EXPECT_THROW(parse_xml(GetParam().input), XmlParseError);
}

INSTANTIATE_TEST_SUITE_P(Inputs, XmlRejected, ::testing::ValuesIn(rejected_cases()),
                         [](const auto& info) { return info.param.name; });

// One value is written in two places, and each has its own expected form because escaping differs:
// a tab is &#09; in the attribute and a raw tab in the text.
struct LeftOutCase {
    std::string name;
    std::string value;
    std::string written_attribute;
    std::string written_text;
};

// Translations may carry characters XML 1.0 cannot hold; writing them would make the file
// unreadable for the game and for every later export.
std::vector<LeftOutCase> left_out_cases() {
    // The explicit length 7 keeps the zero byte, which would otherwise end the string. Literals
    // are split before "b" and "c" because a hex escape would swallow those letters as further
    // digits. In the row that is not UTF-8, C3 lacks its second byte, ED A0 80 encodes a surrogate
    // and FF never occurs, so only "a(bc" remains.
    return {
        {"vertical_tab_and_form_feed", "a\vb\fc", "abc", "abc"},
        {"other_control_characters", std::string("a\0b\x01\x08\x0E\x1F", 7) + "c", "abc", "abc"},
        {"non_characters_fffe_ffff",
         "a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF"
         "c",
         "abc", "abc"},
        {"bytes_that_are_not_utf8",
         "a\xC3(b\xED\xA0\x80"
         "c\xFF",
         "a(bc", "a(bc"},
        {"allowed_characters_kept", "\t\n\r\xC2\x85\xEF\xBF\xBD\xF0\x9F\x98\x80",
         "&#09;&#10;&#13;\xC2\x85\xEF\xBF\xBD\xF0\x9F\x98\x80",
         "\t\n\r\xC2\x85\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
}

class XmlLeftOut : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(XmlLeftOut, WritesOnlyWhatXmlCanCarryAndParsesAgain) {
    const LeftOutCase& c = GetParam();
    XmlDocument document = parse_xml("<r><s text=\"old\"/>x</r>");
    const XmlNodeId element = document.first_child_element(document.root(), {"", "s"});
    document.set_attribute(element, {"", "text"}, c.value);
    // Nothing stands between s and x in the input, so the next sibling of s is the text node. The
    // value enters the tree without passing the parser, which would have refused some of these
    // characters.
    document.node(document.node(element).next_sibling).text = c.value;

    const std::string written = serialize_xml(document, "\n");
    EXPECT_EQ(written, std::string(DECLARATION) + "<r><s text=\"" + c.written_attribute +
                           "\"></s>" + c.written_text + "</r>");
    EXPECT_NO_THROW(parse_xml(written));
}

INSTANTIATE_TEST_SUITE_P(Values, XmlLeftOut, ::testing::ValuesIn(left_out_cases()),
                         [](const auto& info) { return info.param.name; });

// Covers one to three bytes, so c must not exceed FFFF. U+010D takes the middle branch: 10D
// shifted right by 6 is 4, giving C4, and the low six bits are 0D, giving 8D. Surrogates are not
// filtered here; the caller skips them.
std::string utf8_of(char32_t c) {
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    if (c < 0x800) {
        return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// `before` and `after` are ASCII; `c` is one code point of the Basic Multilingual Plane.
std::string utf16_little_endian(std::string_view before, char32_t c, std::string_view after) {
    std::string bytes = utf16(before, false);
    // Low byte first, so U+010D becomes 0D 01.
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
    // The second call adds a byte order mark of its own. Left in the middle it would be read as
    // the character U+FEFF, so its two bytes are cut off.
    return bytes + utf16(after, false).substr(2);
}

// Whether the input is read; what is read must also be read again once written.
bool reads(XmlReader& reader, const std::string& input) {
    XmlDocument document;
    try {
        // Only this parse may count as a refusal. An exception while writing is not caught, and a
        // failed second parse marks the test as failed although the result is still true.
        document = reader.parse(input);
    } catch (const XmlParseError&) {
        return false;
    }
    const std::string written = serialize_xml(document, "\n");
    EXPECT_NO_THROW(reader.parse(written)) << written;
    return true;
}

// A name that only UTF-16 or ISO-8859-1 input let through would come out as UTF-8 that no
// later export can read.
TEST(XmlNames, EveryEncodingAcceptsTheSameNames) {
    // One reader serves every parse in the sweep, so it must also work again after refusing an
    // input.
    XmlReader reader;
    const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?>";
    // The tested character lands at the start of an element name, later in an element name, in a
    // plain attribute name and in the local part of a prefixed one. The first place differs
    // because XML allows fewer characters to start a name.
    const std::vector<std::pair<std::string, std::string>> places = {
        {"<", "/>"}, {"<a", "/>"}, {"<r a", "='1'/>"}, {"<r xmlns:p='u' p:a", "='1'/>"}};
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        // Surrogates are not characters on their own and have no valid UTF-8 form. Skipping them
        // leaves 63360 code points.
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        for (const auto& [before, after] : places) {
            // The UTF-8 answer is the yardstick, whether yes or no; the test does not say which
            // names are valid, only that the encodings agree.
            const bool in_utf8 = reads(reader, before + utf8_of(c) + after);
            ASSERT_EQ(reads(reader, utf16_little_endian(before, c, after)), in_utf8)
                << "U+" << std::hex << static_cast<unsigned>(c) << " after " << before;
            // ISO-8859-1 has one byte for each code point up to FF, with the same value, so the
            // cast is exact here and impossible above.
            if (c <= 0xFF) {
                ASSERT_EQ(reads(reader, latin1 + before + static_cast<char>(c) + after), in_utf8)
                    << "U+" << std::hex << static_cast<unsigned>(c) << " after " << before;
            }
        }
    }
    // Only names are held to this; a namespace URI is a value.
    EXPECT_TRUE(reads(reader, "<r xmlns='urn:\xC2\xAA\xC2\xB5\xC2\xBA'/>"));
}

TEST(XmlTree, SetAttributeReplacesInPlaceOrAppendsLast) {
    XmlDocument document = parse_xml("<r><s text=\"old\" id=\"1\"/><s id=\"2\" b=\"x\"/></r>");
    const std::vector<XmlNodeId> elements = document.child_elements(document.root(), {"", "s"});
    // Stops the test here if the count is wrong, since the indexes below would run past the end.
    ASSERT_EQ(elements.size(), 2u);
    // The first element already has text ahead of id and must keep that order; the second has
    // none, so its new attribute goes after b.
    document.set_attribute(elements[0], {"", "text"}, "new");
    document.set_attribute(elements[1], {"", "text"}, "added");
    EXPECT_EQ(serialize_xml(document, "\n"),
              std::string(DECLARATION) +
                  "<r><s text=\"new\" id=\"1\"></s><s id=\"2\" b=\"x\" text=\"added\"></s></r>");
}

TEST(XmlTree, VeryDeepDocumentParsesWritesAndIsFreedWithoutRecursion) {
    // With one call per level, 100,000 levels could exhaust the stack in parsing, writing or
    // freeing. The temporary document is destroyed within this test, so freeing is covered too.
    // The input is already in the written form and must come back unchanged after the declaration.
    const std::string input = testing::nested_elements("a", 100'000, "x");
    EXPECT_EQ(serialize_xml(parse_xml(input), "\n"), std::string(DECLARATION) + input);
}

} // namespace
} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/xml_reader.h"
#include "export/xml_tree.h"
#include "export/xml_writer.h"
#include "tests/fuzz/checks/fuzz_checks.h"

#include <map>
#include <string>

namespace quorvane::fuzz {
namespace {

const XmlName STRINGS{"", "strings"};
const XmlName STRING{"", "string"};
const XmlName ID{"", "id"};
const XmlName TEXT{"", "text"};

// Translations as the rewrite would set them: escapes, line breaks, non-ASCII, and characters
// XML 1.0 cannot carry (which the writer leaves out).
const std::map<std::string, std::string, std::less<>> TRANSLATIONS = {
    {"a", "Loď „kapitána“"},
    {"b", "x & y < z > \"q\"\r\n\ttab"},
    {"", "prázdné id"},
    {"c", "ve\x0b"
          "rt\x01ical\xEF\xBF\xBE\xEF\xBF\xBF"},
};

std::string without_unwritable_characters(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            continue;
        }
        if (text.compare(i, 3, "\xEF\xBF\xBE") == 0 || text.compare(i, 3, "\xEF\xBF\xBF") == 0) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// What the rewrite does to one parsed document; returns the expected texts per element.
void set_texts(XmlDocument& document) {
    const XmlNodeId strings = document.first_child_element(document.root(), STRINGS);
    if (strings == NO_XML_NODE) {
        return;
    }
    for (XmlNodeId element : document.child_elements(strings, STRING)) {
        const std::string* id = document.attribute(element, ID);
        if (id == nullptr) {
            continue;
        }
        auto found = TRANSLATIONS.find(*id);
        if (found != TRANSLATIONS.end()) {
            document.set_attribute(element, TEXT, found->second);
        }
    }
}

// Character data carries CR unescaped, every line feed written becomes the line ending, and
// every parser reads CR LF and a lone CR as LF.
std::string as_reread(const std::string& text, std::string_view line_ending) {
    std::string written;
    for (char c : text) {
        if (c == '\n') {
            written += line_ending;
        } else {
            written += c;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\r') {
            out += '\n';
            if (i + 1 < written.size() && written[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += written[i];
        }
    }
    return out;
}

bool same_node(const XmlNode& a, const XmlNode& b, std::string_view line_ending) {
    if (a.kind != b.kind || a.name != b.name || as_reread(a.text, line_ending) != b.text ||
        a.attributes.size() != b.attributes.size() || a.parent != b.parent ||
        a.first_child != b.first_child || a.next_sibling != b.next_sibling) {
        return false;
    }
    for (std::size_t i = 0; i < a.attributes.size(); ++i) {
        if (a.attributes[i].name != b.attributes[i].name ||
            without_unwritable_characters(a.attributes[i].value) != b.attributes[i].value) {
            return false;
        }
    }
    return true;
}

void require_same_tree(const XmlDocument& written, const XmlDocument& reread,
                       std::string_view line_ending) {
    require(written.size() == reread.size(), "reparsed tree has another number of nodes");
    for (XmlNodeId id = 0; id < written.size(); ++id) {
        require(same_node(written.node(id), reread.node(id), line_ending), "reparsed tree differs");
    }
}

} // namespace

void check_xml_rewrite(std::string_view input) {
    XmlDocument document;
    try {
        document = parse_xml(input);
    } catch (const XmlParseError&) {
        return;
    }
    set_texts(document);
    for (std::string_view line_ending : {std::string_view("\n"), std::string_view("\r\n")}) {
        const std::string written = serialize_xml(document, line_ending);
        require(written.starts_with("<?xml version='1.0' encoding='utf-8'?>"),
                "declaration missing");
        XmlDocument reread;
        try {
            reread = parse_xml(written);
        } catch (const XmlParseError& error) {
            throw PropertyViolation(std::string("written document does not parse: ") +
                                    error.what());
        }
        require_same_tree(document, reread, line_ending);
        const std::string again = serialize_xml(reread, line_ending);
        require(serialize_xml(parse_xml(again), line_ending) == again, "rewriting is not stable");
    }
}

} // namespace quorvane::fuzz

// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/xml_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace quorvane {

namespace {

constexpr std::string_view XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";

// The prefixes every reader of these files expects for the well-known namespaces.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> WELL_KNOWN_PREFIXES = {{
    {"http://www.w3.org/1999/xhtml", "html"},
    {"http://www.w3.org/1999/02/22-rdf-syntax-ns#", "rdf"},
    {"http://schemas.xmlsoap.org/wsdl/", "wsdl"},
    {"http://www.w3.org/2001/XMLSchema", "xs"},
    {"http://www.w3.org/2001/XMLSchema-instance", "xsi"},
    {"http://purl.org/dc/elements/1.1/", "dc"},
}};

enum class Context { CharacterData, AttributeValue };

// Calls visit(id) for every node in document order without recursion.
template <typename Visit> void walk_in_order(const XmlDocument& document, Visit&& visit) {
    XmlNodeId id = document.root();
    while (id != NO_XML_NODE) {
        visit(id);
        const XmlNode& node = document.node(id);
        if (node.first_child != NO_XML_NODE) {
            id = node.first_child;
            continue;
        }
        while (id != NO_XML_NODE && document.node(id).next_sibling == NO_XML_NODE) {
            id = document.node(id).parent;
        }
        if (id != NO_XML_NODE) {
            id = document.node(id).next_sibling;
        }
    }
}

class NamespacePrefixes {
public:
    explicit NamespacePrefixes(const XmlDocument& document) {
        walk_in_order(document, [&](XmlNodeId id) {
            const XmlNode& node = document.node(id);
            if (node.kind != XmlNode::Kind::Element) {
                return;
            }
            declare(node.name.uri);
            for (const XmlAttribute& attribute : node.attributes) {
                declare(attribute.name.uri);
            }
        });
        std::sort(declared_.begin(), declared_.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
    }

    std::string qualified(const XmlName& name) const {
        if (name.uri.empty()) {
            return name.local;
        }
        if (name.uri == XML_NAMESPACE) {
            return "xml:" + name.local;
        }
        return prefixes_.at(name.uri) + ":" + name.local;
    }

    // (uri, prefix), sorted by prefix text.
    const std::vector<std::pair<std::string, std::string>>& declared() const { return declared_; }

private:
    void declare(const std::string& uri) {
        if (uri.empty() || uri == XML_NAMESPACE || prefixes_.contains(uri)) {
            return;
        }
        std::string prefix = "ns" + std::to_string(prefixes_.size());
        for (const auto& [known_uri, known_prefix] : WELL_KNOWN_PREFIXES) {
            if (uri == known_uri) {
                prefix = known_prefix;
            }
        }
        prefixes_.emplace(uri, prefix);
        declared_.emplace_back(uri, std::move(prefix));
    }

    std::unordered_map<std::string, std::string> prefixes_;
    std::vector<std::pair<std::string, std::string>> declared_;
};

// Length of the UTF-8 sequence starting at text[i] and its code point; 0 when invalid.
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& code_point) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code_point = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code_point = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code_point = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code_point = (code_point << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < minimum || code_point > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

class Output {
public:
    Output(std::string_view line_ending, std::string& out) : line_ending_(line_ending), out_(out) {
        out_.clear();
    }

    void raw(std::string_view text) { out_.append(text); }
    void line_feed() { out_.append(line_ending_); }

    void escaped(std::string_view text, Context context) {
        std::size_t plain_start = 0;
        const auto flush = [&](std::size_t end) {
            out_.append(text.substr(plain_start, end - plain_start));
        };
        std::size_t i = 0;
        while (i < text.size()) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x80) {
                char32_t code_point = 0;
                const std::size_t length = decode_utf8(text, i, code_point);
                if (length == 0 || code_point == 0xFFFE || code_point == 0xFFFF) {
                    flush(i);
                    i += std::max<std::size_t>(length, 1);
                    plain_start = i;
                } else {
                    i += length;
                }
                continue;
            }
            const std::string_view replacement = replacement_for(text[i], context);
            if (replacement.data() != nullptr) {
                flush(i);
                out_.append(replacement);
                plain_start = i + 1;
            }
            ++i;
        }
        flush(text.size());
    }

private:
    // A null view means the character is written as itself; an empty one leaves it out.
    std::string_view replacement_for(char c, Context context) const {
        switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return context == Context::AttributeValue ? "&quot;" : std::string_view();
        case '\r':
            return context == Context::AttributeValue ? "&#13;" : std::string_view();
        case '\n':
            return context == Context::AttributeValue ? std::string_view("&#10;") : line_ending_;
        case '\t':
            return context == Context::AttributeValue ? "&#09;" : std::string_view();
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::string_view("", 0);
            }
            return std::string_view();
        }
    }

    std::string_view line_ending_;
    std::string& out_;
};

void write_start_tag(Output& out, const XmlNode& element, const NamespacePrefixes& prefixes,
                     bool is_root) {
    out.raw("<");
    out.raw(prefixes.qualified(element.name));
    if (is_root) {
        for (const auto& [uri, prefix] : prefixes.declared()) {
            out.raw(" xmlns:");
            out.raw(prefix);
            out.raw("=\"");
            out.escaped(uri, Context::AttributeValue);
            out.raw("\"");
        }
    }
    for (const XmlAttribute& attribute : element.attributes) {
        out.raw(" ");
        out.raw(prefixes.qualified(attribute.name));
        out.raw("=\"");
        out.escaped(attribute.value, Context::AttributeValue);
        out.raw("\"");
    }
    out.raw(">");
}

void write_end_tag(Output& out, const XmlNode& element, const NamespacePrefixes& prefixes) {
    out.raw("</");
    out.raw(prefixes.qualified(element.name));
    out.raw(">");
}

} // namespace

void serialize_xml_into(const XmlDocument& document, std::string_view line_ending,
                        std::string& text) {
    Output out(line_ending, text);
    out.raw("<?xml version='1.0' encoding='utf-8'?>");
    out.line_feed();
    const XmlNodeId root = document.root();
    if (root == NO_XML_NODE) {
        return;
    }
    const NamespacePrefixes prefixes(document);

    XmlNodeId id = root;
    while (true) {
        const XmlNode& node = document.node(id);
        if (node.kind == XmlNode::Kind::Text) {
            out.escaped(node.text, Context::CharacterData);
        } else {
            write_start_tag(out, node, prefixes, id == root);
            if (node.first_child != NO_XML_NODE) {
                id = node.first_child;
                continue;
            }
            write_end_tag(out, node, prefixes);
        }
        // Climb until a node with a following sibling, closing each element left behind.
        while (id != root && document.node(id).next_sibling == NO_XML_NODE) {
            id = document.node(id).parent;
            write_end_tag(out, document.node(id), prefixes);
        }
        if (id == root) {
            break;
        }
        id = document.node(id).next_sibling;
    }
}

std::string serialize_xml(const XmlDocument& document, std::string_view line_ending) {
    std::string text;
    serialize_xml_into(document, line_ending, text);
    return text;
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A name as namespace processing leaves it: the namespace URI (empty for none) and the local name.
struct XmlName {
    std::string uri;
    std::string local;

    bool operator==(const XmlName&) const = default;
};

struct XmlAttribute {
    XmlName name;
    std::string value;
};

using XmlNodeId = std::size_t;
inline constexpr XmlNodeId NO_XML_NODE = std::numeric_limits<XmlNodeId>::max();

struct XmlNode {
    enum class Kind { Element, Text };
    Kind kind = Kind::Element;
    XmlName name;                         // elements only
    std::vector<XmlAttribute> attributes; // elements only, in input order
    std::string text;                     // text nodes only
    XmlNodeId parent = NO_XML_NODE;
    XmlNodeId first_child = NO_XML_NODE;
    XmlNodeId last_child = NO_XML_NODE;
    XmlNodeId next_sibling = NO_XML_NODE;
};

// Element tree kept in one flat vector linked by indices, so that neither building, walking nor
// destroying it recurses: a very deep document cannot overflow the stack.
class XmlDocument {
public:
    XmlNodeId root() const { return nodes_.empty() ? NO_XML_NODE : 0; }
    const XmlNode& node(XmlNodeId id) const { return nodes_[id]; }
    XmlNode& node(XmlNodeId id) { return nodes_[id]; }
    std::size_t size() const { return nodes_.size(); }
    // Empties the document but keeps its storage for the next one.
    void clear() { nodes_.clear(); }

    // Adds an element as the last child of parent (NO_XML_NODE makes it the root).
    XmlNodeId append_element(XmlNodeId parent, XmlName name);
    // Appends character data to parent, merged into a preceding text node.
    void append_text(XmlNodeId parent, std::string_view text);

    // The first direct child element of parent with this name, or NO_XML_NODE.
    XmlNodeId first_child_element(XmlNodeId parent, const XmlName& name) const;
    std::vector<XmlNodeId> child_elements(XmlNodeId parent, const XmlName& name) const;

    const std::string* attribute(XmlNodeId element, const XmlName& name) const;
    // Replaces the value in place, or adds the attribute after the existing ones.
    void set_attribute(XmlNodeId element, const XmlName& name, std::string value);

private:
    XmlNodeId append_node(XmlNodeId parent, XmlNode node);

    std::vector<XmlNode> nodes_;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/xml_tree.h"

#include <utility>

namespace quorvane {

// Builds and searches a tree whose nodes refer to each other by their index in one vector. Each
// new node passes through append_node, which links it behind the parent's last child, so siblings
// keep the order of appending without a search. The root must be appended first, because root() is
// index 0. Ids survive the vector's growth, but references to nodes may not.
XmlNodeId XmlDocument::append_node(XmlNodeId parent, XmlNode node) {
    const XmlNodeId id = nodes_.size();
    node.parent = parent;
    nodes_.push_back(std::move(node));
    if (parent != NO_XML_NODE) {
        // Taken only after push_back, which may move the nodes and leave an earlier reference
        // dangling.
        XmlNode& owner = nodes_[parent];
        if (owner.last_child == NO_XML_NODE) {
            owner.first_child = id;
        } else {
            // With node 1 as the last child of node 0, appending node 3 sets next_sibling of node
            // 1 and last_child of node 0 to 3.
            nodes_[owner.last_child].next_sibling = id;
        }
        owner.last_child = id;
    }
    return id;
}

XmlNodeId XmlDocument::append_element(XmlNodeId parent, XmlName name) {
    XmlNode node;
    node.kind = XmlNode::Kind::Element;
    node.name = std::move(name);
    return append_node(parent, std::move(node));
}

void XmlDocument::append_text(XmlNodeId parent, std::string_view text) {
    if (text.empty() || parent == NO_XML_NODE) {
        return;
    }
    // Only the last child can take the text: pieces that arrive in a row become one node, while in
    // a<b/>c the element between them keeps a and c apart.
    const XmlNodeId last = nodes_[parent].last_child;
    if (last != NO_XML_NODE && nodes_[last].kind == XmlNode::Kind::Text) {
        nodes_[last].text.append(text);
        return;
    }
    XmlNode node;
    node.kind = XmlNode::Kind::Text;
    node.text.assign(text);
    append_node(parent, std::move(node));
}

XmlNodeId XmlDocument::first_child_element(XmlNodeId parent, const XmlName& name) const {
    for (XmlNodeId id = nodes_[parent].first_child; id != NO_XML_NODE;
         id = nodes_[id].next_sibling) {
        // A match needs both the namespace URI and the local name; text nodes are passed over.
        if (nodes_[id].kind == XmlNode::Kind::Element && nodes_[id].name == name) {
            return id;
        }
    }
    return NO_XML_NODE;
}

std::vector<XmlNodeId> XmlDocument::child_elements(XmlNodeId parent, const XmlName& name) const {
    std::vector<XmlNodeId> found;
    for (XmlNodeId id = nodes_[parent].first_child; id != NO_XML_NODE;
         id = nodes_[id].next_sibling) {
        if (nodes_[id].kind == XmlNode::Kind::Element && nodes_[id].name == name) {
            found.push_back(id);
        }
    }
    return found;
}

// Null means the attribute is missing, unlike a present but empty value. The pointer leads into
// the document, so adding an attribute to the element or clearing the document may invalidate it.
const std::string* XmlDocument::attribute(XmlNodeId element, const XmlName& name) const {
    for (const XmlAttribute& attribute : nodes_[element].attributes) {
        if (attribute.name == name) {
            return &attribute.value;
        }
    }
    return nullptr;
}

void XmlDocument::set_attribute(XmlNodeId element, const XmlName& name, std::string value) {
    for (XmlAttribute& attribute : nodes_[element].attributes) {
        if (attribute.name == name) {
            attribute.value = std::move(value);
            return;
        }
    }
    nodes_[element].attributes.push_back({name, std::move(value)});
}

} // namespace quorvane

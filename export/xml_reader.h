// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "export/xml_tree.h"

#include <stdexcept>
#include <string_view>

struct XML_ParserStruct; // expat's parser, kept out of this header

namespace quorvane {

class XmlParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps one expat parser for many documents, which saves setting one up for every file.
class XmlReader {
public:
    XmlReader();
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // See parse_xml.
    XmlDocument parse(std::string_view bytes);
    // The same into an existing document, whose storage is reused (on failure it is left empty).
    void parse_into(std::string_view bytes, XmlDocument& document);

private:
    ::XML_ParserStruct* parser_;
};

// Parses a whole document held in memory, with namespace processing. Comments, processing
// instructions and the document type declaration are dropped, CDATA becomes character data and
// internal entities are expanded. Nothing outside the bytes is ever loaded: a document that
// needs an external entity, or an entity nobody declared, fails. Throws XmlParseError.
XmlDocument parse_xml(std::string_view bytes);

} // namespace quorvane

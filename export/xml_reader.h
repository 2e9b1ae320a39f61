#pragma once

#include "export/xml_tree.h"

#include <stdexcept>
#include <string_view>

namespace quorvane {

class XmlParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a whole document held in memory, with namespace processing. Comments, processing
// instructions and the document type declaration are dropped, CDATA becomes character data and
// internal entities are expanded. Nothing outside the bytes is ever loaded: a document that
// needs an external entity, or an entity nobody declared, fails. Throws XmlParseError.
XmlDocument parse_xml(std::string_view bytes);

} // namespace quorvane

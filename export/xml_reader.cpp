// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/xml_reader.h"

#include "export/icu_encoding.h"

#include <algorithm>
#include <climits>
#include <expat.h>
#include <new>
#include <string>

namespace quorvane {

namespace {

// Cannot occur in a name or a namespace URI of a well-formed document.
constexpr XML_Char NAMESPACE_SEPARATOR = '\x01';
constexpr std::size_t PARSE_CHUNK = std::size_t{1} << 30;

struct ParseState {
    ParseState(XML_Parser parser_in, XmlDocument& document_in)
        : parser(parser_in), document(document_in) {}

    XML_Parser parser;
    XmlDocument& document;
    XmlNodeId current = NO_XML_NODE;
    bool has_root = false;
    std::string failure;
};

// Expat's tables for UTF-16 and ISO-8859-1 input take these three as name characters, while in
// UTF-8 input it rejects them, as XML 1.0 does. Written out in UTF-8 such a name would make a
// file that no later reading accepts, so the document is refused whatever its encoding.
bool local_name_fails_in_utf8(std::string_view expanded) {
    // A namespace URI is an attribute value and may hold them.
    const std::string_view name = expanded.substr(expanded.find(NAMESPACE_SEPARATOR) + 1);
    for (std::size_t at = name.find('\xC2'); at != std::string_view::npos;
         at = name.find('\xC2', at + 1)) {
        if (at + 1 < name.size() &&
            (name[at + 1] == '\xAA' || name[at + 1] == '\xB5' || name[at + 1] == '\xBA')) {
            return true;
        }
    }
    return false;
}

XmlName split_name(const XML_Char* expanded) {
    const std::string_view text(expanded);
    const std::size_t separator = text.find(NAMESPACE_SEPARATOR);
    if (separator == std::string_view::npos) {
        return {std::string(), std::string(text)};
    }
    return {std::string(text.substr(0, separator)), std::string(text.substr(separator + 1))};
}

bool element_has_name_failing_in_utf8(const XML_Char* name, const XML_Char** attributes) {
    if (local_name_fails_in_utf8(name)) {
        return true;
    }
    for (const XML_Char** pair = attributes; *pair != nullptr; pair += 2) {
        if (local_name_fails_in_utf8(pair[0])) {
            return true;
        }
    }
    return false;
}

void XMLCALL on_start_element(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& state = *static_cast<ParseState*>(data);
    if (element_has_name_failing_in_utf8(name, attributes)) {
        state.failure = "not well-formed (invalid token)";
        XML_StopParser(state.parser, XML_FALSE);
        return;
    }
    const XmlNodeId element = state.document.append_element(state.current, split_name(name));
    std::vector<XmlAttribute>& list = state.document.node(element).attributes;
    for (const XML_Char** pair = attributes; *pair != nullptr; pair += 2) {
        list.push_back({split_name(pair[0]), std::string(pair[1])});
    }
    state.current = element;
    state.has_root = true;
}

void XMLCALL on_end_element(void* data, const XML_Char*) {
    auto& state = *static_cast<ParseState*>(data);
    // Expat still reports the end of an empty element whose start stopped the parse.
    if (!state.failure.empty()) {
        return;
    }
    state.current = state.document.node(state.current).parent;
}

void XMLCALL on_character_data(void* data, const XML_Char* text, int length) {
    auto& state = *static_cast<ParseState*>(data);
    state.document.append_text(state.current,
                               std::string_view(text, static_cast<std::size_t>(length)));
}

void XMLCALL on_skipped_entity(void* data, const XML_Char* name, int) {
    auto& state = *static_cast<ParseState*>(data);
    if (state.failure.empty()) {
        state.failure = std::string("undefined entity &") + name + ";";
    }
    XML_StopParser(state.parser, XML_FALSE);
}

// Refuses every external entity; returning an error stops the parse.
int XMLCALL on_external_entity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                               const XML_Char*) {
    return XML_STATUS_ERROR;
}

std::string describe_failure(const ParseState& state) {
    std::string reason = state.failure.empty()
                             ? std::string(XML_ErrorString(XML_GetErrorCode(state.parser)))
                             : state.failure;
    return reason + ": line " + std::to_string(XML_GetCurrentLineNumber(state.parser)) +
           ", column " + std::to_string(XML_GetCurrentColumnNumber(state.parser));
}

void configure(XML_Parser parser, ParseState& state) {
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, on_start_element, on_end_element);
    XML_SetCharacterDataHandler(parser, on_character_data);
    XML_SetSkippedEntityHandler(parser, on_skipped_entity);
    XML_SetExternalEntityRefHandler(parser, on_external_entity);
    XML_SetUnknownEncodingHandler(parser, icu_unknown_encoding_handler, nullptr);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

} // namespace

XmlReader::XmlReader() : parser_(XML_ParserCreateNS(nullptr, NAMESPACE_SEPARATOR)) {
    if (parser_ == nullptr) {
        throw std::bad_alloc();
    }
}

XmlReader::~XmlReader() {
    XML_ParserFree(parser_);
}

XmlDocument XmlReader::parse(std::string_view bytes) {
    XmlDocument document;
    parse_into(bytes, document);
    return document;
}

void XmlReader::parse_into(std::string_view bytes, XmlDocument& document) {
    // A reset parser keeps its namespace separator but forgets every handler and setting.
    document.clear();
    if (XML_ParserReset(parser_, nullptr) != XML_TRUE) {
        throw XmlParseError("parser reset failed");
    }
    ParseState state(parser_, document);
    configure(parser_, state);

    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(PARSE_CHUNK, bytes.size() - offset);
        const bool last = offset + length == bytes.size();
        if (XML_Parse(parser_, bytes.data() + offset, static_cast<int>(length),
                      last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            document.clear();
            throw XmlParseError(describe_failure(state));
        }
        offset += length;
    } while (offset < bytes.size());

    if (!state.has_root) {
        throw XmlParseError("no element found");
    }
}

XmlDocument parse_xml(std::string_view bytes) {
    return XmlReader().parse(bytes);
}

} // namespace quorvane

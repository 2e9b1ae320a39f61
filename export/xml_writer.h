// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "export/xml_tree.h"

#include <string>
#include <string_view>

namespace quorvane {

#ifdef _WIN32
inline constexpr std::string_view NATIVE_LINE_ENDING = "\r\n";
#else
inline constexpr std::string_view NATIVE_LINE_ENDING = "\n";
#endif

// The whole document as UTF-8: "<?xml version='1.0' encoding='utf-8'?>", a line break, then the
// root element with generated namespace declarations and nothing after its end tag. Every line
// feed written becomes line_ending. Characters XML 1.0 cannot carry (and bytes that are not
// UTF-8) are left out, so the result always parses again.
std::string serialize_xml(const XmlDocument& document,
                          std::string_view line_ending = NATIVE_LINE_ENDING);
// The same into out (replacing its contents, reusing its storage).
void serialize_xml_into(const XmlDocument& document, std::string_view line_ending,
                        std::string& out);

} // namespace quorvane

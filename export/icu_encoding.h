// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <expat.h>

namespace quorvane {

// Expat's handler for encodings it does not know itself: single-byte code pages (windows-1250,
// ISO-8859-2, ...) are mapped byte by byte through an ICU converter; anything else is refused,
// which makes the parse fail.
int XMLCALL icu_unknown_encoding_handler(void* data, const XML_Char* name, XML_Encoding* info);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/icu_encoding.h"

#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

namespace quorvane {

namespace {

// Lets Expat read single-byte code pages by filling its 256-entry table from an ICU converter. The
// handler opens the converter by the encoding's name, asks it for each byte in turn, and lets the
// smart pointer close it on every way out. Nothing of ICU outlives the call, as the finished table
// is all Expat needs.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter open_single_byte_converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    // A converter that may use more than one byte per character is refused, since a table indexed
    // by one byte can't describe it.
    if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1) {
        return nullptr;
    }
    // An unassigned byte must stay an error instead of turning into U+FFFD or U+001A.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

int code_point_of_byte(UConverter* converter, unsigned char byte) {
    ucnv_reset(converter);
    UErrorCode status = U_ZERO_ERROR;
    UChar units[4];
    const char source = static_cast<char>(byte);
    const int32_t length = ucnv_toUChars(converter, units, 4, &source, 1, &status);
    // Expat takes -1 as a byte that is not valid in the encoding. In windows-1250, byte 0x8A gives
    // one unit, U+0160, so 352 is returned.
    if (U_FAILURE(status) || length != 1 || U16_IS_SURROGATE(units[0])) {
        return -1;
    }
    return units[0];
}

} // namespace

int XMLCALL icu_unknown_encoding_handler(void*, const XML_Char* name, XML_Encoding* info) {
    Converter converter = open_single_byte_converter(name);
    if (!converter) {
        return XML_STATUS_ERROR;
    }
    for (int byte = 0; byte < 256; ++byte) {
        info->map[byte] = code_point_of_byte(converter.get(), static_cast<unsigned char>(byte));
    }
    info->data = nullptr;
    // Expat calls convert just for table entries of -2 or lower, which start multi-byte sequences;
    // the entries here are -1 or a code point.
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::testing {

// `levels` elements named `tag`, each inside the one before, around `inside`.
inline std::string nested_elements(std::string_view tag, long levels, std::string_view inside) {
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    std::string xml;
    xml.reserve(static_cast<std::size_t>(levels) * (open.size() + close.size()) + inside.size());
    for (long i = 0; i < levels; ++i) {
        xml += open;
    }
    xml += inside;
    for (long i = 0; i < levels; ++i) {
        xml += close;
    }
    return xml;
}

} // namespace quorvane::testing

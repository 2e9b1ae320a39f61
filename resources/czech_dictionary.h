// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/spell_check.h"

#include <string_view>

namespace quorvane {

// The Czech dictionary built into the program. Loaded at the first call, which takes a while,
// and kept for the rest of the run. Throws std::runtime_error when it cannot be loaded (a
// later call tries again).
const SpellChecker& czech_dictionary();

// The built-in bytes of the dictionary's .aff and .dic files.
std::string_view embedded_czech_aff();
std::string_view embedded_czech_dic();

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/spell_check.h"

#include <memory>
#include <string_view>

namespace quorvane {

// The Czech dictionary built into the program, loaded anew for a run that adds its user's words
// to it; the load takes a while. Throws std::runtime_error when it cannot be loaded.
std::unique_ptr<SpellChecker> load_czech_dictionary();

// The built-in bytes of the dictionary's .aff and .dic files.
std::string_view embedded_czech_aff();
std::string_view embedded_czech_dic();

} // namespace quorvane

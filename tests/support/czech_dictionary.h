// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/spell_check.h"
#include "resources/czech_dictionary.h"

#include <memory>

namespace quorvane::testing {

// The built-in Czech dictionary, loaded once per test program for the checks that add no words
// to it (a load takes a second or two).
inline const SpellChecker& shared_czech_dictionary() {
    static const std::unique_ptr<SpellChecker> dictionary = load_czech_dictionary();
    return *dictionary;
}

} // namespace quorvane::testing

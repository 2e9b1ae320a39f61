// SPDX-License-Identifier: GPL-2.0-or-later
#include "resources/czech_dictionary.h"

#include "data/hunspell_checker.h"

#include <string_view>

namespace quorvane {

std::unique_ptr<SpellChecker> load_czech_dictionary() {
    return std::make_unique<HunspellChecker>(embedded_czech_aff(), embedded_czech_dic());
}

} // namespace quorvane

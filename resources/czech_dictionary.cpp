// SPDX-License-Identifier: GPL-2.0-or-later
#include "resources/czech_dictionary.h"

#include "data/hunspell_checker.h"

#include <string_view>

namespace quorvane {

const SpellChecker& czech_dictionary() {
    static const HunspellChecker dictionary(embedded_czech_aff(), embedded_czech_dic());
    return dictionary;
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/spell_check.h"

#include <memory>
#include <string_view>

class Hunspell;

namespace quorvane {

// A Hunspell dictionary in UTF-8, loaded from the bytes of its .aff and .dic files.
class HunspellChecker : public SpellChecker {
public:
    // Throws std::runtime_error (std::system_error for the files it needs on the way) when the
    // dictionary cannot be loaded or is not in UTF-8.
    HunspellChecker(std::string_view aff, std::string_view dic);
    ~HunspellChecker() override;
    HunspellChecker(const HunspellChecker&) = delete;
    HunspellChecker& operator=(const HunspellChecker&) = delete;

    bool known(std::string_view word) const override;
    std::vector<std::string> suggestions(std::string_view word, std::size_t limit) const override;

private:
    std::unique_ptr<Hunspell> hunspell_;
};

} // namespace quorvane

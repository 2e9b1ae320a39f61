// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/spell_check.h"

#include <filesystem>
#include <memory>
#include <string_view>

class Hunspell;

namespace quorvane {

inline constexpr std::string_view DICTIONARY_FOLDER_PREFIX = "quorvane-dictionary-";

// A Hunspell dictionary in UTF-8, loaded from the bytes of its .aff and .dic files.
class HunspellChecker : public SpellChecker {
public:
    // Hunspell reads only files, so the bytes pass through a private folder made for the load in
    // temp_parent (empty: the user's temp folder), named DICTIONARY_FOLDER_PREFIX and a random
    // part, and removed again before this returns or throws. Throws std::runtime_error
    // (std::system_error for the folder and its files) when the dictionary cannot be loaded or is
    // not in UTF-8.
    HunspellChecker(std::string_view aff, std::string_view dic,
                    const std::filesystem::path& temp_parent = {});
    ~HunspellChecker() override;
    HunspellChecker(const HunspellChecker&) = delete;
    HunspellChecker& operator=(const HunspellChecker&) = delete;

    bool known(std::string_view word) const override;
    std::vector<std::string> suggestions(std::string_view word, std::size_t limit) const override;
    void add(std::string_view word) override;
    std::vector<std::string> stems(std::string_view word) const override;

private:
    std::unique_ptr<Hunspell> hunspell_;
};

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdexcept>
#include <string_view>

// Property checks shared by the libFuzzer targets and the corpus replay test. Each takes one
// input and throws PropertyViolation when the code under test breaks a promise; any other
// exception escaping is a finding too.
namespace quorvane::fuzz {

class PropertyViolation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

void check_base_table(std::string_view input);
void check_overlay(std::string_view input);
void check_review_file(std::string_view input);
void check_xml_rewrite(std::string_view input);
void check_replace(std::string_view input);
void check_word_list(std::string_view input);

struct NamedCheck {
    std::string_view target; // also the corpus folder name
    void (*check)(std::string_view);
};

// One check a line.
// clang-format off
inline constexpr NamedCheck CHECKS[] = {
    {"base_table", check_base_table},
    {"overlay", check_overlay},
    {"review_file", check_review_file},
    {"xml_rewrite", check_xml_rewrite},
    {"replace", check_replace},
    {"word_list", check_word_list},
};
// clang-format on

// Throws PropertyViolation(what) unless condition holds.
inline void require(bool condition, std::string_view what) {
    if (!condition) {
        throw PropertyViolation(std::string(what));
    }
}

} // namespace quorvane::fuzz

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "progress.h"

#include <filesystem>
#include <stdexcept>

namespace quorvane {

// Thrown after everything else was copied; what() names every failed entry with its reason.
class CopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copies source recursively to target (which must not exist): contents, then permission bits
// and access/modification times; symbolic links are followed.
void copy_module_tree(const std::filesystem::path& source, const std::filesystem::path& target,
                      ProgressObserver* progress = nullptr);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <stdexcept>

namespace quorvane {

// The export's target leads into the folder it must never change, or around it.
class TargetOverlapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws TargetOverlapError when target, with its links and junctions resolved, is source,
// lies inside it or contains it: a rewrite there would change the game's original files. A
// target that does not resolve (a dangling link) holds nothing to write, so it passes.
void check_target_apart_from_source(const std::filesystem::path& source,
                                    const std::filesystem::path& target);

} // namespace quorvane

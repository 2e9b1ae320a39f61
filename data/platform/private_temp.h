// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A folder of the current user's alone, for files that a library takes only by name (Hunspell's
// dictionary): nobody else can have prepared it, look into it or slip a link into it.
namespace quorvane::platform {

// Creates a new folder in parent, named prefix and a random part, in one step that fails rather
// than take a name that exists, and open to the current user alone from the start (POSIX:
// mkdtemp's mode 700; Windows: a protected DACL that lists only the user). Throws
// std::system_error.
std::filesystem::path create_private_folder(const std::filesystem::path& parent,
                                            std::string_view prefix);

// The path as the C runtime's narrow file calls (fopen, and so Hunspell) take it. POSIX: its
// bytes. Windows: the code page of the file calls, or the short (8.3) form where a letter of the
// path has no place in that code page. Throws std::system_error when neither names the file,
// which must exist.
std::string narrow_path(const std::filesystem::path& path);

} // namespace quorvane::platform

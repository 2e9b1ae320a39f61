// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane {

// Writes the bytes to a temporary file in the same folder, flushes it and renames it over
// path, so a failure part-way leaves the previous file intact. Throws std::system_error.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file as bytes. Throws std::system_error.
std::string read_whole_file(const std::filesystem::path& path);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// The operating system's own file calls, so failures carry the platform's message.
namespace quorvane::platform {

// Throws std::system_error.
std::string read_file(const std::filesystem::path& path);

// Writes the bytes to a new temporary file beside path (temp_path_for's names, created
// exclusively and never through a link), flushes it to disk and renames it over path. Throws
// std::system_error.
void replace_file(const std::filesystem::path& path, std::string_view bytes);

// The attempt-th name replace_file tries for its temporary file: path's name, a random part and
// ".tmp", so nobody can plant a link where the next save will write.
std::filesystem::path temp_path_for(const std::filesystem::path& path, int attempt);
inline constexpr int TEMP_NAME_ATTEMPTS = 16;

// Creates a file that does not exist yet, not even as a link (which is never followed), and
// writes the bytes. Throws std::system_error; the file is removed again when the write fails.
void create_new_file(const std::filesystem::path& path, std::string_view bytes);

// Removes a file (a link itself, not what it leads to). Returns false with error set when it
// stays; nothing at path is no error.
bool remove_file(const std::filesystem::path& path, std::error_code& error);

// Renames from to to only while nothing exists at to; a name taken meanwhile is never
// overwritten. Returns false with error set when the rename did not happen.
bool rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::error_code& error);

} // namespace quorvane::platform

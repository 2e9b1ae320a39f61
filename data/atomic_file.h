// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvane {

// Writes the bytes to a temporary file in the same folder, flushes it and renames it over
// path, so a failure part-way leaves the previous file intact; a link at path is replaced.
// Throws std::system_error.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// The same for a file of the user's (the overlay, the review file, the word list), kept perhaps
// in a shared or synced folder: a link in its place stays a link, and the file it leads to is
// the one replaced. Throws std::system_error.
void write_user_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file as bytes. Throws std::system_error.
std::string read_whole_file(const std::filesystem::path& path);

// What stands at a user's file's path, for removing or moving it: nothing (error cleared), a file
// or a link in the file's place, or what must stay: a folder of that name (error set to
// is_a_directory) or a status that cannot be read (error set).
enum class AtPath { Nothing, File, MustStay };
AtPath what_is_at(const std::filesystem::path& path, std::error_code& error);

// The first of <file>.bak, <file>.bak2, ... that nothing occupies: where move_aside_to_backup
// would put the file now. Empty when all are taken.
std::filesystem::path next_backup_path(const std::filesystem::path& path);

// Moves a file that could not be read out of the way of a save, to the first free name of
// <file>.bak, <file>.bak2, ...: nothing in it is lost. True when nothing is at path any more;
// a folder there stays, as does a file the system will not let go.
bool move_aside_to_backup(const std::filesystem::path& path);
// The same, with the system's reason when the file had to stay.
bool move_aside_to_backup(const std::filesystem::path& path, std::error_code& error);

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/folder_lock.h"
#include "data/glossary.h"
#include "data/translation_row.h"
#include "data/working_state.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

// Each command takes the words after its name and returns the process exit code.
namespace quorvane::headless {

using Args = std::span<const std::string_view>;

int rows_command(Args args);     // rows TABLE.csv [OVERLAY_FILE]
int decode_command(Args args);   // decode OVERLAY_FILE
int match_command(Args args);    // match TABLE.csv TEXT
int check_command(Args args);    // check TABLE.csv [OVERLAY_FILE]
int spell_command(Args args);    // spell TABLE.csv [OVERLAY_FILE] [WORD_LIST]
int warnings_command(Args args); // warnings TABLE.csv [OVERLAY_FILE] [REVIEW_FILE]
int stats_command(Args args);    // stats TABLE.csv [OVERLAY_FILE] [REVIEW_FILE]
int export_command(Args args);   // export [--reuse] SOURCE_DIR TARGET_DIR TABLE.csv [OVERLAY_FILE]
// replace [--case] [--words] TABLE.csv OVERLAY_FILE FIND REPLACEMENT
int replace_command(Args args);
int variants_command(Args args); // variants TABLE.csv [OVERLAY_FILE] KEY
// similar TABLE.csv [OVERLAY_FILE [REVIEW_FILE]] KEY
int similar_command(Args args);
// terms GLOSSARY TABLE.csv [OVERLAY_FILE] KEY; warnings takes "--glossary GLOSSARY" first too.
int terms_command(Args args);

// Shared by the commands: a word of the command line as a path, and the table it names (or
// nothing, once the failure was told on stderr).
std::filesystem::path path_of(std::string_view word);
// Takes the folder's lock for a command that writes the user's files; when a copy holds it,
// says so on stderr, as the window does, and returns false.
bool lock_or_say_why(FolderLock& lock);
std::optional<Rows> load_table(std::string_view file);
// The glossary file named, stemmed by the built-in dictionary, or nothing once the failure was
// told on stderr: a glossary named must be there.
std::optional<Glossary> load_glossary(std::string_view file);

// The table's rows with the overlay and the review file laid over them as at the window's start
// (an empty path: no file), or nothing once stderr told why a file cannot be used. Nothing is
// saved.
std::unique_ptr<WorkingState> read_state(Rows rows, const std::filesystem::path& overlay,
                                         const std::filesystem::path& review);

} // namespace quorvane::headless

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/folder_lock.h"

#include <filesystem>
#include <string_view>

namespace quorvane {

class MessageBoxes;

// The folder of the running executable, with symbolic links resolved.
std::filesystem::path program_directory();

// Loads the base table from data_dir, opens the main window over program_dir and runs the
// event loop until the window is gone. Returns the exit code: 1 when another run holds the
// folder (after the error box, or the question of another computer's lock answered no) or the
// table cannot be loaded (after the error box), else 0. Needs a QApplication.
int start_app(const std::filesystem::path& program_dir, const std::filesystem::path& data_dir,
              MessageBoxes& boxes);

// The program's entry: no arguments, no options.
int run_app();

} // namespace quorvane

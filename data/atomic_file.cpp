// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/atomic_file.h"

#include "data/platform/native_file.h"

namespace quorvane {

void write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    platform::replace_file(path, bytes);
}

std::string read_whole_file(const std::filesystem::path& path) {
    return platform::read_file(path);
}

} // namespace quorvane

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The operating system's own file calls, so failures carry the platform's message.
namespace quorvane::platform {

// Throws std::system_error.
std::string read_file(const std::filesystem::path& path);

// Writes path + ".tmp", flushes it to disk and renames it over path. The fixed temp name lets
// a crashed save's leftover be overwritten by the next one. Throws std::system_error.
void replace_file(const std::filesystem::path& path, std::string_view bytes);

} // namespace quorvane::platform

// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/memory_hint.h"
#include "data/platform/native_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorvane::platform {

namespace {

[[noreturn]] void throw_errno(const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), path.string());
}

} // namespace

// Reads straight into a buffer sized from fstat; a file that turns out shorter or longer
// than it said is still read whole.
std::string read_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw_errno(path);
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        const auto expected = static_cast<std::size_t>(info.st_size);
        bytes.reserve(expected);
        advise_huge_pages(bytes.data(), bytes.capacity());
        bytes.resize(expected);
    }
    std::size_t filled = 0;
    char spill[1 << 16]; // catches growth and the end without reallocating a full buffer
    for (;;) {
        const bool full = filled == bytes.size();
        char* target = full ? spill : bytes.data() + filled;
        const std::size_t room = full ? sizeof spill : bytes.size() - filled;
        const ssize_t got = ::read(fd, target, room);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), path.string());
        }
        if (got == 0) {
            break;
        }
        if (full) {
            bytes.append(spill, static_cast<std::size_t>(got));
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

} // namespace quorvane::platform

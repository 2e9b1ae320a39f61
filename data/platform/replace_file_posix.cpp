// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/native_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace quorvane::platform {

namespace {

// Saves, creates, removes and renames files through POSIX calls. replace_file completes and
// flushes a temporary file before the rename, so path holds either the old content or the new,
// never a part. create_new_file writes straight to the final name and so must unlink it on
// failure. Both write through write_all, whose exception carries the errno past the cleanup calls
// that could change it.
[[noreturn]] void throw_error(int error, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), path.string());
}

void write_all(int fd, std::string_view bytes) {
    // A write may take fewer bytes than offered, so the rest is offered again: if 4096 of 10000 go
    // out, 5904 remain.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            throw std::system_error(errno, std::generic_category());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable; some file systems refuse, which is no reason to fail.
void sync_folder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which open would reject, so the current folder
    // stands in.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void replace_file(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = temp_path_for(path, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken leads to another attempt, at most TEMP_NAME_ATTEMPTS in all.
        if (fd < 0 && (errno != EEXIST || attempt + 1 == TEMP_NAME_ATTEMPTS)) {
            throw_error(errno, temp);
        }
    }
    try {
        write_all(fd, bytes);
        // Must come before the rename; otherwise a crash could leave the new name on data that
        // never reached the disk.
        if (::fsync(fd) != 0) {
            throw std::system_error(errno, std::generic_category());
        }
    } catch (const std::system_error& failure) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw_error(failure.code().value(), temp);
    }
    // Some file systems report a failed write only at close, so the old file is not replaced until
    // this succeeds.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw_error(error, temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw_error(error, path);
    }
    sync_folder(path.parent_path());
}

void create_new_file(const std::filesystem::path& path, std::string_view bytes) {
    // Mode 0600 leaves the file to its owner, while replace_file asks for 0666 less the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw_error(errno, path);
    }
    int error = 0;
    try {
        write_all(fd, bytes);
    } catch (const std::system_error& failure) {
        error = failure.code().value();
    }
    // An earlier write error is kept, as it is the cause.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(path.c_str());
        throw_error(error, path);
    }
}

bool remove_file(const std::filesystem::path& path, std::error_code& error) {
    std::filesystem::remove(path, error);
    return !error;
}

bool rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::error_code& error) {
    error.clear();
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL and ENOSYS mean that the flag or the call is not supported; other errors, such as
    // EEXIST for a taken name, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        error.assign(errno, std::generic_category());
        return false;
    }
    // A file system without the flag: a hard link cannot replace either, then the old name goes.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace quorvane::platform

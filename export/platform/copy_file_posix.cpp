// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/atomic_file.h"
#include "export/path_text.h"
#include "export/platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::platform {

namespace {

// Large enough for in-kernel copying to run at full speed, small enough for steady progress.
constexpr std::size_t KERNEL_CHUNK = std::size_t{8} << 20;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now so that a failing close (a full disk on some file systems) is seen.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::error_code last_error() {
    return {errno, std::generic_category()};
}

bool write_all(int fd, const char* data, std::size_t size, std::error_code& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = last_error();
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Returns false when the kernel cannot copy between these files, so the caller falls back.
bool copy_in_kernel(int in, int out, const CopyProgress& on_progress, bool& started,
                    std::error_code& error) {
    while (true) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, KERNEL_CHUNK, 0);
        if (copied == 0) {
            return true;
        }
        if (copied < 0) {
            if (errno == EINTR) {
                continue;
            }
            const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                                     errno == EOPNOTSUPP || errno == EPERM;
            if (!started && unsupported) {
                return false;
            }
            error = last_error();
            return true;
        }
        started = true;
        on_progress(static_cast<std::uint64_t>(copied));
    }
}

void copy_through_buffer(int in, int out, std::span<char> buffer, const CopyProgress& on_progress,
                         std::error_code& error) {
    while (true) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0) {
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = last_error();
            return;
        }
        if (!write_all(out, buffer.data(), static_cast<std::size_t>(got), error)) {
            return;
        }
        on_progress(static_cast<std::uint64_t>(got));
    }
}

// A file of its own in place of a link or a hard-linked name; it takes the permission bits of
// the file that name led to, as the game would find them on the copy.
void replace_keeping_permissions(const std::filesystem::path& path, std::string_view bytes,
                                 mode_t mode) {
    write_file_atomically(path, bytes);
    if (::chmod(path.c_str(), mode & 07777) != 0) {
        throw std::system_error(last_error(), path_to_utf8(path));
    }
}

} // namespace

void copy_file_contents(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::span<char> buffer, const CopyProgress& on_progress,
                        std::error_code& error) {
    error.clear();
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        error = last_error();
        return;
    }
    // Created exclusively: a file there already is another entry's (a name that differs only
    // in letter case, on a file system that ignores case) and is not ours to write or remove.
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (out.get() < 0) {
        error = last_error();
        return;
    }
    bool started = false;
    if (!copy_in_kernel(in.get(), out.get(), on_progress, started, error)) {
        copy_through_buffer(in.get(), out.get(), buffer, on_progress, error);
    }
    if (out.close() != 0 && !error) {
        error = last_error();
    }
    if (error) {
        ::unlink(target.c_str());
    }
}

void overwrite_file(const std::filesystem::path& path, std::string_view bytes) {
    // Written over the old contents and cut to length afterwards: truncating to zero first makes
    // ext4 force the file out to disk on close, which costs more than the whole rewrite. A link
    // (symbolic or hard) would carry the write to another name, perhaps in the original
    // Modules: such a file gets a new file of its own under its name instead.
    FileDescriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
    std::error_code error;
    struct stat status {};
    if (out.get() < 0 && errno == ELOOP) {
        // Opening what the link leads to tells whether writing is allowed, and changes nothing.
        FileDescriptor probe(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        if (probe.get() < 0 || ::fstat(probe.get(), &status) != 0) {
            throw std::system_error(last_error(), path_to_utf8(path));
        }
        probe.close();
        replace_keeping_permissions(path, bytes, status.st_mode);
        return;
    }
    if (out.get() < 0) {
        error = last_error();
    } else if (::fstat(out.get(), &status) == 0 && status.st_nlink > 1) {
        out.close();
        replace_keeping_permissions(path, bytes, status.st_mode);
        return;
    } else if (write_all(out.get(), bytes.data(), bytes.size(), error) &&
               (::ftruncate(out.get(), static_cast<off_t>(bytes.size())) != 0 ||
                out.close() != 0)) {
        error = last_error();
    }
    if (error) {
        throw std::system_error(error, path_to_utf8(path));
    }
}

} // namespace quorvane::platform

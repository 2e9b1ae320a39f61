// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/fault/fault_support.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <signal.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace quorvane::fault {

namespace {

// Runs work in forked children under resource limits, records folder trees as comparable text and
// mounts small tmpfs volumes. Both child runners set up the place for results before the fork,
// apply the limits in the child alone, and turn the wait status into a result in the parent.
// run_in_child gets its text over a pipe that must be drained before the wait; run_program reads
// two files once the program has ended. Soft and hard limits are set to the same value, so the
// calling process keeps its own limits and an unprivileged child cannot raise them again.
void apply_limits(const ChildLimits& limits) {
    if (limits.file_size) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*limits.file_size, *limits.file_size};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Linux checks this limit whenever the main thread's stack grows, so it binds the running
    // child without an exec.
    if (limits.stack) {
        const rlimit limit{*limits.stack, *limits.stack};
        ::setrlimit(RLIMIT_STACK, &limit);
    }
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // One write may accept only part of the bytes, so the view moves forward by the accepted
        // count and the loop tries the rest.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string read_all(int fd) {
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    // On a pipe, read returns 0 only once every write end is closed, so this collects until the
    // child has ended.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string file_kind(fs::file_type type) {
    switch (type) {
    case fs::file_type::regular:
        return "file";
    case fs::file_type::directory:
        return "folder";
    case fs::file_type::symlink:
        return "link";
    default:
        return "other";
    }
}

} // namespace

TreeSnapshot snapshot_tree(const fs::path& root) {
    TreeSnapshot snapshot;
    std::error_code error;
    // A root that cannot be opened gives the end iterator and so an empty snapshot. An unlistable
    // folder keeps its own entry but its contents are stepped over.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        const fs::path& path = it->path();
        const fs::file_status status = fs::symlink_status(path);
        struct stat info {};
        ::lstat(path.c_str(), &info);
        // The mask drops the file type bits, and the number is printed in decimal: st_mode 0100644
        // becomes 0644 and appears as mode=420.
        std::string entry = file_kind(status.type()) +
                            " mode=" + std::to_string(info.st_mode & 07777) +
                            " mtime=" + std::to_string(info.st_mtim.tv_sec) + "." +
                            std::to_string(info.st_mtim.tv_nsec);
        if (status.type() == fs::file_type::symlink) {
            entry += " -> " + fs::read_symlink(path).string();
        } else if (status.type() == fs::file_type::regular) {
            // An unreadable file still gets an entry with a marker, so deliberately broken trees
            // can be compared too.
            std::ifstream probe(path, std::ios::binary);
            entry += probe ? " " + read_file(path) : " <unreadable>";
        }
        snapshot[path.lexically_relative(root).generic_string()] = entry;
    }
    return snapshot;
}

ChildResult run_in_child(const std::function<std::string()>& body, const ChildLimits& limits) {
    int channel[2];
    if (::pipe(channel) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (pid == 0) {
        ::close(channel[0]);
        apply_limits(limits);
        std::string report;
        // An exception leaving body would unwind the child into its copy of the test runner, so
        // each one is turned into report text.
        try {
            report = body();
        } catch (const std::exception& error) {
            report = std::string("exception: ") + error.what();
        } catch (...) {
            report = "exception: (not a std::exception)";
        }
        // The report must be sent before _exit, which skips the destructors, exit handlers and
        // stdio buffers inherited from the runner.
        write_all(channel[1], report);
        ::_exit(0);
    }
    ::close(channel[1]);
    ChildResult result;
    // Drained before wait4: a child blocked on a full pipe would never exit. The parent's write
    // end is closed by now, otherwise this read would never see the end.
    result.report = read_all(channel[0]);
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.exited = WIFEXITED(status);
    result.exit_code = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Linux gives ru_maxrss in kilobytes, so 2048 becomes 2,097,152 bytes.
    result.peak_rss_bytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    return result;
}

ProgramResult run_program(const std::vector<std::string>& argv, const ChildLimits& limits) {
    TempDir capture;
    const fs::path out_file = capture / "out";
    const fs::path err_file = capture / "err";
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (pid == 0) {
        const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // Limits and an ignored SIGXFSZ survive execv, so they hold for the program, including
        // what it writes to the two capture files.
        apply_limits(limits);
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        // execv needs a null after the last argument. The first argument is used as the path
        // without a PATH search, and a failed exec ends the child with 127.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProgramResult result;
    // A death by signal is mapped as shells do it: SIGKILL, signal 9, gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    return result;
}

TmpfsMount::TmpfsMount(const fs::path& folder, std::uint64_t size_bytes) : folder_(folder) {
    fs::create_directories(folder_);
    const std::string options = "size=" + std::to_string(size_bytes) + ",mode=0777";
    // A refused mount does not throw; the reason is kept for failure() and the folder stays an
    // ordinary one.
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        failure_ = std::strerror(errno);
    }
}

TmpfsMount::~TmpfsMount() {
    // Unmounts only what this object mounted. MNT_DETACH removes the mount from the tree at once
    // even while files on it are open.
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

} // namespace quorvane::fault

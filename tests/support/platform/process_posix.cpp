// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Starts a child with posix_spawn, its standard streams redirected to files, waits for it and
// reads the files back. The child gets this process's environment through environ, which POSIX
// leaves to the program to declare.
extern char** environ;

namespace quorvane::testing {

// When the start fails, exit_code keeps its -1 and err carries the reason in place of the child's
// output.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "program.out";
    const std::filesystem::path err = scratch / "program.err";
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings in words, so words must not change until the spawn is over.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Files take output of any length, where an unread pipe would fill and block the child.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    // posix_spawn returns the error number itself instead of setting errno.
    if (spawned != 0) {
        run.err = "cannot start " + program.string() + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    // A signal handled here can interrupt the wait; only that case is retried.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(out);
    run.err = read_file(err);
    return run;
}

} // namespace quorvane::testing

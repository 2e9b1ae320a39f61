// SPDX-License-Identifier: GPL-2.0-or-later
// startup_probe PROGRAM: starts PROGRAM from its own folder on the current X display, waits
// until it maps its first top-level window, and prints
//   shown_ms=N rss_kb=M
// with N the time from start to the map and M the program's resident memory a second later,
// with the window open and idle. Then it ends the program. Exit 1 when no window appears.
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

pid_t start(const std::string& program) {
    const std::string folder = program.substr(0, program.find_last_of('/') + 1);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    // Without a window manager a program's top-level windows are children of the root.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = start(argv[1]);
    const auto deadline = started + std::chrono::seconds(60);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            shown = shown || event.type == MapNotify;
        }
        if (!shown) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    if (shown) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("shown_ms=%.1f rss_kb=%ld\n",
                    std::chrono::duration<double, std::milli>(elapsed).count(), resident_kb(pid));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return shown ? 0 : 1;
}

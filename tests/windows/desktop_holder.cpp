// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps Wine's desktop up for a whole test run. Wine starts its desktop process for the first
// program that asks for the desktop window and hands it that program's stderr; the desktop
// ends a second after its last program. A window test that started it thus kept ctest's pipe
// open, and ran into its timeout after passing, for as long as other window tests kept the
// desktop busy. Started by scripts/test_windows away from ctest's pipes, this program asks
// first, says "ready" once the desktop is there, and runs until Wine's server is stopped.
#include <cstdio>
#include <windows.h>

int main() {
    if (GetDesktopWindow() == nullptr) {
        std::fputs("no desktop window\n", stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

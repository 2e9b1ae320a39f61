// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/run_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The program takes no options, so Qt's own are not read from the command line either.
    int qt_argc = 1;
    char program_name[] = "quorvane";
    char* qt_argv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : program_name, nullptr};
    QApplication application(qt_argc, qt_argv);
    return quorvane::run_app();
}

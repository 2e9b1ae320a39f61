// SPDX-License-Identifier: GPL-2.0-or-later
#include <QApplication>
#include <gtest/gtest.h>
#include <iostream>
#include <string_view>

// The window tests need a QApplication; CTest's discovery runs this too, so it must come up
// without a display.
int main(int argc, char** argv) {
    // A process that runs until its input closes: another copy that holds a lock, for the tests.
    if (argc == 2 && std::string_view(argv[1]) == "--wait-for-input-to-close") {
        while (std::cin.get() != std::char_traits<char>::eof()) {
        }
        return 0;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The scale the window tests run at, under its own name: Wine passes no QT_ variable on.
    if (const QByteArray scale = qgetenv("QUORVANE_TEST_SCALE"); !scale.isEmpty()) {
        qputenv("QT_SCALE_FACTOR", scale);
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

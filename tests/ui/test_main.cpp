// SPDX-License-Identifier: GPL-2.0-or-later
#include <QApplication>
#include <gtest/gtest.h>

// The window tests need a QApplication; CTest's discovery runs this too, so it must come up
// without a display.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

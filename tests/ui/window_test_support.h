// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/translation_row.h"
#include "tests/support/temp_dir.h"
#include "ui/export_progress_dialog.h"
#include "ui/message_boxes.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Waits, with the event loop running, until the condition holds (five seconds at most).
#define EXPECT_EVENTUALLY(condition)                                                               \
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); })) << #condition

namespace quorvane::testing {

// Test cases print as their names, in GoogleTest's output and in CTest's test names. Bring it
// into a test file's own namespace with `using quorvane::testing::PrintTo;`.
template <typename Case>
requires requires(const Case& c) {
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

inline QString q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline bool progress_window_visible() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ExportProgressDialog*>(widget) != nullptr && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

struct ShownBox {
    std::string kind; // "information", "warning", "error", "question"
    QString title;
    QString text;
    bool had_parent = false;
    bool progress_visible = false;
    bool yes_is_default = true; // questions only
};

// Records every box and answers questions from a script; a question nobody scripted fails.
class ScriptedBoxes : public MessageBoxes {
public:
    std::vector<ShownBox> shown;
    std::deque<bool> answers;

    void information(QWidget* parent, const QString& title, const QString& text) override {
        record("information", parent, title, text);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override {
        record("warning", parent, title, text);
    }
    void error(QWidget* parent, const QString& title, const QString& text) override {
        record("error", parent, title, text);
    }
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text,
                    Default default_answer) override {
        record("question", parent, title, text);
        shown.back().yes_is_default = default_answer == Default::Yes;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

private:
    void record(const char* kind, QWidget* parent, const QString& title, const QString& text) {
        shown.push_back({kind, title, text, parent != nullptr, progress_window_visible()});
    }
};

inline Rows sample_rows() {
    return {
        {"NavalDLC/de/a.xml::1", "Ship ahoy", "Loď na obzoru"},
        {"NavalDLC/de/a.xml::2", "Raise the sails", "Napnout plachty"},
        {"NavalDLC/de/a.xml::3", "Drop anchor", "Spustit kotvu"},
        {"NavalDLC/de/a.xml::4", "Man overboard", "Muž přes palubu"},
    };
}

} // namespace quorvane::testing

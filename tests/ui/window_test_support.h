#pragma once

#include "data/translation_row.h"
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

// A fresh folder under /tmp's temp root, open to every user (the unprivileged suites run as
// nobody), removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("quorvane-ui-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
        record("question", parent, title, text);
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

// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/run_app.h"
#include "data/folder_lock.h"
#include "data/overlay.h"
#include "data/platform/process.h"
#include "tests/support/file_time.h"
#include "tests/ui/window_test_support.h"
#include "ui/row_view.h"
#include "ui/translation_tool.h"

#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

namespace fs = std::filesystem;

const QString LOAD_FAILED =
    QString::fromUtf8("Nepodařilo se načíst zabalené CSV (naval_dlc_export.csv):\n");

TranslationTool* open_window() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* tool = qobject_cast<TranslationTool*>(widget)) {
            return tool;
        }
    }
    return nullptr;
}

// Starts over the folder, expecting the start to end with one error box "Chyba" before any
// window: a window that opens after all is closed, so the failure shows instead of a hang.
void start_ending_in_an_error(const fs::path& program, const fs::path& data, ScriptedBoxes& boxes) {
    QObject context; // ends the timer with the call
    QTimer::singleShot(0, &context, [] {
        if (TranslationTool* tool = open_window()) {
            tool->on_close();
        }
    });
    EXPECT_EQ(start_app(program, data, boxes), 1);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].title, "Chyba");
}

using namespace std::string_literals;

struct LoadFailureCase {
    const char* name;
    std::optional<std::string> table; // none: no file
    const char* description;          // nullptr: any non-empty description
};

class StartFailureTest : public ::testing::TestWithParam<LoadFailureCase> {};

TEST_P(StartFailureTest, ShowsTheErrorAloneAndEndsWithoutAWindow) {
    const LoadFailureCase& c = GetParam();
    TempDir dir;
    if (c.table) {
        write_file(dir / "naval_dlc_export.csv", *c.table);
    }
    ScriptedBoxes boxes;
    start_ending_in_an_error(dir.path(), dir.path(), boxes);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_FALSE(boxes.shown[0].had_parent) << "no main window exists yet";
    if (c.description != nullptr) {
        EXPECT_EQ(boxes.shown[0].text, LOAD_FAILED + q(c.description));
    } else {
        EXPECT_TRUE(boxes.shown[0].text.startsWith(LOAD_FAILED));
        EXPECT_GT(boxes.shown[0].text.size(), LOAD_FAILED.size());
    }
    EXPECT_EQ(open_window(), nullptr);
    EXPECT_FALSE(fs::exists(dir / "user_translations_dlc.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StartFailureTest,
    ::testing::Values(LoadFailureCase{"MissingFile", std::nullopt,
                                      "Soubor naval_dlc_export.csv nebyl nalezen."},
                      LoadFailureCase{"InvalidUtf8", "Key,Source,Target\nk,\xff\xfe,x\n"s, nullptr},
                      LoadFailureCase{"NulCharacter", "Key,Source,Target\nk,a\0b,x\n"s, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct SeenAtStart {
    bool found = false;
    QString title;
    Rows rows;
    fs::path overlay_path;
    fs::path modules_base;
};

TEST(StartApp, OpensTheWindowOverTheProgramFolderAndRunsUntilItCloses) {
    TempDir program;
    TempDir data;
    write_file(data / "naval_dlc_export.csv", "Key,Source,Target\nk1,Ship,Loď\nk2,Sail,Plachta\n");
    write_file(program / "user_translations_dlc.dat",
               encode_overlay({{"k1", "Ship", "Loď"}, {"k2", "Sail", "Plachty"}}));
    ScriptedBoxes boxes;

    auto seen = std::make_shared<SeenAtStart>();
    QObject context;
    QTimer::singleShot(0, &context, [seen] {
        TranslationTool* tool = open_window();
        if (tool == nullptr) {
            QCoreApplication::quit();
            return;
        }
        seen->found = tool->isVisible();
        seen->title = tool->windowTitle();
        seen->rows = tool->rows;
        seen->overlay_path = tool->user_overlay_path;
        seen->modules_base = tool->modules_base;
        tool->update_translation(0, "Lodička");
        for (QPushButton* button : tool->findChildren<QPushButton*>()) {
            if (button->text() == "Ukončit") {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    });
    EXPECT_EQ(start_app(program.path(), data.path(), boxes), 0);

    ASSERT_TRUE(seen->found);
    EXPECT_EQ(seen->title, QString::fromUtf8("Quorvane \u2013 War Sails"));
    EXPECT_EQ(seen->rows, (Rows{{"k1", "Ship", "Loď"}, {"k2", "Sail", "Plachty"}}));
    EXPECT_EQ(seen->overlay_path, program / "user_translations_dlc.dat");
    EXPECT_EQ(seen->modules_base, program.path());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(open_window(), nullptr) << "the window is destroyed when the run ends";
    const OverlayMap saved =
        decode_overlay_to_dict(read_file(program / "user_translations_dlc.dat"));
    EXPECT_EQ(saved.at("k1"), "Lodička");
    EXPECT_EQ(saved.at("k2"), "Plachty");
}

// Another copy that runs while the test does: a process of its own, as a second window is.
class RunningCopy {
public:
    RunningCopy() {
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--wait-for-input-to-close")});
        EXPECT_TRUE(process.waitForStarted());
    }
    ~RunningCopy() {
        process.closeWriteChannel();
        process.waitForFinished();
    }
    std::uint64_t id() const { return static_cast<std::uint64_t>(process.processId()); }

private:
    QProcess process;
};

std::uint64_t ended_process_id() {
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
    EXPECT_TRUE(ended.waitForStarted());
    const auto gone = static_cast<std::uint64_t>(ended.processId());
    EXPECT_TRUE(ended.waitForFinished());
    return gone;
}

std::string this_host() {
    return platform::host_name();
}

// Each copy saves all its rows at close, so a second window over the folder would wipe the
// first one's edits.
TEST(StartApp, ASecondRunInTheSameFolderSaysSoAndNamesTheLock) {
    TempDir program;
    write_file(program / "naval_dlc_export.csv", "Key,Source,Target\nk1,Ship,Loď\n");
    const RunningCopy running;
    const std::string lock = format_lock({running.id(), "quorvane", this_host()});
    write_file(program / LOCK_FILE_NAME, lock);
    ScriptedBoxes boxes;
    start_ending_in_an_error(program.path(), program.path(), boxes);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text,
              q("Quorvane už v této složce běží. Dvě okna by si navzájem přepsala úpravy.\n\n"
                "Zámek: user_translations_dlc.dat.lock"));
    EXPECT_EQ(open_window(), nullptr);
    EXPECT_EQ(read_file(program / LOCK_FILE_NAME), lock) << "the running copy's lock stays";
}

// A lock that names no running copy on this computer: left by a run that crashed (its process
// is gone, or under Wine a new process got the crashed one's id), or cut short by a power cut
// right after a start. It is taken over without a word.
struct StaleLockCase {
    const char* name;
    std::function<std::string()> content;
    bool old; // written long enough ago that no copy is still writing it
};

class StaleLockTest : public ::testing::TestWithParam<StaleLockCase> {};

TEST_P(StaleLockTest, IsTakenOverWithoutAWord) {
    const StaleLockCase& c = GetParam();
    TempDir program;
    write_file(program / "naval_dlc_export.csv", "Key,Source,Target\nk1,Ship,Loď\n");
    write_file(program / LOCK_FILE_NAME, c.content());
    if (c.old) {
        set_modified_ago(program / LOCK_FILE_NAME, std::chrono::hours(1));
    }
    ScriptedBoxes boxes;
    auto held = std::make_shared<std::optional<LockOwner>>();
    QObject context;
    QTimer::singleShot(0, &context, [held, &program] {
        if (TranslationTool* tool = open_window()) {
            *held = parse_lock(read_file(program / LOCK_FILE_NAME));
            tool->on_close();
        } else {
            QCoreApplication::quit();
        }
    });
    EXPECT_EQ(start_app(program.path(), program.path(), boxes), 0);
    ASSERT_TRUE(held->has_value()) << "the window opened with the lock in hand";
    EXPECT_EQ((*held)->process_id, QCoreApplication::applicationPid());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(fs::exists(program / LOCK_FILE_NAME)) << "the run's own lock goes with it";
}

INSTANTIATE_TEST_SUITE_P(
    Locks, StaleLockTest,
    ::testing::Values(
        StaleLockCase{"ProcessEnded",
                      [] {
                          return format_lock({ended_process_id(), "quorvane", this_host()});
                      },
                      false},
        StaleLockCase{"ThisProcessesOwnId",
                      [] {
                          return format_lock(
                              {static_cast<std::uint64_t>(QCoreApplication::applicationPid()),
                               "quorvane", this_host()});
                      },
                      false},
        StaleLockCase{"Empty", [] { return std::string(); }, true},
        StaleLockCase{"Damaged", [] { return std::string("\x01\xfe\n\n"); }, true},
        StaleLockCase{"CutShort", [] { return std::string("12"); }, true},
        // Waited for a few seconds first: it might have been a copy still writing it.
        StaleLockCase{"EmptyAndNew", [] { return std::string(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

const QString OTHER_COMPUTER_QUESTION =
    q("Složku možná používá Quorvane na jiném počítači (HERNI-PC). Pokud tam už neběží, můžeš "
      "pokračovat.\n\nPokračovat a zámek user_translations_dlc.dat.lock převzít?");

// The folder on a USB stick or a shared drive: a lock of another computer may be a copy
// running there, which this one cannot see, or a leftover; the player decides.
TEST(StartApp, ALockOfAnotherComputerIsAskedAboutAndNoEndsTheProgram) {
    TempDir program;
    write_file(program / "naval_dlc_export.csv", "Key,Source,Target\nk1,Ship,Loď\n");
    const std::string lock = format_lock({4242, "quorvane", "HERNI-PC"});
    write_file(program / LOCK_FILE_NAME, lock);
    ScriptedBoxes boxes;
    boxes.answers = {false};
    QObject context;
    QTimer::singleShot(0, &context, [] {
        if (TranslationTool* tool = open_window()) {
            tool->on_close();
        }
    });
    EXPECT_EQ(start_app(program.path(), program.path(), boxes), 1);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "question");
    EXPECT_EQ(boxes.shown[0].title, "Pozor");
    EXPECT_EQ(boxes.shown[0].text, OTHER_COMPUTER_QUESTION);
    EXPECT_FALSE(boxes.shown[0].yes_is_default);
    EXPECT_EQ(open_window(), nullptr);
    EXPECT_EQ(read_file(program / LOCK_FILE_NAME), lock);
}

TEST(StartApp, ALockOfAnotherComputerAnsweredYesIsTakenOver) {
    TempDir program;
    write_file(program / "naval_dlc_export.csv", "Key,Source,Target\nk1,Ship,Loď\n");
    write_file(program / LOCK_FILE_NAME, format_lock({4242, "quorvane", "HERNI-PC"}));
    ScriptedBoxes boxes;
    boxes.answers = {true};
    auto held = std::make_shared<std::optional<LockOwner>>();
    QObject context;
    QTimer::singleShot(0, &context, [held, &program] {
        if (TranslationTool* tool = open_window()) {
            *held = parse_lock(read_file(program / LOCK_FILE_NAME));
            tool->on_close();
        } else {
            QCoreApplication::quit();
        }
    });
    EXPECT_EQ(start_app(program.path(), program.path(), boxes), 0);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, OTHER_COMPUTER_QUESTION);
    ASSERT_TRUE(held->has_value());
    EXPECT_EQ((*held)->process_id, QCoreApplication::applicationPid());
    EXPECT_EQ((*held)->host, this_host());
    EXPECT_FALSE(fs::exists(program / LOCK_FILE_NAME));
}

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// Grey tooltip text, as Windows' style gives each tooltip from Wine's theme.
class GreyTooltipStyle : public QProxyStyle {
public:
    GreyTooltipStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (widget->inherits("QTipLabel")) {
            QPalette grey;
            grey.setColor(QPalette::All, QPalette::ToolTipText, GREY);
            widget->setPalette(grey);
        }
    }
    using QProxyStyle::polish;

    static inline const QColor GREY{0xae, 0xae, 0xae};
};

struct SeenLook {
    QIcon icon;
    QPalette tooltip;
    bool tooltip_shown = false;
};

// The look the program gives itself at start, whatever the platform brings: its own icon on
// every window, and tooltips in dark text on a light ground, though the system's tooltip
// colours and the style's both say grey on white.
TEST(StartApp, GivesTheWindowItsIconAndReadableTooltips) {
    TempDir program;
    write_file(program / "naval_dlc_export.csv", "Key,Source,Target\nk1,\"Two\nlines\",Loď\n");
    QApplication::setStyle(new GreyTooltipStyle);
    QPalette grey = QToolTip::palette();
    grey.setColor(QPalette::All, QPalette::ToolTipBase, Qt::white);
    grey.setColor(QPalette::All, QPalette::ToolTipText, GreyTooltipStyle::GREY);
    QToolTip::setPalette(grey);
    ScriptedBoxes boxes;

    auto seen = std::make_shared<SeenLook>();
    QObject context;
    QTimer::singleShot(0, &context, [seen] {
        TranslationTool* tool = open_window();
        if (tool == nullptr) {
            QCoreApplication::quit();
            return;
        }
        seen->icon = tool->windowIcon();
        // The first row's text has two lines, so hovering it shows the whole text.
        QWidget* viewport = tool->tree->viewport();
        const QPoint pos = tool->tree->visualRect(tool->tree->model()->index(0, 0)).center();
        QHelpEvent hover(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
        QApplication::sendEvent(viewport, &hover);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible()) {
                seen->tooltip_shown = true;
                seen->tooltip = widget->palette();
            }
        }
        QToolTip::hideText();
        tool->on_close();
    });
    EXPECT_EQ(start_app(program.path(), program.path(), boxes), 0);

    EXPECT_FALSE(seen->icon.isNull());
    EXPECT_FALSE(seen->icon.pixmap(32, 32).isNull());
    ASSERT_TRUE(seen->tooltip_shown);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        SCOPED_TRACE(group);
        const QColor text = seen->tooltip.color(group, QPalette::ToolTipText);
        const QColor base = seen->tooltip.color(group, QPalette::ToolTipBase);
        EXPECT_GE(contrast(text, base), 7.0)
            << text.name().toStdString() << " on " << base.name().toStdString();
        EXPECT_GT(base.lightnessF(), text.lightnessF()) << "dark text on a light ground";
    }
}

// The tooltip as it is drawn, in each style the platform offers: Qt's Windows style paints it
// from the system's theme, whatever its palette says.
class TooltipDrawn : public ::testing::TestWithParam<const char*> {};

struct SeenTooltip {
    bool shown = false;
    QImage picture;
};

TEST_P(TooltipDrawn, HasTheProgramsGroundInEveryStyle) {
    const QString style = QString::fromLatin1(GetParam());
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive)) {
        GTEST_SKIP() << "no " << GetParam() << " style on this platform";
    }
    QApplication::setStyle(QStyleFactory::create(style));
    TempDir program;
    write_file(program / "naval_dlc_export.csv", "Key,Source,Target\nk1,\"Two\nlines\",Loď\n");
    ScriptedBoxes boxes;

    auto seen = std::make_shared<SeenTooltip>();
    QObject context;
    QTimer::singleShot(0, &context, [seen] {
        TranslationTool* tool = open_window();
        if (tool == nullptr) {
            QCoreApplication::quit();
            return;
        }
        QWidget* viewport = tool->tree->viewport();
        const QPoint pos = tool->tree->visualRect(tool->tree->model()->index(0, 0)).center();
        QHelpEvent hover(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
        QApplication::sendEvent(viewport, &hover);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible()) {
                seen->shown = true;
                seen->picture = widget->grab().toImage();
            }
        }
        QToolTip::hideText();
        tool->on_close();
    });
    EXPECT_EQ(start_app(program.path(), program.path(), boxes), 0);

    ASSERT_TRUE(seen->shown);
    const QImage& picture = seen->picture;
    ASSERT_GT(picture.width(), 8);
    ASSERT_GT(picture.height(), 8);
    // Just inside the frame, in every corner, where no text reaches.
    const int right = picture.width() - 3;
    const int bottom = picture.height() - 3;
    for (const QPoint corner :
         {QPoint(2, 2), QPoint(right, 2), QPoint(2, bottom), QPoint(right, bottom)}) {
        EXPECT_EQ(picture.pixelColor(corner).name().toStdString(), "#ffffdc")
            << "at " << corner.x() << "," << corner.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, TooltipDrawn,
                         ::testing::Values("windowsvista", "Windows", "Fusion"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ProgramDirectory, IsTheFolderOfTheRunningExecutable) {
    EXPECT_EQ(program_directory(), fs::canonical(QUORVANE_TEST_EXECUTABLE_DIR));
}

} // namespace
} // namespace quorvane::testing

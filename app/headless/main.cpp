// SPDX-License-Identifier: GPL-2.0-or-later
// quorvane-headless: the program's core without a window, for scripts and benchmarks.
#include "app/headless/platform/console.h"
#include "commands.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Picks the command named by the first word and hands it the remaining words; what it returns
// becomes the process exit code. start_console has to run before anything is printed, because it
// also sets up the output streams. With no words or an unknown name, this text goes to stderr and
// the code is 2.
constexpr std::string_view USAGE =
    "usage: quorvane-headless rows TABLE.csv [OVERLAY_FILE]\n"
    "       quorvane-headless decode OVERLAY_FILE\n"
    "       quorvane-headless match TABLE.csv TEXT\n"
    "       quorvane-headless check TABLE.csv [OVERLAY_FILE]\n"
    "       quorvane-headless spell TABLE.csv [OVERLAY_FILE] [WORD_LIST]\n"
    "       quorvane-headless warnings TABLE.csv [OVERLAY_FILE] [REVIEW_FILE]\n"
    "       quorvane-headless warnings --glossary GLOSSARY TABLE.csv [OVERLAY_FILE] "
    "[REVIEW_FILE]\n"
    "       quorvane-headless terms GLOSSARY TABLE.csv [OVERLAY_FILE] KEY\n"
    "       quorvane-headless stats TABLE.csv [OVERLAY_FILE] [REVIEW_FILE]\n"
    "       quorvane-headless export [--reuse] SOURCE_DIR TARGET_DIR TABLE.csv [OVERLAY_FILE]\n"
    "       quorvane-headless replace [--case] [--words] TABLE.csv OVERLAY_FILE FIND "
    "REPLACEMENT\n"
    "       quorvane-headless variants TABLE.csv [OVERLAY_FILE] KEY\n"
    "       quorvane-headless similar TABLE.csv [OVERLAY_FILE [REVIEW_FILE]] KEY\n"
    "       quorvane-headless --version\n";

// One signature for all commands lets the loop in main call them without knowing which is which.
struct Command {
    std::string_view name;
    int (*run)(quorvane::headless::Args);
};

// A new command needs an entry here and its own line in USAGE; neither is made from the other.
constexpr Command COMMANDS[] = {
    {"rows", quorvane::headless::rows_command},
    {"decode", quorvane::headless::decode_command},
    {"match", quorvane::headless::match_command},
    {"check", quorvane::headless::check_command},
    {"spell", quorvane::headless::spell_command},
    {"warnings", quorvane::headless::warnings_command},
    {"terms", quorvane::headless::terms_command},
    {"stats", quorvane::headless::stats_command},
    {"export", quorvane::headless::export_command},
    {"replace", quorvane::headless::replace_command},
    {"variants", quorvane::headless::variants_command},
    {"similar", quorvane::headless::similar_command},
};

} // namespace

int main(int argc, char** argv) {
    // Owns the bytes that words and each command's Args only view, so it has to live until the
    // command returns.
    const std::vector<std::string> arguments = quorvane::headless::start_console(argc, argv);
    const std::vector<std::string_view> words(arguments.begin(), arguments.end());
    // Accepted only as the sole word; with more words it is looked up as a command, not found, and
    // ends in the usage text.
    if (words.size() == 1 && words.front() == "--version") {
        // The one version of the project, set in CMake; packages and the .rc carry it too.
        std::cout << "quorvane-headless " << QUORVANE_VERSION << '\n';
        return 0;
    }
    if (!words.empty()) {
        for (const Command& command : COMMANDS) {
            if (words.front() == command.name) {
                // Drops the command's name, so match T.csv x passes on T.csv and x.
                return command.run(quorvane::headless::Args(words).subspan(1));
            }
        }
    }
    std::cerr << USAGE;
    return 2;
}

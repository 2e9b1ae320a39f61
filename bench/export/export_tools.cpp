// SPDX-License-Identifier: GPL-2.0-or-later
// export_tools copy SOURCE TARGET | rewrite ROOT TABLE.csv
// Runs one step of the export and prints its wall time and the process's peak memory.
#include "data/base_table.h"
#include "export/localization_import.h"
#include "export/module_copy.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <string_view>
#include <sys/resource.h>

namespace {

// Runs one export step, a tree copy or a rewrite from a table, and prints its cost on one line.
// The run function reads the wall clock and CPU time before and after the step and prints the
// differences. Around it, main checks the argument count and turns an exception into a message and
// exit code 1.
rusage usage_now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

double cpu_seconds(const rusage& usage) {
    // The microseconds become a fraction: 2 s and 500000 us give 2.5.
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int run(std::string_view step, const char* first, const char* second) {
    auto start = std::chrono::steady_clock::now();
    double cpu_start = cpu_seconds(usage_now());
    if (step == "copy") {
        quorvane::copy_module_tree(first, second);
        std::cout << "copied";
    } else if (step == "rewrite") {
        const quorvane::Rows rows = quorvane::read_base_table_file(second);
        // The window holds its rows already; the rewrite alone is timed from here.
        start = std::chrono::steady_clock::now();
        cpu_start = cpu_seconds(usage_now());
        const quorvane::ImportOutcome outcome = quorvane::import_to_de_from_rows(first, rows);
        std::cout << "files=" << outcome.files << " strings=" << outcome.strings;
    } else {
        // Leaves before any result is printed; main recognises the 2 and names the unknown step.
        return 2;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // Peak memory is a high-water mark of the whole process, so for a rewrite it includes reading
    // the table, which both times leave out.
    const rusage end = usage_now();
    std::cout << " seconds=" << seconds.count() << " cpu_seconds=" << cpu_seconds(end) - cpu_start
              << " peak_kib=" << end.ru_maxrss << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: export_tools copy SOURCE TARGET | rewrite ROOT TABLE.csv\n";
        return 2;
    }
    try {
        const int code = run(argv[1], argv[2], argv[3]);
        if (code == 2) {
            std::cerr << "unknown step " << argv[1] << '\n';
        }
        return code;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}

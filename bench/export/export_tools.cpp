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

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int run(std::string_view step, const char* first, const char* second) {
    const auto start = std::chrono::steady_clock::now();
    if (step == "copy") {
        quorvane::copy_module_tree(first, second);
        std::cout << "copied";
    } else if (step == "rewrite") {
        const quorvane::Rows rows = quorvane::read_base_table_file(second);
        const quorvane::ImportOutcome outcome = quorvane::import_to_de_from_rows(first, rows);
        std::cout << "files=" << outcome.files << " strings=" << outcome.strings;
    } else {
        return 2;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::cout << " seconds=" << seconds.count() << " peak_kib=" << peak_rss_kib() << '\n';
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

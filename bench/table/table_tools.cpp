// SPDX-License-Identifier: GPL-2.0-or-later
// table_tools generate TIMES OUT.csv: writes a table TIMES the size of the real one.
// table_tools read TABLE.csv: reads it as the program does and prints the row count, so a
// script can time whole runs.
// table_tools time TABLE.csv RUNS: reads the file into memory once, then prints the best time
// in seconds of RUNS readings of those bytes, the reader alone as a benchmark sees it.
#include "data/atomic_file.h"
#include "data/base_table.h"
#include "generated_table.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    try {
        if (command == "generate" && argc == 4) {
            const auto times = static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10));
            quorvane::write_file_atomically(
                argv[3],
                quorvane::bench::generated_table(quorvane::bench::REAL_TABLE_BYTES * times));
            return 0;
        }
        if (command == "time" && argc == 4) {
            const std::string bytes = quorvane::read_whole_file(argv[2]);
            const long runs = std::strtol(argv[3], nullptr, 10);
            double best = -1;
            for (long run = 0; run < runs; ++run) {
                const auto start = std::chrono::steady_clock::now();
                const quorvane::Rows rows = quorvane::read_base_table(bytes);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                best = best < 0 ? took.count() : std::min(best, took.count());
            }
            std::cout << best << "\n";
            return 0;
        }
        if (command == "read" && argc == 3) {
            std::cout << quorvane::read_base_table_file(argv[2]).size() << "\n";
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: table_tools generate TIMES OUT.csv | table_tools read TABLE.csv | "
                 "table_tools time TABLE.csv RUNS\n";
    return 2;
}

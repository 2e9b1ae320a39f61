// table_tools generate TIMES OUT.csv: writes a table TIMES the size of the real one.
// table_tools read TABLE.csv: reads it as the program does and prints the row count, so a
// script can time whole runs.
#include "data/atomic_file.h"
#include "data/base_table.h"
#include "generated_table.h"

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
        if (command == "read" && argc == 3) {
            std::cout << quorvane::read_base_table_file(argv[2]).size() << "\n";
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: table_tools generate TIMES OUT.csv | table_tools read TABLE.csv\n";
    return 2;
}

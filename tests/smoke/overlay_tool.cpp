// SPDX-License-Identifier: GPL-2.0-or-later
// overlay_tool: prepares and inspects overlay files for the smoke test.
//   pick TABLE.csv              a key that occurs once, with a trimmed one-line translation
//   write FILE KEY TARGET       an overlay file holding just that one row
//   get FILE KEY                the translation the file gives KEY (exit 3 when absent)
//   count FILE                  how many entries the file gives
//   saved TABLE.csv FILE        the overlay the program saves when it closes with the table's
//                               rows and FILE laid over them
//   changed TABLE.csv FILE      a line per row that FILE gives an edited translation: its
//                               position, then "original" when the translation is the
//                               original text, else "other"
#include "data/base_table.h"
#include "data/overlay.h"
#include "data/text.h"
#include "data/user_overlay.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace quorvane;

std::string read_bytes(const char* file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int pick(const char* table) {
    const Rows rows = read_base_table_file(table);
    std::map<std::string, int> uses;
    for (const TranslationRow& row : rows) {
        ++uses[row.Key.str()];
    }
    for (const TranslationRow& row : rows) {
        if (uses[row.Key.str()] == 1 && !row.Key.empty() && trim(row.Key) == row.Key &&
            !row.Target.empty() && trim(row.Target) == row.Target &&
            row.Target.view().find_first_of("\r\n") == std::string_view::npos &&
            row.Key.view().find_first_of("\t\r\n") == std::string_view::npos) {
            std::cout << row.Key << "\n" << row.Target << "\n";
            return 0;
        }
    }
    std::cerr << "no suitable row in " << table << "\n";
    return 1;
}

int write(const char* file, const char* key, const char* target) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << encode_overlay({{key, "", target}});
    return out.flush() ? 0 : 1;
}

int get(const char* file, const char* key) {
    const OverlayMap map = decode_overlay_to_dict(read_bytes(file));
    const auto found = map.find(key);
    if (found == map.end()) {
        return 3;
    }
    std::cout << found->second << "\n";
    return 0;
}

int saved(const char* table, const char* file) {
    Rows rows = read_base_table_file(table);
    if (UserOverlay(file).load(rows) != FileLoad::Applied) {
        std::cerr << "no usable overlay in " << file << "\n";
        return 1;
    }
    std::cout << encode_overlay(rows);
    return 0;
}

// Against the table's rows as they come back from a file saved without edits (line breaks
// made spaces, ends trimmed), so that only edits show.
int changed(const char* table, const char* file) {
    const Rows base = read_base_table_file(table);
    Rows unedited = base;
    apply_overlay_content(unedited, encode_overlay(base));
    Rows rows = base;
    UserOverlay(file).load(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Target != unedited[i].Target) {
            std::cout << i << (rows[i].Target == rows[i].Source ? " original\n" : " other\n");
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "pick" && argc == 3) {
            return pick(argv[2]);
        }
        if (command == "write" && argc == 5) {
            return write(argv[2], argv[3], argv[4]);
        }
        if (command == "get" && argc == 4) {
            return get(argv[2], argv[3]);
        }
        if (command == "saved" && argc == 4) {
            return saved(argv[2], argv[3]);
        }
        if (command == "changed" && argc == 4) {
            return changed(argv[2], argv[3]);
        }
        if (command == "count" && argc == 3) {
            std::cout << decode_overlay_to_dict(read_bytes(argv[2])).size() << "\n";
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: overlay_tool pick|write|get|count|saved|changed ...\n";
    return 2;
}

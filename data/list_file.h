// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/atomic_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace quorvane {

// What a list of the user's (the word list, the glossary) gave when it was read.
enum class ListLoad {
    NoFile,   // nothing at the path
    Loaded,   // read and parsed
    Unusable, // present but unreadable or damaged: it gave nothing, and the first add moves it
              // aside to <file>.bak (.bak2, ...) before writing (a folder stays)
};

template <typename Value> struct ListRead {
    ListLoad state = ListLoad::NoFile;
    std::string content;
    Value value{};
    std::error_code failure; // why it is Unusable
};

// The one reading of a list, for its load, a reload and each add: nothing at the path is no
// file; a file that reads and parses (parse gives nothing for damaged content, which fails
// with damaged) is loaded; else it is unusable, with the system's reason or damaged.
template <typename Value, typename Parse>
ListRead<Value> read_list_file(const std::filesystem::path& path, Parse parse,
                               std::error_code damaged) {
    ListRead<Value> read;
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) {
        return read;
    }
    read.state = ListLoad::Unusable;
    try {
        read.content = read_whole_file(path);
        if (std::optional<Value> value = parse(read.content)) {
            read.value = std::move(*value);
            read.state = ListLoad::Loaded;
        } else {
            read.failure = damaged;
        }
    } catch (const std::system_error& failure) {
        read.failure = failure.code();
    }
    return read;
}

// Whether an add may write over a list it finds unusable now: only the one the user was told
// about at the load goes aside, keeping its content at a name of its own; a folder stays, as
// does a file held open, and then the add refuses.
inline bool set_unusable_list_aside(ListLoad at_load, const std::filesystem::path& path) {
    return at_load == ListLoad::Unusable && move_aside_to_backup(path);
}

} // namespace quorvane

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

enum class FileLoad {
    NoFile,   // nothing at the path (or an empty file)
    Applied,  // read and taken in
    Unusable, // present, but unreadable, or it gave the run nothing
};

enum class FileSave {
    Written,
    Deleted,
    Kept,   // an unusable file left alone: nothing to write, or it could not be moved aside
    Failed, // the write or the deletion failed; the old file is whole
};

// A file of the user's beside the program, over one run: what was found there at start, and
// the saves after it. A file that was there but gave the run nothing (unreadable, damaged,
// masked with another key) holds work nobody has seen: no save deletes it, and the first save
// that would replace it moves it aside to the first free name of <file>.bak, <file>.bak2, ...
// (and writes nothing when it cannot). Writes are atomic. Nothing here throws.
class UserFile {
public:
    explicit UserFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    bool found_unusable() const { return found_unusable_; }
    // Whether the file found could not be read for an error of the read itself (held by another
    // program for a moment, a disk error), not for what it holds or a folder in its place: one
    // worth reading again.
    bool read_failed() const { return read_failed_; }
    // The system's words for why the file found at start could not be read, or why the last
    // save failed or kept it; empty when nothing failed, or when the content was what failed.
    const std::string& failure() const { return failure_; }

    // The whole file; nothing when nothing is there. A file that cannot be read gives nothing
    // too and counts as unusable.
    std::optional<std::string> read();
    // What the caller made of the content it read: whether it gave the run anything.
    void take(bool usable, std::string reason = {});

    // Replaces the file with content, moving an unusable one aside first.
    FileSave write(std::string_view content);
    // Deletes the file, which the run has nothing for; an unusable one stays (Kept).
    FileSave remove();
    // Deletes a usable file: the user threw its content away. An unusable one stays, to be moved
    // aside at the next write, and so does a folder of that name. False when something is left.
    bool discard();

    // Whether a save that failed or kept the file lost work the run has (true for Failed, and
    // for Kept when there was something to write).
    static bool lost(FileSave result, bool had_content) {
        return result == FileSave::Failed || (result == FileSave::Kept && had_content);
    }

private:
    std::filesystem::path path_;
    bool found_unusable_ = false;
    bool read_failed_ = false;
    std::string failure_;
};

} // namespace quorvane

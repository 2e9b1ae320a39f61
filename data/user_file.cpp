// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/user_file.h"

#include "data/atomic_file.h"
#include "data/platform/native_file.h"

#include <system_error>
#include <utility>

namespace quorvane {

namespace fs = std::filesystem;

namespace {

// Removes the file, or a link in its place; a folder of that name stays.
bool delete_file(const fs::path& path, std::error_code& error) {
    switch (what_is_at(path, error)) {
    case AtPath::Nothing:
        return true;
    case AtPath::MustStay:
        return false;
    case AtPath::File:
        break;
    }
    return platform::remove_file(path, error);
}

} // namespace

UserFile::UserFile(fs::path path) : path_(std::move(path)) {}

std::optional<std::string> UserFile::read() {
    std::error_code error;
    // An error from exists does not count as absence: the path goes on to the read, whose failure
    // then marks the file unusable.
    if (!fs::exists(path_, error) && !error) {
        take(true);
        return std::nullopt;
    }
    try {
        return read_whole_file(path_);
    } catch (const std::system_error& failure) {
        take(false, failure.code().message());
        // Has to follow take, which clears the flag. A folder at the path is no AtPath::File, so
        // it leaves the flag false.
        read_failed_ = what_is_at(path_, error) == AtPath::File;
        return std::nullopt;
    }
}

void UserFile::take(bool usable, std::string reason) {
    // Both read and the caller that judges the content end here, so the later call decides; a
    // reason given with a usable file is dropped.
    found_unusable_ = !usable;
    read_failed_ = false;
    failure_ = usable ? std::string() : std::move(reason);
}

FileSave UserFile::write(std::string_view content) {
    std::error_code error;
    // When the move fails, found_unusable_ stays set: the next write tries the move again, and
    // nothing is written over the file before one succeeds.
    if (found_unusable_ && !move_aside_to_backup(path_, error)) {
        failure_ = error.message();
        return FileSave::Kept;
    }
    found_unusable_ = false; // moved aside: what is at the path now is this run's own
    read_failed_ = false;
    try {
        write_user_file_atomically(path_, content);
        failure_.clear();
        return FileSave::Written;
    } catch (const std::system_error& failure) {
        // Caught before std::exception, its base, to keep the bare system message; what() may add
        // more to it.
        failure_ = failure.code().message();
    } catch (const std::exception& failure) {
        failure_ = failure.what();
    }
    return FileSave::Failed;
}

FileSave UserFile::remove() {
    // failure_ is left alone here, so the reason from the load can still be shown.
    if (found_unusable_) {
        return FileSave::Kept;
    }
    std::error_code error;
    if (!delete_file(path_, error)) {
        failure_ = error.message();
        return FileSave::Failed;
    }
    failure_.clear();
    return FileSave::Deleted;
}

bool UserFile::discard() {
    if (found_unusable_) {
        return false;
    }
    std::error_code error;
    // The error is dropped and failure_ stays as it was; the caller learns of a leftover from the
    // result alone.
    return delete_file(path_, error);
}

} // namespace quorvane

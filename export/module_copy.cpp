// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/module_copy.h"

#include "export/path_text.h"
#include "export/platform/file_system.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quorvane {

namespace {

namespace fs = std::filesystem;
using platform::EntryMetadata;
using platform::EntryType;

// Copies a folder tree by running one walker, walk_tree, with a visitor that decides what happens
// to each entry. If there is a progress observer, TreeScan goes first and only adds up files and
// bytes; TreeCopy then takes those totals and does the writing. A folder is entered before its
// entries and left after them, so its metadata is applied last. Once the target root exists,
// failures of single entries are collected and thrown together as one CopyError from finish(); an
// unusable source or target root throws at once.
constexpr std::size_t COPY_BUFFER_SIZE = std::size_t{1} << 20;
// This reason and the next must not be empty: walk_tree takes an empty view from refusal() as
// leave to enter the folder.
constexpr std::string_view CYCLE_REASON = "odkaz vede zpět do vlastní nadřazené složky";
constexpr std::string_view TARGET_INSIDE_REASON = "cíl kopie leží uvnitř kopírované složky";
constexpr std::string_view OTHER_TYPE_REASON = "není soubor ani složka";
// A full disk fails every entry; the message names the first ones and counts the rest.
constexpr std::size_t LISTED_FAILURES = 10;

std::string describe(const fs::path& path, std::string_view reason) {
    return path_to_utf8(path) + ": " + std::string(reason);
}

// Reads a folder's entries up front, so a deep tree does not hold one open handle per level.
std::vector<fs::path> list_folder(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> entries;
    for (platform::FolderEntry& entry : platform::list_folder(folder, error)) {
        entries.push_back(std::move(entry.path));
    }
    return entries;
}

// One open level of the walk. next is the index of the first entry not yet handled, so the walk
// resumes there once a subfolder's frame has been popped.
struct Frame {
    fs::path source;
    fs::path target;
    EntryMetadata metadata;
    std::vector<fs::path> entries;
    std::size_t next = 0;
};

// Compares file identities, not paths, because a link gives the same folder a new path. Only the
// current chain of ancestors counts: two links side by side to one folder are both copied in full.
template <typename Visitor>
std::string_view refusal(const std::vector<Frame>& ancestors, const EntryMetadata& folder,
                         const Visitor& visitor) {
    for (const Frame& ancestor : ancestors) {
        if (ancestor.metadata.identity == folder.identity) {
            return CYCLE_REASON;
        }
    }
    // With source m and target m/x/copy, the listing of x already shows the new copy folder;
    // entering it would make the copy feed on its own output.
    if (visitor.is_target(folder)) {
        return TARGET_INSIDE_REASON;
    }
    return {};
}

// Walks the source tree with links followed, on an explicit stack whose frames are the chain of
// ancestor folders; a folder that is its own ancestor (a link back up) is a failed entry.
template <typename Visitor>
void walk_tree(const fs::path& source, const fs::path& target, Visitor& visitor) {
    std::error_code error;
    const EntryMetadata root = platform::read_entry_metadata(source, error);
    if (!error && root.type != EntryType::Directory) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    // The root is listed before enter_folder() creates anything, so an unreadable source throws
    // with no target made, and a target directly inside the source is missing from this listing.
    std::vector<fs::path> root_entries;
    if (!error) {
        root_entries = list_folder(source, error);
    }
    if (error) {
        throw CopyError(describe(source, error.message()));
    }
    if (!visitor.enter_folder(source, target, root)) {
        visitor.finish();
        return;
    }
    std::vector<Frame> stack;
    stack.push_back({source, target, root, std::move(root_entries)});
    while (!stack.empty()) {
        // This reference must not be used after the push_back below, which may reallocate the
        // stack.
        Frame& top = stack.back();
        // Leaving comes after the last entry because creating entries changes a folder's
        // modification time, and a read-only mode set earlier could block them.
        if (top.next == top.entries.size()) {
            visitor.leave_folder(top.target, top.metadata);
            stack.pop_back();
            continue;
        }
        // The index advances before the entry is handled, so an entry that fails is passed over
        // and not tried again.
        const fs::path entry = top.entries[top.next++];
        const fs::path entry_target = top.target / entry.filename();
        const EntryMetadata metadata = platform::read_entry_metadata(entry, error);
        if (error) {
            visitor.failed(entry, error.message());
        } else if (metadata.type == EntryType::RegularFile) {
            visitor.file(entry, entry_target, metadata);
        } else if (metadata.type != EntryType::Directory) {
            visitor.failed(entry, OTHER_TYPE_REASON);
        } else if (std::string_view reason = refusal(stack, metadata, visitor); !reason.empty()) {
            visitor.failed(entry, reason);
        } else {
            // Listing comes before enter_folder(), so a subfolder that cannot be read is reported
            // without leaving an empty folder in the target.
            std::vector<fs::path> entries = list_folder(entry, error);
            if (error) {
                visitor.failed(entry, error.message());
            } else if (visitor.enter_folder(entry, entry_target, metadata)) {
                stack.push_back({entry, entry_target, metadata, std::move(entries)});
            }
        }
    }
    visitor.finish();
}

// Counts what the copy will do, for the progress display, and tells how far it got: on a cold
// disk reading every entry's metadata takes a while.
class TreeScan {
public:
    explicit TreeScan(ProgressObserver* observer) : report_(observer) {
        progress_.phase = ExportProgress::Phase::Copy;
        progress_.counting = true;
    }

    bool enter_folder(const fs::path& source, const fs::path&, const EntryMetadata&) {
        progress_.current_folder = source;
        report_(progress_);
        return true;
    }
    void leave_folder(const fs::path&, const EntryMetadata&) {}
    void file(const fs::path&, const fs::path&, const EntryMetadata& metadata) {
        // While counting, the running totals sit in the "done" fields; TreeCopy later reads them
        // as its own totals.
        progress_.bytes_done += metadata.size;
        ++progress_.files_done;
        report_(progress_);
    }
    // The failure is not kept here: the copy pass walks the same tree and records what fails then.
    void failed(const fs::path&, std::string_view) { report_(progress_); }
    bool is_target(const EntryMetadata&) const { return false; }
    void finish() {}

    std::uint64_t bytes() const { return progress_.bytes_done; }
    std::uint64_t files() const { return progress_.files_done; }

private:
    ThrottledReport report_;
    ExportProgress progress_;
};

// Does the writing and gathers the failures. target_identity_ also marks the stage: while it is
// unset, the folder being created is the target root.
class TreeCopy {
public:
    // Without an observer the scan has not run and both totals are zero, which does no harm
    // because report() then does nothing.
    TreeCopy(ProgressObserver* observer, const TreeScan& scan)
        : observer_(observer), buffer_(COPY_BUFFER_SIZE) {
        progress_.phase = ExportProgress::Phase::Copy;
        progress_.bytes_total = scan.bytes();
        progress_.files_total = scan.files();
    }

    bool enter_folder(const fs::path& source, const fs::path& target, const EntryMetadata&) {
        std::error_code error;
        // create_directory() returns false with no error when the folder already exists. That case
        // is turned into file_exists, so the copy never merges into a folder it did not make.
        if (!fs::create_directory(target, error) && !error) {
            error = std::make_error_code(std::errc::file_exists);
        }
        if (error) {
            // Without a root there is nowhere to copy to, so this throws at once, with
            // failed_entries left empty.
            if (!target_identity_) {
                throw CopyError(describe(target, error.message()));
            }
            failed(target, error.message());
            // Returning false makes the walker skip the whole subtree, so only this folder is
            // recorded and not each entry below it.
            return false;
        }
        if (!target_identity_) {
            target_identity_ = platform::read_entry_metadata(target, error).identity;
        }
        progress_.current_folder = source;
        report();
        return true;
    }

    void leave_folder(const fs::path& target, const EntryMetadata& metadata) {
        std::error_code error;
        platform::apply_folder_metadata(target, metadata, error);
        if (error) {
            failed(target, error.message());
        }
    }

    void file(const fs::path& source, const fs::path& target, const EntryMetadata& metadata) {
        std::error_code error;
        // The one buffer is lent to every file in turn. The callback gets increments, not running
        // totals, hence the addition.
        platform::copy_file_contents(
            source, target, buffer_,
            [this](std::uint64_t bytes) {
                progress_.bytes_done += bytes;
                report();
            },
            error);
        if (error) {
            // Nothing of it is left; a name taken already (another letter case on a target
            // that ignores case) belongs to another entry and stays as it is.
            failed(source, error.message());
            return;
        }
        // Applied after the contents, since writing would change the modification time again. If
        // it fails, the copied file stays and still counts as done, but its target path is listed
        // as failed.
        platform::apply_file_metadata(target, metadata, error);
        if (error) {
            failed(target, error.message());
        }
        ++progress_.files_done;
        report();
    }

    // Every path is kept for the caller, but only the first ten reach the message. With 12
    // failures the message has ten lines, then one giving the remaining 2.
    void failed(const fs::path& path, std::string_view reason) {
        failed_entries_.push_back(path_to_utf8(path));
        if (++failure_count_ <= LISTED_FAILURES) {
            failures_.append(failures_.empty() ? "" : "\n").append(describe(path, reason));
        }
    }

    bool is_target(const EntryMetadata& folder) const {
        return target_identity_ && *target_identity_ == folder.identity;
    }

    void finish() {
        if (failure_count_ > LISTED_FAILURES) {
            failures_.append("\n… a další položky: ")
                .append(std::to_string(failure_count_ - LISTED_FAILURES));
        }
        // Throwing is put off until here so that one bad entry does not stop the rest of the copy.
        if (!failures_.empty()) {
            throw CopyError(failures_, std::move(failed_entries_));
        }
    }

private:
    void report() {
        if (observer_ != nullptr) {
            observer_->report(progress_);
        }
    }

    ProgressObserver* observer_;
    ExportProgress progress_;
    std::vector<char> buffer_;
    std::optional<platform::FileIdentity> target_identity_;
    std::string failures_;
    std::vector<std::string> failed_entries_;
    std::size_t failure_count_ = 0;
};

} // namespace

// The scan gets an empty target because it ignores target paths. Its totals are a snapshot: if the
// source changes between the passes, the done counts can end up different from them.
void copy_module_tree(const fs::path& source, const fs::path& target, ProgressObserver* progress) {
    TreeScan scan(progress);
    if (progress != nullptr) {
        walk_tree(source, fs::path(), scan);
    }
    TreeCopy copy(progress, scan);
    walk_tree(source, target, copy);
}

} // namespace quorvane

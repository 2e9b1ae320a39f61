// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/localization_import.h"

#include "data/platform/native_file.h"
#include "data/text.h"
#include "export/path_text.h"
#include "export/platform/file_system.h"
#include "export/xml_reader.h"
#include "export/xml_writer.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quorvane {

namespace {

namespace fs = std::filesystem;

using TranslationMap = std::unordered_map<std::string, std::string>;

// Writes translations from table rows into the XML string files below a root folder. The rows
// become a map from key to text, a walk then gathers the XML files in target-language folders, and
// each file is parsed, matched by key and written back if anything matched. A key joins the file's
// path relative to the root with the string's id, so the root used for the walk must be the one
// used for the keys. Files and folders that can't be read are passed over, and the outcome counts
// just what was rewritten.
const XmlName STRINGS_ELEMENT{"", "strings"};
const XmlName STRING_ELEMENT{"", "string"};
const XmlName ID_ATTRIBUTE{"", "id"};
const XmlName TEXT_ATTRIBUTE{"", "text"};

// Rows with an empty key or translation after trimming are left out, so their strings keep the
// text they have in the XML. If a key occurs twice, the later row wins.
TranslationMap build_translation_map(const Rows& rows) {
    TranslationMap map;
    map.reserve(rows.size());
    for (const TranslationRow& row : rows) {
        const std::string_view key = trimmed(row.Key);
        const std::string_view target = trimmed(row.Target);
        if (!key.empty() && !target.empty()) {
            map.insert_or_assign(std::string(key), std::string(target));
        }
    }
    return map;
}

// Resolves links in the part of the path that exists. If that fails, the plain absolute path is
// used, so the walk still has a root.
fs::path resolve_root(const fs::path& root) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(root, error), error);
    return error ? fs::absolute(root, error) : resolved;
}

// Read with the system's own calls: the C runtime behind std::ifstream on Windows cannot open
// every long path.
bool read_whole_file(const fs::path& path, std::string& bytes) {
    try {
        bytes = platform::read_file(path);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool is_candidate_file(const fs::path& file) {
    const std::string name = path_to_utf8(file.filename());
    // The extension is matched in any letter case, so "A.XML" passes, while names in SKIP_FILES
    // are compared exactly as written.
    if (!to_lower(name).ends_with(".xml")) {
        return false;
    }
    return std::find(SKIP_FILES.begin(), SKIP_FILES.end(), name) == SKIP_FILES.end();
}

struct FolderListing {
    std::vector<fs::path> files;       // regular files, symbolic links to them included
    std::vector<fs::path> sub_folders; // real folders only; links to folders are not entered
};

// Gives nullopt if the listing reported an error, even when some entries had already come through,
// so callers never work on part of a folder. Without with_files, only sub-folders are collected.
std::optional<FolderListing> list_folder(const fs::path& folder, bool with_files) {
    FolderListing listing;
    std::error_code error;
    for (platform::FolderEntry& entry : platform::list_folder(folder, error)) {
        if (entry.type == platform::EntryType::Directory) {
            if (!entry.is_link) {
                listing.sub_folders.push_back(std::move(entry.path));
            }
        } else if (with_files && entry.type == platform::EntryType::RegularFile) {
            listing.files.push_back(std::move(entry.path));
        }
    }
    if (error) {
        return std::nullopt;
    }
    return listing;
}

// The size is measured once, during the walk, and added again after the rewrite, so the done bytes
// end exactly at the total even though rewriting may change a file's length.
struct CandidateFile {
    fs::path path;
    std::uint64_t size = 0;
};

class LocalizationRewrite {
public:
    LocalizationRewrite(fs::path root, TranslationMap map, ProgressObserver* observer)
        : root_(std::move(root)), map_(std::move(map)), observer_(observer) {
        progress_.phase = ExportProgress::Phase::Rewrite;
    }

    ImportOutcome run() {
        const std::vector<CandidateFile> files = find_candidate_files();
        progress_.counting = false;
        // The walk counted its finds in the done fields; they now become the totals and the done
        // fields restart. Three files of 10, 20 and 30 bytes give totals of 3 and 60.
        progress_.files_total = progress_.files_done;
        progress_.bytes_total = progress_.bytes_done;
        progress_.files_done = 0;
        progress_.bytes_done = 0;
        for (const CandidateFile& file : files) {
            progress_.current_folder = file.path.parent_path();
            rewrite_file(file.path);
            // Files that were skipped or had no match count as done too, otherwise the progress
            // would stop short of its total.
            ++progress_.files_done;
            progress_.bytes_done += file.size;
            report();
        }
        return outcome_;
    }

private:
    // The walk comes first, so the progress display knows how many files there are to do.
    std::vector<CandidateFile> find_candidate_files() {
        progress_.counting = true;
        ThrottledReport report_found(observer_);
        std::vector<CandidateFile> files;
        // Pushed in reverse, so each folder's sub-folders are walked in listing order.
        std::vector<fs::path> pending{root_};
        while (!pending.empty()) {
            const fs::path folder = std::move(pending.back());
            pending.pop_back();
            progress_.current_folder = folder;
            report_found(progress_);
            // The test looks at the folder's own name only. Folders with other names are still
            // walked for their sub-folders, but their files are not collected.
            const bool target = is_target_folder(folder);
            std::optional<FolderListing> listing = list_folder(folder, target);
            if (!listing) {
                // An unreadable folder is left out with everything beneath it, and the walk goes
                // on with the rest.
                continue;
            }
            if (target) {
                add_candidates(listing->files, files);
            }
            pending.insert(pending.end(), std::make_move_iterator(listing->sub_folders.rbegin()),
                           std::make_move_iterator(listing->sub_folders.rend()));
        }
        return files;
    }

    void add_candidates(std::vector<fs::path>& found, std::vector<CandidateFile>& files) {
        for (fs::path& file : found) {
            if (is_candidate_file(file)) {
                std::error_code ignored;
                const std::uint64_t size = platform::read_entry_metadata(file, ignored).size;
                ++progress_.files_done;
                progress_.bytes_done += size;
                files.push_back({std::move(file), size});
            }
        }
    }

    // A file that can't be read or parsed is left as it is and doesn't stop the run.
    void rewrite_file(const fs::path& file) {
        if (!read_whole_file(file, bytes_)) {
            return;
        }
        try {
            reader_.parse_into(bytes_, document_);
        } catch (const XmlParseError&) {
            return;
        }
        // An empty id yields the part of the key shared by the whole file, ending in "::", so the
        // path is worked out once per file.
        const std::size_t count = set_translations(make_csv_key_from_de(root_, file, ""));
        // Without a match the file isn't written at all, so its bytes and formatting stay
        // untouched.
        if (count > 0) {
            serialize_xml_into(document_, NATIVE_LINE_ENDING, bytes_);
            platform::overwrite_file(file, bytes_);
            ++outcome_.files;
            outcome_.strings += count;
        }
    }

    // Returns the number of strings matched, including those whose text was already the same. Only
    // "string" elements directly under the root's "strings" element are looked at; those without
    // an id are skipped.
    std::size_t set_translations(const std::string& key_prefix) {
        XmlDocument& document = document_;
        const XmlNodeId strings = document.first_child_element(document.root(), STRINGS_ELEMENT);
        if (strings == NO_XML_NODE) {
            return 0;
        }
        std::size_t count = 0;
        std::string key;
        for (const XmlNodeId element : document.child_elements(strings, STRING_ELEMENT)) {
            const std::string* id = document.attribute(element, ID_ATTRIBUTE);
            if (id == nullptr) {
                continue;
            }
            // Assigning into the same string reuses its buffer for each element instead of
            // building a new key.
            key.assign(key_prefix).append(*id);
            const auto found = map_.find(key);
            if (found != map_.end()) {
                document.set_attribute(element, TEXT_ATTRIBUTE, found->second);
                ++count;
            }
        }
        return count;
    }

    void report() {
        if (observer_ != nullptr) {
            observer_->report(progress_);
        }
    }

    fs::path root_;
    TranslationMap map_;
    ProgressObserver* observer_;
    // Reused from file to file, so memory is not handed back and fetched again for each one.
    XmlReader reader_;
    XmlDocument document_;
    std::string bytes_;
    ExportProgress progress_;
    ImportOutcome outcome_;
};

} // namespace

bool is_target_folder(const fs::path& folder) {
    // A path ending in a separator has an empty file name, so the name is then taken from its
    // parent path, which is the same folder without the separator.
    fs::path name = folder.filename();
    if (name.empty()) {
        name = folder.parent_path().filename();
    }
    return to_lower(path_to_utf8(name)) == to_lower(TARGET_LANG_FOLDER);
}

std::string make_csv_key_from_de(const fs::path& root, const fs::path& xml_file,
                                 std::string_view id) {
    // Purely textual, without touching the disk. For root "/g/M", file "/g/M/A/s.xml" and id "k1"
    // the key is "A/s.xml::k1". Both paths need the same form, or the relative part won't match
    // the table's keys.
    return generic_path_to_utf8(xml_file.lexically_relative(root)) + "::" + std::string(id);
}

ImportOutcome import_to_de_from_rows(const fs::path& root, const Rows& rows,
                                     ProgressObserver* progress) {
    TranslationMap map = build_translation_map(rows);
    // With no usable translation the function returns before the walk, so no folder is read and no
    // file is opened.
    if (map.empty()) {
        return {.nothing_to_import = true};
    }
    return LocalizationRewrite(resolve_root(root), std::move(map), progress).run();
}

} // namespace quorvane

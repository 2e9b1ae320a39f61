// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/hunspell_checker.h"

#include <filesystem>
#include <fstream>
#include <hunspell/hunspell.hxx>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quorvane {

namespace {

namespace fs = std::filesystem;

// A folder of our own under the system's temp folder, removed with everything in it.
class PrivateTempFolder {
public:
    PrivateTempFolder() {
        std::random_device random;
        const fs::path base = fs::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path candidate = base / ("quorvane-dictionary-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                path_ = std::move(candidate);
                fs::permissions(path_, fs::perms::owner_all, error);
                return;
            }
        }
        throw std::runtime_error("no temporary folder for the dictionary");
    }
    ~PrivateTempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::system_error(std::make_error_code(std::errc::io_error),
                                "cannot write " + path.filename().string());
    }
}

// The working folder is the given one until this goes; the old one comes back even when it
// cannot be entered any more, and then the error is dropped.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingFolder() {
        std::error_code error;
        fs::current_path(previous_, error);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path previous_;
};

constexpr const char* AFF_NAME = "dictionary.aff";
constexpr const char* DIC_NAME = "dictionary.dic";

} // namespace

// Hunspell 1.7 reads a dictionary only from files it opens by name, with narrow-character
// paths: a MinGW build hands them to the ANSI code page, so a temp folder under a user name
// with Czech letters would not open. The files therefore go to a private temp folder, which
// becomes the working folder while Hunspell opens them by plain ASCII names; Hunspell reads
// everything in its constructor, and the folder is removed right after.
HunspellChecker::HunspellChecker(std::string_view aff, std::string_view dic) {
    const PrivateTempFolder folder;
    write_bytes(folder.path() / AFF_NAME, aff);
    write_bytes(folder.path() / DIC_NAME, dic);
    {
        const WorkingFolder inside(folder.path());
        hunspell_ = std::make_unique<Hunspell>(AFF_NAME, DIC_NAME);
    }
    // An .aff that could not be read leaves Hunspell at its default encoding, ISO8859-1.
    if (std::string_view(hunspell_->get_dic_encoding()) != "UTF-8") {
        throw std::runtime_error("the dictionary is not in UTF-8");
    }
}

HunspellChecker::~HunspellChecker() = default;

bool HunspellChecker::known(std::string_view word) const {
    return hunspell_->spell(std::string(word));
}

std::vector<std::string> HunspellChecker::suggestions(std::string_view word,
                                                      std::size_t limit) const {
    std::vector<std::string> found = hunspell_->suggest(std::string(word));
    if (found.size() > limit) {
        found.resize(limit);
    }
    return found;
}

} // namespace quorvane
